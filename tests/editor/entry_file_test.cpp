// Registered-officer files: the export's names and fields, the import's reading, the refused and
// the locked files, and the counts.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/game_heap.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "editor/entry_edit.h"
#include "editor/entry_file.h"
#include "editor/entry_slot.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "tests/rules/test_world.h"
#include "text/message_manager.h"
#include "tools/databuild/edit_data_writer.h"
#include "tools/databuild/entry_file_writer.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

// Moves officers between edit data slots and files in a folder, and checks both directions against
// bytes made by the separate writer in tools. Stored images are put into the folder, Scan reads
// them into records with a matching list of file entries, and StoreEntryBushouRecords places those
// records in slots; the export goes the other way, from a slot's record to a named file. Names are
// CP950 in the records and UTF-8 on disk, so the tests convert between them. The messages shown
// are collected in this list.
std::vector<std::string> g_entryFileTold;
// The test has no message set: the box is noted by its arguments, "name|count".
void NoteEntryFileTell(const char* /*text*/) {
    const CMessageManager& messages = GetMessageManager();
    // An export that fails before anything is written is noted as the file's name followed by
    // "|0".
    g_entryFileTold.push_back(std::string(messages.StringArg(0)) + "|" + std::to_string(messages.NumberArg(0)));
}

// Two double-byte characters each.
constexpr const char* kEntryFileFamily = "\xB1\x69";  // one character
constexpr const char* kEntryFileGiven = "\xA4\x54\xA4\xE5";
constexpr const char* kEntryFileStyle = "\xA4\xA4";

// A stored officer file, as the writer in tools/ makes it from a source line.
std::string StoredEntryFile(const std::string& line, int version = 1) {
    std::vector<databuild::RegisteredOfficerBytes> officers;
    std::string error;
    EXPECT_TRUE(databuild::ParseRegisteredOfficers(line, "test", &officers, &error)) << error;
    // A line that could not be parsed has already failed the expectation; returning here avoids
    // calling front() on an empty vector.
    if (officers.empty()) return {};
    return databuild::EntryFileImage(officers.front().id, officers.front().bytes, static_cast<std::uint32_t>(version));
}

// The officer heads his own family and has no father, mother, spouse or sworn group given, so the
// export has no relation to drop and can match the stored bytes.
constexpr const char* kEntryFileLine =
    "officer 700 family=岳 given=承遠 secondName=子平 sex=0 face=1131 birthplace=3 birthYear=160 deathYear=230 "
    "ability=82,74,61,70 aptitude=3,2,1 tactic=6 skillLevel=1,0,2 skill=2 juushinSkill=3 familyHead=700 "
    "profileCodeE=1 profileCodeF=1 profileSwitch=0,1,0 profileCodeG=2 profileCodeH=1 repute=1,2,3 profile=岳家之長。";

class EntryFileTest : public ::testing::Test {
protected:
    static constexpr std::size_t kEntryFileHeap = 4u << 20;

    // The heap and the officers' folder must both stand before a test scans or exports. The folder
    // is created here because some tests put files in it directly.
    void SetUp() override {
        ASSERT_TRUE(platform::CreateUserFolders());
        region_ = std::aligned_alloc(4096, kEntryFileHeap);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kEntryFileHeap));
        ASSERT_TRUE(GetRegisteredOfficerFolder(folder_));
        ASSERT_TRUE(platform::CreateFolders(folder_));
        g_entryFileTold.clear();
        InstallEntryEditTellDouble(&NoteEntryFileTell);
        StartMessageLog();
    }
    void TearDown() override {
        InstallEntryEditTellDouble(nullptr);
        StopMessageLog();
        GetGameHeap().Detach();
        std::free(region_);
    }
    // Returns the live record in the edit data, so changes made through the reference are what
    // later calls see. Calling it also takes the slot, which moves an import on to the next free
    // one.
    static CEntryBushou& Named(int id) {
        CEntryBushou& e = *GetEditData().GetEntryBushou(id);
        e.SetFamilyName(kEntryFileFamily);
        e.SetGivenName(kEntryFileGiven);
        e.SetSecondName(kEntryFileStyle);
        e.faceId = 1131;
        return e;
    }
    void Put(const std::string& name, const std::string& bytes) const {
        // A fatal assertion in a helper leaves only the helper; the test calling it runs on,
        // already marked as failed.
        ASSERT_TRUE(platform::WriteFileAtomically(folder_ + "/" + name, bytes.data(), bytes.size()));
    }
    [[nodiscard]] std::string Read(const std::string& name) const {
        std::string bytes;
        (void)platform::ReadWholeFile(folder_ + "/" + name, bytes);
        return bytes;
    }
    // The capacity is the number of records the caller has room for; the default equals the limit
    // on files.
    [[nodiscard]] SEntryFileScan Scan(int capacity = 1000) const {
        SEntryFileScan scan;
        ScanEntryBushouFolder(folder_, capacity, scan);
        return scan;
    }
    // The export's name of Named's officer.
    static std::string Stem() { return platform::Cp950ToUtf8(std::string(kEntryFileFamily) + kEntryFileGiven + kEntryFileStyle); }

    TestWorld world;
    std::string folder_;
    void* region_ = nullptr;
};

TEST_F(EntryFileTest, AStoredFileImportsAndExportsAgainByteForByte) {
    const std::string stored = StoredEntryFile(kEntryFileLine);
    ASSERT_EQ(stored.size(), kEntryFileSize);
    // Slot 700 has not been named, so the import lands on the same id the file carries. In another
    // slot the id and the family head would differ and the bytes could not match.
    Put("stored.zrl", stored);
    const SEntryFileScan scan = Scan();
    ASSERT_EQ(scan.records.size(), 1u);
    EXPECT_FALSE(scan.files[0].locked);
    ASSERT_EQ(StoreEntryBushouRecords({&scan.records[0]}), 1);
    const CEntryBushou& e = *GetEditData().GetEntryBushou(700);
    EXPECT_EQ(e.familyHeadId, 700);
    EXPECT_EQ(e.GetAbility(0), 82);
    const SEntryExportResult result = WriteEntryBushouFilesTo(folder_, {&e});
    ASSERT_EQ(result.written, 1);
    const std::string exported = Read(platform::Cp950ToUtf8(std::string(e.familyName) + e.givenName + e.secondName) + ".zrl");
    EXPECT_EQ(exported, stored);
}

TEST_F(EntryFileTest, ThreeExportsOfOneOfficerMakeThreeFilesAndOverwriteNothing) {
    const CEntryBushou& e = Named(700);
    // A link of the first name lying in the folder is an entry of its own, never written through.
    std::filesystem::create_symlink("/nonexistent/target", folder_ + "/" + Stem() + "~2.zrl");
    // The first export takes the plain name and the second ~1. The third finds ~2 held by the
    // link, though its target does not exist, and goes on to ~3.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(WriteEntryBushouFilesTo(folder_, {&e}).written, 1);
    EXPECT_EQ(Read(Stem() + ".zrl").size(), kEntryFileSize);
    EXPECT_EQ(Read(Stem() + "~1.zrl").size(), kEntryFileSize);
    EXPECT_EQ(Read(Stem() + "~3.zrl").size(), kEntryFileSize);
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ + "/" + Stem() + "~2.zrl"));
    // The link is left out of the count, so only the three written files remain.
    EXPECT_EQ(CountEntryBushouFilesIn(folder_), 3);
}

TEST_F(EntryFileTest, TheExportDropsRegisteredRelationsSpouseAndSwornGroup) {
    struct {
        int father;
        int head;
        int wantFather;
        int wantHead;
    } cases[] = {
        {701, 701, -1, -1},  // a registered father goes, and the family head with him
        {12, 12, 12, 12},    // a historical father stays, and so does the head
        {-1, 700, -1, 700},
    };
    for (const auto& c : cases) {
        // A copy, so the changed relations of one case do not stay in the slot for the next.
        CEntryBushou e = Named(700);
        e.fatherId = static_cast<std::int16_t>(c.father);
        e.familyHeadId = static_cast<std::int16_t>(c.head);
        e.motherId = 720;
        e.spouseId = 30;
        e.swornGroupId = 40;
        e.compatibilityModelId = 5;
        // 1400 is not written as it stands: the image must carry the fallback face instead.
        e.faceId = 1399 + 1;
        std::array<std::uint8_t, kEntryFileSize> image{};
        BuildEntryBushouImage(e, image.data());
        // Reads a signed 16-bit field, low byte first, at an offset counted from the end of the
        // header. The bytes FF FF give 65535, which becomes -1, the value for no relation.
        const auto word = [&image](std::size_t at) {
            return static_cast<std::int16_t>(image[kEntryFileHeaderSize + at] | (image[kEntryFileHeaderSize + at + 1] << 8));
        };
        EXPECT_EQ(word(1100), c.wantFather) << c.father;
        EXPECT_EQ(word(1098), c.wantHead) << c.father;
        EXPECT_EQ(word(1102), -1);
        EXPECT_EQ(word(1104), -1);
        // Spouse 30 and sworn group 40 lie below the registered ids and are dropped all the same,
        // while a father with such an id is kept.
        EXPECT_EQ(word(1106), -1);
        EXPECT_EQ(word(1120), 5);
        EXPECT_EQ(word(1058), CEntryBushou::kFallbackFaceId);
    }
}

TEST_F(EntryFileTest, OnlyWholeFilesWithTheMagicAndTheExactExtensionAreRead) {
    const std::string stored = StoredEntryFile(kEntryFileLine);
    std::string version2 = StoredEntryFile(kEntryFileLine, 2);
    std::string badMagic = stored;
    badMagic[0] = 'z';
    // A file with the extension in capitals is passed over in silence: it is neither counted nor
    // listed among the refused.
    Put("upper.ZRL", stored);
    Put("a-version-2.zrl", version2);
    Put("b-bad-magic.zrl", badMagic);
    // The header is whole but the record is cut off, so the count takes this file and the import
    // refuses it.
    Put("c-short.zrl", stored.substr(0, 1000));
    Put("d-header.zrl", stored.substr(0, kEntryFileHeaderSize));
    // The count looks at the header alone; the import reads only whole files.
    EXPECT_EQ(CountEntryBushouFilesIn(folder_), 3);
    const SEntryFileScan scan = Scan();
    // Version 2 is read like version 1, so the version number alone does not turn a file away.
    ASSERT_EQ(scan.records.size(), 1u);
    EXPECT_EQ(scan.files[0].fileName, "a-version-2.zrl");
    EXPECT_EQ(scan.refused, (std::vector<std::string>{"b-bad-magic.zrl", "c-short.zrl", "d-header.zrl"}));

    for (const std::string& name : scan.refused) ShowFileMessage(kEntryFileRefusedMessage, name);
    ASSERT_EQ(g_entryFileTold.size(), 3u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the number after the bar open.
    EXPECT_EQ(g_entryFileTold[1].rfind("c-short.zrl|", 0), 0u) << g_entryFileTold[1];
}

TEST_F(EntryFileTest, TheImportTakesFreeSlotsNotTheFilesIdsAndEmptiesTheReadings) {
    const std::string stored = StoredEntryFile(kEntryFileLine);
    Put("one.zrl", stored);
    Put("two.zrl", stored);
    // Takes the slot both files name as their own, so the two records have to go to 701 and 702,
    // each becoming the head of his own family there.
    Named(700);
    const SEntryFileScan scan = Scan();
    ASSERT_EQ(scan.records.size(), 2u);
    ASSERT_EQ(StoreEntryBushouRecords({&scan.records[0], &scan.records[1]}), 2);
    for (const int id : {701, 702}) {
        const CEntryBushou& e = *GetEditData().GetEntryBushou(id);
        EXPECT_TRUE(IsEntryBushouSlotNamed(id));
        EXPECT_EQ(e.familyHeadId, id);
        EXPECT_EQ(e.nameReading[0], '\0');
        EXPECT_EQ(e.secondNameReading[0], '\0');
    }
}

TEST_F(EntryFileTest, RelationsToRegisteredSlotsReadAsNone) {
    std::string stored = StoredEntryFile(kEntryFileLine);
    // Father 710, mother 12, spouse 849 written by some other hand.
    const auto put = [&stored](std::size_t at, int v) {
        // Writes the low byte first, as the export test reads it: 710 is 02C6 in hexadecimal and
        // is stored as C6, then 02.
        stored[kEntryFileHeaderSize + at] = static_cast<char>(v & 0xFF);
        stored[kEntryFileHeaderSize + at + 1] = static_cast<char>(v >> 8);
    };
    put(1100, 710);
    put(1102, 12);
    put(1104, 849);
    Put("kin.zrl", stored);
    const SEntryFileScan scan = Scan();
    ASSERT_EQ(scan.records.size(), 1u);
    // 710 and 849 are ids of registered slots, which may hold someone else here, so they read as
    // none; 12 is historical and stays.
    EXPECT_EQ(scan.records[0].fatherId, -1);
    EXPECT_EQ(scan.records[0].motherId, 12);
    EXPECT_EQ(scan.records[0].spouseId, -1);
}

TEST_F(EntryFileTest, CandidatesWithoutAUsableNameAreLockedAndNeverStored) {
    struct {
        const char* file;
        const char* line;
    } cases[] = {
        {"a-empty.zrl", "officer 700 family=岳 ability=50,50,50,50"},
        {"b-dots.zrl", "officer 700 family=.. given=/x ability=50,50,50,50"},
        {"c-good.zrl", "officer 700 family=岳 given=遠 ability=50,50,50,50"},
    };
    for (const auto& c : cases) Put(c.file, StoredEntryFile(c.line));
    const SEntryFileScan scan = Scan();
    ASSERT_EQ(scan.records.size(), 3u);
    // The first has no given name and the second one made of dots and a slash. Both are still read
    // and listed, only locked.
    EXPECT_TRUE(scan.files[0].locked);
    EXPECT_TRUE(scan.files[1].locked);
    EXPECT_FALSE(scan.files[2].locked);
    // Nothing takes the empty-named one's slot twice over: only the good one is stored, in 700.
    EXPECT_EQ(StoreEntryBushouRecords({&scan.records[0], &scan.records[1], &scan.records[2]}), 1);
    EXPECT_TRUE(IsEntryBushouSlotNamed(700));
    EXPECT_FALSE(IsEntryBushouSlotNamed(701));
}

TEST_F(EntryFileTest, AnOfficerNameNeverLeavesTheFolder) {
    CEntryBushou& e = Named(700);
    e.SetFamilyName("..");
    e.SetGivenName("/x");
    // An empty stem is the sign of a name that cannot be used, and the export counts such an
    // officer as refused and creates no file.
    EXPECT_EQ(EntryBushouFileStem(e), "");
    EXPECT_EQ(WriteEntryBushouFilesTo(folder_, {&e}).refused, 1);
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(EntryFileTest, AFailedExportNamesTheFileAndCountsThoseWritten) {
    CEntryBushou& e = Named(700);
    // The folder has to go first, since a file cannot take the place of a directory.
    std::filesystem::remove_all(folder_);
    // The folder is a file: nothing can be created in it.
    ASSERT_TRUE(platform::WriteFileAtomically(folder_, "x", 1));
    // Unlike WriteEntryBushouFilesTo, this call finds the folder itself and tells the player of a
    // failure. The result keeps the name in UTF-8, while the message gets it in CP950.
    const SEntryExportResult result = WriteEntryBushouFiles({&e});
    EXPECT_EQ(result.written, 0);
    EXPECT_EQ(result.failedName, Stem() + ".zrl");
    ASSERT_EQ(g_entryFileTold.size(), 1u);
    EXPECT_EQ(g_entryFileTold[0], platform::Utf8ToCp950(Stem() + ".zrl") + "|0");
    std::string left;
    ASSERT_TRUE(platform::ReadWholeFile(folder_, left));
    EXPECT_EQ(left, "x");
}

TEST_F(EntryFileTest, CountingAndReadingStopAtAThousandFiles) {
    const std::string stored = StoredEntryFile(kEntryFileLine);
    // Starting at 10000 gives each name five digits, so the order by name is also the order by
    // number.
    for (int n = 0; n < 1001; ++n) Put("f" + std::to_string(10000 + n) + ".zrl", stored);
    EXPECT_EQ(CountEntryBushouFilesIn(folder_), 1000);
    // Room for 1001 makes the limit of 1000 files the one that stops the scan, and only that limit
    // sets tooMany. With room for 10 the scan stops earlier and the flag stays clear.
    const SEntryFileScan all = Scan(1001);
    EXPECT_EQ(all.records.size(), 1000u);
    EXPECT_TRUE(all.tooMany);
    // Files added since the count stop the scan at the working space, without the message.
    const SEntryFileScan some = Scan(10);
    EXPECT_EQ(some.records.size(), 10u);
    EXPECT_FALSE(some.tooMany);
}

// The lists of the export, the import and the bulk change start in reading order; officers with
// one reading (imported ones have none) keep the order they came in.
TEST_F(EntryFileTest, TheListsStartInReadingOrderAndKeepTiesInPlace) {
    std::vector<CEntryBushou*> rows;
    // Two equal readings show whether ties keep their order, and the empty one shows that it sorts
    // before the rest: 702 comes first, then 701 and 703 as they came, then 700.
    const std::array<const char*, 4> readings = {"c", "a", "", "a"};
    for (std::size_t n = 0; n < readings.size(); ++n) {
        CEntryBushou& e = Named(700 + static_cast<int>(n));
        e.SetNameReading(readings[n]);
        rows.push_back(&e);
    }
    SortEntryBushouRowsForList(rows);
    std::vector<int> ids;
    for (const CEntryBushou* e : rows) ids.push_back(e->id);
    EXPECT_EQ(ids, (std::vector<int>{702, 701, 703, 700}));
}

}  // namespace
}  // namespace zorel::test
