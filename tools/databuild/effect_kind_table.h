// The effect-kind table of the demo archive: a 16-bit record count, 16 reserved bits, then one
// 8-byte record a kind (flags, a reserved byte, the one-shot priority, three reserved bytes, the
// 16-bit index of the kind's effect file). Kinds the table does not reach keep their defaults.
//
// The source lists one kind a line, "kind flags priority [file]" (file: the pack item, "none" for
// no file, the kind's own number when left out); '#' starts a comment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct EffectKindRecord {
    std::uint8_t flags = 0;
    std::int8_t priority = 0;
    std::uint16_t file = 0;
};

// Records 0..N-1, every one at its defaults until the source changes it.
[[nodiscard]] std::string WriteEffectKindTable(const std::vector<EffectKindRecord>& records);
[[nodiscard]] bool ParseEffectKinds(const std::string& source, std::vector<EffectKindRecord>* records,
                                    std::string* error);
bool BuildEffectKindsEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                           std::string* error);
// Entry 15: the demo's effect shader library.
bool BuildEffectShaderEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                            std::string* error);

}  // namespace databuild
