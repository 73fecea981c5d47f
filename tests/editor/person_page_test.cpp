// The personal page: the sex and the voice types, the plain rows' wrap and stop, the samples in
// turn, and Cancel.
#include <gtest/gtest.h>

#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "editor/person_page.h"
#include "tests/rules/test_world.h"
#include "ui/prims/prim.h"
#include "ui/sprites/rsc_station.h"

namespace zorel::test {
namespace {

// Edits officer 700 through the page and reads the result straight from the record, which the page
// changes in place. Open fills the record, attaches it and takes the backup last, because Restore
// brings back whatever the record held at that moment. Row 0 is the sex, 0 for a man and 1 for a
// woman, and row 1 the voice, which is kept in birthplace. The two are linked: a step of the sex
// also replaces the voice.
class PersonPageTest : public ::testing::Test {
protected:
    CEntryBushou& Open(int sex, int voice) {
        CEntryBushou& e = *GetEditData().GetEntryBushou(700);
        e.id = 700;
        e.sex = static_cast<std::uint8_t>(sex);
        e.birthplace = static_cast<std::uint8_t>(voice);
        e.profileCodeB = 10;
        e.profileCodeE = 1;
        e.reputeCode = {0, 2, 4};
        e.profileCodeF = 1;
        page.record = &e;
        page.TakeBackup();
        return e;
    }

    TestWorld world;
    CBushouPersonEditWin page;
};

TEST_F(PersonPageTest, AMansVoiceStepsOverTheWomensAndTheSilentTypes) {
    // From 9 a man's step right passes 10 to 13 and lands on 14; 18, 24 and 25 are passed as well,
    // and 26 and 0 join up. 255 is no voice and enters at an end: 0 going right, 26 going left.
    struct {
        int from;
        bool right;
        int to;
    } cases[] = {{9, true, 14}, {17, true, 19}, {23, true, 26}, {26, true, 0}, {0, false, 26},
                 {14, false, 9}, {19, false, 17}, {26, false, 23}, {255, true, 0}, {255, false, 26}};
    for (const auto& c : cases) EXPECT_EQ(StepPersonVoice(c.from, 0, c.right), c.to) << c.from << " " << c.right;
    int v = 10;
    // The assignment inside the check feeds each result into the next step, so the loop walks 10,
    // 11, 12, 13 and back to 10.
    for (const int want : {11, 12, 13, 10}) EXPECT_EQ(v = StepPersonVoice(v, 1, true), want);
    EXPECT_EQ(StepPersonVoice(10, 1, false), 13);
    EXPECT_EQ(PersonVoiceSample(18), -1);
    EXPECT_EQ(PersonVoiceSample(26), 3862);
}

TEST_F(PersonPageTest, ASexSwitchResetsTheVoiceToTheSexsFirst) {
    CEntryBushou& e = Open(0, 7);
    page.StepRow(0, true);
    EXPECT_EQ(e.sex, 1);
    EXPECT_EQ(e.birthplace, 10);
    // The earlier voice 7 is not remembered: going back to sex 0 gives that sex's first voice, 0.
    page.StepRow(0, false);
    EXPECT_EQ(e.sex, 0);
    EXPECT_EQ(e.birthplace, 0);
}

TEST_F(PersonPageTest, HeldArrowsStopAtTheEndsAndNeverRepeatOnSexOrFieldD) {
    (void)Open(0, 26);
    // The two flags stand for the left and the right arrow, so a row can be at its limit for one
    // and free for the other, as row 2 is at 10.
    EXPECT_TRUE(page.IsRowAtLimit(0, true, false));
    EXPECT_TRUE(page.IsRowAtLimit(7, false, true));
    EXPECT_TRUE(page.IsRowAtLimit(1, false, true)) << "a man's voice 26 is the top";
    EXPECT_TRUE(page.IsRowAtLimit(2, false, true)) << "field B at 10";
    EXPECT_FALSE(page.IsRowAtLimit(2, true, false));
    EXPECT_TRUE(page.IsRowAtLimit(4, true, false)) << "grade 1 at 0";
    EXPECT_TRUE(page.IsRowAtLimit(6, false, true)) << "grade 3 at 4";
    EXPECT_FALSE(page.IsRowAtLimit(3, true, true));
    page.StepRow(2, true);
    EXPECT_EQ(page.record->profileCodeB, 0) << "a click at 10 wraps to 0";
}

TEST_F(PersonPageTest, TheIconPlaysTheThreeSamplesInTurn) {
    CEntryBushou& e = Open(0, 1);
    for (const int want : {1876, 1877, 1878, 1876}) EXPECT_EQ(page.NextSample(), want);
    // Four calls have left the turn past the first sample, so 1980 also shows that the step put
    // the turn back to its start.
    page.StepRow(1, true);
    EXPECT_EQ(page.NextSample(), 1980) << "a new voice starts at its first sample";
    e.birthplace = 18;
    EXPECT_EQ(page.NextSample(), -1);
}

TEST_F(PersonPageTest, CancelRestoresTheEightValues) {
    CEntryBushou& e = Open(0, 3);
    // Row 0 goes first, so voice 3 becomes 10 by the sex switch and then moves on by its own step;
    // Restore has to undo both.
    for (int row = 0; row < kPersonPageRows; ++row) page.StepRow(row, true);
    page.Restore();
    EXPECT_EQ(e.sex, 0);
    EXPECT_EQ(e.birthplace, 3);
    EXPECT_EQ(e.profileCodeB, 10);
    EXPECT_EQ(e.profileCodeE, 1);
    EXPECT_EQ(e.reputeCode, (std::array<std::uint8_t, 3>{0, 2, 4}));
    EXPECT_EQ(e.profileCodeF, 1);
}

TEST_F(PersonPageTest, TheVoiceIconShowsPicture38To40ByItsState) {
    // A common station with no pack is enough for the icon's rectangle.
    RscStationStuff::CRscStation_00_common common;
    RscStationTable table;
    table.stations[0] = &common;
    // The global pointer is kept and put back at the end, because the table and the station live
    // on this test's stack and must not be reached after it.
    RscStationTable* const before = g_RscStationTable;
    g_RscStationTable = &table;
    page.SetVisible(true);
    for (const int state : {0, 1, 2}) {
        page.iconState = state;
        page.Draw();
        const SPrimUvRect want = UvRectOf(GetRscStationInfo(0).rects[38 + state]);
        EXPECT_FLOAT_EQ(page.icon.uvLeft, want.left) << state;
        EXPECT_FLOAT_EQ(page.icon.uvTop, want.top) << state;
        EXPECT_FLOAT_EQ(page.icon.uvRight, want.right) << state;
        EXPECT_FALSE(page.icon.IsHidden()) << state;
    }
    g_RscStationTable = before;
    table.stations[0] = nullptr;
}

}  // namespace
}  // namespace zorel::test
