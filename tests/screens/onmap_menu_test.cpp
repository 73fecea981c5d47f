// The small command menus over a city, a town and the player's officer: which buttons each shows
// and enables for whom, why a button is refused, where the buttons stand, where the menu is
// placed on the screen, and the walk between the city's three menus.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "data/town.h"
#include "dialogs/hyourou_dlg.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "rules/player.h"
#include "screens/commands/city_menu.h"
#include "screens/commands/player_menu.h"
#include "screens/commands/town_menu.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/screens/map_input_harness.h"
#include "tests/support/info_browse_notes.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/fade_filter.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

constexpr int kMoveLock = 6 * 8 + 6;

class OnMapMenuTest : public MapScreenHarness {
protected:
    static constexpr std::size_t kHeapRegion = 24u << 20;

    void SetUp() override {
        region_ = ::mmap(nullptr, kHeapRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                         -1, 0);
        ASSERT_NE(region_, MAP_FAILED);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion, true));
        LoadTestTexts({});
        LoadTestMessages({{12146, "busy"}, {12147, "here"}, {12528, "locked"}, {13640, "nobody"}});
        MapScreenHarness::SetUp();
        // The player's officer stands idle in his city unless a case says otherwise.
        Player().SetLocationKind(0);
        Player().presentCityId = World::kXuchang;
        browses_.emplace();
    }
    void TearDown() override {
        browses_.reset();
        MapScreenHarness::TearDown();
        ReleaseMessageSet();
        ReleaseTextTables();
        GetGameHeap().Detach();
        ::munmap(region_, kHeapRegion);
    }

    CBushou& Player() { return map_.world.Officer(GetPlayerBushouId()); }
    TestWorld& World_() { return map_.world; }

    // The ids of the shown buttons and their y, in index order.
    static std::vector<int> ShownIds(const COnMapMenuWin& menu, int count) {
        std::vector<int> ids;
        for (int i = 0; i < count; ++i)
            if (menu.Button(i).visible != 0) ids.push_back(menu.Button(i).GetId());
        return ids;
    }
    static std::vector<int> ShownYs(const COnMapMenuWin& menu, int count) {
        std::vector<int> ys;
        for (int i = 0; i < count; ++i)
            if (menu.Button(i).visible != 0) ys.push_back(menu.Button(i).y);
        return ys;
    }
    // A click of the button in the frame loop: pointer over it, press, release, still.
    void Press(COnMapMenuWin& menu, int id) {
        for (int i = 0; i < COnMapCommandWinBase::kMaxButtons; ++i) {
            if (menu.Button(i).GetId() != id) continue;
            const SViewRect r = menu.Button(i).GetAbsoluteRect();
            const int x = r.x + r.width / 2;
            const int y = r.y + r.height / 2;
            (void)RunScript({{x, y, 0}, {x, y, kMouseLeft}, {x, y, 0}, {x, y, 0}});
            return;
        }
        ADD_FAILURE() << "no button " << id;
    }
    void RightPress() { (void)RunScript({{5, 700, 0}, {5, 700, kMouseRight}, {5, 700, 0}}); }
    static std::vector<SInfoBrowseRequest>& InfoBrowses() { return ScopedInfoBrowseNotes::Notes(); }

    std::optional<ScopedInfoBrowseNotes> browses_;
    void* region_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The city's command menu

using CityMenuTest = OnMapMenuTest;

TEST_F(CityMenuTest, TheShownButtonsStandInTheirThreeGroups) {
    struct Case {
        const char* name;
        std::function<void(CStrategyWinMgr&)> set;
        std::vector<int> ids;
        std::vector<int> ys;
        int height;
    };
    const Case cases[] = {
        {"all six", [](CStrategyWinMgr&) {}, {312, 313, 314, 315, 316, 317}, {1, 43, 75, 117, 149, 181}, 220},
        {"a map-target selection runs", [](CStrategyWinMgr& s) { s.m_SelectBusy = true; }, {315, 316}, {1, 33}, 72},
        // A council hides what the busy states hide, but not the sortie.
        {"a council runs", [](CStrategyWinMgr& s) { s.m_CmdWinBusy = true; }, {314, 315, 316}, {1, 43, 75}, 114},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStrategyWinMgr& s = Screen();
        c.set(s);
        s.m_CityCmdWin.SetCity(World::kChenliu);
        s.m_CityCmdWin.Refresh();
        EXPECT_EQ(ShownIds(s.m_CityCmdWin, 6), c.ids);
        EXPECT_EQ(ShownYs(s.m_CityCmdWin, 6), c.ys);
        EXPECT_EQ(s.m_CityCmdWin.width, 110);
        EXPECT_EQ(s.m_CityCmdWin.height, c.height);
        s.m_SelectBusy = s.m_CmdWinBusy = false;
    }
}

TEST_F(CityMenuTest, TheMoveIsRefusedForTheFirstReasonThatHolds) {
    struct Case {
        const char* name;
        bool lock;
        bool busy;
        bool inTheCity;
        bool shown;
        const char* reason;
    };
    const Case cases[] = {
        {"the story forbids it", true, true, true, false, "locked"},
        {"the story forbids it, idle", true, false, true, true, "locked"},
        {"busy", false, true, true, false, "busy"},
        {"already there", false, false, true, true, "here"},
        {"the move rule decides", false, false, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World_().SetLock(kMoveLock, c.lock);
        Player().behaviorId = c.busy ? 0 : -1;
        Player().presentCityId = c.inTheCity ? World::kChenliu : World::kXuchang;
        COnMapCityCommandWin& menu = Screen().m_CityCmdWin;
        menu.SetCity(World::kChenliu);
        menu.Refresh();
        EXPECT_EQ(menu.Button(1).visible != 0, c.shown);
        EXPECT_EQ(menu.Button(1).IsEnabled(), c.reason[0] == '\0');
        EXPECT_STREQ(menu.Reason(1), c.reason);
    }
    World_().SetLock(kMoveLock, false);
    Player().behaviorId = -1;
}

// A refused button tells why at the pointer while hovered.
TEST_F(CityMenuTest, AHoveredRefusedButtonShowsItsReasonAtThePointer) {
    Player().presentCityId = World::kChenliu;
    COnMapCityCommandWin& menu = Screen().m_CityCmdWin;
    menu.SetCity(World::kChenliu);
    menu.Open();
    CFrame& frame = GetActiveFrame();
    frame.narration.Clear();
    GetWindowLayers().hovered = &menu.Button(1);
    menu.Update();
    EXPECT_TRUE(frame.narration.IsRequested());
    EXPECT_STREQ(frame.narration.Text(), "here");
    frame.narration.Clear();
    GetWindowLayers().hovered = &menu.Button(3);
    menu.Update();
    EXPECT_FALSE(frame.narration.IsRequested()) << "the city list has nothing to tell";
    GetWindowLayers().hovered = nullptr;
}

// A move that happens closes the city panel and hands the focus on to the next shown panel; a
// declined one shows the menu again and leaves the focus where it was.
TEST_F(CityMenuTest, AMoveThatHappensHandsTheFocusToTheNextPanel) {
    CStrategyWinMgr& s = Screen();
    s.panelVisible[4] = true;
    COnMapCityCommandWin& menu = s.m_CityCmdWin;
    menu.SetCity(World::kChenliu);
    menu.Open();
    struct Case {
        const char* name;
        bool yes;
        bool menuShown;
        int focusedPanel;
    };
    const Case cases[] = {
        {"the route declined", false, true, 0},
        {"the journey set out", true, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetQuestionAnswers({c.yes});
        menu.OnMove();
        EXPECT_EQ(menu.IsVisible(), c.menuShown);
        EXPECT_EQ(s.focusedPanel, c.focusedPanel);
    }
    SetQuestionAnswers({});
}

TEST_F(CityMenuTest, TheSortieFollowsThePlayersPostAndTheCity) {
    TestWorld& w = World_();
    constexpr int kSecondRetainer = 900;
    w.AddServing(kSecondRetainer, World::kWeiMain, World::kChenliu);
    w.MakeCityJuushin(World::kChenliu, 1, kSecondRetainer);
    struct Case {
        const char* name;
        int officer;
        int city;
        bool shown;
    };
    const Case cases[] = {
        {"ruler, his force's city", World::kCao, World::kPuyang, true},
        {"ruler, another force's city", World::kCao, World::kXinye, false},
        {"corps leader, his corps' city", World::kXiahou, World::kPuyang, true},
        {"corps leader, another corps' city", World::kXiahou, World::kChenliu, false},
        {"first corps retainer, his corps' city", World::kDian, World::kPuyang, true},
        {"governor, his city", World::kCaoRen, World::kChenliu, true},
        {"governor, another city of his force", World::kCaoRen, World::kXuchang, false},
        {"first city retainer, his city", World::kLi, World::kChenliu, true},
        {"second city retainer, his city", kSecondRetainer, World::kChenliu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.SetPlayer(c.officer);
        COnMapCityCommandWin& menu = Screen().m_CityCmdWin;
        menu.SetCity(c.city);
        menu.Refresh();
        EXPECT_EQ(menu.Button(2).visible != 0, c.shown);
    }
}

TEST_F(CityMenuTest, TheOfficerListNeedsAnOfficerOfTheCity) {
    TestWorld& w = World_();
    w.City(World::kLuoyang).officerLists[CCity::kFreeOfficers].Clear();
    COnMapCityCommandWin& menu = Screen().m_CityCmdWin;
    menu.SetCity(World::kLuoyang);
    menu.Refresh();
    EXPECT_NE(menu.Button(4).visible, 0);
    EXPECT_FALSE(menu.Button(4).IsEnabled());
    EXPECT_STREQ(menu.Reason(4), "nobody");

    menu.SetCity(World::kXuchang);
    menu.Refresh();
    EXPECT_TRUE(menu.Button(4).IsEnabled());
    EXPECT_STREQ(menu.Reason(4), "");
    menu.OnBushouList();
    ASSERT_EQ(InfoBrowses().size(), 1u);
    EXPECT_FALSE(InfoBrowses()[0].rows.empty());

    menu.SetCity(75);
    menu.Refresh();
    EXPECT_EQ(menu.ref.cityId, -1);
    EXPECT_EQ(menu.Button(4).visible, 0) << "no city, no list";
}

// The city and officer lists of the menu dim the map on layer 12 only over a map-target
// selection, and the dimming goes with the list.
TEST_F(CityMenuTest, TheListsDimTheMapOnLayerTwelveOnlyOverASelection) {
    static std::vector<bool> dimmed;
    struct Dim {
        static void Note(const SInfoBrowseRequest&) {
            bool on = false;
            for (const CCmnControl* control : GetWindowLayers().Layer(12))
                on = on || (dynamic_cast<const CFilter*>(control) != nullptr && control->IsVisible());
            dimmed.push_back(on);
        }
    };
    const InfoBrowseDouble saved = GetInfoBrowseDouble();
    InstallInfoBrowseDouble(&Dim::Note);
    COnMapCityCommandWin& menu = Screen().m_CityCmdWin;
    menu.SetCity(World::kXuchang);
    menu.Refresh();
    for (const bool selecting : {false, true}) {
        dimmed.clear();
        Screen().m_SelectBusy = selecting;
        menu.OnCityList();
        menu.OnBushouList();
        EXPECT_EQ(dimmed, std::vector<bool>(2, selecting)) << "selecting " << selecting;
        for (const CCmnControl* control : GetWindowLayers().Layer(12))
            EXPECT_EQ(dynamic_cast<const CFilter*>(control), nullptr) << "the dimming stays after the list";
    }
    Screen().m_SelectBusy = false;
    InstallInfoBrowseDouble(saved);
}

// The menu beside the pointer stays clear of the header, the main information window, the event
// log's column and the bottom-left window.
TEST_F(CityMenuTest, PlacingTheMenuKeepsItClearOfTheScreensWindows) {
    const SAnchor header = GetHeaderWinAnchor();
    const SAnchor main = GetMainInfoWinAnchor();
    const SAnchor bottom = GetBottomLeftWinAnchor(64);
    const SAnchor log = GetJishouLogWinAnchor();
    const int top = header.y + 110;
    const int floor = bottom.y - 76;
    ASSERT_LT(top, floor);
    constexpr int kW = 110;
    constexpr int kH = 220;
    struct Case {
        const char* name;
        float px;
        float py;
        SViewPoint at;
    };
    const int midY = top + 10;
    const Case cases[] = {
        {"top edge", 300.0f, 0.0f, {300, top}},
        {"right edge", static_cast<float>(main.x - 20), static_cast<float>(midY), {main.x - kW, midY}},
        {"bottom edge, beside the log", 0.0f, static_cast<float>(floor), {log.x + 206, floor - kH}},
        {"left edge, above the log", 0.0f, static_cast<float>(midY), {midY + kH > log.y ? log.x + 206 : 0, midY}},
        {"inside", 400.0f, static_cast<float>(midY), {400, midY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SViewPoint at = PlaceCommandWindow(c.px, c.py, kW, kH);
        EXPECT_EQ(at.x, c.at.x);
        EXPECT_EQ(at.y, c.at.y);
    }
}

// ---------------------------------------------------------------------------------------------
// The other-commands menu and the sub-menu

using CitySubMenuTest = OnMapMenuTest;

TEST_F(CitySubMenuTest, TheOtherCommandsFollowThePlayersPost) {
    TestWorld& w = World_();
    constexpr int kPlain = 901;
    w.AddServing(kPlain, World::kWeiMain, World::kXuchang);
    struct Case {
        const char* name;
        int officer;
        std::vector<int> ids;
        std::vector<int> ys;
        int height;
    };
    const Case cases[] = {
        {"the ruler", World::kCao, {319, 320, 321, 322}, {1, 33, 65, 107}, 146},
        {"a governor", World::kCaoRen, {319, 321, 322}, {1, 33, 75}, 114},
        {"serving without a post", kPlain, {322}, {1}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.SetPlayer(c.officer);
        COnMapCitySonotaCommandWin& menu = Screen().m_CitySonotaCmdWin;
        menu.SetCity(World::kXuchang);
        menu.Refresh();
        EXPECT_EQ(ShownIds(menu, 4), c.ids);
        EXPECT_EQ(ShownYs(menu, 4), c.ys);
        EXPECT_EQ(menu.height, c.height);
    }
}

TEST_F(CitySubMenuTest, EachModeShowsTheCommandsOfThePlayersPost) {
    TestWorld& w = World_();
    struct Case {
        const char* name;
        int officer;
        int mode;
        std::vector<int> ids;
        int height;
    };
    const Case cases[] = {
        {"the ruler's appointments", World::kCao, 0, {324, 325, 326, 327, 328, 329, 331}, 232},
        {"a governor's appointments", World::kCaoRen, 0, {328, 330, 331}, 104},
        // Entry 330 is for all but the ruler and an officer of post 12.
        {"a key retainer's appointments", World::kXun, 0, {330, 331}, 72},
        {"post 12's appointments", World::kZhang, 0, {331}, 40},
        {"ranks and treasures", World::kCao, 1, {324, 325, 326, 327, 331}, 168},
        {"supplies", World::kCao, 2, {324, 325, 326, 331}, 136},
        {"no such mode", World::kCao, 3, {}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.SetPlayer(c.officer);
        COnMapCitySubCommandWin& menu = Screen().m_CitySubCmdWin;
        menu.SetCity(World::kXuchang);
        menu.SetMode(c.mode);
        EXPECT_EQ(ShownIds(menu, 8), c.ids);
        EXPECT_EQ(menu.height, c.height);
        if (c.mode == 0 && c.officer == World::kCao) {
            EXPECT_EQ(ShownYs(menu, 8), (std::vector<int>{1, 33, 65, 97, 129, 161, 193}));
        }
    }
}

// From the city menu to a sub-menu by clicks, then back one menu per right press.
TEST_F(CitySubMenuTest, ClicksWalkDownAndRightPressesWalkBack) {
    CStrategyWinMgr& s = Screen();
    s.OpenCommandWindows(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(World::kChenliu))));
    ASSERT_TRUE(s.m_CityCmdWin.IsVisible());
    Press(s.m_CityCmdWin, kCityMenuOtherId);
    EXPECT_EQ(ShownCommandWindows(), std::vector<int>{1});
    EXPECT_TRUE(s.m_SubWinOpen) << "the way back is open";
    Press(s.m_CitySonotaCmdWin, kCityOtherMode0Id);
    EXPECT_EQ(ShownCommandWindows(), std::vector<int>{0});
    EXPECT_EQ(s.m_CitySubCmdWin.mode, 0);
    (void)TakeSoundLog();
    RightPress();
    EXPECT_EQ(ShownCommandWindows(), std::vector<int>{1});
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 2"});
    RightPress();
    EXPECT_EQ(ShownCommandWindows(), std::vector<int>{2});
    RightPress();
    EXPECT_FALSE(s.m_SubWinOpen) << "a right press in the city menu closes the way back";
    // The map's own step of that press, once the way back is closed, puts the menu away.
    Click({5.0f, 700.0f}, kMouseRight);
    EXPECT_EQ(ShownCommandWindows(), std::vector<int>{}) << "back to the map";
}

// Buying food from the supplies sub-menu: without a city of his that may trade (a granary) the
// button is refused and a press runs nothing; with one the trade's dialog opens and the command
// ends the menus.
TEST_F(CitySubMenuTest, BuyingFoodWithoutACityThatMayTradeRunsNothing) {
    std::vector<bool> opened;
    InstallHyourouDialogDouble([&opened](bool selling, CCmdHyourouParam&) {
        opened.push_back(selling);
        return false;
    });
    CStrategyWinMgr& s = Screen();
    CCity& xuchang = World_().City(World::kXuchang);
    xuchang.kin = 5000;
    xuchang.hyourou = 5000;
    for (const bool granary : {false, true}) {
        SCOPED_TRACE(granary ? "a granary in Xuchang" : "no granary");
        xuchang.nougyouHouseId[0] = granary ? 9 : 0;
        xuchang.nougyouHouseLevel[0] = granary ? 1 : 0;
        opened.clear();
        s.OpenCommandWindows(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(World::kXuchang))));
        Press(s.m_CityCmdWin, kCityMenuOtherId);
        Press(s.m_CitySonotaCmdWin, 321);
        ASSERT_EQ(s.m_CitySubCmdWin.mode, 2);
        EXPECT_EQ(s.m_CitySubCmdWin.Button(0).IsEnabled(), granary);
        Press(s.m_CitySubCmdWin, kCitySubFirstId);
        EXPECT_EQ(opened, granary ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(ShownCommandWindows(), granary ? std::vector<int>{} : std::vector<int>{0});
        s.m_CitySubCmdWin.Close();
    }
    InstallHyourouDialogDouble(nullptr);
}

// A letter of kind 25 naming the town: the player's reason to go there.
void GiveMenuTownLetter(TestWorld& world, int officer, int town) {
    constexpr int kLetter = 2200;
    CNinmujou& letter = world.Game().ninmujous[kLetter];
    letter.id = kLetter;
    letter.letterKind = 25;
    letter.SetTargetWord(0, town);
    world.Officer(officer).ninmujouId = kLetter;
}

// ---------------------------------------------------------------------------------------------
// The player officer's menu

using PlayerMenuTest = OnMapMenuTest;

TEST_F(PlayerMenuTest, TheButtonsFollowWhatTheOfficerIsDoing) {
    // The place word of his travelling party: at a place, or on a road between two.
    constexpr int kAtPlace = World::kXuchang;
    constexpr int kOnRoad = 0xFFFF;
    struct Case {
        const char* name;
        bool busy;
        int partyPlace;
        std::vector<int> ids;
        std::vector<int> ys;
    };
    const Case cases[] = {
        {"idle, his party at a place", false, kAtPlace, {376, 377, 378, 379}, {1, 33, 65, 107}},
        {"idle, his party on a road", false, kOnRoad, {376, 377, 379}, {1, 33, 75}},
        {"busy with an action", true, kAtPlace, {379}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player().behaviorId = c.busy ? 0 : -1;
        // He travels with his party: idle, and the party is his marching army.
        Player().SetLocationKind(3);
        World_().Game().gunzeis[Map::kTravellingParty].placeIndex = static_cast<std::uint16_t>(c.partyPlace);
        COnMapPlayerCommandWin& menu = Screen().m_PlayerCmdWin;
        const int height = menu.RefreshHeight();
        EXPECT_EQ(ShownIds(menu, 6), c.ids);
        EXPECT_EQ(ShownYs(menu, 6), c.ys);
        EXPECT_EQ(height, c.ys.back() + 39);
        if (c.busy) {
            for (int i = 2; i <= 4; ++i) EXPECT_STREQ(menu.Reason(i), "busy") << i;
        }
    }
    Player().behaviorId = -1;
}

// The two town buttons: his party stands at the town his letter of kind 25 names, which his
// force does not hold whole; the second only at a town of another force. Being busy hides the
// three journey buttons, never the town's.
TEST_F(PlayerMenuTest, TheTownButtonsNeedHisPartyAtTheLettersTownNotFullyHeld) {
    struct Case {
        const char* name;
        int town;
        int weiShare;  // -1 keeps the town's own shares
        bool busy;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"idle at his force's town", Map::kFriendlyTown, -1, false, {374, 376, 377, 378, 379}},
        {"busy at another force's town", Map::kHostileTown, -1, true, {374, 375, 379}},
        {"his force holds the town whole", Map::kHostileTown, 100, true, {379}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int place = 60 + c.town;
        GiveMenuTownLetter(World_(), GetPlayerBushouId(), c.town);
        CTown& town = World_().Game().towns[static_cast<std::size_t>(c.town)];
        const CTown saved = town;
        if (c.weiShare >= 0) {
            town.shareCityId = {static_cast<std::uint8_t>(Map::kFriendlyForce), 0xFF, 0xFF, 0xFF};
            town.share = {static_cast<std::uint8_t>(c.weiShare), 0, 0, 0};
        }
        Player().behaviorId = c.busy ? 0 : -1;
        Player().SetLocationKind(3);
        World_().Game().gunzeis[Map::kTravellingParty].placeIndex = static_cast<std::uint16_t>(place);
        MapFixture::Army(Map::kTravellingParty)->SetCurrentNode(GetNode(static_cast<std::uint32_t>(place)));
        COnMapPlayerCommandWin& menu = Screen().m_PlayerCmdWin;
        (void)menu.RefreshHeight();
        EXPECT_EQ(ShownIds(menu, 6), c.ids);
        town = saved;
    }
    Player().behaviorId = -1;
}

// The last button opens the information list over the player's officer alone, his row marked.
TEST_F(PlayerMenuTest, TheListButtonOpensHisInformationList) {
    Player().SetLocationKind(3);
    World_().Game().gunzeis[Map::kTravellingParty].placeIndex = static_cast<std::uint16_t>(World::kXuchang);
    CStrategyWinMgr& s = Screen();
    s.OpenCommandWindows(STargetRef::Army(MapFixture::Army(Map::kTravellingParty)));
    ASSERT_TRUE(s.m_PlayerCmdWin.IsVisible());
    Press(s.m_PlayerCmdWin, 379);
    const std::vector<SInfoBrowseRequest>& browses = ScopedInfoBrowseNotes::Notes();
    ASSERT_EQ(browses.size(), 1u);
    EXPECT_EQ(browses[0].kind, EInfoListKind::Bushou);
    EXPECT_EQ(browses[0].rows, std::vector<int>{GetPlayerBushouId()});
    EXPECT_TRUE(browses[0].direct) << "the information list alone";
    EXPECT_TRUE(browses[0].args.topLevel);
}

TEST_F(PlayerMenuTest, ARightPressCancelsTheMenu) {
    CStrategyWinMgr& s = Screen();
    s.OpenCommandWindows(STargetRef::Army(MapFixture::Army(Map::kTravellingParty)));
    ASSERT_TRUE(s.m_PlayerCmdWin.IsVisible());
    (void)TakeSoundLog();
    RightPress();
    EXPECT_FALSE(s.m_PlayerCmdWin.IsVisible());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 2"});
}

// ---------------------------------------------------------------------------------------------
// The town menu

using TownMenuTest = OnMapMenuTest;

TEST_F(TownMenuTest, ABusyOfficerGetsNoMenuAndTheRefusal) {
    GiveMenuTownLetter(World_(), GetPlayerBushouId(), Map::kFriendlyTown);
    Player().behaviorId = 0;
    CStrategyWinMgr& s = Screen();
    s.OpenCommandWindows(STargetRef::Place(GetPlaceFunc(Map::kFriendlyTownPlace)));
    EXPECT_FALSE(s.m_TownCmdWin.IsVisible()) << "opened and closed again";
    EXPECT_FALSE(s.m_TownCmdWin.IsMoveButtonShown());
    EXPECT_EQ(s.m_TownCmdWin.width, 110);
    EXPECT_EQ(s.m_TownCmdWin.height, 40);
    EXPECT_STREQ(s.m_TownCmdWin.Reason(0), "busy");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 3"});
    Player().behaviorId = -1;
}

// On his way (location 3) with his party standing at the town the move is refused as already
// there, before the move rule is asked; elsewhere on his way the move rule decides.
TEST_F(TownMenuTest, OnHisWayAtTheTownTheMoveIsRefusedAsAlreadyThere) {
    GiveMenuTownLetter(World_(), GetPlayerBushouId(), Map::kFriendlyTown);
    Player().SetLocationKind(3);
    struct Case {
        const char* name;
        int partyAt;
        bool refusedAsHere;
    };
    const Case cases[] = {
        {"his party at the town", Map::kFriendlyTownPlace, true},
        {"his party at another town", Map::kHostileTownPlace, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapFixture::Army(Map::kTravellingParty)->SetCurrentNode(GetNode(static_cast<std::uint32_t>(c.partyAt)));
        COnMapTownCommandWin& menu = Screen().m_TownCmdWin;
        menu.SetTown(Map::kFriendlyTown);
        menu.Refresh();
        EXPECT_TRUE(menu.IsMoveButtonShown());
        EXPECT_EQ(std::string(menu.Reason(0)) == "here", c.refusedAsHere) << menu.Reason(0);
        if (c.refusedAsHere) {
            EXPECT_FALSE(menu.Button(0).IsEnabled());
        }
    }
}

// Without a reason to go there no menu opens, and the refusal sounds even right after a town
// whose menu did open.
TEST_F(TownMenuTest, ATownWithoutAReasonRefusesEvenAfterAnOpenedMenu) {
    GiveMenuTownLetter(World_(), GetPlayerBushouId(), Map::kFriendlyTown);
    CStrategyWinMgr& s = Screen();
    s.OpenCommandWindows(STargetRef::Place(GetPlaceFunc(Map::kFriendlyTownPlace)));
    EXPECT_TRUE(s.m_TownCmdWin.IsVisible());
    EXPECT_TRUE(s.m_TownCmdWin.IsMoveButtonShown());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 0"});
    s.OpenCommandWindows(STargetRef::Place(GetPlaceFunc(Map::kHostileTownPlace)));
    EXPECT_FALSE(s.m_TownCmdWin.IsVisible()) << "the open menu closes";
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 3"});
}

// The town menu's move: a declined journey shows the menu again where it stood; a journey that
// sets out leaves it hidden and closes the city panel.
TEST_F(TownMenuTest, ADeclinedMoveShowsTheMenuAgainAndOneThatSetsOutClosesTheCityPanel) {
    GiveMenuTownLetter(World_(), GetPlayerBushouId(), Map::kFriendlyTown);
    CStrategyWinMgr& s = Screen();
    struct Case {
        const char* name;
        bool yes;
        bool menuShown;
        bool cityPanelShown;
    };
    const Case cases[] = {
        {"the route declined", false, true, true},
        {"the journey set out", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.OpenCommandWindows(STargetRef::Place(GetPlaceFunc(Map::kFriendlyTownPlace)));
        COnMapTownCommandWin& menu = s.m_TownCmdWin;
        ASSERT_TRUE(menu.IsVisible());
        const int x = menu.x;
        const int y = menu.y;
        s.m_CityInfoWin.SetVisible(true);
        SetQuestionAnswers({c.yes});
        menu.OnMove();
        EXPECT_EQ(menu.IsVisible(), c.menuShown);
        EXPECT_EQ(menu.x, x);
        EXPECT_EQ(menu.y, y);
        EXPECT_EQ(s.m_CityInfoWin.IsVisible(), c.cityPanelShown);
    }
    SetQuestionAnswers({});
}

// The main-screen town panel: set up on layer 7 at the main-information anchor with no size and
// hidden; it opens and closes by showing and hiding, and stays on its layer.
TEST_F(TownMenuTest, TheTownPanelHasNoSizeAndStaysOnItsLayer) {
    CStrategyWinMgr& s = Screen();
    CMainTownInfoWin& panel = s.m_TownInfoWin;
    const auto onLayer = [&panel] {
        for (const CCmnControl* c : GetWindowLayers().Layer(7))
            if (c == &panel) return true;
        return false;
    };
    EXPECT_TRUE(onLayer());
    EXPECT_FALSE(panel.IsVisible());
    EXPECT_EQ(panel.GetId(), -1);
    EXPECT_EQ(panel.x, GetMainInfoWinAnchor().x);
    EXPECT_EQ(panel.y, GetMainInfoWinAnchor().y);
    EXPECT_EQ(panel.width, 0);
    EXPECT_EQ(panel.height, 0);
    panel.Open();
    EXPECT_TRUE(panel.IsVisible());
    s.CloseInfoWindows();
    EXPECT_FALSE(panel.IsVisible());
    EXPECT_TRUE(onLayer()) << "closing only hides it";
}

// The move button's reason goes to the hint line while the pointer rests on it.
TEST_F(TownMenuTest, TheHoveredMoveButtonTellsItsReason) {
    GiveMenuTownLetter(World_(), GetPlayerBushouId(), Map::kFriendlyTown);
    Player().SetLocationKind(3);
    MapFixture::Army(Map::kTravellingParty)->SetCurrentNode(GetNode(static_cast<std::uint32_t>(Map::kFriendlyTownPlace)));
    COnMapTownCommandWin& menu = Screen().m_TownCmdWin;
    menu.SetTown(Map::kFriendlyTown);
    menu.Open();
    ASSERT_STREQ(menu.Reason(0), "here");
    CFrame& frame = GetActiveFrame();
    frame.narration.Clear();
    menu.Update();
    EXPECT_FALSE(frame.narration.IsRequested()) << "not while the pointer is elsewhere";
    GetWindowLayers().hovered = &menu.Button(0);
    menu.Update();
    EXPECT_TRUE(frame.narration.IsRequested());
    EXPECT_STREQ(frame.narration.Text(), "here");
    GetWindowLayers().hovered = nullptr;
    menu.Close();
}

}  // namespace
}  // namespace zorel::test
