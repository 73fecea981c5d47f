/*
 * Moves registered officers between the edit data and files of one officer each. Going out,
 * RunEntryBushouExport lists the named slots, and each checked officer is bounded, packed into a
 * fixed image and written under a file name made from his own names. Coming in,
 * ImportEntryBushouFiles scans the folder into candidates, OfferEntryFileCandidates lists them for
 * checking, and StoreEntryBushouRecords puts the checked ones into free slots. Packing and reading
 * share one table of offsets, and storing runs a candidate through both, so the two must change
 * together.
 */
#include "editor/entry_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>

#include "app/application.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "editor/entry_edit.h"
#include "editor/entry_slot.h"
#include "editor/name_text.h"
#include "lists/entry_list.h"
#include "editor/entry_menu.h"
#include "lists/list_window.h"
#include "platform/codepage.h"
#include "text/big5_text.h"
#include "text/columns/bushou_columns.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

// Offsets inside the officer record.
constexpr std::size_t kEntryRecId = 0;
// A text field runs up to the next offset, terminator included: the family name has bytes 2..6, so
// four bytes of text, or two double-byte characters.
constexpr std::size_t kEntryRecFamily = 2;
constexpr std::size_t kEntryRecGiven = 7;
constexpr std::size_t kEntryRecReading = 12;
constexpr std::size_t kEntryRecStyle = 37;
constexpr std::size_t kEntryRecSecond = 42;
constexpr std::size_t kEntryRecProfile = 55;
// One byte; the byte at 1057 belongs to no field and stays 0 from the clearing in
// PackEntryBushouRecord.
constexpr std::size_t kEntryRecSex = 1056;
constexpr std::size_t kEntryRecFace = 1058;
constexpr std::size_t kEntryRecCodeB = 1060;
// Carries birthplace; profileCodeB sits ahead of it.
constexpr std::size_t kEntryRecCodeA = 1061;
constexpr std::size_t kEntryRecBirth = 1062;
constexpr std::size_t kEntryRecDeath = 1064;
constexpr std::size_t kEntryRecAbility = 1066;
constexpr std::size_t kEntryRecAptitude = 1070;
constexpr std::size_t kEntryRecTactic = 1074;
constexpr std::size_t kEntryRecSkills = 1076;
constexpr std::size_t kEntryRecSpecial = 1096;
constexpr std::size_t kEntryRecRetainer = 1097;
constexpr std::size_t kEntryRecHead = 1098;
constexpr std::size_t kEntryRecFather = 1100;
constexpr std::size_t kEntryRecMother = 1102;
constexpr std::size_t kEntryRecSpouse = 1104;
constexpr std::size_t kEntryRecSworn = 1106;
constexpr std::size_t kEntryRecLinked = 1108;
// The letters differ from the field names: C carries profileCodeE and D carries profileCodeF.
constexpr std::size_t kEntryRecCodeC = 1110;
constexpr std::size_t kEntryRecCodeD = 1111;
constexpr std::size_t kEntryRecSwitches = 1112;
// Two bytes: profileCodeG here, profileCodeH right after it.
constexpr std::size_t kEntryRecPrefs = 1115;
constexpr std::size_t kEntryRecGrades = 1117;
constexpr std::size_t kEntryRecAffinity = 1120;

constexpr int kEntryFileIdLimit = 1300;
constexpr int kEntryFileFaceLimit = 1400;
constexpr int kEntryFileTacticLimit = 300;
constexpr int kEntryFileStemBytes = 8;
constexpr std::uint32_t kEntryFileNotSavedMessage = 10079;

// Low byte first, whatever the machine's own order: 300 is stored as 2C 01, and -1 as FF FF.
void EntryFilePut16(std::uint8_t* at, int value) {
    const auto v = static_cast<std::uint16_t>(value);
    at[0] = static_cast<std::uint8_t>(v & 0xFFu);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

// The result is 0..65535 and never negative. A stored -1 comes back as 65535, which the readers'
// upper limits then turn into none.
int EntryFileGet16(const std::uint8_t* at) { return at[0] | (at[1] << 8); }

// The width counts the terminator, so a field of 5 takes at most 4 bytes of text, and the rest is
// filled with zeros. The width must not go over the 1001 bytes of the local buffer, which is what
// the profile text needs.
void EntryFilePutText(std::uint8_t* at, const char* text, std::size_t width) {
    char field[1001] = {};
    CopyBig5Text(field, sizeof field, text, width - 1);
    std::memcpy(at, field, width);
}

// A text field of the file, terminated, at most `bytes` bytes of whole characters.
void EntryFileGetText(const std::uint8_t* at, std::size_t width, std::size_t bytes, char* out, std::size_t outSize) {
    // One byte more than the widest field, because the terminator goes in at index width: for the
    // 1001 bytes of the profile text that is the last element.
    char field[1002] = {};
    std::memcpy(field, at, width);
    field[width] = '\0';
    std::memset(out, 0, outSize);
    CopyBig5Text(out, outSize, field, bytes);
}

// An officer id below 1300, else none.
int EntryFileOfficer(int id) { return id >= 0 && id < kEntryFileIdLimit ? id : -1; }
// A relation the export keeps: below 1300 and not a registered officer.
int EntryFileExportedRelation(int id) {
    // With registered ids 700-849, 699 and 850 pass unchanged, while 700, 849, -1 and 1300 all
    // give -1.
    const int officer = EntryFileOfficer(id);
    const bool registered =
        officer >= CEntryBushou::kFirstRegisteredId && officer < CEntryBushou::kFirstRegisteredId + CEntryBushou::kRegisteredCount;
    return registered ? -1 : officer;
}

// The last value is itself allowed: with last 1, 0 and 1 pass and 2 becomes 255, the value for
// none.
std::uint8_t EntryFileByteIn(int value, int last) { return value >= 0 && value <= last ? static_cast<std::uint8_t>(value) : 255; }

int EntryFileClamp(int value, int low, int high) { return std::min(high, std::max(low, value)); }

}  // namespace

// Name order, so that a scan reads the files the same way each time.
std::vector<std::string> ListEditorFiles(const std::string& folder, const char* extension) {
    std::vector<std::string> names;
    const std::size_t ext = std::strlen(extension);
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    // A folder that is missing or cannot be opened counts as an empty one.
    if (error) return names;
    // Stepping with an error code keeps a failure from throwing; the names found so far are still
    // returned.
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        const std::string name = it->path().filename().string();
        // The name must be longer than the extension, so a file called just by the extension is
        // left out. The comparison is case-sensitive.
        if (name.size() > ext && name.compare(name.size() - ext, ext, extension) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Gives -1 only when the file cannot be opened. Otherwise it gives the number of bytes read, 0 for
// an empty file, and leaves the buffer beyond that count as it was, so a caller has to compare the
// count with what it needs.
long ReadEditorFileBytes(const std::string& path, std::uint8_t* bytes, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return -1;
    const std::size_t got = std::fread(bytes, 1, size, file);
    std::fclose(file);
    return static_cast<long>(got);
}

bool IsEntryBushouMagic(const std::uint8_t* header, std::size_t size) {
    // The size is tested first, so bytes that were not read are never compared.
    return header != nullptr && size >= kEntryFileMagicSize && std::memcmp(header, kEntryFileMagic, kEntryFileMagicSize) == 0;
}

// Writes the fields as they stand, without bounding them. BuildEntryBushouImage bounds its copy
// beforehand, and StoreEntryBushouRecords relies on ReadEntryBushouRecord to bound afterwards. The
// target must have room for kEntryFileRecordSize bytes.
void PackEntryBushouRecord(const CEntryBushou& e, std::uint8_t* r) {
    std::memset(r, 0, kEntryFileRecordSize);
    EntryFilePut16(r + kEntryRecId, e.id);
    EntryFilePutText(r + kEntryRecFamily, e.familyName, sizeof e.familyName);
    EntryFilePutText(r + kEntryRecGiven, e.givenName, sizeof e.givenName);
    EntryFilePutText(r + kEntryRecReading, e.nameReading, sizeof e.nameReading);
    EntryFilePutText(r + kEntryRecStyle, e.secondName, sizeof e.secondName);
    EntryFilePutText(r + kEntryRecSecond, e.secondNameReading, sizeof e.secondNameReading);
    EntryFilePutText(r + kEntryRecProfile, e.profileText, sizeof e.profileText);
    r[kEntryRecSex] = e.sex;
    EntryFilePut16(r + kEntryRecFace, e.faceId);
    r[kEntryRecCodeB] = e.profileCodeB;
    r[kEntryRecCodeA] = e.birthplace;
    EntryFilePut16(r + kEntryRecBirth, e.birthYear);
    EntryFilePut16(r + kEntryRecDeath, e.thirdYear);
    // The arrays go in at their own length, so one made longer in CEntryBushou would run into the
    // next field: the abilities have only the 4 bytes 1066..1069.
    std::copy(e.ability.begin(), e.ability.end(), r + kEntryRecAbility);
    std::copy(e.aptitude.begin(), e.aptitude.end(), r + kEntryRecAptitude);
    EntryFilePut16(r + kEntryRecTactic, e.tacticId);
    std::copy(e.skillLevel.begin(), e.skillLevel.end(), r + kEntryRecSkills);
    r[kEntryRecSpecial] = e.skillId;
    r[kEntryRecRetainer] = e.juushinSkillId;
    EntryFilePut16(r + kEntryRecHead, e.familyHeadId);
    EntryFilePut16(r + kEntryRecFather, e.fatherId);
    EntryFilePut16(r + kEntryRecMother, e.motherId);
    EntryFilePut16(r + kEntryRecSpouse, e.spouseId);
    EntryFilePut16(r + kEntryRecSworn, e.swornGroupId);
    EntryFilePut16(r + kEntryRecLinked, e.linkedId4);
    r[kEntryRecCodeC] = e.profileCodeE;
    r[kEntryRecCodeD] = e.profileCodeF;
    std::copy(e.profileSwitch.begin(), e.profileSwitch.end(), r + kEntryRecSwitches);
    r[kEntryRecPrefs] = e.profileCodeG;
    r[kEntryRecPrefs + 1] = e.profileCodeH;
    std::copy(e.reputeCode.begin(), e.reputeCode.end(), r + kEntryRecGrades);
    EntryFilePut16(r + kEntryRecAffinity, e.compatibilityModelId);
}

void BuildEntryBushouImage(const CEntryBushou& entry, std::uint8_t* image) {
    // Bounding and dropping relations happen on a copy, so the officer in the edit data keeps his
    // own values.
    CEntryBushou e = entry;
    e.sex = EntryFileByteIn(e.sex, 1);
    e.faceId = static_cast<std::int16_t>(entry.GetFaceId());
    e.profileCodeB = EntryFileByteIn(e.profileCodeB, 10);
    e.birthplace = EntryFileByteIn(e.birthplace, 47);
    e.birthYear = static_cast<std::uint16_t>(std::min<int>(e.birthYear, CEntryBushou::kYearLimit));
    e.thirdYear = static_cast<std::uint16_t>(std::min<int>(e.thirdYear, CEntryBushou::kYearLimit));
    for (std::uint8_t& a : e.ability) a = static_cast<std::uint8_t>(EntryFileClamp(a, 1, 100));
    for (std::uint8_t& a : e.aptitude) a = EntryFileByteIn(a, 3);
    if (e.tacticId < 0 || e.tacticId >= kEntryFileTacticLimit) e.tacticId = -1;
    for (std::uint8_t& s : e.skillLevel) s = static_cast<std::uint8_t>(std::min<int>(s, 9));
    e.skillId = EntryFileByteIn(e.skillId, 29);
    e.juushinSkillId = EntryFileByteIn(e.juushinSkillId, 19);
    const int father = EntryFileOfficer(entry.fatherId);
    // True only for a father who is himself a registered officer, and then the family head is
    // dropped too. With father 720 and head 10 both go out as none; with father 10 the head stays.
    const bool registeredFather = father >= 0 && EntryFileExportedRelation(father) < 0;
    e.familyHeadId = static_cast<std::int16_t>(registeredFather ? -1 : EntryFileOfficer(entry.familyHeadId));
    e.fatherId = static_cast<std::int16_t>(EntryFileExportedRelation(entry.fatherId));
    e.motherId = static_cast<std::int16_t>(EntryFileExportedRelation(entry.motherId));
    // Spouse and sworn group go out as none whoever they are, unlike the other relations, which
    // are dropped only for registered officers.
    e.spouseId = -1;
    e.swornGroupId = -1;
    e.linkedId4 = static_cast<std::int16_t>(EntryFileExportedRelation(entry.linkedId4));
    e.profileCodeE = EntryFileByteIn(e.profileCodeE, 3);
    e.profileCodeF = EntryFileByteIn(e.profileCodeF, 1);
    e.profileCodeG = EntryFileByteIn(e.profileCodeG, 2);
    e.profileCodeH = EntryFileByteIn(e.profileCodeH, 2);
    for (std::uint8_t& g : e.reputeCode) g = EntryFileByteIn(g, 4);
    e.compatibilityModelId = static_cast<std::int16_t>(EntryFileExportedRelation(entry.compatibilityModelId));

    std::memset(image, 0, kEntryFileSize);
    std::memcpy(image, kEntryFileMagic, kEntryFileMagicSize);
    // The rest of the header stays zero from the clearing above, apart from the magic.
    image[16] = static_cast<std::uint8_t>(kEntryFileVersion);
    PackEntryBushouRecord(e, image + kEntryFileHeaderSize);
}

// Bounds the values as it reads, since a file can hold anything. The id comes from the caller and
// the one in the record is ignored: a scan passes 0, storing passes the slot's id. The target
// should already hold sensible values, because a skill level out of range is not written.
void ReadEntryBushouRecord(CEntryBushou& t, const std::uint8_t* r, int id) {
    t.id = static_cast<std::int16_t>(EntryFileOfficer(id));
    char text[1001] = {};
    // One buffer serves all the texts; EntryFileGetText clears it each time, so nothing of a
    // longer earlier text is left behind a shorter one.
    EntryFileGetText(r + kEntryRecFamily, 5, 4, text, sizeof text);
    t.SetFamilyName(text);
    EntryFileGetText(r + kEntryRecGiven, 5, 4, text, sizeof text);
    t.SetGivenName(text);
    EntryFileGetText(r + kEntryRecStyle, 5, 4, text, sizeof text);
    t.SetSecondName(text);
    // The readings are emptied even though the record has room for them and the export writes
    // them.
    t.SetNameReading("");
    t.SetSecondNameReading("");
    EntryFileGetText(r + kEntryRecProfile, 1001, 1000, text, sizeof text);
    // A biography the editor would not take is not taken from a file either.
    t.SetProfileText(CheckNameText(kNameTextFree, text) ? text : "");
    t.sex = EntryFileByteIn(r[kEntryRecSex], 1);
    const int face = EntryFileGet16(r + kEntryRecFace);
    // The upper limit alone is enough, as the value read is never negative: a stored none arrives
    // as 65535 and becomes -1. The tactic below works the same way.
    t.faceId = static_cast<std::int16_t>(face < kEntryFileFaceLimit ? face : -1);
    t.profileCodeB = EntryFileByteIn(r[kEntryRecCodeB], 10);
    t.birthplace = EntryFileByteIn(r[kEntryRecCodeA], 47);
    t.SetBirthYear(EntryFileGet16(r + kEntryRecBirth));
    t.SetThirdYear(EntryFileGet16(r + kEntryRecDeath));
    for (int n = 0; n < 4; ++n) t.SetAbility(n, r[kEntryRecAbility + static_cast<std::size_t>(n)]);
    for (std::size_t n = 0; n < t.aptitude.size(); ++n) t.aptitude[n] = EntryFileByteIn(r[kEntryRecAptitude + n], 3);
    const int tactic = EntryFileGet16(r + kEntryRecTactic);
    t.tacticId = static_cast<std::int16_t>(tactic < kEntryFileTacticLimit ? tactic : -1);
    for (std::size_t n = 0; n < t.skillLevel.size(); ++n) {
        const std::uint8_t level = r[kEntryRecSkills + n];
        // A level above 9 is skipped and what the target held stays; in a scan that is the default
        // written beforehand.
        if (level <= 9) t.skillLevel[n] = level;
    }
    t.skillId = EntryFileByteIn(r[kEntryRecSpecial], 29);
    t.juushinSkillId = EntryFileByteIn(r[kEntryRecRetainer], 19);
    // Registered officers' ids name another installation's slots (and could close a loop of
    // fathers): they read as none.
    t.familyHeadId = static_cast<std::int16_t>(EntryFileExportedRelation(EntryFileGet16(r + kEntryRecHead)));
    t.fatherId = static_cast<std::int16_t>(EntryFileExportedRelation(EntryFileGet16(r + kEntryRecFather)));
    t.motherId = static_cast<std::int16_t>(EntryFileExportedRelation(EntryFileGet16(r + kEntryRecMother)));
    t.spouseId = static_cast<std::int16_t>(EntryFileExportedRelation(EntryFileGet16(r + kEntryRecSpouse)));
    t.swornGroupId = static_cast<std::int16_t>(EntryFileExportedRelation(EntryFileGet16(r + kEntryRecSworn)));
    t.linkedId4 = static_cast<std::int16_t>(EntryFileExportedRelation(EntryFileGet16(r + kEntryRecLinked)));
    t.profileCodeE = EntryFileByteIn(r[kEntryRecCodeC], 3);
    t.profileCodeF = EntryFileByteIn(r[kEntryRecCodeD], 1);
    std::copy(r + kEntryRecSwitches, r + kEntryRecSwitches + 3, t.profileSwitch.begin());
    t.profileCodeG = EntryFileByteIn(r[kEntryRecPrefs], 2);
    t.profileCodeH = EntryFileByteIn(r[kEntryRecPrefs + 1], 2);
    for (std::size_t n = 0; n < t.reputeCode.size(); ++n) t.reputeCode[n] = EntryFileByteIn(r[kEntryRecGrades + n], 4);
    t.compatibilityModelId = static_cast<std::int16_t>(EntryFileExportedRelation(EntryFileGet16(r + kEntryRecAffinity)));
}

// Reads only the header of each file, so a file with the right magic but cut short is counted here
// and still refused by the scan. The count is therefore an upper estimate of what can be offered,
// and it stops at kEntryFileScanLimit.
int CountEntryBushouFilesIn(const std::string& folder) {
    int count = 0;
    for (const std::string& name : ListEditorFiles(folder, kEntryFileExtension)) {
        if (count >= kEntryFileScanLimit) break;
        std::array<std::uint8_t, kEntryFileHeaderSize> header{};
        const long got = ReadEditorFileBytes(folder + "/" + name, header.data(), header.size());
        if (got >= 0 && IsEntryBushouMagic(header.data(), static_cast<std::size_t>(got))) ++count;
    }
    return count;
}

int CountEntryBushouFiles() {
    std::string folder;
    return GetRegisteredOfficerFolder(folder) ? CountEntryBushouFilesIn(folder) : 0;
}

// Builds the file name from the family, given and second names. An empty result means that the
// officer cannot be exported, and WriteEntryBushouFilesTo counts him as refused.
std::string EntryBushouFileStem(const CEntryBushou& e) {
    if (!IsDoubleByteNameText(e.familyName) || !IsDoubleByteNameText(e.givenName) || !IsDoubleByteNameText(e.secondName))
        return {};
    char full[16] = {};
    (void)std::snprintf(full, sizeof full, "%s%s", e.familyName, e.givenName);
    char cut[kEntryFileStemBytes + 1] = {};
    // Family and given name together are held to 8 bytes, four double-byte characters, before the
    // second name is added.
    CopyBig5Text(cut, sizeof cut, full, kEntryFileStemBytes);
    std::string big5 = std::string(cut) + e.secondName;
    if (big5.empty()) return {};
    std::string stem = platform::Cp950ToUtf8(big5);
    // Done after the conversion to UTF-8 on purpose of the byte values: in code page 950 the
    // second byte of a character can equal a backslash, while in UTF-8 every byte of a character
    // outside ASCII is 0x80 or above. So only real separators, dots, colons and control characters
    // are replaced.
    for (char& c : stem) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == '.' || c == ':') c = '_';
    }
    return stem;
}

SEntryExportResult WriteEntryBushouFilesTo(const std::string& folder, const std::vector<const CEntryBushou*>& entries) {
    SEntryExportResult result;
    std::error_code error;
    // A failure here is not looked at; it shows when the first file cannot be made.
    std::filesystem::create_directories(folder, error);
    // Normalised like the path of each file below, because the two are compared.
    const std::filesystem::path base = std::filesystem::path(folder).lexically_normal();
    std::array<std::uint8_t, kEntryFileSize> image{};
    for (const CEntryBushou* entry : entries) {
        if (entry == nullptr) continue;
        const std::string stem = EntryBushouFileStem(*entry);
        if (stem.empty()) {
            ++result.refused;
            continue;
        }
        BuildEntryBushouImage(*entry, image.data());
        std::string name = stem + kEntryFileExtension;
        std::FILE* file = nullptr;
        // Tries the plain stem first, then stem~1, stem~2 and so on up to kEntryFileScanLimit, so
        // two officers with the same names get a file each.
        for (int n = 1; n <= kEntryFileScanLimit + 1; ++n) {
            const std::filesystem::path path = (base / name).lexically_normal();
            // A name that would land outside the folder ends the tries with no file open, and is
            // reported as failed.
            if (path.parent_path() != base) break;
            // Made new or not at all: a file of that name is never opened for writing.
            file = std::fopen(path.string().c_str(), "wbx");
            // The next name is tried only if something already has this one. Any other cause, such
            // as a folder that cannot be written, would fail for every name, so the loop stops.
            // The link itself is looked at, so a link to nothing also counts as taken.
            if (file != nullptr || !std::filesystem::exists(std::filesystem::symlink_status(path, error))) break;
            name = stem + "~" + std::to_string(n) + kEntryFileExtension;
        }
        // The first failure ends the whole export. Files written before it stay, and
        // result.written tells how many.
        if (file == nullptr) {
            result.failedName = name;
            return result;
        }
        const bool whole = std::fwrite(image.data(), 1, image.size(), file) == image.size();
        // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
        // write. Both calls are made before the test, so the file is closed in either case and can
        // then be removed.
        const bool closed = std::fclose(file) == 0;
        if (!whole || !closed) {
            // No half-written file is left for a later scan to find.
            std::filesystem::remove(base / name, error);
            result.failedName = name;
            return result;
        }
        ++result.written;
    }
    return result;
}

SEntryExportResult WriteEntryBushouFiles(const std::vector<const CEntryBushou*>& entries) {
    std::string folder;
    // Without a folder the result is empty and no message is shown.
    if (!GetRegisteredOfficerFolder(folder)) return {};
    SEntryExportResult result = WriteEntryBushouFilesTo(folder, entries);
    CMessageManager& messages = GetMessageManager();
    if (!result.failedName.empty()) {
        messages.ClearArgs();
        // The count is set ahead of ShowFileMessage, which sets only the name and clears no other
        // argument.
        messages.SetNumberArg(result.written, 0);
        ShowFileMessage(kEntryExportFailedMessage, result.failedName);
        return result;
    }
    messages.ClearArgs();
    messages.SetNumberArg(result.written, 0);
    TellEntryEdit(GetMessage(kEntryExportDoneMessage));
    GetMessageWin().CloseMessage(true);
    return result;
}

// Reads the files of one kind into candidates; the kind gives the extension, the full size and the
// magic test, and convert fills the record from the bytes. True means the whole listing was gone
// through, false that the limit or the room was reached first.
bool ScanEditorFolder(const std::string& folder, const SEditorFileKind& kind, int room, SEntryFileScan& scan,
                      const std::function<void(CEntryBushou&, const std::uint8_t*)>& convert) {
    std::vector<std::uint8_t> bytes(kind.wholeSize);
    for (const std::string& name : ListEditorFiles(folder, kind.extension)) {
        const int read = static_cast<int>(scan.records.size());
        // Tested before the room, so that with room equal to the limit one more file still sets
        // tooMany. With a smaller room the scan just ends. Only accepted records count: refused
        // and unreadable files use up no room.
        if (read >= kEntryFileScanLimit) {
            scan.tooMany = true;
            return false;
        }
        if (read >= room) return false;
        const long got = ReadEditorFileBytes(folder + "/" + name, bytes.data(), bytes.size());
        // A file that cannot be opened is passed over and does not appear among the refused.
        if (got < 0) continue;
        // A short file would be read from whatever the buffer held before: refused by name.
        if (!kind.magic(bytes.data(), static_cast<std::size_t>(got)) || static_cast<std::size_t>(got) < kind.wholeSize) {
            scan.refused.push_back(name);
            continue;
        }
        CEntryBushou record;
        // The defaults come first, so whatever convert leaves alone still has a usable value.
        WriteEntryBushouDefaults(record);
        record.id = 0;
        convert(record, bytes.data());
        // Replaces the head read from the file with the candidate's place in the scan, 0, 1, 2 and
        // so on, as the serial does. StoreEntryBushouRecords later puts the slot's id there.
        record.familyHeadId = static_cast<std::int16_t>(read);
        record.serial = static_cast<std::uint16_t>(read);
        SEntryFileCandidate candidate;
        candidate.fileName = name;
        // A candidate with unacceptable names is kept and marked, so the list can show it as a
        // locked row.
        candidate.locked = !IsEntryCandidateAcceptable(record);
        // The two vectors grow together: OfferEntryFileCandidates takes files[n] as belonging to
        // records[n].
        scan.records.push_back(record);
        scan.files.push_back(candidate);
    }
    return true;
}

void ScanEntryBushouFolder(const std::string& folder, int capacity, SEntryFileScan& scan) {
    const int room = std::min(capacity, kEntryFileScanLimit);
    // A negative room would become a huge size when cast, hence the 0; the scan itself then stops
    // at the first file.
    scan.records.reserve(static_cast<std::size_t>(std::max(0, room)));
    (void)ScanEditorFolder(folder, {kEntryFileExtension, kEntryFileSize, &IsEntryBushouMagic}, room, scan,
                           [](CEntryBushou& record, const std::uint8_t* bytes) {
                               // The id is only a placeholder until the candidate is stored in a
                               // slot.
                               ReadEntryBushouRecord(record, bytes + kEntryFileHeaderSize, 0);
                           });
}

// Family and given name must be there and pass their checks; for the second name the text check
// alone decides. It is used for locking rows in a scan and again when storing.
bool IsEntryCandidateAcceptable(const CEntryBushou& r) {
    return r.familyName[0] != '\0' && r.givenName[0] != '\0' && CheckNameText(kNameTextFamily, r.familyName) &&
           CheckNameText(kNameTextGiven, r.givenName) && CheckNameText(kNameTextStyle, r.secondName);
}

// Fills free slots from the lowest id up and returns how many officers went in, which is less than
// the number passed when the slots run out or a candidate is not acceptable.
int StoreEntryBushouRecords(const std::vector<const CEntryBushou*>& records) {
    EditData& data = GetEditData();
    int stored = 0;
    // Moves only upwards, so each slot is looked at once and no two candidates get the same one.
    int next = CEntryBushou::kFirstRegisteredId;
    const int end = CEntryBushou::kFirstRegisteredId + CEntryBushou::kRegisteredCount;
    std::array<std::uint8_t, kEntryFileRecordSize> record{};
    for (const CEntryBushou* candidate : records) {
        if (candidate == nullptr || !IsEntryCandidateAcceptable(*candidate)) continue;
        while (next < end && IsEntryBushouSlotNamed(next)) ++next;
        // No free slot is left: the remaining candidates are dropped.
        if (next >= end) break;
        CEntryBushou* slot = data.GetEntryBushou(next);
        if (slot == nullptr) break;
        // Going through the packed form applies the reader's bounds to the slot, drops relations
        // to registered officers and empties the readings.
        PackEntryBushouRecord(*candidate, record.data());
        ReadEntryBushouRecord(*slot, record.data(), next);
        // A stored officer heads his own family: the third candidate, whose head was 2, gets head
        // 705 when he lands in slot 705.
        slot->familyHeadId = static_cast<std::int16_t>(next);
        ++stored;
        ++next;
    }
    return stored;
}

void ShowFileMessage(std::uint32_t messageId, const std::string& utf8Name) {
    CMessageManager& messages = GetMessageManager();
    // Emptied first, so with no name given the message does not show one from an earlier call. The
    // name is turned into code page 950, the encoding of the message texts.
    messages.SetStringArg(nullptr, 0);
    if (!utf8Name.empty()) messages.SetStringArg(platform::Utf8ToCp950(utf8Name).c_str(), 0);
    TellEntryEdit(GetMessage(messageId));
    GetMessageWin().CloseMessage(true);
}

void SortEntryBushouRowsForList(std::vector<CEntryBushou*>& rows) {
    constexpr int kEntryFileSortColumn = 6;
    // The comparison takes just two rows and reads the column and direction from this shared
    // state, so it has to be set before the sort. Rows that compare equal keep the order they came
    // in: slot order for an export, file name order for an import.
    SEntryListTraits::SetSortState(kEntryFileSortColumn, 1, -1);
    std::stable_sort(rows.begin(), rows.end(), &SEntryListTraits::ComesBefore);
}

void SortBushouRowsForEditorList(std::vector<CBushou*>& rows) {
    constexpr int kEditorOfficerSortColumn = 6;
    // As with the registered officers' rows, the state must be set before CompareBushouByColumn is
    // used.
    SetBushouSortState(kEditorOfficerSortColumn, 1, -1);
    std::stable_sort(rows.begin(), rows.end(), &CompareBushouByColumn);
}

// Runs the check list and returns the checked officers. Leaving the list and confirming it with
// nothing checked both give an empty result, which the callers take as the end.
std::vector<const CEntryBushou*> RunEntryFileCheckList(const std::vector<CEntryBushou*>& rows,
                                                       const std::vector<CEntryBushou*>& locked, int limit, bool allTabs) {
    std::vector<const CEntryBushou*> checked;
    // The sort works on a copy, so the caller's order is untouched when the list is run again with
    // the same rows.
    std::vector<CEntryBushou*> sorted = rows;
    SortEntryBushouRowsForList(sorted);
    CIchiranEntryBushouList list;
    list.Open();
    list.Setup(sorted, kIchiranModeCheck, allTabs);
    // A negative limit becomes 0 instead of a huge unsigned number.
    list.maxChecked = static_cast<std::uint32_t>(std::max(0, limit));
    list.LockRows(locked);
    list.RefreshLines();
    const bool confirmed = list.RunModal(true, true);
    list.Close();
    if (confirmed)
        for (const CEntryBushou* entry : list.checkedRecords) checked.push_back(entry);
    // The pointers are handed out in a vector of their own, since the list ends with this
    // function.
    return checked;
}

// Collects the named slots once, then repeats list and question until files are written or nothing
// is checked.
void RunEntryBushouExport(int limit) {
    std::vector<CEntryBushou*> rows;
    EditData& data = GetEditData();
    for (int n = 0; n < CEntryBushou::kRegisteredCount; ++n) {
        const int id = CEntryBushou::kFirstRegisteredId + n;
        if (IsEntryBushouSlotNamed(id)) rows.push_back(data.GetEntryBushou(id));
    }
    for (;;) {
        const std::vector<const CEntryBushou*> checked = RunEntryFileCheckList(rows, {}, limit, true);
        if (checked.empty()) return;
        const bool yes = RunYesNoBox(GetMessage(kEntryExportQuestion), true);
        GetMessageWin().CloseMessage(true);
        // On no, the loop brings up a new list over the same rows.
        if (yes) {
            (void)WriteEntryBushouFiles(checked);
            return;
        }
    }
}

// Tells about refused files and an overfull folder first, then offers the candidates and stores
// the checked ones. The rows are pointers into scan.records, so that vector must not change while
// the list is in use.
void OfferEntryFileCandidates(SEntryFileScan& scan, const SEntryFileMessages& messageIds, int limit, bool allTabs) {
    for (const std::string& name : scan.refused) ShowFileMessage(messageIds.refused, name);
    if (scan.tooMany) {
        TellEntryEdit(GetMessage(messageIds.tooMany));
        GetMessageWin().CloseMessage(true);
    }
    std::vector<CEntryBushou*> rows;
    std::vector<CEntryBushou*> locked;
    for (std::size_t n = 0; n < scan.records.size(); ++n) {
        // Locked candidates go into the rows as well, so they are seen in the list.
        rows.push_back(&scan.records[n]);
        if (scan.files[n].locked) locked.push_back(&scan.records[n]);
    }
    if (rows.empty()) return;
    const std::vector<const CEntryBushou*> checked = RunEntryFileCheckList(rows, locked, limit, allTabs);
    if (checked.empty()) return;
    // May be lower than the number checked; the message below gives this count.
    const int stored = StoreEntryBushouRecords(checked);
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    messages.SetNumberArg(stored, 0);
    TellEntryEdit(GetMessage(messageIds.done));
    GetMessageWin().CloseMessage(true);
    (void)ApplyEntryBushouToGame();
    // A failed save is only told: the officers stay in the edit data and in the game.
    if (!SaveEditData()) TellEntryEdit(GetMessage(kEntryFileNotSavedMessage));
}

// The count bounds how many records the scan may take, the limit how many rows may be checked.
void ImportEntryBushouFiles(int count, int limit) {
    std::string folder;
    if (!GetRegisteredOfficerFolder(folder)) return;
    SEntryFileScan scan;
    ScanEntryBushouFolder(folder, std::min(count, kEntryFileScanLimit), scan);
    OfferEntryFileCandidates(scan, {kEntryFileRefusedMessage, kEntryFileTooManyMessage, kEntryImportDoneMessage}, limit, true);
}
