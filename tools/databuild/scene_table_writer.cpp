// The scene tables' writer and the compiler of their source.
#include "tools/databuild/scene_table_writer.h"

#include <cstddef>
#include <limits>
#include <sstream>

#include "tools/databuild/command_pack_writer.h"
#include "tools/databuild/xls_writer.h"

namespace databuild {

namespace {

// Returns false so that a caller can set the message and leave in one statement; line is the
// 1-based number that CompileSceneSource counts.
bool StFail(std::string* error, int line, const std::string& why) {
    *error = "line " + std::to_string(line) + ": " + why;
    return false;
}

// Parses into 64 bits and checks the range before narrowing, so 40000 is refused rather than
// wrapping to a negative value. *value is left alone on failure.
bool StValue(const std::string& token, std::int16_t* value) {
    std::int64_t v = 0;
    if (!ParsePackNumber(token, &v) || v < std::numeric_limits<std::int16_t>::min() ||
        v > std::numeric_limits<std::int16_t>::max()) {
        return false;
    }
    *value = static_cast<std::int16_t>(v);
    return true;
}

// One page line's keys after "page".
bool StPage(std::istringstream& in, ScenePageSource* page, int line, std::string* error) {
    int commands = 0;
    int officers = 0;
    int args = 0;
    std::string key;
    // Reads the next n values into out. A line that ends early fails with the same message as a
    // value that is no number or is out of range.
    auto values = [&in, line, error](int n, std::int16_t* out, const std::string& what) {
        for (int i = 0; i < n; ++i) {
            std::string token;
            if (!(in >> token) || !StValue(token, &out[i])) return StFail(error, line, what + " wants 16-bit values");
        }
        return true;
    };
    // A bare page line never enters the loop and keeps the constructor's defaults. The three
    // counters above give repeated keys their next free columns.
    while (in >> key) {
        std::int16_t v[2] = {};
        if (key == "bg" || key == "speaker" || key == "text") {
            if (!values(1, v, key)) return false;
            page->cols[key == "bg" ? 0 : key == "speaker" ? 7 : 8] = v[0];
        } else if (key == "face") {
            std::int16_t slot[1] = {};
            if (!values(1, slot, key) || !values(2, v, key)) return false;
            // The slot is checked before it becomes an index: slot 2 fills columns 5 and 6, while
            // a 3 would land on the speaker and text columns, 7 and 8.
            if (slot[0] < 0 || slot[0] > 2) return StFail(error, line, "face slots are 0-2");
            page->cols[static_cast<std::size_t>(1 + 2 * slot[0])] = v[0];
            page->cols[static_cast<std::size_t>(2 + 2 * slot[0])] = v[1];
        } else if (key == "cmd") {
            if (!values(2, v, key)) return false;
            // Code and operand sit five columns apart, so the third command (commands == 2) fills
            // 11 and 16. Without the limit a sixth code would overwrite the first operand in
            // column 14.
            if (commands == 5) return StFail(error, line, "a page runs at most five commands");
            page->cols[static_cast<std::size_t>(9 + commands)] = v[0];
            page->cols[static_cast<std::size_t>(14 + commands)] = v[1];
            ++commands;
        } else if (key == "officer") {
            if (!values(1, v, key)) return false;
            if (officers == 4) return StFail(error, line, "a page has at most four officer arguments");
            page->cols[static_cast<std::size_t>(19 + officers++)] = v[0];
        } else if (key == "arg") {
            if (!values(2, v, key)) return false;
            // Kind and value sit six columns apart: the first argument fills 23 and 29. A seventh
            // kind would fall on column 29, the first value.
            if (args == 6) return StFail(error, line, "a page has at most six further arguments");
            page->cols[static_cast<std::size_t>(23 + args)] = v[0];
            page->cols[static_cast<std::size_t>(29 + args)] = v[1];
            ++args;
        } else {
            return StFail(error, line, "unknown page key " + key);
        }
    }
    return true;
}

}  // namespace

ScenePageSource::ScenePageSource() {
    // The other columns stay 0, the speaking slot among them, so a page without the speaker key
    // points at slot 0.
    for (const int c : {0, 1, 3, 5, 8, 9, 10, 11, 12, 13}) cols[static_cast<std::size_t>(c)] = -1;
}

bool WriteSceneTable(const std::vector<ScenePageSource>& pages, std::vector<std::uint8_t>* image) {
    XlsWriter writer(std::vector<std::uint8_t>(kScenePageColumns, kXlsColumnValue16));
    for (const ScenePageSource& page : pages) {
        const std::size_t row = writer.AddRow();
        for (std::size_t c = 0; c < page.cols.size(); ++c)
            if (!writer.SetInt(row, c, page.cols[c])) return false;
    }
    std::string bytes;
    if (!writer.Build(&bytes)) return false;
    image->assign(bytes.begin(), bytes.end());
    return true;
}

std::vector<std::uint8_t> WriteScenePack(const std::vector<std::vector<std::uint8_t>>& tables) {
    return WriteCommandPackItems(tables);
}

bool CompileSceneSource(const std::string& source, std::vector<std::vector<ScenePageSource>>* scenes,
                        std::string* error) {
    scenes->clear();
    std::istringstream lines(source);
    std::string text;
    int line = 0;
    while (std::getline(lines, text)) {
        // Counted before blank and comment lines are skipped, so that errors give the source's own
        // line numbers.
        ++line;
        if (const std::size_t hash = text.find('#'); hash != std::string::npos) text.resize(hash);
        std::istringstream in(text);
        std::string word;
        if (!(in >> word)) continue;
        if (word == "scene") {
            scenes->emplace_back();
        } else if (word == "page") {
            if (scenes->empty()) return StFail(error, line, "a page outside a scene");
            // Tested before the page is added: with 255 pages held the 256th still goes in, and
            // the next one fails.
            if (static_cast<int>(scenes->back().size()) == kScenePagesMax)
                return StFail(error, line, "a scene has at most 256 pages");
            // Built aside and added only once its whole line has parsed; when a later line fails,
            // scenes still holds the earlier pages.
            ScenePageSource page;
            if (!StPage(in, &page, line, error)) return false;
            scenes->back().push_back(page);
        } else {
            return StFail(error, line, "unknown line " + word);
        }
    }
    return true;
}

bool BuildSceneTablesEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                           std::string* error) {
    std::string text;
    if (!ReadPackSource(demoFolder, args, "scene_tables <source>", &text, error)) return false;
    std::vector<std::vector<ScenePageSource>> scenes;
    std::string why;
    // CompileSceneSource knows only line numbers, so the source's name is put in front here.
    if (!CompileSceneSource(text, &scenes, &why)) {
        *error = args[0] + ": " + why;
        return false;
    }
    // Sized up front so that table n belongs to scene n, the order the pack is given.
    std::vector<std::vector<std::uint8_t>> tables(scenes.size());
    for (std::size_t n = 0; n < scenes.size(); ++n)
        if (!WriteSceneTable(scenes[n], &tables[n])) {
            *error = args[0] + ": scene " + std::to_string(n) + " does not fit its table";
            return false;
        }
    const std::vector<std::uint8_t> pack = WriteScenePack(tables);
    bytes->assign(pack.begin(), pack.end());
    return true;
}

}  // namespace databuild
