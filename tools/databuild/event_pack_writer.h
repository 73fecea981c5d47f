// The story events' event-script packs: the writer of the pack image and the compiler of the
// demo's text source (demo/events/*_events.txt).
//
// A pack is an archive pack (a 32-bit count N, N pairs of 32-bit offset and size, then the items)
// whose items are event-script sets: the magic "ZRL", a reserved word, the slot number, a
// reserved word, the entry count M and M entry offsets, then the 44-byte entries (a reserved
// word, the id offset, the kind, the priority, three condition-list offsets, the first action
// list's count and offset, the second's), then their records. Offsets count from the set's
// start; 0 is none. All little-endian.
//
// The source, a line each ('#' starts a comment):
//   set <slot>                          a new set of the slot (0-4)
//   entry <name> [priority P] [kind K]  a new entry of the set; its id offset is its place in
//                                       the set
//   if <1|2|3> <code> <negate> ...      the root record of a condition list
//   <code> <negate> ...                 a record of the group that is open
//   ... {                               a group record (99997-99999: code and negate) opens its
//   }                                   body, which the brace closes; the builder counts it
//   do <code> ...                       a record of the second action list, the one that runs
//                                       when the third condition list is absent or false
//   instead <code> ...                  a record of the first action list, which runs in its
//                                       place when the third condition list holds
// An operand @<name> is the id offset of the set's entry of that name. A record whose operand
// count does not fit its code, a code that no kind has, an entry named twice or never given, an
// unclosed group, groups nested more than 16 deep and a set of 1024 entries or more are build
// errors.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct EventConditionSource {
    // The code and the negate word, then the operands (a group: the code and the negate word).
    std::vector<std::int32_t> words;
    bool group = false;
    std::vector<EventConditionSource> body;
};

struct EventEntrySource {
    std::uint32_t kind = 0;
    std::uint32_t priority = 0;
    std::int32_t idOffset = 0;
    std::array<std::vector<EventConditionSource>, 3> conditions;  // empty or the one root
    // The first action list (run when the third condition list holds) and the second.
    std::array<std::vector<std::vector<std::int32_t>>, 2> actions;
};

struct EventSetSource {
    std::uint32_t slot = 0;
    std::vector<EventEntrySource> entries;
};

[[nodiscard]] std::vector<std::uint8_t> WriteEventScriptSet(const EventSetSource& set);
[[nodiscard]] std::vector<std::uint8_t> WriteEventScriptPack(const std::vector<EventSetSource>& sets);

// Compiles the source; false with "line N: why" in *error.
[[nodiscard]] bool CompileEventPackSource(const std::string& source, std::vector<EventSetSource>* sets,
                                          std::string* error);

// The archive entry kind "event_pack <source>".
[[nodiscard]] bool BuildEventPackEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                       std::string* bytes, std::string* error);

}  // namespace databuild
