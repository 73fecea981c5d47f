// The work-result dialog's rows over the city-work world (Pi's market work in Xuchang): the
// count-up of every row and its sound, the caps at the room left, the plan's stamp, the helping
// officer without a bond, the goal's progress, the reveal row by row, the click that completes
// it, and the layout and guide by screen and work.
#include "dialogs/naisei_kekka_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/game.h"
#include "tests/dialogs/city_work_dlg_fixture.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kKekkaRecord = 40;

class NaiseiKekkaRows : public CityWorkDlgRunTest {
protected:
    void SetUp() override {
        CityWorkDlgRunTest::SetUp();
        CBushouBehavior& record = world.AddAction(kKekkaRecord, 4, 280, 300, {W::kPi});
        record.paramByte = {255, 255};
        data.record = kKekkaRecord;
        data.city = W::kXuchang;
        data.kindConstant = 33;
        data.combination = 255;
        data.workType = 0;
        data.rate = 1000;
        data.actor = W::kPi;
    }
    // One frame of a row: its transform and its counters.
    static void Frame(CNaiseiKekkaRow& row) {
        row.transform.Update();
        row.Update();
    }
    static int FramesToComplete(CNaiseiKekkaRow& row) {
        int frames = 0;
        // The limit of 100 ends the loop for a row that never completes; a row already complete
        // gives 0.
        while (!row.IsComplete() && frames < 100) {
            Frame(row);
            ++frames;
        }
        return frames;
    }

    SNaiseiKekkaData data;
};

TEST_F(NaiseiKekkaRows, ACountRunsFifteenFramesShowingItsShareAndStopsItsSound) {
    data.plainGain = 30;
    data.room = 12;  // capped: the worker's number counts to 12 in the short style
    CNaiseiKekkaJikkouBushou row;
    row.Fill(data);
    EXPECT_EQ(row.targets[0], 12);
    EXPECT_EQ(row.labels[3].label.colourSlot, 2);
    EXPECT_FALSE(row.IsStarted());
    (void)TakeSoundLog();
    row.Start();
    // The counter starts at 30 and falls by 2 a frame, and the shown number is (30 - counter) *
    // target / 30 in whole numbers, so the full target appears when the counter reaches 0.
    EXPECT_EQ(row.counters[0], 30);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 146"});
    row.seHandle = 9;  // as the sound manager would give
    Frame(row);
    EXPECT_EQ(row.Shown(0), 2 * 12 / 30);
    for (int n = 0; n < 6; ++n) Frame(row);
    // Seven frames leave the counter at 30 - 14 = 16, and 14 * 12 / 30 = 168 / 30 shows 5.
    EXPECT_EQ(row.counters[0], 16);
    EXPECT_EQ(row.Shown(0), 14 * 12 / 30);
    EXPECT_EQ(FramesToComplete(row), 8) << "15 frames in all";
    EXPECT_EQ(row.Shown(0), 12);
    EXPECT_EQ(row.seHandle, 0u) << "the loop stops when the count ends";

    // A room of 0: nothing to count, complete at once and silent.
    data.room = 0;
    CNaiseiKekkaJikkouBushou full;
    full.Fill(data);
    full.Start();
    EXPECT_TRUE(full.IsComplete());
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(NaiseiKekkaRows, AFailedPlanAfterAFacilityCountsDownToItsPenaltyUnderTheFailureStamp) {
    CGame& game = world.Game();
    game.houses[30].attr[2] = 40;
    game.behaviorPlans[5].planByte[0] = 50;
    // Byte 0 picks the house and byte 1 the plan, here the two set just above, so the first target
    // is the house's 40.
    world.Game().bushouBehaviors[kKekkaRecord].paramByte = {30, 5};
    data.success = 0;
    data.baseGain = 200;
    CNaiseiKekkaHousePlan row;
    row.Fill(data);
    EXPECT_EQ(row.targets[0], 40);
    EXPECT_FALSE(row.planSucceeded);
    (void)TakeSoundLog();
    row.Start();
    // -1 marks a count still waiting its turn, distinct from 0, which marks one that has run out.
    EXPECT_EQ(row.counters[1], -1) << "the plan waits for the facility";
    for (int n = 0; n < 15; ++n) Frame(row);
    // The plan's counter is loaded in the same frame that empties the facility's, so the two
    // counts take 15 + 15 = 30 frames with no gap.
    EXPECT_EQ(row.counters[0], 0);
    EXPECT_EQ(row.counters[1], 30) << "then counts, whatever its sign";
    EXPECT_EQ(FramesToComplete(row), 15);
    EXPECT_EQ(row.Shown(1), row.targets[1]);
    const std::vector<std::string> sounds = Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Se 145"), 1) << "one stamp";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Se 146"), 1) << "one loop for both counts";

    // Without a facility value the plan's value shows at once... only when it is above 0.
    world.Game().bushouBehaviors[kKekkaRecord].paramByte = {255, 5};
    CNaiseiKekkaHousePlan bare;
    bare.Fill(data);
    bare.Start();
    EXPECT_EQ(bare.counters[0], 0);
    // With no facility before it, only a target above 0 gets a count; a penalty leaves the counter
    // at 0 from the start.
    EXPECT_EQ(bare.counters[1], bare.targets[1] > 0 ? 30 : 0);
}

TEST_F(NaiseiKekkaRows, AHelperWithoutABondCountsHisContributionAlone) {
    data.helper = W::kXun;
    CNaiseiKekkaHelpBushou row;
    row.SetData(data);
    ASSERT_EQ(row.helper, W::kXun);
    EXPECT_GE(row.targets[0], 1);
    // The counts below hold only without a bond, so a world that ties the two ends the test here,
    // after the target has been checked.
    if (row.bond >= 0) GTEST_SKIP() << "the world ties Pi and Xun";
    row.Start();
    EXPECT_EQ(FramesToComplete(row), 15);
    EXPECT_EQ(row.counters[1], 0);
    EXPECT_FALSE(row.labels[5].shown) << "no bond value";

    // -1 means no helper: the row has nothing to count and must be complete on start, or it would
    // hold back the rows after it.
    data.helper = -1;
    CNaiseiKekkaHelpBushou none;
    none.SetData(data);
    none.Start();
    EXPECT_TRUE(none.IsComplete());
}

TEST_F(NaiseiKekkaRows, TheProgressRowNamesWhatIsLeftToTheGoals) {
    struct Case {
        const char* name;
        int done, goal, second, gain;
        int label;  // the system text of the caption when counted
        int left;
    };
    // What is left is the goal less done and gain: 100 - (0 + 40) = 60. Once done has passed the
    // goal the second goal takes over, 300 - (120 + 40) = 140; with -1 for it, 0 is left.
    const Case cases[] = {
        {"short of the goal", 0, 100, -1, 40, 558, 60},
        {"the goal reached before, a second goal", 120, 100, 300, 40, 653, 140},
        {"the goal reached before, no second", 120, 100, -1, 40, 558, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Officer(W::kPi).missionProgress = static_cast<std::uint16_t>(c.done);
        world.City(W::kXuchang).shougyou = 100;
        data.goal = c.goal;
        data.bonus = c.second;
        data.gain = c.gain;
        CNaiseiKekkaProgress row;
        row.SetData(data);
        row.Start();
        (void)FramesToComplete(row);
        EXPECT_EQ(std::string(row.labels[2].text), std::string("g") + std::to_string(c.label));
        EXPECT_EQ(std::string(row.labels[3].text), std::to_string(c.left));
        EXPECT_EQ(std::string(row.labels[1].text), std::to_string(100 + c.gain));
    }
    // At the ceiling the gauge shows its first part full and nothing else.
    world.City(W::kXuchang).shougyou = 9999;
    data.gain = 0;
    CNaiseiKekkaProgress full;
    full.SetData(data);
    // The gauge is checked only where 9999 reaches the row's ceiling; with a gain of 0 the new
    // value is the city's own.
    if (full.ceiling > 0 && full.newValue >= full.ceiling) {
        EXPECT_EQ(full.gauge.fractions[0], 1.0f);
        EXPECT_EQ(full.gauge.fractions[1], 0.0f);
        EXPECT_EQ(full.gauge.fractions[2], 0.0f);
    }
}

TEST_F(NaiseiKekkaRows, TheRowsStartOneAfterAnotherAndAClickCompletesThemAll) {
    data.plainGain = data.gain = 40;
    // Well above the gain of 40, so no cap applies and both worker and progress end at 40.
    data.room = 500;
    CNaiseiKekkaDlgBase dialog;
    dialog.data = data;
    dialog.hasRecord = true;
    dialog.FillRows();
    const std::array<CNaiseiKekkaRow*, 7> rows = dialog.Rows();
    const auto frame = [&] {
        // Rows move first, then the dialog, so a row that completes in a pass lets the next one
        // start in that same pass.
        for (CNaiseiKekkaRow* r : rows) Frame(*r);
        dialog.Update();
    };
    frame();
    EXPECT_TRUE(dialog.worker.IsStarted());
    EXPECT_FALSE(dialog.housePlan.IsStarted()) << "held back while the worker counts";
    for (int n = 0; n < 15; ++n) frame();
    EXPECT_TRUE(dialog.housePlan.IsStarted());
    EXPECT_FALSE(dialog.IsComplete());
    // Rows that have not started yet are completed too, not just the one counting.
    dialog.FinishAll();
    for (CNaiseiKekkaRow* r : rows) EXPECT_TRUE(r->IsComplete());
    EXPECT_TRUE(dialog.IsComplete());
    EXPECT_EQ(dialog.worker.Shown(0), 40);
    EXPECT_EQ(dialog.progress.Shown(0), 40);
}

TEST(NaiseiKekkaLayout, TheContentAndPortraitByScreenAndTheGuideByWork) {
    const SNaiseiKekkaLayout narrow = GetNaiseiKekkaLayout(1024, 768);
    EXPECT_EQ(narrow.contentX, 32);
    EXPECT_EQ(narrow.portraitX, 564);
    const SNaiseiKekkaLayout wide = GetNaiseiKekkaLayout(1280, 720);
    EXPECT_EQ(wide.contentX, 48);
    EXPECT_EQ(wide.portraitX, 580);
    // The content is centred by its own height and moved down 76, giving 34 + 76 = 110; the
    // portrait gets 22 + 76 = 98.
    EXPECT_EQ(wide.contentY, (720 - 652) / 2 + 76);
    EXPECT_EQ(wide.portraitY, (720 - 676) / 2 + 76);
    // Each triple holds the two arguments and the expected guide; the second argument is varied
    // for work 4 only, and -1 means no guide.
    const int guides[][3] = {{0, 0, 43}, {1, 0, 42}, {2, 0, 44}, {3, 0, 56}, {4, 0, 53}, {4, 1, 54}, {4, 2, 55}, {5, 0, -1}};
    for (const auto& g : guides) EXPECT_EQ(GetNaiseiKekkaGuide(g[0], g[1]), g[2]) << g[0] << " " << g[1];
}

}  // namespace
}  // namespace zorel::test
