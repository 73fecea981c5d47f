/*
 * Turns short text sources into binary tables: one typed table built cell by cell through
 * XlsWriter, and two flat arrays of little-endian 16-bit values. Each Build...Entry function
 * checks its argument count, reads the source under the demo folder and hands the text to the
 * matching ...Image function. That one runs a lambda over the lines through EachSourceLine; the
 * lambda writes its own message to *error and returns false to stop the run. *image is written
 * only after the whole source has been accepted.
 */
#include "tools/databuild/name_table_writer.h"

#include <cstdlib>
#include <functional>
#include <sstream>
#include <utility>

#include "platform/codepage.h"
#include "platform/file.h"
#include "tools/databuild/xls_writer.h"

namespace databuild {

namespace {

constexpr std::size_t kNameTableRows = 400;
constexpr std::size_t kNameTableNameBytes = 4;

bool NameTableFail(std::string* error, int line, const std::string& why) {
    *error = "random names:" + std::to_string(line) + ": " + why;
    return false;
}

// Runs `line` over each line's words (a '#' starts a comment) with its number, until it fails.
bool EachSourceLine(const std::string& source, const std::function<bool(std::istringstream&, int)>& line) {
    std::istringstream in(source);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Counted before anything is skipped, so the number in a message matches the source even
        // after blank and comment lines.
        ++number;
        const std::size_t hash = text.find('#');
        if (hash != std::string::npos) text.resize(hash);
        std::istringstream words(text);
        if (!line(words, number)) return false;
    }
    return true;
}

}  // namespace

bool RandomNameTableImage(const std::string& source, std::string* image, std::string* error) {
    XlsWriter table({kXlsColumnU16, kXlsColumnString, kXlsColumnString, kXlsColumnSigned8, kXlsColumnSigned8,
                     kXlsColumnSigned8, kXlsColumnSigned8});
    const bool read = EachSourceLine(source, [&](std::istringstream& words, int number) {
        std::string name;
        // A line without a first word is blank or all comment: true means carry on with the next
        // line.
        if (!(words >> name)) return true;
        int flags[4] = {};
        for (int& flag : flags)
            if (!(words >> flag) || flag < 0 || flag > 1) return NameTableFail(error, number, "four flags 0 or 1");
        std::string big5;
        // The size is checked after the conversion, in code page 950 bytes and not in UTF-8 bytes:
        // two double-byte characters fill the four bytes exactly.
        if (!platform::Utf8ToCp950(name, big5) || big5.size() > kNameTableNameBytes)
            return NameTableFail(error, number, "a name of at most two characters of code page 950");
        // Tested before AddRow, so the 400th name still goes in and the 401st is refused.
        if (table.RowCount() >= kNameTableRows) return NameTableFail(error, number, "more than 400 names");
        const std::size_t row = table.AddRow();
        // Column 0 repeats the row index that AddRow returned. Column 2 gets no value here; the
        // four flags go to columns 3 to 6.
        bool set = table.SetInt(row, 0, static_cast<std::int64_t>(row)) && table.SetString(row, 1, big5);
        for (std::size_t f = 0; f < 4; ++f) set = set && table.SetInt(row, 3 + f, flags[f]);
        return set || NameTableFail(error, number, "the row does not fit the table");
    });
    if (!read) return false;
    if (!table.Build(image)) return NameTableFail(error, 0, "the table cannot be built");
    return true;
}

bool FaceOwnerTableImage(const std::string& source, std::string* image, std::string* error) {
    constexpr int kFaces = 1400;
    // Filling with 0xFF makes every face that the source leaves out read as -1.
    std::string out(2 * kFaces, '\xFF');
    const bool read = EachSourceLine(source, [&](std::istringstream& words, int number) {
        int face = 0;
        int officer = 0;
        if (!(words >> face)) return true;
        if (!(words >> officer) || face < 1 || face > kFaces || officer < 0 || officer > 1299) {
            *error = "face owners:" + std::to_string(number) + ": <face 1-1400> <officer 0-1299>";
            return false;
        }
        // Face 1 takes bytes 0-1 and face 1400 bytes 2798-2799. Officer 1299 (0x0513) is stored as
        // 13 05. A second line for the same face replaces the first.
        const auto at = static_cast<std::size_t>(face - 1) * 2;
        out[at] = static_cast<char>(officer & 0xFF);
        out[at + 1] = static_cast<char>(officer >> 8);
        return true;
    });
    if (!read) return false;
    *image = std::move(out);
    return true;
}

bool BuildFaceOwnerTableEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                              std::string* error) {
    std::string source;
    // The count is tested first, so args[0] is touched only when it exists. A wrong count and an
    // unreadable file give the same message.
    if (args.size() != 1 || !platform::ReadWholeFile(platform::JoinPath(demoFolder, args[0]), source)) {
        *error = "face_owners <source>";
        return false;
    }
    return FaceOwnerTableImage(source, bytes, error);
}

bool BuildRandomNameTableEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                               std::string* error) {
    if (args.size() != 1) {
        *error = "name_table <source>";
        return false;
    }
    std::string source;
    if (!platform::ReadWholeFile(platform::JoinPath(demoFolder, args[0]), source)) {
        *error = "cannot read " + args[0];
        return false;
    }
    return RandomNameTableImage(source, bytes, error);
}

bool GalleryTableImage(const std::string& source, int width, int rows, int first, std::string* image,
                       std::string* error) {
    // Checked before the size is computed below, so the casts to size_t never see a negative
    // number and each row has at least one column to fill.
    if (width < 1 || rows < 1 || first < 0 || first >= width) {
        *error = "gallery table: a width of 1 or more, rows, and a first column inside the width";
        return false;
    }
    std::string out(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows) * 2, '\xFF');
    const bool read = EachSourceLine(source, [&](std::istringstream& words, int number) {
        int row = 0;
        if (!(words >> row)) return true;
        if (row < 0 || row >= rows) {
            *error = "gallery table:" + std::to_string(number) + ": a row below " + std::to_string(rows);
            return false;
        }
        int column = first;
        // Takes values until no further number can be read; the column moves on by one with each.
        for (int value = 0; words >> value; ++column) {
            // The column test comes before the write, so a long line cannot spill into the next
            // row: with width 5 and first 2, columns 2 to 4 take three values and a fourth is
            // refused.
            if (column >= width || value < -1 || value > 32767) {
                *error = "gallery table:" + std::to_string(number) + ": values -1..32767 within the row";
                return false;
            }
            // Row-major, two bytes a cell: with width 5, row 2 and column 3 give (10 + 3) * 2 =
            // byte 26.
            const auto at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(column)) * 2;
            // A value of -1 becomes FF FF, the same bytes as a cell never given.
            out[at] = static_cast<char>(value & 0xFF);
            out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
        }
        return true;
    });
    if (!read) return false;
    *image = std::move(out);
    return true;
}

bool BuildGalleryTableEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                            std::string* error) {
    std::string source;
    if (args.size() != 4 || !platform::ReadWholeFile(platform::JoinPath(demoFolder, args[0]), source)) {
        *error = "gallery_table <source> <width> <rows> <first column>";
        return false;
    }
    // atoi gives 0 for a word that is no number, so such a width or row count is turned down by
    // the range check in GalleryTableImage.
    return GalleryTableImage(source, std::atoi(args[1].c_str()), std::atoi(args[2].c_str()), std::atoi(args[3].c_str()),
                             bytes, error);
}

}  // namespace databuild
