// The hero-story mode's progress: the scenario numbers and their progress indexes, the demo
// headers and their checked values, the marks of the play record and of this run, the unlocks of
// the first nine scenarios and the ends of a hero-story game.
#include "setup/hero_story.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "app/frame_stack.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "platform/folders.h"
#include "tests/support/demo_game_fixture.h"
#include "tests/support/system_data_file.h"
#include "ui/system/message_win.h"
#include "ui/system/one_report_win.h"

namespace zorel::test {
namespace {

TEST(HeroProgressIndexTest, NumbersAndIndexes) {
    // The hero range is 50 to 95, but the progress indexes have a gap: 50-70 map to n - 50 and
    // 80-95 to n - 59, so 70 gives 20 and 80 follows with 21. The numbers 71-79 belong to the mode
    // and yet have no index, which is why the two answers are checked apart.
    const struct {
        int n;
        bool hero;
        std::optional<int> p;
    } cases[] = {
        {49, false, std::nullopt}, {50, true, 0},  {70, true, 20},  {71, true, std::nullopt}, {79, true, std::nullopt},
        {80, true, 21},            {95, true, 36}, {96, false, std::nullopt}, {-1, false, std::nullopt},
        {100, false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsHeroScenario(c.n), c.hero) << c.n;
        EXPECT_EQ(HeroProgressIndex(c.n), c.p) << c.n;
    }
    // Both ends of the two story ranges, 63-70 and 89-95; the next loop takes the numbers just
    // outside them.
    for (int n : {63, 70, 89, 95}) EXPECT_TRUE(IsHeroStoryEntry(n)) << n;
    for (int n : {62, 71, 88, 96}) EXPECT_FALSE(IsHeroStoryEntry(n)) << n;
}

// The play record, the run's marks and the system data file all outlast a test, so each one starts
// by resetting them.
class HeroProgressTest : public DemoGameFixture {
protected:
    void SetUp() override {
        DemoGameFixture::SetUp();
        ASSERT_TRUE(platform::CreateUserFolders());
        ResetSystemData();
        (void)InitHeroStoryProgress();
        // A file left from before would make a later check for a save pass without one.
        RemoveSystemDataFile();
    }
    // A clear's unlocks raise the one-time notices' flag, and the report window would tell them,
    // with its sounds, in a later case's frames.
    void TearDown() override {
        ResetOneReportWin();
        (void)InitHeroStoryProgress();
        ResetSystemData();
        DemoGameFixture::TearDown();
    }
    static void SetFlag0(bool on) {
        std::uint8_t& bits = GetGameData().state.scenarioFlagBits[0];
        // Only the lowest bit of the first byte changes, so the other seven flags in it keep their
        // values. The cast is needed because the bit operations give an int.
        bits = static_cast<std::uint8_t>(on ? bits | 1u : bits & ~1u);
    }
};

TEST_F(HeroProgressTest, DemoHeadersReadWithTheirValuesChecked) {
    EXPECT_TRUE(IsHeroScenarioValid(50));
    EXPECT_TRUE(IsHeroScenarioValid(51));
    EXPECT_FALSE(IsHeroScenarioValid(52)) << "a row five bytes short";
    EXPECT_FALSE(IsHeroScenarioValid(54)) << "no header in the archive";
    EXPECT_TRUE(IsHeroScenarioValid(58));
    EXPECT_TRUE(IsHeroScenarioValid(63));
    EXPECT_TRUE(IsHeroScenario(54)) << "the number alone makes a hero-story scenario";

    EXPECT_EQ(GetHeroScenarioYear(50), 184);
    EXPECT_EQ(GetHeroScenarioMonth(50), 2);
    EXPECT_EQ(GetHeroScenarioOfficer(50), 20);
    EXPECT_EQ(GetHeroScenarioFace(50), 20);
    EXPECT_EQ(GetHeroScenarioCity(50), 3);
    EXPECT_EQ(GetHeroScenarioCityColor(50, 3), 1);
    EXPECT_EQ(GetHeroScenarioCityColor(50, 11), -1) << "a city held by none";
    EXPECT_EQ(GetHeroScenarioCityColor(50, 60), -1);

    // Scenario 63 is valid and still names no officer and no city, so -1 from these getters does
    // not by itself mean an unread header.
    EXPECT_EQ(GetHeroScenarioMonth(63), 11);
    EXPECT_EQ(GetHeroScenarioOfficer(63), -1);
    EXPECT_EQ(GetHeroScenarioCity(63), -1);

    EXPECT_EQ(GetHeroScenarioYear(51), 190);
    EXPECT_EQ(GetHeroScenarioOfficer(51), 21);
    EXPECT_EQ(GetHeroScenarioYear(52), 0) << "an unread header stays at its defaults";
    EXPECT_EQ(GetHeroScenarioOfficer(52), -1);
    // Numbers outside 50-95 give the same defaults as an unread header: 0 for year and month, -1
    // for the face.
    EXPECT_EQ(GetHeroScenarioYear(40), 0);
    EXPECT_EQ(GetHeroScenarioMonth(96), 0);
    EXPECT_EQ(GetHeroScenarioFace(-1), -1);
}

TEST_F(HeroProgressTest, ClearingOpensTheFirstFollowUpAndTheSecondOnlyWithFlag0) {
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag ? "flag 0 set" : "flag 0 clear");
        // Without this the second pass would find 50 cleared and 51 opened already by the first.
        GetPlayRecord().Clear();
        (void)InitHeroStoryProgress();
        SetFlag0(flag);
        MarkHeroScenarioCleared(50);
        EXPECT_TRUE(IsHeroScenarioCleared(50));
        EXPECT_TRUE(HasHeroClearedMark(50));
        // With false the question is whether the scenario is opened at all; with true its opening
        // must also have been shown, that is, its mark must be gone.
        EXPECT_TRUE(IsHeroScenarioOpened(51, false));
        EXPECT_TRUE(HasHeroOpenedMark(51));
        EXPECT_FALSE(IsHeroScenarioOpened(51, true)) << "not until the chart has shown the opening";
        EXPECT_EQ(IsHeroScenarioOpened(58, false), flag);
        EXPECT_EQ(HasHeroBranchOpenedMark(58), flag);
        // False in both passes for different reasons: without the flag 58 was not opened, with it
        // the branch mark still stands.
        EXPECT_FALSE(IsHeroScenarioOpened(58, true));
        EXPECT_TRUE(SystemDataFileWritten());
        // Taking the marks away stands for the chart having shown them, and it covers the branch
        // mark of 58 as well.
        ClearHeroOpenedMarks();
        EXPECT_TRUE(IsHeroScenarioOpened(51, true));
        EXPECT_EQ(IsHeroScenarioOpened(58, true), flag);
    }
}

TEST_F(HeroProgressTest, AScenarioWithoutAFirstFollowUpOpensNothingWithoutFlag0) {
    SetFlag0(false);
    OpenFollowingScenarios(63);
    OpenFollowingScenarios(52);  // read nothing: its follow-ups are none
    for (int n = 50; n <= 95; ++n) EXPECT_FALSE(IsHeroScenarioOpened(n, false)) << n;
}

TEST_F(HeroProgressTest, MarksOfAScenarioWithoutAProgressIndexAreIgnored) {
    // 75 is a hero-story number in the gap without indexes, 99 is no hero-story number; both must
    // be dropped without touching another scenario's mark.
    MarkHeroScenarioOpened(75);
    SetHeroClearedMark(75, true);
    SetHeroOpenedMark(99, true);
    EXPECT_FALSE(IsHeroScenarioOpened(75, false));
    EXPECT_FALSE(HasHeroClearedMark(75));
    EXPECT_FALSE(HasHeroOpenedMark(99));
    // 50 and 95 have the first and the last index, 0 and 36. Taking back one must leave the other.
    SetHeroClearedMark(50, true);
    SetHeroClearedMark(95, true);
    SetHeroClearedMark(50, false);
    EXPECT_FALSE(HasHeroClearedMark(50));
    EXPECT_TRUE(HasHeroClearedMark(95));
    ClearHeroClearedMarks();
    EXPECT_FALSE(HasHeroClearedMark(95));
}

TEST_F(HeroProgressTest, ClearUnlocksOfTheFirstNine) {
    // Clearing 58 with 50-57 done completes the nine and unlocks 20 and 12, while 54 by itself
    // unlocks 35 and 20. 59 lies past the nine and unlocks nothing.
    const struct {
        const char* what;
        std::vector<int> clearedBefore;
        int n;
        std::vector<unsigned> unlocked;
    } cases[] = {
        {"58 after 50-57", {50, 51, 52, 53, 54, 55, 56, 57}, 58, {20, 12}},
        {"54 alone", {}, 54, {35, 20}},
        {"59", {50}, 59, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GetPlayRecord().Clear();
        (void)InitHeroStoryProgress();
        for (int n : c.clearedBefore) GetPlayRecord().scenarioBytes[static_cast<std::size_t>(n - 50)] = 1;
        // RecordHeroClearUnlocks is called directly, so the clear that normally comes before it is
        // entered by hand. Scenario 54 sets byte 4.
        if (c.n <= 58) GetPlayRecord().scenarioBytes[static_cast<std::size_t>(c.n - 50)] = 1;
        RecordHeroClearUnlocks(c.n);
        // Every flag from 1 up is compared, so an unlock too many fails as well as a missing one.
        for (unsigned flag = 1; flag < CPlayRecord::kUnlockCount; ++flag) {
            const bool want = std::find(c.unlocked.begin(), c.unlocked.end(), flag) != c.unlocked.end();
            EXPECT_EQ(GetPlayRecord().GetUnlocked(flag) != 0, want) << flag;
        }
    }
}

TEST_F(HeroProgressTest, CompletingMarksOnceAndLeavesForTheSetUp) {
    SetFlag0(false);
    SelectHeroScenario(54);
    GetGameData().state.scenarioNo = 54;
    EXPECT_TRUE(IsHeroScenarioRunning());
    CompleteHeroScenario();
    EXPECT_TRUE(IsHeroScenarioCleared(54));
    EXPECT_TRUE(HasHeroClearedMark(54));
    EXPECT_TRUE(SystemDataFileWritten());
    EXPECT_NE(GetPlayRecord().GetUnlocked(35), 0);
    EXPECT_EQ(StrategyLoopMode, kLoopLeave);
    EXPECT_EQ(GetActiveFrame().state, 2);
    EXPECT_EQ(GetSelectedHeroScenario(), 54) << "the start menu goes back to the chart";

    // Again, with the marks shown and the unlock taken back: nothing is marked or saved, the
    // unlocks still run.
    ClearHeroClearedMarks();
    RemoveSystemDataFile();
    GetPlayRecord().unlocked.fill(0);
    // Put back to 0 so that the 2 expected below can come only from the second call.
    GetActiveFrame().state = 0;
    CompleteHeroScenario();
    EXPECT_FALSE(HasHeroClearedMark(54));
    EXPECT_FALSE(SystemDataFileWritten());
    EXPECT_NE(GetPlayRecord().GetUnlocked(35), 0);
    EXPECT_EQ(GetActiveFrame().state, 2);
    // TearDown does not touch the frame's state, so the test puts it back itself.
    GetActiveFrame().state = 0;
}

TEST_F(HeroProgressTest, FailingShowsTheMessageAndMarksNothing) {
    SelectHeroScenario(50);
    GetGameData().state.scenarioNo = 50;
    StartMessageLog();
    FailHeroScenario(kHeroScenarioLostMessage);
    // The log is taken before logging stops.
    const std::vector<std::string> log = TakeMessageLog();
    StopMessageLog();
    // An assertion that ends the test, since front() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().rfind("Message ", 0), 0u);
    EXPECT_FALSE(IsHeroScenarioCleared(50));
    EXPECT_FALSE(SystemDataFileWritten());
    EXPECT_EQ(StrategyLoopMode, kLoopLeave);
    // A failed scenario stays selected, just as a completed one does.
    EXPECT_EQ(GetSelectedHeroScenario(), 50);
    GetActiveFrame().state = 0;
}

TEST_F(HeroProgressTest, SelectionAndScrollLastTheRunAndARestartForgetsThem) {
    SelectHeroScenario(58);
    EXPECT_EQ(GetSelectedHeroScenario(), 58);
    // 96 is no hero-story number, so the selection falls to -1 and does not stay at 58.
    SelectHeroScenario(96);
    EXPECT_EQ(GetSelectedHeroScenario(), -1);
    SetHeroChartScroll(660);
    SelectHeroScenario(50);
    EXPECT_EQ(GetHeroChartScroll(), 660) << "kept while the program runs";
    (void)InitHeroStoryProgress();
    EXPECT_EQ(GetHeroChartScroll(), 0);
    EXPECT_EQ(GetSelectedHeroScenario(), -1);
}

}  // namespace
}  // namespace zorel::test
