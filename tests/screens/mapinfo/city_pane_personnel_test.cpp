// The city plate's panes of personnel and councils: who is shown as viceroy and governor, the
// corps a city is planned to join, the council's objective with its days left and the objective
// dialog's city.
#include "screens/mapinfo/city_pane_personnel.h"

#include <gtest/gtest.h>

#include <string>

#include "data/city.h"
#include "screens/strategy_screen.h"
#include "tests/screens/mapinfo/city_pane_fixture.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/city_columns.h"
#include "text/columns/force_columns.h"
#include "text/text_getters.h"

namespace zorel::test {
namespace {

// Places each pane on the plate for a city and compares the officer, texts and colours it ends up
// with against tables of cases. The world, the screen manager and the council values are shared by
// the rows of a test, so what a row depends on is written before Place, which gives the pane its
// city and refreshes it. Expected names and objectives are asked from the text getters instead of
// being spelled out, so they follow whatever text tables are loaded.
class PlatePanePersonnel : public PlatePaneTest {
protected:
    static std::string CorpsName(int officer) { return MakeGundanNameById(officer); }
    // The governor pane's text is column 5 of the officer table. The key only serves the getter's
    // signature; the text alone is compared.
    static std::string GovernorText(int officer) {
        int key = 0;
        return GetBushouColumnValueById(5, officer, &key, nullptr);
    }
};

// The viceroy pane wants a corps leader who is not the ruler and whose home is this very city. The
// governor pane is looser: only the ruler disappears when he lives elsewhere, while kXiahou is
// still shown as governor of kPuyang with his home in kChenliu.
TEST_F(PlatePanePersonnel, ARulerIsNeverViceroyAndGovernsOnlyFromHisOwnCity) {
    struct Case {
        const char* name;
        int city;
        int homeOfCao;      // kCao's home city for the case
        int homeOfXiahou;
        int viceroy, governor;  // shown, -1 none
    };
    const Case cases[] = {
        {"the ruler's corps and city", World::kXuchang, World::kXuchang, World::kPuyang, -1, World::kCao},
        {"the ruler away from the city he governs", World::kXuchang, World::kChenliu, World::kPuyang, -1, -1},
        {"a corps leader at home", World::kPuyang, World::kXuchang, World::kPuyang, World::kXiahou, World::kXiahou},
        {"a corps leader away", World::kPuyang, World::kXuchang, World::kChenliu, -1, World::kXiahou},
        {"a city of the ruler's corps", World::kChenliu, World::kXuchang, World::kPuyang, -1, World::kCaoRen},
        {"a city of nobody", World::kLuoyang, World::kXuchang, World::kPuyang, -1, -1},
        {"no city", -1, World::kXuchang, World::kPuyang, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both homes are written again for each row because the world carries over: the second row
        // moves kCao to kChenliu, and the third needs him back in kXuchang.
        world.Officer(World::kCao).cityId = static_cast<std::uint8_t>(c.homeOfCao);
        world.Officer(World::kXiahou).cityId = static_cast<std::uint8_t>(c.homeOfXiahou);
        CInfoCityTotokuWin viceroy;
        CInfoCityTaishuWin governor;
        Place(viceroy, c.city, 0, -16);
        Place(governor, c.city, 0, -16);
        EXPECT_EQ(viceroy.ShownOfficer(), c.viceroy);
        EXPECT_EQ(Text(viceroy.label), c.viceroy >= 0 ? CorpsName(c.viceroy) : "");
        EXPECT_EQ(governor.ShownOfficer(), c.governor);
        EXPECT_EQ(Text(governor.label), c.governor >= 0 ? GovernorText(c.governor) : "");
        // The face goes with the officer.
        viceroy.Draw();
        governor.Draw();
        // The frames are read after both panes have drawn, and a row that expects -1 expects a
        // hidden face as well as an empty text.
        EXPECT_EQ(viceroy.face.frame.IsHidden(), c.viceroy < 0);
        EXPECT_EQ(governor.face.frame.IsHidden(), c.governor < 0);
    }
}

// The city's entry is looked up first and its last number then indexes the leaders: kChenliu has
// 1, which is kXiahou. kPuyang has 5 with only two leaders, so the text stays empty instead of
// reading past the end; its middle number 1 must not be taken for the slot.
TEST_F(PlatePanePersonnel, TheCorpsPaneNamesTheLeaderOfThePlannedCorps) {
    CGundanHenseiPlan& plan = GetStrategyWinMgr().m_HenseiPlan;
    plan.cities = {GundanCityEntry{World::kChenliu, 0, 1}, GundanCityEntry{World::kPuyang, 1, 5}};
    // The plan points at the test world's own officer records and does not own them, so these
    // pointers are good only while this world lives.
    plan.leaders = {&world.Officer(World::kCao), &world.Officer(World::kXiahou)};
    struct Case {
        int city;
        std::string text;
    };
    const Case cases[] = {
        {World::kChenliu, CorpsName(World::kXiahou)},
        {World::kPuyang, ""},   // a slot past the leaders
        {World::kXuchang, ""},  // not in the plan
    };
    for (const Case& c : cases) {
        CInfoCityGundanWin pane;
        Place(pane, c.city, 0, -8);
        EXPECT_EQ(Text(pane.label), c.text) << c.city;
    }
}

// Two conditions decide the objective: council mode 27 and a city of the player's force. The days
// are a separate matter, the deadline minus today and shown only above zero: 105 - 100 gives "5
// days", while 100 and 90 leave the days empty and the objective in place.
TEST_F(PlatePanePersonnel, TheCouncilPaneShowsTheObjectiveOfThePlayersOwnCitiesWithTheDaysLeft) {
    // The stock text of this row is "t" and its number, with no place for a value, so the days
    // could not be seen without this replacement. It has to happen before a pane is placed.
    LoadSystemTexts({{CInfoShimeiWin::kDaysFormat, "%d days"}});
    world.SetDay(100);
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    struct Case {
        const char* name;
        int mode;
        int city;
        int deadline;
        bool objective;
        std::string days;
    };
    const Case cases[] = {
        {"his force's city, five days to go", 27, World::kChenliu, 105, true, "5 days"},
        {"the deadline is today", 27, World::kChenliu, 100, true, ""},
        {"the deadline has passed", 27, World::kChenliu, 90, true, ""},
        {"a city of another force", 27, World::kXinye, 105, false, ""},
        {"no council mode", 0, World::kChenliu, 105, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.m_ScreenMode = c.mode;
        // Rows three and five share kChenliu, so the deadline is set anew each time. The last row
        // has five days to go, which leaves the screen mode as the only reason for its empty
        // texts.
        world.City(c.city).policyDueDay = static_cast<std::uint16_t>(c.deadline);
        CInfoShimeiWin pane;
        Place(pane, c.city, 0, -32);
        int key = 0;
        EXPECT_EQ(Text(pane.objective), c.objective ? GetCityColumnValue(9, &world.City(c.city), &key, nullptr) : "");
        EXPECT_EQ(Text(pane.days), c.days);
    }
    // The lock colours the objective.
    screen.m_ScreenMode = 27;
    CInfoShimeiWin locked;
    // The lock is set before Place so that the set-up and refresh already see it.
    locked.lock = 1;
    Place(locked, World::kChenliu, 0, -32);
    EXPECT_EQ(locked.objective.label.colourSlot, 12) << "the locked colour slot";
    CInfoShimeiWin unlocked;
    Place(unlocked, World::kChenliu, 0, -32);
    EXPECT_EQ(unlocked.objective.label.colourSlot, 9) << "the value colour slot";
    EXPECT_EQ(locked.days.label.colourSlot, kPaneBadColour);
}

// The format comes from the text tables, so it cannot be handed to a printf call as it is: "%s"
// would take the number for a pointer and a second "%d" would read an argument that was never
// passed. Only the first "%d" is replaced, and the rest is shown literally, as in "5 of %d".
TEST_F(PlatePanePersonnel, TheDaysTextTakesOnlyTheOneNumberItsFormatAsksFor) {
    world.SetDay(100);
    GetStrategyWinMgr().m_ScreenMode = 27;
    world.City(World::kChenliu).policyDueDay = 105;
    struct Case {
        const char* format;
        const char* shown;
    };
    const Case cases[] = {
        {"%d days", "5 days"},
        {"days", "days"},
        {"%s left", "%s left"},
        {"%d of %d", "5 of %d"},
    };
    for (const Case& c : cases) {
        LoadSystemTexts({{CInfoShimeiWin::kDaysFormat, c.format}});
        CInfoShimeiWin pane;
        Place(pane, World::kChenliu, 0, -32);
        EXPECT_EQ(Text(pane.days), c.shown) << c.format;
    }
}

// Mode 28 takes the deadline from the corps record and not from the city: 40 - 10 gives "30 days".
// kChenliu belongs to the same corps but shows nothing, because kCao stays in kXuchang.
TEST_F(PlatePanePersonnel, InTheCorpsCouncilOnlyTheCityWhereTheLeaderStaysCarriesTheCorpsTexts) {
    LoadSystemTexts({{CInfoShimeiWin::kDaysFormat, "%d days"}});
    world.SetDay(10);
    GetStrategyWinMgr().m_ScreenMode = 28;
    world.Corps(World::kWeiMain).policyDueDay = 40;
    struct Case {
        int city;
        bool shown;
    };
    // kCao leads kWeiMain from kXuchang; kChenliu is of his corps too.
    for (const Case c : {Case{World::kXuchang, true}, Case{World::kChenliu, false}}) {
        CInfoShimeiWin pane;
        Place(pane, c.city, 0, -32);
        int key = 0;
        const std::string corps = GetGundanColumnValue(2, &world.Corps(World::kWeiMain), &key);
        EXPECT_EQ(Text(pane.objective), c.shown ? corps : "") << c.city;
        EXPECT_EQ(Text(pane.days), c.shown ? "30 days" : "") << c.city;
    }
}

// Kind 1 marks the city where the corps leader stays, here kPuyang for kWeiEast, and kind 2 marks
// the objective's city itself. Kind 3 marks nothing, even where both the corps and the city would
// match the plate.
TEST_F(PlatePanePersonnel, TheObjectiveCityPaneMarksTheCorpsLeadersCityOrTheObjectivesCity) {
    auto& council = GetStrategyWinMgr().m_CouncilValues;
    struct Case {
        int kind, corps, city;
        int plate;
        std::string text;
    };
    const Case cases[] = {
        {1, World::kWeiEast, -1, World::kPuyang, System(756)},
        {1, World::kWeiEast, -1, World::kXuchang, ""},
        {2, -1, World::kXinye, World::kXinye, System(540)},
        {2, -1, World::kXinye, World::kPuyang, ""},
        {3, World::kWeiEast, World::kPuyang, World::kPuyang, ""},
    };
    for (const Case& c : cases) {
        council = {c.kind, c.corps, c.city, -1};
        CInfoJikkouCityWin pane;
        Place(pane, c.plate, 0, -32);
        EXPECT_EQ(Text(pane.label), c.text) << c.kind << " " << c.plate;
    }
}

// Both days are held within 0 to 65535 before the subtraction: 70000 counts as 65535, leaving 1
// after 65534, and a today of -3 counts as 0, leaving 5 and not 8. A negative difference becomes
// 0.
TEST(PlatePaneDays, ADeadlineOfTodayOrBeforeLeavesNoDays) {
    struct Case {
        int deadline, today, left;
    };
    for (const Case c : {Case{105, 100, 5}, Case{100, 100, 0}, Case{90, 100, 0}, Case{70000, 65534, 1},
                         Case{5, -3, 5}}) {
        EXPECT_EQ(GetPaneDaysLeft(c.deadline, c.today), c.left) << c.deadline << " " << c.today;
    }
}

}  // namespace
}  // namespace zorel::test
