/*
 * Turns the text list of registered officers into the fixed-size image of the editor's data file
 * and writes it to disk. BuildDemoEditData reads the source and hands it to EditDataImage, which
 * has ParseRegisteredOfficers turn each officer line into an EntryRow and then into record bytes.
 * Those records replace cleared ones in a table of 150 slots, and the image is put together from
 * two tagged sections and a zero tail. EntryRow's defaults serve both as the cleared record and as
 * the starting point of each parsed officer. The first failure ends the run with a message, before
 * any file is written.
 */
#include "tools/databuild/edit_data_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "platform/file.h"
#include "tools/databuild/row_bytes.h"
#include "tools/databuild/scenario_fields.h"

namespace databuild {

namespace {

constexpr int kFirstRegistered = 700;
constexpr int kRegisteredCount = 150;
constexpr int kCustomCount = 1000;
constexpr std::size_t kTagSize = 32;
constexpr std::size_t kAlignment = 32;
// The texts take 5 + 5 + 25 + 5 + 13 + 1001 = 1054 bytes and the numbers after them 64. EntryBytes
// has to produce exactly this sum, or EditDataImage refuses the record.
constexpr std::size_t kEntrySize = 1118;
constexpr std::int64_t kLastOfficer = 1299;
constexpr std::int64_t kYearLimit = 350;

// A text field of the record: its bytes in code page 950, at most width - 1 of them.
template <std::size_t Width>
struct TextField {
    // Zero-filled from the start, so a text that is never given is stored as an empty one.
    std::array<char, Width> bytes{};
};

// One registered officer in the order of the file's record.
struct EntryRow {
    TextField<5> family;
    TextField<5> given;
    TextField<25> reading;
    TextField<5> secondName;
    TextField<13> secondReading;
    TextField<1001> profile;
    // The defaults from here on are data: they fill the slots the source leaves out and the fields
    // an officer's line omits, so changing one changes both.
    std::uint8_t sex = 255;
    std::int16_t face = -1;
    std::uint8_t profileCodeB = 255;
    std::uint8_t birthplace = 255;
    std::uint16_t birthYear = 0;
    std::uint16_t deathYear = 0;
    std::array<std::uint8_t, 4> ability{1, 1, 1, 1};
    std::array<std::uint8_t, 3> aptitude{255, 255, 255};
    std::int16_t tactic = -1;
    std::array<std::uint8_t, 20> skillLevel{};
    std::uint8_t skill = 255;
    std::uint8_t juushinSkill = 255;
    std::int16_t familyHead = -1;
    std::int16_t father = -1;
    std::int16_t mother = -1;
    std::int16_t spouse = -1;
    std::int16_t swornGroup = -1;
    std::int16_t linked = -1;
    std::uint8_t profileCodeE = 255;
    std::uint8_t profileCodeF = 255;
    std::array<std::uint8_t, 3> profileSwitch{};
    std::uint8_t profileCodeG = 1;
    std::uint8_t profileCodeH = 1;
    std::array<std::uint8_t, 3> repute{255, 255, 255};
    std::int16_t compatibilityModel = -1;
};

// Makes the setter of one text field. The width comes from the member's type, so the length check
// follows the record's layout without a second number to maintain.
template <std::size_t Width>
RowField<EntryRow> Text(const char* name, TextField<Width> EntryRow::*member) {
    return {name, [member](EntryRow& row, std::string_view text, std::string* why) {
                std::string big5;
                if (!platform::Utf8ToCp950(text, big5)) {
                    *why = "not a text of code page 950";
                    return false;
                }
                // The comparison refuses a text that would fill the whole field, which leaves at
                // least one zero at its end. With a width of 5, two double-byte characters (4
                // bytes) pass and a fifth byte fails.
                if (big5.size() >= Width) {
                    *why = std::to_string(big5.size()) + " bytes, more than the field's " + std::to_string(Width - 1);
                    return false;
                }
                (row.*member).bytes.fill('\0');
                std::memcpy((row.*member).bytes.data(), big5.data(), big5.size());
                return true;
            }};
}

// Binds the words of the source to members of EntryRow, with the limits some of them must keep.
// The order here does not set the file's layout, which EntryBytes alone decides; a new field has
// to be added in both places.
const std::vector<RowField<EntryRow>>& EntryFields() {
    using R = EntryRow;
    using fields::List;
    using fields::Scalar;
    static const std::vector<RowField<R>> table = {
        Text("family", &R::family), Text("given", &R::given), Text("reading", &R::reading),
        Text("secondName", &R::secondName), Text("secondReading", &R::secondReading), Text("profile", &R::profile),
        Scalar("sex", &R::sex, 0, 1), Scalar("face", &R::face, 0, 1399), Scalar("profileCodeB", &R::profileCodeB),
        Scalar("birthplace", &R::birthplace), Scalar("birthYear", &R::birthYear, 0, kYearLimit),
        Scalar("deathYear", &R::deathYear, 0, kYearLimit), List("ability", &R::ability, 1, 100),
        List("aptitude", &R::aptitude, 0, 3), Scalar("tactic", &R::tactic, 0, 299),
        List("skillLevel", &R::skillLevel, 0, 9), Scalar("skill", &R::skill), Scalar("juushinSkill", &R::juushinSkill),
        Scalar("familyHead", &R::familyHead, 0, kLastOfficer), Scalar("father", &R::father, 0, kLastOfficer),
        Scalar("mother", &R::mother, 0, kLastOfficer), Scalar("spouse", &R::spouse, 0, kLastOfficer),
        Scalar("swornGroup", &R::swornGroup), Scalar("linked", &R::linked, 0, kLastOfficer),
        Scalar("profileCodeE", &R::profileCodeE), Scalar("profileCodeF", &R::profileCodeF),
        List("profileSwitch", &R::profileSwitch), Scalar("profileCodeG", &R::profileCodeG),
        Scalar("profileCodeH", &R::profileCodeH), List("repute", &R::repute, 0, 4),
        Scalar("compatibilityModel", &R::compatibilityModel, 0, kLastOfficer),
    };
    return table;
}

template <std::size_t Width>
void PutText(RowBytes& out, const TextField<Width>& field) {
    for (const char c : field.bytes) out.U8(static_cast<std::uint8_t>(c));
}

// Writes the members one by one rather than copying the struct, so the compiler's padding stays
// out of the file. The order of these calls is the record's layout: swapping two of equal width
// would keep the size right and still put the values in the wrong places.
std::string EntryBytes(const EntryRow& r) {
    RowBytes out;
    PutText(out, r.family);
    PutText(out, r.given);
    PutText(out, r.reading);
    PutText(out, r.secondName);
    PutText(out, r.secondReading);
    PutText(out, r.profile);
    out.U8(r.sex).I16(r.face).U8(r.profileCodeB).U8(r.birthplace).U16(r.birthYear).U16(r.deathYear);
    out.U8s(r.ability).U8s(r.aptitude).I16(r.tactic).U8s(r.skillLevel).U8(r.skill).U8(r.juushinSkill);
    out.I16(r.familyHead).I16(r.father).I16(r.mother).I16(r.spouse).I16(r.swornGroup).I16(r.linked);
    out.U8(r.profileCodeE).U8(r.profileCodeF).U8s(r.profileSwitch).U8(r.profileCodeG).U8(r.profileCodeH);
    out.U8s(r.repute).I16(r.compatibilityModel);
    return out.Str();
}

// A section's tag: the name padded with zeros to 32 bytes, on a 32-byte boundary.
void PutTag(std::string& image, const char* name) {
    // Rounds the size up to the next multiple of 32: 33 becomes 64, while 16032 is already 501 x
    // 32 and stays.
    image.resize((image.size() + kAlignment - 1) / kAlignment * kAlignment, '\0');
    std::string tag(kTagSize, '\0');
    // The name must have at most 32 bytes, as the copy is not bounded by the tag's size.
    std::memcpy(tag.data(), name, std::strlen(name));
    image += tag;
}

bool Fail(std::string* error, const std::string& sourceName, int line, const std::string& why) {
    *error = sourceName + ":" + std::to_string(line) + ": " + why;
    return false;
}

}  // namespace

// The list is emptied first; after a failure it still holds the officers read before the bad line,
// so it is of use only when the result is true.
bool ParseRegisteredOfficers(const std::string& source, const std::string& sourceName,
                             std::vector<RegisteredOfficerBytes>* out, std::string* error) {
    std::vector<bool> given(kRegisteredCount, false);
    int number = 0;
    std::size_t at = 0;
    out->clear();
    while (at <= source.size()) {
        // A last line without a newline ends at the end of the source. Then at becomes size + 1
        // and the loop stops; an empty source gives one empty line, which is skipped.
        const std::size_t end = std::min(source.find('\n', at), source.size());
        std::string_view line = std::string_view(source).substr(at, end - at);
        at = end + 1;
        ++number;
        std::vector<std::string_view> words = fields::Words(line);
        if (words.empty()) continue;
        if (words[0] != "officer" || words.size() < 2) return Fail(error, sourceName, number, "not an officer line");
        std::int64_t id = 0;
        std::string why;
        const bool numbered =
            fields::ParseNumber(words[1], kFirstRegistered, kFirstRegistered + kRegisteredCount - 1, -1, &id, &why);
        // The lower bound is tested again because the -1 handed to ParseNumber lies below 700; as
        // an id it would turn into a huge slot index in the next step.
        if (!numbered || id < kFirstRegistered) return Fail(error, sourceName, number, "officer id: not 700-849");
        const auto slot = static_cast<std::size_t>(id - kFirstRegistered);
        if (given[slot]) return Fail(error, sourceName, number, "officer " + std::to_string(id) + " given twice");
        given[slot] = true;
        // A fresh row for each line, so nothing carries over from the officer before.
        EntryRow row;
        // Drops "officer" and the id, leaving just the field words for ApplyWords.
        words.erase(words.begin(), words.begin() + 2);
        if (!fields::ApplyWords(EntryFields(), words, &row, &why)) return Fail(error, sourceName, number, why);
        // The editor counts a slot in use by its family name.
        if (row.family.bytes[0] == '\0') return Fail(error, sourceName, number, "a registered officer needs a family name");
        out->push_back({static_cast<int>(id), EntryBytes(row)});
    }
    return true;
}

bool EditDataImage(const std::string& source, const std::string& sourceName, std::string* image, std::string* error) {
    // Starts with all 150 slots cleared; the parsed officers then overwrite theirs by id, so 700
    // lands in entry 0 and 849 in entry 149, whatever the order of the lines.
    std::vector<std::string> entries(kRegisteredCount, EntryBytes(EntryRow{}));
    std::vector<RegisteredOfficerBytes> officers;
    if (!ParseRegisteredOfficers(source, sourceName, &officers, error)) return false;
    for (const RegisteredOfficerBytes& officer : officers)
        entries[static_cast<std::size_t>(officer.id - kFirstRegistered)] = officer.bytes;

    std::string out;
    PutTag(out, "BushouCustom");
    // A cleared edit: no face of its own, every custom byte zero.
    RowBytes custom;
    custom.I16(-1);
    for (int b = 0; b < 14; ++b) custom.U8(0);
    // Each custom record is 2 + 14 = 16 bytes, so the thousand of them take 16000.
    for (int i = 0; i < kCustomCount; ++i) out += custom.Str();
    PutTag(out, "EntryBushou");
    for (const std::string& entry : entries) {
        // Slots are found by position alone, so one record of another length would shift those
        // after it.
        if (entry.size() != kEntrySize) return Fail(error, sourceName, 0, "a record of the wrong size");
        out += entry;
    }
    // The first section ends at 32 + 16000 = 16032, and the second at 16032 + 32 + 150 x 1118 =
    // 183764, well within 262144. The test matters when a count or a size grows, since the resize
    // below would otherwise cut records off.
    if (out.size() > kEditDataImageSize) return Fail(error, sourceName, 0, "the records do not fit the file");
    out.resize(kEditDataImageSize, '\0');
    *image = std::move(out);
    return true;
}

bool BuildDemoEditData(const std::string& demoFolder, const std::string& outFolder, std::string* error) {
    const std::string path = platform::JoinPath(demoFolder, kDemoEditDataSource);
    std::string source;
    if (!platform::ReadWholeFile(path, source)) {
        *error = "cannot read " + path;
        return false;
    }
    std::string image;
    // Parse messages name the source by its path within the demo folder; the read failure above
    // gives the joined path.
    if (!EditDataImage(source, kDemoEditDataSource, &image, error)) return false;
    const std::string folder = platform::JoinPath(outFolder, kDemoEditDataFolder);
    const std::string file = platform::JoinPath(folder, kEditDataFile);
    // The folder has to exist before the file is written into it, so a failure to create it skips
    // the write.
    if (!platform::CreateFolders(folder) || !platform::WriteFileAtomically(file, image.data(), image.size())) {
        *error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace databuild
