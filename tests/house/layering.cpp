/*
 * Walks a source tree and reports the include lines that break the rules on which folder may use
 * which. CheckLayering takes the sorted paths from ListSourceFiles, passes the lines through
 * ParseInclude and hands each include found to BrokenRule, which answers with the broken rule or
 * an empty string. The rules compare path text only, so they need paths relative to the root and
 * written with forward slashes. ListSourceFiles also feeds the check against doubles, so a change
 * to what it skips affects both.
 */
#include "tests/house/layering.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <stdexcept>

namespace house {
namespace {

namespace fs = std::filesystem;

// The top-level folders of the repository: a quoted include that starts with one is ours.
constexpr std::string_view kFolders[] = {
    "app",    "data",   "rules",   "text",   "march",   "command", "turn",  "engine", "sound",
    "ui",     "stage",  "render",  "screens", "dialogs", "battle", "events", "setup", "lists",
    "editor", "library", "platform", "tools", "fuzz",    "tests",  "bench",  "demo",
};

// The folders that draw or take input; the records must not know them.
constexpr std::string_view kInterfaceFolders[] = {
    "ui", "stage", "render", "screens", "dialogs", "battle", "setup", "lists", "editor", "library",
};

// The folders SDL and the OpenGL family put their headers in.
constexpr std::string_view kGraphicsFolders[] = {
    "SDL", "SDL2", "SDL3", "GL", "GLES", "GLES2", "GLES3", "EGL", "KHR", "OpenGL",
};

// Compared exactly, with the dot and in lower case.
constexpr std::string_view kSourceExtensions[] = {".h", ".hpp", ".cpp", ".cc", ".inl"};

// The check's own test tree plants one fault of each kind; it is read by that test only.
constexpr std::string_view kFixtureFolder = "tests/house/fixture";

template <std::size_t N>
bool Contains(const std::string_view (&list)[N], std::string_view item) {
    return std::find(std::begin(list), std::end(list), item) != std::end(list);
}

// True when `path` lies inside `folder` ("engine/io/x.h" lies inside "engine").
bool IsUnder(std::string_view path, std::string_view folder) {
    // The slash test keeps "engineering/x.h" out of "engine", and the size test before it keeps
    // the index in range. A folder does not lie inside itself.
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

bool IsUnderAny(std::string_view path, std::initializer_list<std::string_view> folders) {
    return std::any_of(folders.begin(), folders.end(), [&](std::string_view f) { return IsUnder(path, f); });
}

bool IsProjectHeader(const Include& include) {
    const std::size_t slash = include.name.find('/');
    // An include in angle brackets, or one without a folder, is not ours, whatever its name.
    return include.quoted && slash != std::string::npos && Contains(kFolders, std::string_view(include.name).substr(0, slash));
}

bool IsGraphicsHeader(std::string_view name) {
    const std::size_t slash = name.find('/');
    if (slash != std::string_view::npos) return Contains(kGraphicsFolders, name.substr(0, slash));
    // SDL's own headers also sit straight on the include path: <SDL.h>, "SDL_opengl.h".
    return name.starts_with("SDL.") || name.starts_with("SDL_");
}

bool IsInterfaceHeader(std::string_view name) {
    return std::any_of(std::begin(kInterfaceFolders), std::end(kInterfaceFolders),
                       [&](std::string_view f) { return IsUnder(name, f); });
}

std::size_t SkipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    return at;
}

}  // namespace

std::optional<Include> ParseInclude(std::string_view text) {
    std::size_t at = SkipSpace(text, 0);
    if (at >= text.size() || text[at] != '#') return std::nullopt;
    at = SkipSpace(text, at + 1);
    // After a lone '#', `at` equals the size; substr then gives an empty string and the line is
    // refused.
    if (text.substr(at, 7) != "include") return std::nullopt;
    at = SkipSpace(text, at + 7);
    // Also refuses "#include_next" and an include whose name comes from a macro, as neither has a
    // quote or '<' here.
    if (at >= text.size() || (text[at] != '"' && text[at] != '<')) return std::nullopt;
    const bool quoted = text[at] == '"';
    const std::size_t close = text.find(quoted ? '"' : '>', at + 1);
    if (close == std::string_view::npos || close == at + 1) return std::nullopt;
    return Include{quoted, std::string(text.substr(at + 1, close - at - 1))};
}

std::string BrokenRule(std::string_view file, const Include& include) {
    const std::string_view name = include.name;
    // Must come before the project test: a header such as <SDL3/SDL.h> is not ours, and the next
    // line would let it pass.
    if (!IsUnder(file, "platform") && IsGraphicsHeader(name)) return std::string(kGraphicsRule);
    if (!IsProjectHeader(include)) return {};

    // The first matching folder decides. A file in "sound/engine" does not fall under "engine",
    // because IsUnder compares from the start of the path. Files in folders without a branch are
    // held to the graphics rule alone.
    if (IsUnder(file, "platform")) {
        if (!IsUnder(name, "platform")) return std::string(kPlatformRule);
    } else if (IsUnder(file, "engine")) {
        if (!IsUnderAny(name, {"engine", "platform"})) return std::string(kEngineRule);
    } else if (IsUnder(file, "sound/library")) {
        if (!IsUnderAny(name, {"sound/library", "engine", "platform"})) return std::string(kSoundLibraryRule);
    } else if (IsUnder(file, "sound/engine")) {
        // The graphics library's sound objects sit on the sound library, below the game.
        if (!IsUnderAny(name, {"sound/engine", "sound/library", "engine", "platform"})) {
            return std::string(kSoundLibraryRule);
        }
    } else if (IsUnder(file, "data")) {
        // Unlike the branches above, this one lists what is forbidden, so other project folders
        // stay open to the records.
        if (IsUnder(name, "rules") || IsInterfaceHeader(name)) return std::string(kDataRule);
    }
    return {};
}

std::vector<fs::path> ListSourceFiles(const fs::path& root) {
    if (!fs::is_directory(root)) throw std::invalid_argument("not a folder: " + root.string());
    fs::path base = root.lexically_normal();
    // A root given as "src/" has an empty last part, which parent_path drops. The second test
    // leaves a bare "/" as it is.
    if (!base.has_filename() && base.has_relative_path()) base = base.parent_path();

    std::vector<fs::path> files;
    auto it = fs::recursive_directory_iterator(base, fs::directory_options::skip_permission_denied);
    for (; it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = it->path().lexically_relative(base);
        if (it->is_directory()) {
            const std::string name = relative.filename().string();
            // Only at the top level does a name that begins with "build" mark a folder to skip;
            // "tools/build" is still read.
            const bool build_folder = it.depth() == 0 && name.starts_with("build");
            if (build_folder || name == ".git" || relative.generic_string() == kFixtureFolder) {
                // Has to happen before the loop's increment, which would otherwise step into the
                // folder.
                it.disable_recursion_pending();
            }
        } else if (it->is_regular_file() && Contains(kSourceExtensions, relative.extension().string())) {
            files.push_back(relative);
        }
    }
    // Directory iteration has no set order; sorting makes the reports repeatable and settles which
    // place of a repeated name the doubles check meets first.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<LayeringViolation> CheckLayering(const fs::path& root) {
    std::vector<LayeringViolation> found;
    for (const fs::path& relative : ListSourceFiles(root)) {
        std::ifstream in(root / relative);
        if (!in) throw std::runtime_error("cannot read " + (root / relative).string());
        const std::string file = relative.generic_string();
        std::string text;
        // The count rises in the loop head, so lines skipped by `continue` are counted too.
        for (int line = 1; std::getline(in, text); ++line) {
            const std::optional<Include> include = ParseInclude(text);
            if (!include) continue;
            std::string rule = BrokenRule(file, *include);
            if (!rule.empty()) found.push_back({file, line, std::move(rule), include->name});
        }
    }
    // The files come sorted and each is read top to bottom, so the list is already in order.
    return found;
}

}  // namespace house
