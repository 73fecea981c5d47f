/*
 * Checks how edits of officers and registered officers travel between the shared edit data in
 * memory and its file. Most tests fill the data from a seed, save, change the bytes on disk or the
 * values in memory, and load again, so the seed found at the end tells which side a value came
 * from. A plain load takes the file whole or leaves memory alone, while the start-up load also
 * puts cleared data in place of a missing or damaged file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/application.h"
#include "data/edit_data.h"
#include "platform/file.h"
#include "platform/file_test_hooks.h"
#include "platform/folders.h"
#include "tests/data/user_data_file_fixture.h"

namespace zorel::test {
namespace {

// The first tag takes 32 bytes and the edits the next 16000, which puts the second tag at 16032.
// The tests pin this layout, so a change of record size shows up here.
constexpr std::size_t kEntryTagOffset = 16032;
constexpr std::size_t kEntriesEnd = kEntryTagOffset + 32 + 150 * CEntryBushou::kBodySize;

class EditDataFileTest : public UserDataFileTest<&EditDataPath, &ResetEditData> {
protected:
    // Edits and registered officers that differ from cleared ones.
    static void FillEditData(std::uint8_t seed) {
        // The first and last records of both stored ranges (0 and 999, 700 and 849) are touched,
        // so a shifted or shortened array is noticed. The seed must not be 0, because
        // customByte[13] is 0 in cleared data too.
        EditData& data = GetEditData();
        data.GetBushouCustom(0)->faceId = static_cast<std::int16_t>(100 + seed);
        data.GetBushouCustom(999)->customByte[13] = seed;
        data.GetEntryBushou(700)->SetFamilyName("Ab");
        data.GetEntryBushou(700)->SetAbility(2, 50 + seed);
        data.GetEntryBushou(849)->compatibilityModelId = static_cast<std::int16_t>(seed);
    }
    static void ExpectFilled(std::uint8_t seed) {
        EditData& data = GetEditData();
        EXPECT_EQ(data.GetBushouCustom(0)->faceId, 100 + seed);
        EXPECT_EQ(data.GetBushouCustom(999)->customByte[13], seed);
        EXPECT_STREQ(data.GetEntryBushou(700)->familyName, "Ab");
        EXPECT_EQ(data.GetEntryBushou(700)->GetAbility(2), 50 + seed);
        EXPECT_EQ(data.GetEntryBushou(849)->compatibilityModelId, seed);
        // The fill does not set this id, so it has to survive the reset and the load by itself.
        EXPECT_EQ(data.GetEntryBushou(849)->id, 849);
    }
    static void ExpectCleared() {
        EditData& data = GetEditData();
        EXPECT_EQ(data.GetBushouCustom(0)->faceId, -1);
        EXPECT_EQ(data.GetBushouCustom(999)->customByte[13], 0);
        EXPECT_STREQ(data.GetEntryBushou(700)->familyName, "");
        EXPECT_EQ(data.GetEntryBushou(849)->compatibilityModelId, -1);
    }
};

TEST_F(EditDataFileTest, TheFileLiesInTheSaveFolder) {
    std::string folder;
    ASSERT_TRUE(GetUserDataFolder(folder));
    EXPECT_EQ(Path(), folder + "/TC_SAVEDATA/editdata.zrl");
}

TEST_F(EditDataFileTest, ClearedDataWritesTheTagsAtTheirOffsets) {
    ASSERT_TRUE(SaveEditData());
    const std::string image = FileBytes();
    ASSERT_EQ(image.size(), kEditDataSize);
    // Building the string from a bare pointer stops at the first zero byte, so this also shows
    // that the tag is terminated: 12 letters, then 20 zeros up to byte 32.
    EXPECT_EQ(std::string(image.data()), "BushouCustom") << "not scrambled";
    EXPECT_EQ(image.substr(12, 20), std::string(20, '\0'));
    EXPECT_EQ(std::string(image.data() + kEntryTagOffset), "EntryBushou");
    EXPECT_EQ(image.substr(kEntryTagOffset + 11, 21), std::string(21, '\0'));
    // The first edit follows the first tag: its face, none.
    EXPECT_EQ(image.substr(32, 2), std::string(2, '\xFF'));
    // The last registered officer's last field (-1) ends the data; zeros follow.
    EXPECT_EQ(image.substr(kEntriesEnd - 2, 2), std::string(2, '\xFF'));
    EXPECT_EQ(image.find_first_not_of('\0', kEntriesEnd), std::string::npos);
}

TEST_F(EditDataFileTest, WriteReadWriteGivesTheSameFile) {
    FillEditData(7);
    ASSERT_TRUE(SaveEditData());
    const std::string first = FileBytes();
    // Without this reset the values of seed 7 would still be in memory, and a load that did
    // nothing would pass.
    ResetEditData();
    ASSERT_TRUE(LoadEditData());
    ExpectFilled(7);
    ASSERT_TRUE(SaveEditData());
    EXPECT_EQ(FileBytes(), first);
}

TEST_F(EditDataFileTest, AdditionalContentOfficersAreNotStored) {
    ASSERT_TRUE(SaveEditData());
    const std::string cleared = FileBytes();
    EditData& data = GetEditData();
    data.contentEntries[0].SetFamilyName("Cd");
    data.contentEntries[48].compatibilityModelId = 3;
    ASSERT_TRUE(SaveEditData());
    EXPECT_EQ(FileBytes(), cleared);

    // Nor does a load touch them.
    ASSERT_TRUE(LoadEditData());
    EXPECT_STREQ(data.contentEntries[0].familyName, "Cd");
}

TEST_F(EditDataFileTest, ShortOrDamagedFileChangesNothing) {
    FillEditData(7);
    ASSERT_TRUE(SaveEditData());
    const std::string good = FileBytes();
    std::string badFirstTag = good;
    // Flipping bit 0x20 turns the 'u' into 'U', so a tag that differs in letter case alone must be
    // refused.
    badFirstTag[1] ^= 0x20;
    std::string badSecondTag = good;
    badSecondTag[kEntryTagOffset + 1] ^= 0x20;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"262143 bytes", good.substr(0, kEditDataSize - 1)},
        {"empty", ""},
        {"first tag", badFirstTag},
        {"second tag", badSecondTag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutFile(c.bytes);
        ResetEditData();
        // The file was written with seed 7 and memory now holds 9. A face id of 107 instead of 109
        // afterwards would betray a partly applied read.
        FillEditData(9);
        EXPECT_EQ(ReadEditDataFile(), UserFileRead::Damaged);
        EXPECT_FALSE(LoadEditData());
        // The edits read before the damaged section are not taken either.
        ExpectFilled(9);
    }
}

TEST_F(EditDataFileTest, StartUpWritesClearedDataWhenThereIsNoFile) {
    ASSERT_FALSE(platform::FileExists(Path()));
    EXPECT_TRUE(LoadEditDataAtStartUp());
    ASSERT_TRUE(platform::FileExists(Path()));
    EXPECT_FALSE(platform::FileExists(DamagedFileBackupPath(Path())));
    // Memory is made to differ from cleared data first, so the cleared values found after the load
    // must come from the file that start-up wrote.
    FillEditData(3);
    ASSERT_TRUE(LoadEditData());
    ExpectCleared();
}

TEST_F(EditDataFileTest, StartUpKeepsADamagedFileBeside) {
    FillEditData(7);
    ASSERT_TRUE(SaveEditData());
    std::string damaged = FileBytes();
    damaged[kEntryTagOffset] = 'X';
    PutFile(damaged);
    ResetEditData();
    EXPECT_TRUE(LoadEditDataAtStartUp());
    EXPECT_EQ(FileBytes(DamagedFileBackupPath(Path())), damaged);
    ExpectCleared();
    ASSERT_TRUE(LoadEditData()) << "cleared data took the damaged file's place";
    ExpectCleared();
}

TEST_F(EditDataFileTest, StartUpLoadsAGoodFile) {
    FillEditData(5);
    ASSERT_TRUE(SaveEditData());
    ResetEditData();
    EXPECT_TRUE(LoadEditDataAtStartUp());
    ExpectFilled(5);
    EXPECT_FALSE(platform::FileExists(DamagedFileBackupPath(Path())));
}

TEST_F(EditDataFileTest, FailedWriteLeavesTheOldFile) {
    FillEditData(5);
    ASSERT_TRUE(SaveEditData());
    const std::string first = FileBytes();
    FillEditData(6);
    // Armed after the first save has succeeded, so the failure hits the save of seed 6 and the
    // file must still hold the bytes of seed 5.
    platform::SetWriteFaultForTest(20000);
    EXPECT_FALSE(SaveEditData());
    EXPECT_EQ(FileBytes(), first);
}

}  // namespace
}  // namespace zorel::test
