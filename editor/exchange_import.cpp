/*
 * Turns exchange files under the documents folder into registered-officer records and offers them
 * for import. ImportExchangeBushou starts the chain: ScanExchangeFolders goes through the known
 * folders, ConvertExchangeRecord builds a record from a file's bytes, and the gathered scan goes
 * to OfferEntryFileCandidates. Fields sit at fixed offsets, some as signed bit fields in
 * little-endian words, and several values not taken from the file come from the generator, through
 * the same draws as random officers. Counting is a lighter path that reads just the headers.
 */
#include "editor/exchange_import.h"

#include <algorithm>
#include <cstring>

#include "data/entry_bushou.h"
#include "editor/editor_random.h"
#include "editor/entry_file.h"
#include "editor/entry_menu.h"
#include "editor/entry_random.h"
#include "platform/folders.h"
#include "text/big5_text.h"

namespace {

// Byte offsets from the start of the record, which follows the file header. The conversion reads
// up to offset 227, the end of the word at 224.
constexpr std::size_t kExchangeGiven = 4;
constexpr std::size_t kExchangeFamily = 9;
constexpr std::size_t kExchangeStyle = 39;
constexpr std::size_t kExchangeSex = 60;
constexpr std::size_t kExchangeYears = 64;
constexpr std::size_t kExchangeAbilities = 68;
constexpr std::size_t kExchangeTroop = 72;
constexpr std::size_t kExchangeCodeC = 156;
constexpr std::size_t kExchangeCodeA = 224;
constexpr int kExchangeManFace = 1130;
constexpr int kExchangeWomanFace = 1180;

// The full-width form of a single byte, two bytes of Big5; none for a byte that is dropped.
struct SExchangeWide {
    char ascii;
    std::uint8_t lead;
    std::uint8_t trail;
};
// Signs outside the letter and digit runs; a printable byte found in neither is dropped from the
// text.
constexpr SExchangeWide kExchangeWideSigns[] = {
    {'+', 0xA1, 0xCF}, {'-', 0xA1, 0xD0}, {'*', 0xA1, 0xAF}, {'/', 0xA1, 0xFE}, {'(', 0xA1, 0x5D}, {')', 0xA1, 0x5E},
    {';', 0xA1, 0x46}, {':', 0xA1, 0x47}, {'_', 0xA1, 0xC4}, {' ', 0xA1, 0x40}, {'\'', 0xA2, 0x44},
};

// 0-9 A2AF-A2B8, A-Z A2CF-A2E8, a-v A2E9-A2FE, w-z A340-A343.
bool ExchangeWideForm(unsigned char c, std::uint8_t& lead, std::uint8_t& trail) {
    // The value -1 stands for no wide form. For '7' the code is 0xA2AF + 7 = 0xA2B6, split into
    // lead 0xA2 and trail 0xB6. The letters need a second run from 'w' because 'v' already takes
    // trail 0xFE, the last one.
    int code = -1;
    if (c >= '0' && c <= '9') code = 0xA2AF + (c - '0');
    if (c >= 'A' && c <= 'Z') code = 0xA2CF + (c - 'A');
    if (c >= 'a' && c <= 'v') code = 0xA2E9 + (c - 'a');
    if (c >= 'w' && c <= 'z') code = 0xA340 + (c - 'w');
    for (const SExchangeWide& sign : kExchangeWideSigns)
        if (static_cast<unsigned char>(sign.ascii) == c) code = (sign.lead << 8) | sign.trail;
    if (code < 0) return false;
    lead = static_cast<std::uint8_t>(code >> 8);
    trail = static_cast<std::uint8_t>(code & 0xFF);
    return true;
}

std::uint32_t ExchangeWord(const std::uint8_t* at) {
    // Put together byte by byte, so the address needs no alignment and the result does not depend
    // on the machine's byte order.
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// The signed field of `width` bits at bit `shift` of the word.
int ExchangeSignedBits(std::uint32_t word, int shift, int width) {
    // Two's complement by hand: with width 10, raw 190 stays 190 and raw 1023 becomes 1023 - 1024
    // = -1. The width must stay below 31 for the shifts to fit an int.
    const std::uint32_t mask = (1u << width) - 1u;
    const auto value = static_cast<int>((word >> shift) & mask);
    return (value & (1 << (width - 1))) != 0 ? value - (1 << width) : value;
}

void ExchangeName(const std::uint8_t* at, char* out, std::size_t outSize) {
    // One byte longer than what is copied, so the text is terminated even when the file's five
    // bytes hold no zero. The limit of 4 keeps two double-byte characters.
    char field[6] = {};
    std::memcpy(field, at, 5);
    std::memset(out, 0, outSize);
    CopyBig5Text(out, outSize, field, 4);
}

}  // namespace

bool IsExchangeMagic(const std::uint8_t* header, std::size_t size) {
    // The size is tested before the compare, so a short read is refused without reading past it.
    return header != nullptr && size >= kExchangeMagicSize && std::memcmp(header, kExchangeMagic, kExchangeMagicSize) == 0;
}

// Single bytes widen to two, so "AB" becomes four bytes. Text that merely runs out or reaches the
// limit keeps what was converted so far, while a damaged byte gives up the whole text.
std::string ConvertExchangeText(const char* text, std::size_t size) {
    std::string out;
    for (std::size_t n = 0; n < size && text[n] != '\0'; ++n) {
        const auto c = static_cast<unsigned char>(text[n]);
        if (c >= 0x20 && c <= 0x7F) {
            std::uint8_t lead = 0;
            std::uint8_t trail = 0;
            if (!ExchangeWideForm(c, lead, trail)) continue;
            // Testing for a full pair means the limit cannot split a character.
            if (out.size() + 2 > kExchangeTextLimit) break;
            out += static_cast<char>(lead);
            out += static_cast<char>(trail);
        } else if (IsBig5LeadByte(c)) {
            if (n + 1 >= size || text[n + 1] == '\0' || out.size() + 2 > kExchangeTextLimit) break;
            // A lead byte without a trail byte of its own is no character: the text is damaged.
            const auto trail = static_cast<unsigned char>(text[n + 1]);
            if (!((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE))) return {};
            out += text[n];
            out += text[n + 1];
            ++n;
        } else {
            // Control bytes land here too, so a line break empties the whole text.
            return {};
        }
    }
    return out;
}

void ConvertExchangeRecord(CEntryBushou& t, const std::uint8_t* r, const char* text, std::size_t textSize,
                           CEditorRandom& random) {
    ExchangeName(r + kExchangeFamily, t.familyName, sizeof t.familyName);
    ExchangeName(r + kExchangeGiven, t.givenName, sizeof t.givenName);
    ExchangeName(r + kExchangeStyle, t.secondName, sizeof t.secondName);
    t.SetProfileText(ConvertExchangeText(text, std::min(textSize, kExchangeTextLimit)).c_str());
    t.id = 0;
    // Either of the two low bits makes the officer a woman.
    const bool woman = (ExchangeWord(r + kExchangeSex) & 3u) != 0;
    t.sex = woman ? 1 : 0;
    // The first face of the sex's ranges in the random draw; it is fixed, with no check for other
    // users.
    t.faceId = static_cast<std::int16_t>(woman ? kExchangeWomanFace : kExchangeManFace);
    t.profileCodeB = static_cast<std::uint8_t>(random.Next() % 9);
    const int codeA = ExchangeSignedBits(ExchangeWord(r + kExchangeCodeA), 6, 7);
    // Code 3 becomes 1 and 11 becomes 13; the rest of 0-47 passes unchanged. Seven signed bits
    // span -64 to 63, so negatives and 48-63 become 255.
    t.birthplace = codeA == 3 ? 1 : codeA == 11 ? 13 : codeA < 0 || codeA > 47 ? 255 : static_cast<std::uint8_t>(codeA);
    const std::uint32_t years = ExchangeWord(r + kExchangeYears);
    // Birth year in bits 0-9, third year in bits 20-29; the ten bits between them are not read.
    t.SetBirthYear(ExchangeSignedBits(years, 0, 10));
    t.SetThirdYear(ExchangeSignedBits(years, 20, 10));
    // Set before DrawEntrySkills, which compares them. The bytes are signed, so 0x80 and above
    // arrive as negative numbers.
    for (int n = 0; n < 4; ++n) t.SetAbility(n, static_cast<std::int8_t>(r[kExchangeAbilities + static_cast<std::size_t>(n)]));
    const int troop = ExchangeSignedBits(ExchangeWord(r + kExchangeTroop), 0, 5);
    // At most one aptitude is raised: 0, 1 and 2 give a 2 to the first, second and third, 3 gives
    // a 1 to the first and 4 a 1 to the third. Other values leave all three at 0.
    t.aptitude[0] = troop == 0 ? 2 : troop == 3 ? 1 : 0;
    t.aptitude[1] = troop == 1 ? 2 : 0;
    t.aptitude[2] = troop == 2 ? 2 : troop == 4 ? 1 : 0;
    t.tacticId = static_cast<std::int16_t>(DrawEntryTactic(random));
    DrawEntrySkills(t, random);
    t.juushinSkillId = DrawEntryRetainerSkill(random);
    const int codeC = ExchangeSignedBits(ExchangeWord(r + kExchangeCodeC), 0, 3);
    // Three signed bits span -4 to 3; a negative code is stored as 255.
    t.profileCodeE = codeC < 0 ? 255 : static_cast<std::uint8_t>(codeC);
    t.profileCodeF = 1;
    for (std::uint8_t& s : t.profileSwitch) s = static_cast<std::uint8_t>(random.Next() % 2);
    t.profileCodeG = static_cast<std::uint8_t>(random.Next() % 3);
    t.profileCodeH = static_cast<std::uint8_t>(random.Next() % 3);
    for (std::uint8_t& g : t.reputeCode) g = static_cast<std::uint8_t>(random.Next() % 5);
    t.fatherId = -1;
    t.motherId = -1;
    t.spouseId = -1;
    t.swornGroupId = -1;
    t.linkedId4 = -1;
    t.compatibilityModelId = -1;
    // The same value as the id set above, so the record is its own family head, as in
    // RandomizeEntryBushou.
    t.familyHeadId = 0;
}

int CountExchangeFilesIn(const std::string& documents) {
    int count = 0;
    for (const SExchangeFolder& folder : kExchangeFolders) {
        const std::string path = documents + folder.subpath;
        for (const std::string& name : ListEditorFiles(path, folder.extension)) {
            // Tested before the read, so no further file is opened once the limit is reached.
            if (count >= kEntryFileScanLimit) return count;
            std::uint8_t header[kExchangeHeaderSize] = {};
            const long got = ReadEditorFileBytes(path + name, header, sizeof header);
            // A matching header is enough to count; the file's full size is not looked at here.
            if (got >= 0 && IsExchangeMagic(header, static_cast<std::size_t>(got))) ++count;
        }
    }
    return count;
}

int CountExchangeFiles() {
    const std::string documents = platform::DocumentsFolder();
    return documents.empty() ? 0 : CountExchangeFilesIn(documents);
}

void ScanExchangeFolders(const std::string& documents, int capacity, SEntryFileScan& scan, CEditorRandom& random) {
    const int room = std::min(capacity, kEntryFileScanLimit);
    // A negative capacity would turn into a huge unsigned size, hence the floor of 0.
    scan.records.reserve(static_cast<std::size_t>(std::max(0, room)));
    for (const SExchangeFolder& folder : kExchangeFolders) {
        // The text begins eight bytes after the record, so its place shifts with the folder's
        // record size.
        const std::size_t textAt = kExchangeHeaderSize + folder.recordSize + 4 + 4;
        // The generator is captured by reference, so its sequence runs on from file to file and
        // the scan order affects what a seed gives. A false result skips the remaining folders.
        const bool more = ScanEditorFolder(documents + folder.subpath, {folder.extension, ExchangeFileSize(folder.recordSize), &IsExchangeMagic},
                                           room, scan, [&random, textAt](CEntryBushou& record, const std::uint8_t* bytes) {
                                               ConvertExchangeRecord(record, bytes + kExchangeHeaderSize,
                                                                     reinterpret_cast<const char*>(bytes + textAt),
                                                                     kExchangeTextBlockSize - 4, random);
                                           });
        if (!more) return;
    }
}

// The count bounds how many files are scanned; the limit is passed on to the offer.
void ImportExchangeBushou(int count, int limit) {
    const std::string documents = platform::DocumentsFolder();
    if (documents.empty()) return;
    SEntryFileScan scan;
    ScanExchangeFolders(documents, std::min(count, kEntryFileScanLimit), scan, GetEditorRandom());
    OfferEntryFileCandidates(scan, {kExchangeRefusedMessage, kExchangeTooManyMessage, kExchangeImportDoneMessage}, limit, false);
}
