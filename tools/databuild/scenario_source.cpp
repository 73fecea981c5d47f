/*
 * Compiles line-based scenario text into a pack of tables. Parsing fills rows held by table and
 * record id, where an empty string marks a record not given yet; further sources add to the same
 * rows, and a record that is already filled is refused. Packing then puts each kind's default
 * image into the gaps and hands the tables over in item order. The list from ScenarioRowKinds
 * drives sizing, parsing and packing alike, so its item numbers and counts must agree with the
 * table count.
 */
#include "tools/databuild/scenario_source.h"

#include <charconv>

#include "platform/file.h"
#include "tools/databuild/scenario_fields.h"
#include "tools/databuild/scenario_pack_writer.h"

namespace databuild {

namespace fields {

bool ParseNumber(std::string_view text, std::int64_t lo, std::int64_t hi, std::int64_t none, std::int64_t* value,
                 std::string* why) {
    // The word skips the range check, so a caller's none may lie outside lo to hi, as the -1 for
    // record ids does.
    if (text == "none") {
        *value = none;
        return true;
    }
    std::int64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it cannot use, so the comparison with end is what
    // refuses "12x". A number too large for 64 bits is reported through ec.
    if (text.empty() || ec != std::errc() || ptr != end) {
        *why = "\"" + std::string(text) + "\" is not a number";
        return false;
    }
    if (v < lo || v > hi) {
        *why = std::to_string(v) + " is out of range " + std::to_string(lo) + "-" + std::to_string(hi);
        return false;
    }
    *value = v;
    return true;
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part. The parts
// are views into the text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The "#" cuts the line wherever it stands, even inside a word. Carriage returns count as blanks,
// so files with CRLF line ends read the same. The words are views into the line.
std::vector<std::string_view> Words(std::string_view line) {
    const std::size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace fields

namespace {

const ScenarioRowKind* FindKind(std::string_view name) {
    for (const ScenarioRowKind& kind : ScenarioRowKinds()) {
        if (name == kind.name) return &kind;
    }
    return nullptr;
}

// Reads one line into rows; false with the reason.
bool ParseLine(std::string_view line, std::vector<std::vector<std::string>>* rows, std::string* why) {
    const std::vector<std::string_view> words = fields::Words(line);
    if (words.empty()) return true;
    const ScenarioRowKind* kind = FindKind(words[0]);
    if (kind == nullptr) {
        *why = "unknown kind " + std::string(words[0]);
        return false;
    }
    if (words.size() < 2) {
        *why = std::string(kind->name) + " without a record id";
        return false;
    }
    std::int64_t id = 0;
    std::string reason;
    // "none" parses successfully as -1 and leaves the reason empty, so the sign test refuses it
    // and the message below supplies its own text.
    if (!fields::ParseNumber(words[1], 0, kind->count - 1, -1, &id, &reason) || id < 0) {
        *why = std::string(kind->name) + " id: " + (reason.empty() ? "none is not a record id" : reason);
        return false;
    }
    std::string& row = (*rows)[static_cast<std::size_t>(kind->item)][static_cast<std::size_t>(id)];
    // A filled row means an earlier line, or an earlier source, gave this record.
    if (!row.empty()) {
        *why = std::string(kind->name) + " " + std::to_string(id) + " given twice";
        return false;
    }
    const std::vector<std::string_view> assignments(words.begin() + 2, words.end());
    return kind->parse(assignments, &row, why);
}

}  // namespace

// Gives each kind's table its full count of empty rows up front; ParseLine indexes by item and id
// without growing anything.
ScenarioSource::ScenarioSource() {
    rows_.resize(static_cast<std::size_t>(kScenarioTableCount));
    for (const ScenarioRowKind& kind : ScenarioRowKinds()) {
        rows_[static_cast<std::size_t>(kind.item)].resize(static_cast<std::size_t>(kind.count));
    }
}

bool ScenarioSource::Parse(const std::string& text, const std::string& name, std::string* error) {
    std::vector<std::vector<std::string>> rows = rows_;
    std::size_t start = 0;
    // With <=, a text ending in a newline yields one more, empty line, which ParseLine accepts.
    // The next start is then past the size and ends the loop.
    for (int number = 1; start <= text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string why;
        if (!ParseLine(std::string_view(text).substr(start, end - start), &rows, &why)) {
            *error = name + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        start = end + 1;
    }
    rows_ = std::move(rows);
    return true;
}

bool ScenarioSource::PackImage(std::string* pack, std::string* error) const {
    std::vector<std::string> tables(static_cast<std::size_t>(kScenarioTableCount));
    for (const ScenarioRowKind& kind : ScenarioRowKinds()) {
        const std::string fallback = kind.defaultImage();
        std::vector<std::string> rows = rows_[static_cast<std::size_t>(kind.item)];
        for (std::string& row : rows) {
            // Defaults go into a local copy, so rows_ still tells given records from missing ones
            // after packing.
            if (row.empty()) row = fallback;
        }
        if (!RowTableImage(rows, static_cast<std::uint32_t>(kind.width), &tables[static_cast<std::size_t>(kind.item)])) {
            *error = std::string("cannot build the ") + kind.name + " table";
            return false;
        }
    }
    if (ScenarioPackImage(tables, pack)) return true;
    *error = "cannot build the scenario pack";
    return false;
}

bool BuildScenarioEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                        std::string* error) {
    if (args.empty()) {
        *error = "scenario <source> ...";
        return false;
    }
    ScenarioSource source;
    for (const std::string& name : args) {
        const std::string path = platform::JoinPath(demoFolder, name);
        std::string text;
        if (!platform::ReadWholeFile(path, text)) {
            *error = "cannot read " + path;
            return false;
        }
        if (!source.Parse(text, name, error)) return false;
    }
    return source.PackImage(bytes, error);
}

}  // namespace databuild
