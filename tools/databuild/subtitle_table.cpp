/*
 * Turns subtitle lines into a table in which a film and an index fix the row. BuildSubtitleTable
 * reads the source, ReadSubtitleSource checks and converts it, and WriteSubtitleTable lays out the
 * rows. The writer does not check film and index itself but relies on the ranges that the reader
 * enforces.
 */
#include "tools/databuild/subtitle_table.h"

#include <sstream>

#include "platform/codepage.h"
#include "platform/file.h"
#include "tools/databuild/xls_writer.h"

namespace databuild {

namespace {

// The error text in ReadSubtitleSource spells out the limits 0-34 and 0-39, so it has to change
// along with these two.
constexpr int kFilms = 35;
constexpr int kRowsPerFilm = 40;

bool SubtitleFail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

}  // namespace

bool ReadSubtitleSource(const std::string& text, std::vector<DemoSubtitle>& out, std::string* error) {
    out.clear();
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Cut before anything is parsed, so a subtitle's text cannot contain '#'.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        DemoSubtitle s;
        if (!(words >> s.film)) continue;
        std::string rest;
        // The text is the rest of the line with its inner spaces; std::ws drops only the blanks
        // before it. A line without text fails here.
        const bool ok = static_cast<bool>(words >> s.index >> s.start >> s.end) && std::getline(words >> std::ws, rest);
        const std::string where = "line " + std::to_string(number) + ": ";
        if (!ok || s.film < 0 || s.film >= kFilms || s.index < 0 || s.index >= kRowsPerFilm || s.start < 0 ||
            s.end < s.start || s.end > 0xFFFF) {
            return SubtitleFail(error, where + "FILM INDEX START END TEXT (films 0-34, index 0-39, 0 <= start <= end <= 65535)");
        }
        // Done before the conversion, because in code page 950 the byte of '|' can also be the
        // second half of a character.
        for (char& c : rest) {
            if (c == '|') c = '\n';
        }
        if (!platform::Utf8ToCp950(rest, s.text)) return SubtitleFail(error, where + "the text has no code page 950 form");
        out.push_back(std::move(s));
    }
    return true;
}

bool WriteSubtitleTable(const std::vector<DemoSubtitle>& subtitles, std::string* image) {
    XlsWriter writer({kXlsColumnU16, kXlsColumnU16, kXlsColumnString});
    // All 1400 rows exist before any is filled, so the subtitles may come in any order and unused
    // rows keep their defaults.
    for (int i = 0; i < kFilms * kRowsPerFilm; ++i) (void)writer.AddRow();
    for (const DemoSubtitle& s : subtitles) {
        // Film 2, index 5 lands in row 85.
        const auto row = static_cast<std::size_t>(s.film * kRowsPerFilm + s.index);
        if (!writer.SetInt(row, 0, s.start) || !writer.SetInt(row, 1, s.end) || !writer.SetString(row, 2, s.text)) {
            return false;
        }
    }
    return writer.Build(image);
}

bool BuildSubtitleTable(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                        std::string* error) {
    if (args.size() != 1) return SubtitleFail(error, "subtitles <source>");
    std::string text;
    if (!platform::ReadWholeFile(platform::JoinPath(demoFolder, args[0]), text)) {
        return SubtitleFail(error, "cannot read " + args[0]);
    }
    std::vector<DemoSubtitle> subtitles;
    if (!ReadSubtitleSource(text, subtitles, error)) return false;
    if (!WriteSubtitleTable(subtitles, bytes)) return SubtitleFail(error, "the table cannot be built");
    return true;
}

}  // namespace databuild
