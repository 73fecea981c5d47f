// The story events' command packs: the writer of the pack image and the compiler of the demo's
// text source (demo/events/*.txt).
//
// A pack is an archive pack (a 32-bit count N, N pairs of 32-bit offset and size from the pack's
// start, then the items) whose items are command scripts: two reserved words, the header word,
// the block count K, K block offsets counted from the data area, then the blocks, each a record
// count and its records. All little-endian.
//
// The source, a record a line ('#' starts a comment):
//   first <number>                    the number the game gives the pack's first script (after
//                                     the scripts of the packs before it); 0 when not given
//   count <number>                    empty scripts up to that many (after the scripts so far)
//   script <number> [header <word>]   a new script by the game's number; numbers ascend, skipped
//                                     ones are empty scripts
//   block <name>                      a new block of the script, in order
//   <code> <operand> ...              a record of the block; an operand @<name> is the number of
//                                     the script's block of that name
// A record whose operand count does not fit its code's size, a code that is no command, a block
// name given twice or never given, a record outside a block and a jump to the block it stands
// in (which would only go on with the next record) are build errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// One script: its header word and its blocks, each a list of records (the code word first).
struct CommandScriptSource {
    std::uint32_t headerWord = 0;
    std::vector<std::vector<std::vector<std::int32_t>>> blocks;
};

[[nodiscard]] std::vector<std::uint8_t> WriteCommandScript(const CommandScriptSource& script);
// The pack of the scripts, item n the script n.
[[nodiscard]] std::vector<std::uint8_t> WriteCommandPack(const std::vector<CommandScriptSource>& scripts);
// The pack of script images as they are (for tests that need a broken one).
[[nodiscard]] std::vector<std::uint8_t> WriteCommandPackItems(const std::vector<std::vector<std::uint8_t>>& items);

// Compiles the source; false with "line N: why" in *error.
[[nodiscard]] bool CompileCommandPackSource(const std::string& source, std::vector<CommandScriptSource>* scripts,
                                            std::string* error);

// What the story events' pack writers share: the images' little-endian words, a number of a
// source line (decimal or 0x hex) and the source file that an entry's one argument names.
void PutPackWord(std::vector<std::uint8_t>& out, std::uint32_t v);
void SetPackWord(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v);
[[nodiscard]] bool ParsePackNumber(const std::string& token, std::int64_t* value);
[[nodiscard]] bool ReadPackSource(const std::string& demoFolder, const std::vector<std::string>& args, const char* usage,
                                  std::string* text, std::string* error);

// The archive entry kind "command_pack <source>".
[[nodiscard]] bool BuildCommandPackEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                         std::string* bytes, std::string* error);

}  // namespace databuild
