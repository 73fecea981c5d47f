// The layering check: reads every #include of the source tree and reports the ones that cross
// a line the folders must not cross (the platform layer stands alone, the engine sees only the
// platform, only the platform talks to SDL and OpenGL, records neither draw nor know the rules).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace house {

// What each kind of crossing is reported as.
inline constexpr std::string_view kPlatformRule = "platform includes a header from outside platform";
inline constexpr std::string_view kEngineRule = "engine includes a header from outside engine and platform";
inline constexpr std::string_view kSoundLibraryRule =
    "sound library includes a header from outside sound/library, engine and platform";
inline constexpr std::string_view kGraphicsRule = "SDL or OpenGL header outside platform";
inline constexpr std::string_view kDataRule = "data includes the rules or an interface folder";

struct LayeringViolation {
    std::string file;  // relative to the root, with '/' between folders
    int line;
    std::string rule;
    std::string include;
};

// One #include as written: the name between the quotes or the angle brackets.
struct Include {
    bool quoted;
    std::string name;
};

// Reads one source line; empty unless it is an #include with a name.
[[nodiscard]] std::optional<Include> ParseInclude(std::string_view text);

// The rule that `file` (relative to the root) breaks by including `include`, or empty when allowed.
[[nodiscard]] std::string BrokenRule(std::string_view file, const Include& include);

// The source files below `root` that the check reads, relative to it and sorted.
[[nodiscard]] std::vector<std::filesystem::path> ListSourceFiles(const std::filesystem::path& root);

// Every broken include below `root`, sorted by file then line. Throws when the root is no folder.
[[nodiscard]] std::vector<LayeringViolation> CheckLayering(const std::filesystem::path& root);

}  // namespace house
