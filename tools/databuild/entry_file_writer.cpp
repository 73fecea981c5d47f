/*
 * Builds two kinds of officer file in memory and writes the first kind to disk for the demo. The
 * registered-officer image is spliced together from an existing record, while the exchange image
 * starts as zeros and has single fields set at fixed offsets. The demo build reads and parses its
 * source, makes the output folder, then writes one image per officer and stops at the first
 * failure, leaving the files already written.
 */
#include "tools/databuild/entry_file_writer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/codepage.h"
#include "platform/file.h"
#include "tools/databuild/edit_data_writer.h"

namespace databuild {

namespace {

constexpr std::size_t kEntryRecordBytes = 1118;
// The sex lies at 1054 of the editor's record and the troop aptitudes end at 1070; the file
// puts a zero byte after each.
constexpr std::size_t kEntryAfterSex = 1055;
constexpr std::size_t kEntryAfterAptitudes = 1070;
// A header of 20 bytes, the id in 2, the record's 1118, two padding bytes and two closing zeros
// add up to this.
constexpr std::size_t kEntryFileBytes = 1144;
constexpr std::size_t kExchangeRecord = 264;
constexpr std::size_t kExchangeDxRecord = 292;
constexpr std::size_t kExchangeTextBlock = 1024;

void EntryFilePutWord(std::string& out, std::size_t at, std::uint32_t value) {
    for (int b = 0; b < 4; ++b) out[at + static_cast<std::size_t>(b)] = static_cast<char>((value >> (8 * b)) & 0xFFu);
}

// Copies at most width - 1 bytes into a zero-filled buffer, so the text stays zero-terminated. A
// width of 5 keeps 4 bytes.
void EntryFilePutText(std::string& out, std::size_t at, const std::string& text, std::size_t width) {
    std::memcpy(out.data() + at, text.data(), std::min(text.size(), width - 1));
}

// Keeps the low bits of the two's complement form: -1 in 3 bits becomes 7. The width must stay
// below 32 for the shift to be defined.
std::uint32_t EntryFileBits(int value, int width) { return static_cast<std::uint32_t>(value) & ((1u << width) - 1u); }

}  // namespace

std::string EntryFileImage(int officerId, const std::string& entryBytes, std::uint32_t version) {
    if (entryBytes.size() != kEntryRecordBytes) return {};
    std::string out(16, '\0');
    std::memcpy(out.data(), "ZORELENTRY     ", 15);
    out.append(4, '\0');
    EntryFilePutWord(out, 16, version);
    out += static_cast<char>(officerId & 0xFF);
    out += static_cast<char>((officerId >> 8) & 0xFF);
    out += entryBytes.substr(0, kEntryAfterSex);
    out += '\0';
    // The first zero lands at file offset 1077 and the second at 1093, so record bytes after each
    // move back by one more place.
    out += entryBytes.substr(kEntryAfterSex, kEntryAfterAptitudes - kEntryAfterSex);
    out += '\0';
    out += entryBytes.substr(kEntryAfterAptitudes);
    out.append(2, '\0');
    return out.size() == kEntryFileBytes ? out : std::string{};
}

std::string ExchangeFileImage(const ExchangeOfficer& o, bool extended, std::uint32_t version) {
    // The edition changes the record's length and with it the place of the text block; the field
    // offsets inside the record are the same for both.
    const std::size_t record = extended ? kExchangeDxRecord : kExchangeRecord;
    std::string out(20 + record + 4 + kExchangeTextBlock, '\0');
    std::memcpy(out.data(), "PELIXEXCHANGE  ", 15);
    EntryFilePutWord(out, 16, version);
    const std::size_t r = 20;
    EntryFilePutText(out, r + 4, o.given, 5);
    EntryFilePutText(out, r + 9, o.family, 5);
    EntryFilePutText(out, r + 39, o.style, 5);
    EntryFilePutWord(out, r + 60, EntryFileBits(o.sexCode, 2));
    // Birth 190 and death 234 give 0x0EA000BE: the birth year in bits 0-9, the death year in bits
    // 20-29.
    EntryFilePutWord(out, r + 64, EntryFileBits(o.birthYear, 10) | (EntryFileBits(o.deathYear, 10) << 20));
    for (std::size_t n = 0; n < 4; ++n) out[r + 68 + n] = static_cast<char>(o.ability[n] & 0xFF);
    EntryFilePutWord(out, r + 72, EntryFileBits(o.troopCode, 5));
    EntryFilePutWord(out, r + 156, EntryFileBits(o.codeC, 3));
    EntryFilePutWord(out, r + 224, EntryFileBits(o.codeA, 7) << 6);
    const std::size_t text = r + record + 4 + 4;
    // The limit of 1019 bytes, after the block's first four, leaves its last byte zero as the
    // terminator.
    std::memcpy(out.data() + text, o.biography.data(), std::min(o.biography.size(), kExchangeTextBlock - 5));
    return out;
}

bool BuildDemoEntryFiles(const std::string& demoFolder, const std::string& outFolder, std::string* error) {
    const std::string path = platform::JoinPath(demoFolder, kDemoEntryFileSource);
    std::string source;
    if (!platform::ReadWholeFile(path, source)) {
        *error = "cannot read " + path;
        return false;
    }
    std::vector<RegisteredOfficerBytes> officers;
    if (!ParseRegisteredOfficers(source, kDemoEntryFileSource, &officers, error)) return false;
    const std::string folder = platform::JoinPath(outFolder, kDemoEntryFileFolder);
    if (!platform::CreateFolders(folder)) {
        *error = "cannot make " + folder;
        return false;
    }
    for (const RegisteredOfficerBytes& officer : officers) {
        // An empty image marks a record of the wrong size; it is reported below as a file that
        // cannot be written.
        const std::string image = EntryFileImage(officer.id, officer.bytes);
        // The names lie at 0, 5 and 35 of the record, each in five bytes.
        const std::string big5 = std::string(officer.bytes.c_str()) + std::string(officer.bytes.c_str() + 5) +
                                 std::string(officer.bytes.c_str() + 35);
        const std::string file = platform::JoinPath(folder, platform::Cp950ToUtf8(big5) + ".zrl");
        if (image.empty() || !platform::WriteFileAtomically(file, image.data(), image.size())) {
            *error = "cannot write " + file;
            return false;
        }
    }
    return true;
}

}  // namespace databuild
