#include "tools/databuild/name_table_writer.h"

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

}  // namespace

bool RandomNameTableImage(const std::string& source, std::string* image, std::string* error) {
    XlsWriter table({kXlsColumnU16, kXlsColumnString, kXlsColumnString, kXlsColumnSigned8, kXlsColumnSigned8,
                     kXlsColumnSigned8, kXlsColumnSigned8});
    std::istringstream in(source);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string name;
        if (!(words >> name)) continue;
        int flags[4] = {};
        for (int& flag : flags)
            if (!(words >> flag) || flag < 0 || flag > 1) return NameTableFail(error, number, "four flags 0 or 1");
        std::string big5;
        if (!platform::Utf8ToCp950(name, big5) || big5.size() > kNameTableNameBytes)
            return NameTableFail(error, number, "a name of at most two characters of code page 950");
        if (table.RowCount() >= kNameTableRows) return NameTableFail(error, number, "more than 400 names");
        const std::size_t row = table.AddRow();
        bool set = table.SetInt(row, 0, static_cast<std::int64_t>(row)) && table.SetString(row, 1, big5);
        for (std::size_t f = 0; f < 4; ++f) set = set && table.SetInt(row, 3 + f, flags[f]);
        if (!set) return NameTableFail(error, number, "the row does not fit the table");
    }
    if (!table.Build(image)) return NameTableFail(error, number, "the table cannot be built");
    return true;
}

bool FaceOwnerTableImage(const std::string& source, std::string* image, std::string* error) {
    constexpr int kFaces = 1400;
    std::string out(2 * kFaces, '\xFF');
    std::istringstream in(source);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        int face = 0;
        int officer = 0;
        if (!(words >> face)) continue;
        if (!(words >> officer) || face < 1 || face > kFaces || officer < 0 || officer > 1299) {
            *error = "face owners:" + std::to_string(number) + ": <face 1-1400> <officer 0-1299>";
            return false;
        }
        const auto at = static_cast<std::size_t>(face - 1) * 2;
        out[at] = static_cast<char>(officer & 0xFF);
        out[at + 1] = static_cast<char>(officer >> 8);
    }
    *image = std::move(out);
    return true;
}

bool BuildFaceOwnerTableEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                              std::string* error) {
    std::string source;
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

}  // namespace databuild
