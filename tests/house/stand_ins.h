// The check against stand-ins: the game's code is its own, so no file is named as a stand-in
// (`provisional_*`) and no line of the game's sources or build files says that it stands in for
// code still to come: "provisional", a stand-in (or what stands in) "until" something, or "until"
// something "is built" or "lands". The platform layer, which takes the place of the system's own
// interfaces for good, is the game's code in that sense as well.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace house {

struct StandInFinding {
    std::string file;  // relative to the root
    int line;          // 0 for a file named as a stand-in
    std::string text;  // the line, or the file's name
};

// Whether a file (relative to the root) is named as a stand-in.
[[nodiscard]] bool IsStandIn(std::string_view file);

// Whether a line of source says that it, or the code around it, stands in for code to come.
[[nodiscard]] bool SaysItStandsIn(std::string_view line);

// Every file below `root` named as a stand-in (IsStandIn), and every line of the game's sources and build
// files (the tests, benches and fuzz programs aside, whose fakes are theirs) that says it stands
// in, sorted by file then line. Throws when the root is no folder.
[[nodiscard]] std::vector<StandInFinding> CheckStandIns(const std::filesystem::path& root);

}  // namespace house
