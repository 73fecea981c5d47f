/*
 * Walks a source tree and collects two kinds of finding: files whose own name marks them, and
 * lines whose wording does. CheckStandIns drives the walk and asks IsStandIn about each regular
 * file it reaches, then opens only those that IsReadFile accepts and passes their lines to
 * SaysItStandsIn. The name test comes first, so a file under tests/ can still be reported for its
 * name although its lines are never read.
 */
#include "tests/house/stand_ins.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <stdexcept>

namespace house {
namespace {

namespace fs = std::filesystem;

// The folders whose lines the check does not read: the tests' fakes are theirs, and this check's
// own files spell out what it looks for.
constexpr std::string_view kUnreadFolders[] = {"tests/", "bench/", "fuzz/"};
constexpr std::string_view kReadExtensions[] = {".cpp", ".h", ".cmake", ".sh", ".py"};

// The folder prefixes match only at the start of the relative path, so engine/tests/a.cpp is still
// read. Extensions compare case-sensitively, and CMakeLists.txt needs its own test because .txt is
// not in the list.
bool IsReadFile(const fs::path& relative) {
    const std::string file = relative.generic_string();
    if (std::any_of(std::begin(kUnreadFolders), std::end(kUnreadFolders), [&](std::string_view f) { return file.starts_with(f); }))
        return false;
    const std::string extension = relative.extension().string();
    return relative.filename() == "CMakeLists.txt" ||
           std::any_of(std::begin(kReadExtensions), std::end(kReadExtensions), [&](std::string_view e) { return extension == e; });
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // non-ASCII bytes can give where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

bool IsStandIn(std::string_view file) {
    const std::size_t slash = file.rfind('/');
    return file.substr(slash == std::string_view::npos ? 0 : slash + 1).starts_with("provisional_");
}

// The patterns are written in lower case and run on the lowered line. Excluding full stops and
// semicolons keeps a match within one sentence, and the lookahead lets "until the next message is
// built" pass.
bool SaysItStandsIn(std::string_view line) {
    // Besides the word "provisional" itself, the ways of saying a code waits for another.
    static const std::regex untilPatterns[] = {
        std::regex(R"(\bstands?[ -]ins? until\b)"),
        std::regex(R"(\buntil\b(?! the next\b)[^.;]*\b(is|are|be|gets?) built\b)"),
        std::regex(R"(\buntil\b[^.;]*\blands?\b)"),
    };
    const std::string lower = Lower(line);
    if (lower.find("provisional") != std::string::npos) return true;
    // The lines without "until" (nearly all of them) need no regular expression, which is what
    // made a walk of the tree take half a minute.
    if (lower.find("until") == std::string::npos) return false;
    return std::any_of(std::begin(untilPatterns), std::end(untilPatterns), [&](const std::regex& p) { return std::regex_search(lower, p); });
}

std::vector<StandInFinding> CheckStandIns(const fs::path& root) {
    if (!fs::is_directory(root)) throw std::invalid_argument("not a folder: " + root.string());
    fs::path base = root.lexically_normal();
    // A root such as "tree/" normalises to a path with no filename, so the trailing slash is
    // dropped here; "/" has no relative path and stays as it is.
    if (!base.has_filename() && base.has_relative_path()) base = base.parent_path();
    std::vector<StandInFinding> found;
    auto it = fs::recursive_directory_iterator(base, fs::directory_options::skip_permission_denied);
    for (; it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = it->path().lexically_relative(base);
        const std::string file = relative.generic_string();
        if (it->is_directory()) {
            const std::string name = relative.filename().string();
            // Only build* folders directly under the root are skipped, but .git is skipped at any
            // depth.
            if ((it.depth() == 0 && name.starts_with("build")) || name == ".git") it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        if (IsStandIn(file)) found.push_back({file, 0, relative.filename().string()});
        if (!IsReadFile(relative)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        // An unreadable file stops the whole check, so it can't pass as one without findings.
        if (!in) throw std::runtime_error("cannot read " + it->path().string());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            if (SaysItStandsIn(text)) found.push_back({file, line, text});
        }
    }
    std::sort(found.begin(), found.end(), [](const StandInFinding& a, const StandInFinding& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return found;
}

}  // namespace house
