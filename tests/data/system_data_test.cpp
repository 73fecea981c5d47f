/*
 * Checks how the options and the play record reach the user's system data file and come back. Most
 * tests put known values in both in-memory blocks, save, then reset or overwrite those blocks
 * before loading, so that what they find afterwards can only come from the load. The format tests
 * undo the scrambling to look at offsets and tags, or to damage a chosen byte and put the file
 * back. The start-up tests cover a file that is absent, damaged or good. The last group saves with
 * the update switched on, which carries the officers the player has met from the game into the
 * play record.
 */
#include "data/system_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "app/application.h"
#include "data/environment.h"
#include "data/play_record.h"
#include "data/scrambler.h"
#include "platform/file.h"
#include "platform/file_test_hooks.h"
#include "platform/folders.h"
#include "tests/data/user_data_file_fixture.h"

namespace zorel::test {
namespace {

// Both template arguments are functions: the first gives the path behind Path(), FileBytes() and
// PutFile(), the second is run by the fixture before and after each test, so no options or record
// carry over from one test to the next.
class SystemDataTest : public UserDataFileTest<&SystemDataPath, &ResetSystemData> {
protected:
    // The file as written, restored to its plain image.
    static std::string PlainImage() {
        std::string image = FileBytes();
        EXPECT_EQ(image.size(), kSystemDataSize);
        // EXPECT_EQ goes on after a mismatch, and the unscrambler works in place on a bare pointer
        // without a length. The resize makes sure the whole image is there to work on even if the
        // file came out short.
        image.resize(kSystemDataSize);
        EXPECT_TRUE(UnscrambleSystemData(image.data()));
        return image;
    }
    // Options and a record that differ from the defaults.
    static void FillSystemData() {
        CEnvironment& environment = GetEnvironment();
        environment.playConfig[2] = 4;
        environment.playConfig[6] = 1;
        // The last option: it lands at 64 + 511 = 575, right before the "End" tag at 576, so a
        // block cut short or shifted by one byte shows.
        environment.playConfig[511] = 0x5A;
        CPlayRecord& record = GetPlayRecord();
        record.SetFinished(7);
        record.bushouFlag[1299] = 2;
        record.unlocked[42] = 1;
        record.recordWordB = 0xBEEF;
        // Lands on byte 2999 of the record, 3639 of the image, the last one before the zeros.
        record.recordBytesF[1082] = 0x77;
    }
    static void ExpectFilled() {
        EXPECT_EQ(GetEnvironment().playConfig[2], 4);
        EXPECT_EQ(GetEnvironment().playConfig[511], 0x5A);
        EXPECT_TRUE(GetPlayRecord().IsFinished(7));
        EXPECT_EQ(GetPlayRecord().GetBushouFlag(1299), 2);
        EXPECT_EQ(GetPlayRecord().recordWordB, 0xBEEF);
        EXPECT_EQ(GetPlayRecord().recordBytesF[1082], 0x77);
    }
    // Compares with newly constructed objects, so the expected defaults follow the constructors
    // and need no change here when a default changes.
    static void ExpectDefaults() {
        CEnvironment fresh;
        EXPECT_EQ(GetEnvironment().playConfig, fresh.playConfig);
        CPlayRecord cleared;
        EXPECT_EQ(GetPlayRecord().finished, cleared.finished);
        EXPECT_EQ(GetPlayRecord().bushouFlag, cleared.bushouFlag);
        EXPECT_EQ(GetPlayRecord().recordWordB, 0);
        EXPECT_EQ(GetPlayRecord().recordBytesF, cleared.recordBytesF);
    }
};

TEST_F(SystemDataTest, TheFileLiesInTheUserFolder) {
    std::string folder;
    ASSERT_TRUE(GetUserDataFolder(folder));
    EXPECT_EQ(Path(), folder + "/sysdata.zrl");
}

TEST_F(SystemDataTest, WriteReadWriteGivesTheSameFile) {
    FillSystemData();
    ASSERT_TRUE(SaveSystemData(false));
    const std::string first = FileBytes();
    ASSERT_EQ(first.size(), kSystemDataSize);
    EXPECT_NE(first.compare(0, 11, "Environment"), 0) << "the file is scrambled";

    ResetSystemData();
    ASSERT_TRUE(LoadSystemData());
    ExpectFilled();
    ASSERT_TRUE(SaveSystemData(false));
    EXPECT_EQ(FileBytes(), first);
}

TEST_F(SystemDataTest, ImageHoldsTheSectionsAtTheirOffsets) {
    FillSystemData();
    ASSERT_TRUE(SaveSystemData(false));
    const std::string image = PlainImage();
    const struct {
        std::size_t offset;
        const char* tag;
    } tags[] = {{0, "Environment"}, {32, "Play Config"}, {576, "End"}, {608, "PlayRecord"}};
    // Each tag fills a field of 32 bytes, and the data follows it: 32 + 32 = 64 for the options,
    // 64 + 512 = 576 for "End", 608 + 32 = 640 for the record.
    for (const auto& t : tags) {
        SCOPED_TRACE(t.tag);
        // Building the string from a bare pointer stops at the first zero, so this needs the tag
        // to be terminated; the check below covers the rest of its 32 bytes.
        EXPECT_EQ(std::string(image.data() + t.offset), t.tag);
        const std::size_t length = std::strlen(t.tag);
        EXPECT_EQ(image.substr(t.offset + length, 32 - length), std::string(32 - length, '\0'));
    }
    EXPECT_EQ(static_cast<std::uint8_t>(image[64 + 2]), 4) << "the options at 64, in order";
    EXPECT_EQ(static_cast<std::uint8_t>(image[64 + 511]), 0x5A);
    EXPECT_EQ(static_cast<std::uint8_t>(image[640 + 7]), 1) << "the play record at 640";
    EXPECT_EQ(static_cast<std::uint8_t>(image[640 + 2999]), 0x77);
    EXPECT_EQ(image.find_first_not_of('\0', 640 + 3000), std::string::npos) << "zeros to the end";
}

TEST_F(SystemDataTest, PlainAndScrambledImagesBothLoad) {
    FillSystemData();
    ASSERT_TRUE(SaveSystemData(false));
    const std::string plain = PlainImage();
    std::string scrambledImage = plain;
    // The const reference gives both addresses in the loop's braced list the type const
    // std::string*; with a mixed pair the list's type could not be deduced.
    const std::string& scrambled = scrambledImage;
    ScrambleSystemData(scrambledImage.data());
    ASSERT_EQ(scrambled, FileBytes());

    for (const std::string* bytes : {&plain, &scrambled}) {
        SCOPED_TRACE(bytes == &plain ? "plain" : "scrambled");
        PutFile(*bytes);
        ResetSystemData();
        ASSERT_TRUE(LoadSystemData());
        ExpectFilled();
    }
}

TEST_F(SystemDataTest, ShortOrForeignFileIsRefusedAndChangesNothing) {
    FillSystemData();
    ASSERT_TRUE(SaveSystemData(false));
    const std::string whole = FileBytes();
    // One byte short, the right size but without the tags, and empty.
    const std::string cases[] = {whole.substr(0, kSystemDataSize - 1), std::string(kSystemDataSize, 'x'), ""};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        PutFile(bytes);
        ResetSystemData();
        // Values set after the reset tell three outcomes apart: they survive only if the load
        // neither fills the blocks nor puts the defaults back.
        GetEnvironment().playConfig[9] = 3;
        GetPlayRecord().recordCode = 5;
        EXPECT_EQ(ReadSystemDataFile(), UserFileRead::Damaged);
        EXPECT_FALSE(LoadSystemData());
        EXPECT_EQ(GetEnvironment().playConfig[9], 3);
        EXPECT_EQ(GetPlayRecord().recordCode, 5);
    }
}

TEST_F(SystemDataTest, DamagedSectionResetsBothBlocks) {
    FillSystemData();
    ASSERT_TRUE(SaveSystemData(false));
    const std::string plain = PlainImage();
    const std::size_t tagOffsets[] = {608, 576, 32};  // "PlayRecord", "End", "Play Config"
    for (const std::size_t offset : tagOffsets) {
        SCOPED_TRACE(offset);
        std::string damaged = plain;
        // Flips the case of the tag's second letter, so "PlayRecord" becomes "PLayRecord" while
        // size and data stay as they were.
        damaged[offset + 1] ^= 0x20;
        PutFile(damaged);
        // Filled again so that the defaults expected below must come from the failed read itself.
        FillSystemData();
        EXPECT_EQ(ReadSystemDataFile(), UserFileRead::Damaged);
        ExpectDefaults();
    }
}

TEST_F(SystemDataTest, StartUpWritesTheDefaultsWhenThereIsNoFile) {
    FillSystemData();
    ASSERT_FALSE(platform::FileExists(Path()));
    ResetSystemData();
    EXPECT_TRUE(LoadSystemDataAtStartUp());
    ASSERT_TRUE(platform::FileExists(Path()));
    EXPECT_FALSE(platform::FileExists(DamagedFileBackupPath(Path())));
    // Without this the load could do nothing and the defaults from start-up would still pass.
    FillSystemData();
    ASSERT_TRUE(LoadSystemData());
    ExpectDefaults();
}

TEST_F(SystemDataTest, StartUpKeepsADamagedFileBeside) {
    FillSystemData();
    ASSERT_TRUE(SaveSystemData(false));
    const std::string whole = FileBytes();
    std::string damagedSection = PlainImage();
    damagedSection[609] ^= 0x20;
    const std::string cases[] = {whole.substr(0, kSystemDataSize - 1), damagedSection};
    for (unsigned i = 0; i < std::size(cases); ++i) {
        const std::string& bytes = cases[i];
        SCOPED_TRACE(bytes.size());
        PutFile(bytes);
        ResetSystemData();
        EXPECT_TRUE(LoadSystemDataAtStartUp());
        // The copies of earlier rounds stay in the folder, so round i finds its copy under number
        // i.
        EXPECT_EQ(FileBytes(DamagedFileBackupPath(Path(), i)), bytes) << "the damaged file is kept";
        ASSERT_TRUE(LoadSystemData()) << "a file with the defaults took its place";
        ExpectDefaults();
    }
}

TEST_F(SystemDataTest, StartUpLoadsAGoodFileAndLeavesItAlone) {
    FillSystemData();
    ASSERT_TRUE(SaveSystemData(false));
    const std::string first = FileBytes();
    ResetSystemData();
    EXPECT_TRUE(LoadSystemDataAtStartUp());
    ExpectFilled();
    EXPECT_EQ(FileBytes(), first);
    EXPECT_FALSE(platform::FileExists(DamagedFileBackupPath(Path())));
}

TEST_F(SystemDataTest, FailedWriteLeavesTheOldFile) {
    FillSystemData();
    ASSERT_TRUE(SaveSystemData(false));
    const std::string first = FileBytes();
    // Makes the new image differ from the old one; otherwise a write that got through would go
    // unnoticed.
    GetPlayRecord().recordCode = 9;
    platform::SetWriteFaultForTest(100);
    EXPECT_FALSE(SaveSystemData(false));
    EXPECT_EQ(FileBytes(), first);
}

// The player's officer knows officers 0..known-1 (all of kinds 0-3); he himself is officer 1200.
class MetOfficersTest : public SystemDataTest {
protected:
    void Meet(int known) {
        // Kind 5 for all first, so that only the officers met below have a kind from 0 to 3,
        // whatever an earlier call left.
        for (CBushou& officer : game.bushous) officer.kind = 5;
        CBushou& player = game.bushous[1200];
        for (int id = 0; id < known; ++id) {
            game.bushous[static_cast<std::size_t>(id)].kind = static_cast<std::uint8_t>(id % 4);
            player.SetKnowsBushou(id, true);
        }
        game.player.bushouId = 1200;
    }
};

TEST_F(MetOfficersTest, SavingWithTheUpdateMarksTheMetOfficers) {
    Meet(3);
    GetPlayRecord().bushouFlag[1] = 2;
    ASSERT_TRUE(SaveSystemData(true));
    const CPlayRecord& record = GetPlayRecord();
    EXPECT_EQ(record.GetBushouFlag(0), 1);
    EXPECT_EQ(record.GetBushouFlag(1), 2) << "a flag already set stays";
    EXPECT_EQ(record.GetBushouFlag(2), 1);
    EXPECT_EQ(record.GetBushouFlag(3), 0);
    EXPECT_EQ(record.GetBushouFlag(1200), 1) << "the player's own officer";
}

TEST_F(MetOfficersTest, FiftyMetOfficersUnlockTheFlag) {
    // The player's own officer is of kind 5 and does not count.
    const struct {
        int known;
        int unlocked;
    } cases[] = {{49, 0}, {50, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.known);
        // Clears the officer flags and the unlocked entry left by the round before, so each count
        // is judged from an empty record.
        ResetSystemData();
        Meet(c.known);
        ASSERT_TRUE(SaveSystemData(true));
        EXPECT_EQ(GetPlayRecord().GetUnlocked(39), c.unlocked);
    }
}

TEST_F(MetOfficersTest, SavingWithoutTheUpdateOrWithoutAPlayerKeepsTheRecord) {
    // Sixty is above the fifty that unlock entry 39, so an update in either save would show. The
    // first save has the update off, the second has it on but no player's officer to start from.
    Meet(60);
    ASSERT_TRUE(SaveSystemData(false));
    game.player.bushouId = kNoId16;
    ASSERT_TRUE(SaveSystemData(true));
    CPlayRecord cleared;
    EXPECT_EQ(GetPlayRecord().bushouFlag, cleared.bushouFlag);
    EXPECT_EQ(GetPlayRecord().GetUnlocked(39), 0);
}

}  // namespace
}  // namespace zorel::test
