/*
 * Turns one "header" line of a text source into a binary table holding a single scenario row.
 * BuildScenarioHeaderEntry reads the file, ScenarioHeaderRowFromSource finds the wanted line and
 * hands its words to ParseHeaderWords, and ScenarioHeaderImage wraps the resulting row. The fields
 * themselves are parsed by the "scenario" kind of ScenarioRowKinds, so headers and scenario tables
 * accept the same field names. Only the width and cityColours words are handled here. Reasons for
 * a failure gain the line number and then the source name on their way up.
 */
#include "tools/databuild/scenario_headers.h"

#include <charconv>
#include <sstream>
#include <string_view>

#include "platform/file.h"
#include "tools/databuild/scenario_fields.h"
#include "tools/databuild/scenario_pack_writer.h"

namespace databuild {

namespace {

constexpr int kCities = 60;
constexpr int kMaxRowBytes = 4096;

// Accepts only a text that is a number to its last character: "12x" and an empty text fail. On
// "12x" the 12 has already been stored, so callers must not use the value after a failure.
bool ParseInt(std::string_view text, int* value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return ec == std::errc{} && end == text.data() + text.size();
}

const ScenarioRowKind* ScenarioKind() {
    for (const ScenarioRowKind& kind : ScenarioRowKinds()) {
        if (std::string_view(kind.name) == "scenario") return &kind;
    }
    return nullptr;
}

// One header line's words after "header <n>": the row image, or false with the reason.
bool ParseHeaderWords(const std::vector<std::string>& words, std::string* row, std::string* why) {
    int width = -1;
    // Declared outside the loop because fields only holds views: the text must still exist when
    // the row is parsed.
    std::string colours;
    std::vector<std::string_view> fields;
    for (const std::string& word : words) {
        const std::string_view w(word);
        if (w.starts_with("width=")) {
            if (!ParseInt(w.substr(6), &width) || width <= 0 || width > kMaxRowBytes) {
                *why = "bad width " + word;
                return false;
            }
        } else if (w.starts_with("cityColours=")) {
            const std::vector<std::string_view> given = fields::Split(w.substr(12), ',');
            if (given.size() > static_cast<std::size_t>(kCities)) {
                *why = "more than 60 city colours";
                return false;
            }
            // Rewrites the word as the row's own bytesA field and fills it up to 60 entries:
            // "cityColours=3,7" becomes "bytesA=3,7" followed by 58 times 255.
            colours = "bytesA=";
            for (int i = 0; i < kCities; ++i) {
                if (i > 0) colours += ',';
                colours += i < static_cast<int>(given.size()) ? std::string(given[static_cast<std::size_t>(i)]) : "255";
            }
        } else {
            fields.push_back(w);
        }
    }
    // Added only once the text is complete, since a view taken earlier could be left pointing at
    // freed memory as the string grew. A line that also gives bytesA is refused by the parser as
    // naming a field twice.
    if (!colours.empty()) fields.push_back(colours);
    const ScenarioRowKind* kind = ScenarioKind();
    if (kind == nullptr || !kind->parse(fields, row, why)) return false;
    // Applied to the finished image, so a smaller width drops the last fields and a larger one
    // adds zero bytes.
    if (width > 0) row->resize(static_cast<std::size_t>(width), '\0');
    return true;
}

}  // namespace

bool ScenarioHeaderImage(const std::string& row, std::string* image) {
    if (row.empty()) return false;
    return RowTableImage({row}, static_cast<std::uint32_t>(row.size()), image);
}

// Walks the source to its end even after the header is found, so a second header with the same
// number, or a malformed line further down, still makes the call fail.
bool ScenarioHeaderRowFromSource(const std::string& source, int scenario, std::string* row, std::string* why) {
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    bool found = false;
    while (std::getline(lines, line)) {
        ++number;
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;) words.push_back(word);
        if (words.empty()) continue;
        int n = -1;
        if (words.size() < 2 || words[0] != "header" || !ParseInt(words[1], &n) || n < 0 || n > 99) {
            *why = "line " + std::to_string(number) + ": header <scenario 0-99> <field>=<value> ...";
            return false;
        }
        // Headers of other scenarios have only their number checked; mistakes in their fields go
        // unnoticed until they are asked for.
        if (n != scenario) continue;
        if (found) {
            *why = "line " + std::to_string(number) + ": header " + words[1] + " given twice";
            return false;
        }
        std::string reason;
        if (!ParseHeaderWords({words.begin() + 2, words.end()}, row, &reason)) {
            *why = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        found = true;
    }
    if (!found) *why = "no header " + std::to_string(scenario);
    return found;
}

bool BuildScenarioHeaderEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                              std::string* error) {
    int scenario = -1;
    // The number's range is not tested here: one outside 0 to 99 simply matches no line and ends
    // as "no header".
    if (args.size() != 2 || !ParseInt(args[1], &scenario)) {
        *error = "scenario_header <source> <scenario>";
        return false;
    }
    std::string source;
    const std::string path = platform::JoinPath(demoFolder, args[0]);
    if (!platform::ReadWholeFile(path, source)) {
        *error = "cannot read " + path;
        return false;
    }
    std::string row;
    std::string why;
    if (!ScenarioHeaderRowFromSource(source, scenario, &row, &why)) {
        *error = args[0] + ": " + why;
        return false;
    }
    if (ScenarioHeaderImage(row, bytes)) return true;
    *error = "cannot build header " + args[1];
    return false;
}

}  // namespace databuild
