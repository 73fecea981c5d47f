// The builder's system data file: the game's own reader takes the image whole, with the source's
// officers met, events and films seen, achievements unlocked and the duel and debate counters and
// nothing else, the options at a player's defaults past the first start; a line that names a wrong
// kind or number is refused.
#include "tools/databuild/system_data_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "app/archive.h"
#include "data/environment.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "setup/start_menu.h"

namespace {

class SystemDataWriterTest : public ::testing::Test {
protected:
    void TearDown() override { ResetSystemData(); }
    // The image read by the game into the play options and the play record.
    static bool ReadImage(std::string image) {
        ResetSystemData();
        if (!UnscrambleSystemData(image.data())) return false;
        CArchive archive;
        if (!archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(image.size()), image.data())) return false;
        return SerializeSystemData(GetEnvironment(), archive);
    }
};

TEST_F(SystemDataWriterTest, TheGameReadsWhatTheSourceUnlocksAndNothingElse) {
    std::string image;
    std::string error;
    ASSERT_TRUE(databuild::SystemDataImage("officers 0 1299 # the ends\nevents 99\nfilms 34 2\nachievements 42\n"
                                           "officers 4\nduels 65535\ndebates 258\n",
                                           "play_record.txt", &image, &error))
        << error;
    ASSERT_EQ(image.size(), kSystemDataSize);
    ASSERT_TRUE(ReadImage(image));
    const CPlayRecord& record = GetPlayRecord();
    int met = 0;
    for (unsigned n = 0; n < CPlayRecord::kBushouCount; ++n) met += record.GetBushouFlag(n) != 0 ? 1 : 0;
    EXPECT_EQ(met, 3);
    EXPECT_EQ(record.GetBushouFlag(1299), 1);
    EXPECT_EQ(record.GetBushouFlag(4), 1);
    EXPECT_EQ(record.recordBytesD[99], 1);
    EXPECT_EQ(record.recordBytesD[0], 0);
    EXPECT_EQ(record.recordBytesE[34], 1);
    EXPECT_EQ(record.recordBytesE[2], 1);
    EXPECT_EQ(record.GetUnlocked(42), 1);
    EXPECT_EQ(record.GetUnlocked(0), 0);
    // The counters land in their words whole, both bytes.
    EXPECT_EQ(record.recordWordA, 65535);
    EXPECT_EQ(record.recordWordB, 258);
    // The options of a new player's file, but for the first start's notice.
    CEnvironment defaults;
    defaults.playConfig[kFirstStartByte] = 1;
    EXPECT_TRUE(GetEnvironment().playConfig == defaults.playConfig);
}

TEST_F(SystemDataWriterTest, AWrongKindOrNumberIsRefusedWithItsLine) {
    struct Case {
        const char* source;
        const char* says;
    };
    for (const Case& c : {Case{"officers 1300\n", ":1: officers"}, Case{"\nevents -1\n", ":2: events"},
                          Case{"films 35\n", ":1: films"}, Case{"achievements 0\n", ":1: achievements"},
                          Case{"officers 3x\n", "\"3x\""}, Case{"scenarios 1\n", "no kind"},
                          Case{"duels 65536\n", ":1: duels"}, Case{"debates\n", ":1: debates"},
                          Case{"duels 3 4\n", ":1: duels"}, Case{"debates -2\n", ":1: debates"}}) {
        std::string image;
        std::string error;
        EXPECT_FALSE(databuild::SystemDataImage(c.source, "play_record.txt", &image, &error)) << c.source;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
