// The main city panel at the right of the map: the officer page's order and scrolling, the tab
// of an empty city, the preview of one drawn frame, the development rows, and the visit buttons
// of the officer rows with their questions.
#include "screens/mapinfo/main_city_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "rules/city_lists.h"
#include "rules/command_state.h"
#include "screens/commands/gov_office_win.h"
#include "screens/strategy_screen.h"
#include "tests/screens/mapinfo/city_pane_fixture.h"
#include "text/text_tables.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// The answers the yes/no box gives, in order, and the questions it was asked.
std::deque<bool> g_panelAnswers;
std::vector<std::string> g_panelQuestions;

bool PanelYesNo(const char* text) {
    g_panelQuestions.emplace_back(text != nullptr ? text : "");
    if (g_panelAnswers.empty()) return false;
    const bool yes = g_panelAnswers.front();
    g_panelAnswers.pop_front();
    return yes;
}

class CityPanelTest : public PlatePaneTest {
protected:
    static constexpr int kPanelCity = World::kChenliu;
    static constexpr int kEmptyCity = World::kLuoyang;

    void SetUp() override {
        PlatePaneTest::SetUp();
        LoadTestMessages({{12088, "DROP"}, {13475, "ENTER"}, {13476, "ROUTE"}, {13640, "nobody"}});
        g_OfficeLeaveRequest = 0;
        GetStrategyWinMgr().m_PendingVisit = false;
        SetPlayerVisitTargetId(-1);
        g_panelAnswers.clear();
        g_panelQuestions.clear();
        InstallYesNoBoxDouble(&PanelYesNo);
        ASSERT_TRUE(panel.Init());
    }
    void TearDown() override {
        panel.Detach();
        InstallYesNoBoxDouble(nullptr);
        g_OfficeLeaveRequest = 0;
        GetStrategyWinMgr().m_PendingVisit = false;
        SetPlayerVisitTargetId(-1);
        ReleaseMessageSet();
        PlatePaneTest::TearDown();
    }

    // Officers 60 on serving the panel's city, with the posts given (the lowest post first).
    void AddOfficers(std::initializer_list<int> posts) {
        int id = 60 + static_cast<int>(added_);
        for (const int post : posts) {
            CBushou& officer = world.AddServing(id++, World::kWeiMain, kPanelCity);
            officer.post = static_cast<std::uint8_t>(post);
            ++added_;
        }
    }
    std::vector<int> Listed() const {
        std::vector<int> ids;
        for (const CBushou* officer : panel.Officers()) ids.push_back(officer->id);
        return ids;
    }
    std::vector<int> Rows() const {
        std::vector<int> ids;
        for (const CInfoBushouList& row : panel.rows)
            if (row.visible != 0) ids.push_back(row.officerId);
        return ids;
    }
    void ShowOfficerPage(int city) {
        panel.SetCity(city);
        panel.SetVisible(true);
        panel.SelectPage(kCityPanelPageOfficers);
        panel.Update();
    }

    CMainCityInfoWinBase panel;
    std::size_t added_ = 0;
};

TEST_F(CityPanelTest, TheOfficerPageSortsByFiveKeysAndLeavesThePlayerOut) {
    // The city's two officers of the standard world and four more; closeness to the player
    // decides before the post, the post before the id.
    AddOfficers({8, 4, 4, 0});
    world.SetIntimacyMark(60, World::kCao, 90);
    world.Officer(World::kCao).presentCityId = kPanelCity;
    ShowOfficerPage(kPanelCity);
    const std::vector<int> listed = Listed();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front(), 60) << "the closest officer first";
    const auto at = [&listed](int id) { return std::find(listed.begin(), listed.end(), id) - listed.begin(); };
    EXPECT_LT(at(63), at(61)) << "post 0 before post 4";
    EXPECT_LT(at(61), at(62)) << "the same post: by id";
    EXPECT_EQ(std::count(listed.begin(), listed.end(), World::kCao), 0);
}

TEST_F(CityPanelTest, TheBarScrollsTheRowsAndANewOfficerTakesItBackToTheTop) {
    AddOfficers({8, 8, 8, 8});  // with the city's two, six officers
    ShowOfficerPage(kPanelCity);
    ASSERT_EQ(panel.Officers().size(), 6u);
    EXPECT_EQ(panel.scrollBar.total, 6u);
    EXPECT_EQ(panel.scrollBar.visibleCount, 4u);
    const std::vector<int> listed = Listed();
    EXPECT_EQ(Rows(), std::vector<int>(listed.begin(), listed.begin() + 4));
    panel.scrollBar.position = 2;
    panel.Update();
    EXPECT_EQ(Rows(), std::vector<int>(listed.begin() + 2, listed.end()));
    EXPECT_EQ(panel.rows[0].slot, 15 + 2) << "member n takes portrait slot 15 + n mod 4";
    AddOfficers({8});
    panel.Update();
    EXPECT_EQ(panel.Officers().size(), 7u);
    EXPECT_EQ(panel.scrollBar.position, 0u);
    EXPECT_EQ(panel.appliedPosition, 0);
}

TEST_F(CityPanelTest, AFaceAndTheOfficerListButtonOpenTheOfficerBrowseOverTheMap) {
    // The browse hides the map's layers itself and opens on its first tab: one row's officer
    // from his face, every officer of the city from the list button.
    AddOfficers({6, 7});
    ShowOfficerPage(kPanelCity);
    CInfoBushouList& row = panel.rows[0];
    ASSERT_GE(row.officerId, 0);
    row.OnFaceButton();
    panel.ShowBushouInfoList();
    ASSERT_EQ(InfoBrowses().size(), 2u);
    EXPECT_EQ(InfoBrowses()[0].rows, std::vector<int>{row.officerId});
    EXPECT_EQ(InfoBrowses()[1].rows.size(), panel.Officers().size());
    for (const SInfoBrowseRequest& browse : InfoBrowses()) {
        EXPECT_EQ(browse.kind, EInfoListKind::Bushou);
        EXPECT_FALSE(browse.direct);
        EXPECT_EQ(browse.args.firstTab, 0);
        EXPECT_TRUE(browse.args.topLevel);
        EXPECT_EQ(browse.args.chainFlag, nullptr);
        EXPECT_TRUE(browse.args.ownsFilter);
    }
}

TEST_F(CityPanelTest, ACityWithoutOfficersHidesTheOfficerTabAndTurnsToTheMilitaryPage) {
    for (auto& list : world.City(kEmptyCity).officerLists) list.Clear();
    ShowOfficerPage(kEmptyCity);
    EXPECT_EQ(panel.SelectedPage(), kCityPanelPageMilitary);
    EXPECT_EQ(panel.tabs[2].visible, 0);
    EXPECT_FALSE(panel.officerListButton.IsEnabled());
    for (const CInfoBushouList& row : panel.rows) EXPECT_EQ(row.visible, 0);
    ShowOfficerPage(kPanelCity);
    EXPECT_EQ(panel.SelectedPage(), kCityPanelPageOfficers);
    EXPECT_NE(panel.tabs[2].visible, 0);
}

// The officer list button's hint: its caption while it may be pressed, the reason (message
// 13640) while the city has no officer.
TEST_F(CityPanelTest, TheOfficerListButtonsHintTellsWhyItIsDisabled) {
    for (auto& list : world.City(kEmptyCity).officerLists) list.Clear();
    CFrame& frame = GetActiveFrame();
    for (const int city : {kEmptyCity, kPanelCity}) {
        SCOPED_TRACE(city);
        ShowOfficerPage(city);
        frame.narration.Clear();
        GetWindowLayers().hovered = &panel.officerListButton;
        panel.Update();
        const char* hint = frame.narration.Text();
        if (city == kEmptyCity) {
            ASSERT_FALSE(panel.officerListButton.IsEnabled());
            ASSERT_NE(hint, nullptr);
            EXPECT_STREQ(hint, "nobody");
        } else {
            ASSERT_TRUE(panel.officerListButton.IsEnabled());
            EXPECT_STREQ(hint != nullptr ? hint : "", GetSystemText(1493));
        }
        GetWindowLayers().hovered = nullptr;
    }
}

TEST_F(CityPanelTest, APreviewLastsOneDrawnFrame) {
    panel.SetCity(kPanelCity);
    panel.SetVisible(true);
    panel.SetPreviewCity(World::kXuchang);
    EXPECT_EQ(panel.GetCurrentCityRef().cityId, World::kXuchang);
    panel.Draw();
    EXPECT_EQ(panel.GetCurrentCityRef().cityId, kPanelCity);
    panel.Close();
    EXPECT_NE(panel.closed, 0);
    panel.SetVisible(true);
    panel.Draw();
    EXPECT_FALSE(panel.IsVisible()) << "a closed panel's next draw hides it again";
    panel.SetCity(kPanelCity);
    EXPECT_EQ(panel.closed, 0);
}

TEST_F(CityPanelTest, TheCommerceRowAddsTheTownsAndTheTechnology) {
    // Prosperity level 1 (ceiling 2000), commerce 1500, a commerce town of 300 and a finished
    // technology of 100 commerce.
    CCity& city = world.City(kPanelCity);
    city.hanei = 1;
    city.shougyou = 1500;
    CTown& town = world.Game().towns[10];
    town.scenarioCode = 0;
    town.scenarioCityId = {static_cast<std::uint8_t>(kPanelCity), 0xFF, 0xFF, 0xFF};
    town.cityId = static_cast<std::uint8_t>(kPanelCity);
    world.Game().townKinds[0].codeA = 0;
    world.Game().townKinds[0].valueA = 300;
    RebuildCityNearTownList(&city);
    CCityTech& tech = world.Game().cityTechs[1];
    tech.effectKind = 1;
    tech.effectValue = 100;
    city.techId[0] = 1;
    city.techDone[0] = 1;
    const SCityPanelDevelopRow row = GetCityPanelDevelopRow(&city, 0);
    char value[16] = {};
    char ceiling[16] = {};
    FormatCityPanelDevelopRow(row, value, sizeof value, ceiling, sizeof ceiling);
    EXPECT_STREQ(value, "1800");
    EXPECT_STREQ(ceiling, "/2400");
    EXPECT_EQ(row.base, 2000);
    EXPECT_EQ(row.own, 1500);
    EXPECT_EQ(GetCityPanelDevelopColour(row), 9) << "below the level's ceiling";
    city.shougyou = 1700;
    EXPECT_EQ(GetCityPanelDevelopColour(GetCityPanelDevelopRow(&city, 0)), 10);
    EXPECT_EQ(GetCityPanelDevelopRow(nullptr, 0).ceiling, 0);
}

TEST_F(CityPanelTest, TechnologyIconsTakeTheSpriteOfTheirKind) {
    struct Case {
        int kind;
        bool done;
        int sprite;
    };
    const Case cases[] = {{1, false, 1712}, {7, true, 1713}, {13, false, 1716}, {8, false, 1714}, {19, true, 1719},
                          {14, false, 1720}, {26, false, 1722}, {27, true, 1725}, {3, false, 1710}, {60, true, 1711}};
    for (const Case& c : cases) EXPECT_EQ(GetCityTechIconSprite(c.kind, c.done), c.sprite) << c.kind;
}

// An officer row's post marker: the ruler, corps leader, governor, the unposted, the two codes
// beyond and every key retainer their own texts; 15 and above no marker.
TEST(CityPanelPostMarker, EachPostHasItsTextAndNoneFrom15) {
    const std::pair<int, int> cases[] = {{0, 1672},  {1, 1675},  {3, 1675},  {4, 1673},  {5, 1675},  {7, 1675},
                                         {8, 1674},  {9, 1675},  {11, 1675}, {12, 1676}, {13, 1677}, {14, 1678},
                                         {15, -1},   {19, -1},   {-1, -1}};
    for (const auto& [post, text] : cases) EXPECT_EQ(GetOfficerRowPostText(post), text) << post;
}

TEST_F(CityPanelTest, AVisitFromTheOfficeOnlyAsksTheOfficeToLeave) {
    CBushou& player = world.Officer(World::kCao);
    player.locationKind = 1;
    CInfoBushouList& row = panel.rows[0];
    row.officerId = World::kXun;
    row.travel = 0;
    GetWindowLayers().activated = &row.visitButton;
    row.OnButton();
    GetWindowLayers().activated = nullptr;
    EXPECT_EQ(GetPlayerVisitTargetId(), World::kXun);
    EXPECT_EQ(g_OfficeLeaveRequest, 1);
    EXPECT_TRUE(GetStrategyWinMgr().m_PendingVisit);
    EXPECT_EQ(row.busy, 0);
}

TEST_F(CityPanelTest, ANoToTheJourneyKeepsTheOldVisitTarget) {
    // On the march with a visit to officer 11 pending, to visit officer 12 elsewhere: yes to
    // dropping the old visit, then no to the journey; the old target stays.
    CBushou& player = world.Officer(World::kCao);
    player.locationKind = 3;
    SetPlayerVisitTargetId(World::kXun);
    CInfoBushouList& row = panel.rows[0];
    row.officerId = World::kXiahou;
    struct Case {
        const char* name;
        std::deque<bool> answers;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"no to dropping the old visit", {false}, {"DROP"}},
        {"yes to dropping it, no to the journey", {true, false}, {"DROP", "ROUTE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_panelAnswers = c.answers;
        g_panelQuestions.clear();
        EXPECT_FALSE(row.TravelToVisit());
        EXPECT_EQ(g_panelQuestions, c.asked);
        EXPECT_EQ(GetPlayerVisitTargetId(), World::kXun);
    }
}

}  // namespace
}  // namespace zorel::test
