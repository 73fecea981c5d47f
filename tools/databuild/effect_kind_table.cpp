/*
 * Builds two entries of the demo archive: the table of effect kinds and the effect shader library.
 * For the table, BuildEffectKindsEntry reads a text source, ParseEffectKinds fills a list indexed
 * by kind, and WriteEffectKindTable lays it out as bytes. The shader entry only checks that it has
 * no arguments and passes the work to BuildDemoEffectLibrary.
 */
#include "tools/databuild/effect_kind_table.h"

#include <sstream>

#include "platform/file.h"
#include "tools/databuild/shader_library_source.h"

namespace databuild {

namespace {

constexpr int kKindTableKinds = 423;
constexpr std::uint16_t kKindTableNoFile = 0xFFFF;

// Keeps the low 16 bits, low byte first: 300 (0x012C) is written as 2C 01.
void PutKindWord(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

}  // namespace

// No record stores its kind, as the position in the list says it. The result has 4 + 8 x records
// bytes.
std::string WriteEffectKindTable(const std::vector<EffectKindRecord>& records) {
    std::string out;
    PutKindWord(out, static_cast<std::uint32_t>(records.size()));
    PutKindWord(out, 0);
    for (const EffectKindRecord& r : records) {
        out.push_back(static_cast<char>(r.flags));
        out.push_back(static_cast<char>(1));
        out.push_back(static_cast<char>(r.priority));
        out.append(3, '\0');
        PutKindWord(out, r.file);
    }
    return out;
}

// Lines may come in any order. The list is extended, not cleared, so the caller passes an empty
// one.
bool ParseEffectKinds(const std::string& source, std::vector<EffectKindRecord>* records, std::string* error) {
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        int kind = 0;
        int flags = 0;
        int priority = 0;
        if (!(words >> kind)) continue;
        std::string file;
        // The limit on the kind is checked before the list grows, which holds it to 423 records
        // and so within the 16-bit count.
        if (!(words >> flags >> priority) || kind < 0 || kind >= kKindTableKinds || flags < 0 || flags > 255 ||
            priority < -128 || priority > 127) {
            *error = "effect kinds line " + std::to_string(number) + ": kind flags priority [file]";
            return false;
        }
        while (records->size() <= static_cast<std::size_t>(kind)) {
            EffectKindRecord d;
            // The size before the push is the new record's own index. If the first line names kind
            // 5, records 0 to 5 are made with files 0 to 5.
            d.file = static_cast<std::uint16_t>(records->size());
            records->push_back(d);
        }
        // Taken only after the list has grown, since push_back may move the records and leave an
        // earlier reference dangling.
        EffectKindRecord& r = (*records)[static_cast<std::size_t>(kind)];
        r.flags = static_cast<std::uint8_t>(flags);
        r.priority = static_cast<std::int8_t>(priority);
        // Without a file word the record keeps the file it has, so a second line for a kind can
        // change its flags and priority alone.
        if (words >> file) r.file = file == "none" ? kKindTableNoFile : static_cast<std::uint16_t>(std::stoi(file));
    }
    return true;
}

bool BuildEffectKindsEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                           std::string* error) {
    if (args.size() != 1) {
        *error = "effect_kinds <source>";
        return false;
    }
    std::string source;
    const std::string path = platform::JoinPath(demoFolder, args[0]);
    if (!platform::ReadWholeFile(path, source)) {
        *error = "cannot read " + path;
        return false;
    }
    std::vector<EffectKindRecord> records;
    if (!ParseEffectKinds(source, &records, error)) return false;
    *bytes = WriteEffectKindTable(records);
    return true;
}

bool BuildEffectShaderEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                            std::string* error) {
    if (!args.empty()) {
        *error = "effect_shader takes no arguments";
        return false;
    }
    return BuildDemoEffectLibrary(demoFolder, bytes, error);
}

}  // namespace databuild
