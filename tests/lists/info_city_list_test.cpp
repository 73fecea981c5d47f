// The city information list: the officers its button opens, its four page tabs with the one column
// of names, its direct view over one city on a page, and the pages of its pane.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/town.h"
#include "rules/city_lists.h"
#include "lists/info_city_list.h"
#include "lists/info_city_pane.h"
#include "lists/info_force_list.h"
#include "lists/map_city_choice.h"
#include "ui/toolkit/window.h"
#include "lists/info_list.h"
#include "tests/lists/list_fixture.h"
#include "tests/rules/test_world.h"
#include "tests/support/info_browse_log.h"

namespace zorel::test {
namespace {

// The browse double is a plain function pointer, so the requests it notes are collected here; a
// test clears the vector before it starts.
std::vector<SInfoBrowseRequest> g_InfoCityRequests;
void InfoCityNote(const SInfoBrowseRequest& request) { g_InfoCityRequests.push_back(request); }

class InfoCityListTest : public ListHarness {
protected:
    // Six officers serve in city 0 and none in city 1, which several tests use as the empty city.
    // Officer 10 is both the ruler and the player.
    void SetUp() override {
        ListHarness::SetUp();
        world.AddForce(0);
        world.AddCorps(0, 0);
        world.AddCity(0, 0);
        world.AddCity(1, 0);
        for (const int id : {10, 11, 12, 13, 14, 15}) (void)world.AddServing(id, 0, 0);
        world.MakeRuler(0, 10);
        world.SetPlayer(10);
        CGame& game = world.Game();
        game.officerList.Clear();
        // The officers are entered from 15 down to 10, so the game's own order differs from the
        // order of ids and a result sorted by id would be noticed.
        for (const int id : {15, 14, 13, 12, 11, 10}) (void)game.officerList.Add(static_cast<std::uint16_t>(id));
    }
    static std::vector<int> Ids(const std::vector<CBushou*>& officers) {
        std::vector<int> ids;
        for (const CBushou* o : officers) ids.push_back(o->id);
        return ids;
    }
    TestWorld world;
};

TEST_F(InfoCityListTest, TheCitysOfficersAreThoseInStatesTwoThreeFourAndSix) {
    // Officers 10 to 13 get the four states that count; officer 14, in state 5, and officer 15, in
    // state 1, have to be left out although they are in the same city.
    const int states[] = {2, 3, 4, 6, 5, 1};  // officers 10-15
    for (int n = 0; n < 6; ++n) world.Officer(10 + n).state = static_cast<std::uint8_t>(states[n]);
    std::vector<CBushou*> officers;
    CollectCityBushou(0, &officers);
    EXPECT_EQ(Ids(officers), (std::vector<int>{13, 12, 11, 10})) << "in the game's officer order";
    // City 1 has no officers, and -1 and 60 are no cities. The vector still holds four officers
    // when the loop begins, so an empty result also shows that the call clears what it is given.
    for (const int city : {1, -1, 60}) {
        CollectCityBushou(city, &officers);
        EXPECT_TRUE(officers.empty()) << city;
    }
}

TEST_F(InfoCityListTest, FourTabsShowOnePageEachOverTheOneColumnOfNames) {
    CGame& game = world.Game();
    // The same checks run over a city with officers and one without. The tabs and the column must
    // come out alike, and just the first pane button differs.
    for (const int city : {0, 1}) {
        CInfoIchiranCityList list;
        list.Open();
        list.Setup({&game.cities[0], &game.cities[1]});
        list.SetCheckedRows({&game.cities[static_cast<std::size_t>(city)]});
        EXPECT_EQ(list.GetCheckedCityId(), city);
        EXPECT_EQ(list.paneButtons[0].IsEnabled(), city == 0) << "only a city with officers";
        EXPECT_EQ(list.tab.GetTabCount(), 4);
        EXPECT_EQ(list.GetSelectedTabId(), 0);
        // The selected tab, the page shown and the column have to change together. The -1 in
        // second place shows that the page has a single column.
        list.SelectTabById(kInfoCityTechnologyPage);
        EXPECT_EQ(list.GetSelectedTabId(), 1);
        EXPECT_EQ(list.shownTabId, 1);
        EXPECT_EQ(list.visibleColumnIds[0], 1);
        EXPECT_EQ(list.visibleColumnIds[1], -1);
        // An id that no tab holds leaves the selection on page 1 instead of falling back to the
        // first tab.
        list.SelectTabById(7);
        EXPECT_EQ(list.GetSelectedTabId(), 1) << "no tab holds page 7";
        list.Close();
    }
}

TEST_F(InfoCityListTest, TheDirectViewShowsTheOneCityOnItsPage) {
    // The double is shared state, so the one found here is kept and put back. With InfoCityNote
    // installed, the view is noted as a request and no list has to be played through.
    const InfoBrowseDouble saved = GetInfoBrowseDouble();
    InstallInfoBrowseDouble(&InfoCityNote);
    g_InfoCityRequests.clear();
    RunInfoIchiranCityView(1, kInfoCityTechnologyPage, nullptr);
    // City 60 is one past the last and must be turned down before a request is made, hence the
    // count of one below.
    RunInfoIchiranCityView(60, 0, nullptr);
    // Put back before the first ASSERT, which would leave the test at once and so skip a later
    // restore.
    InstallInfoBrowseDouble(saved);
    ASSERT_EQ(g_InfoCityRequests.size(), 1u) << "nothing for a city outside 0-59";
    EXPECT_EQ(g_InfoCityRequests[0].kind, EInfoListKind::City);
    EXPECT_TRUE(g_InfoCityRequests[0].direct);
    EXPECT_EQ(g_InfoCityRequests[0].rows, (std::vector<int>{1}));
    EXPECT_EQ(g_InfoCityRequests[0].args.firstTab, 1);
}

TEST(CityPaneTest, AGaugesShareIsHeldWithinZeroAndOne) {
    struct Case {
        int value;
        int ceiling;
        float share;
    };
    // A zero ceiling and a value above the ceiling no longer leave the fill of the last city.
    const Case cases[] = {{500, 1000, 0.5f}, {0, 1000, 0.0f}, {1500, 1000, 1.0f}, {700, 0, 0.0f}, {-5, 100, 0.0f}};
    // The share is value over ceiling, held to 0 and 1: 500 / 1000 gives 0.5, 1500 / 1000 would be
    // 1.5 and becomes 1, and -5 / 100 becomes 0. A ceiling of 0 gives 0 whatever the value.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(GetInfoBarFraction(c.value, c.ceiling), c.share) << c.value << "/" << c.ceiling;
}

// The values page's durability: the weakest wall or gate, or the full 5000 for a city with none.
TEST_F(InfoCityListTest, TheDurabilityIsTheWeakestPartOrFullWithoutWallsOrGates) {
    CGame& game = world.Game();
    CCity& city = game.cities[0];
    // This byte is the number of parts that count for the city's stage: two on stage 5, none on
    // stage 6.
    game.battleStages[5].stageByte[2] = 2;
    game.battleStages[6].stageByte[2] = 0;
    city.extraWord = 5000;
    city.hanei = 1;
    // With two parts the weaker of 3000 and 1200 is shown. The two values of 400 lie past the
    // count; if they were read, the result would be 400 and not 1200.
    city.taikyuu = {3000, 1200, 400, 400};
    struct Case {
        int stage;
        int shown;
    };
    // Two parts: the weaker of the first two; no parts, or a stage out of range: 5000.
    const Case cases[] = {{5, 1200}, {6, 5000}, {250, 5000}};
    for (const Case& c : cases) {
        city.battleStageId = static_cast<std::uint8_t>(c.stage);
        EXPECT_EQ(GetInfoCityDurability(&city), c.shown) << c.stage;
    }
}

TEST(CityPagesTest, ATechnologyDoneShowsTheIconAfterItsOwn) {
    struct Case {
        int kind;
        int icon;
    };
    // Icons come in pairs, the plain one and the one for a finished technology right after it, so
    // kind 8 shows 2039 or 2040. The icons do not rise with the kinds: 14 has 2045 while 19 has
    // 2043. Kinds 0 and 49 share 2035.
    const Case cases[] = {{1, 2037}, {7, 2037}, {8, 2039}, {13, 2041}, {19, 2043}, {14, 2045}, {26, 2047}, {27, 2049},
                          {0, 2035}, {49, 2035}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetInfoCityTechIcon(c.kind, false), c.icon) << c.kind;
        EXPECT_EQ(GetInfoCityTechIcon(c.kind, true), c.icon + 1) << c.kind;
    }
}

// Answers a map choice at once by going back to the list, so the walk never waits for a city to be
// picked.
SMapCityPick InfoCityWalkBackToTheList(const std::vector<CCity*>& /*candidates*/, int /*selectionKind*/) {
    return SMapCityPick{EMapCityChoice::BackToList, -1};
}

// The walk of the city information scene, headless through the same lists: the first city on its
// four pages, right clicks out, then the first force and out; the lists on top are those of the
// scene's stored log.
TEST_F(InfoCityListTest, TheScenesWalkShowsTheListsOfItsStoredLog) {
    CGame& game = world.Game();
    const InfoBrowseDouble savedBrowse = GetInfoBrowseDouble();
    const MapCitySelectionRunner savedMap = GetMapCitySelectionRunner();
    // No double here: the lists themselves have to run, since the log records which of them is on
    // top. Just the map choice is replaced.
    InstallInfoBrowseDouble(nullptr);
    InstallMapCitySelectionRunner(&InfoCityWalkBackToTheList);
    // Where the page tabs lie once the information list is up.
    std::vector<std::vector<PopupPass>> tabs;
    {
        // The clicks must be scripted before the real list exists, so a list over the same two
        // cities is opened briefly to learn where its tabs lie. Page 0 is shown from the start and
        // needs no click.
        CInfoIchiranCityList probe;
        probe.Open();
        probe.Setup({&game.cities[0], &game.cities[1]});
        for (int page = 1; page < 4; ++page) tabs.push_back(ClickControl(probe.tab.tabButtons[static_cast<std::size_t>(page)]));
        probe.Close();
    }
    std::vector<std::string> log;
    // Adds a note of the topmost list to the passes that have no action yet; a pass with an action
    // of its own keeps it. The passes are taken by value, so the sequences handed in stay
    // unchanged.
    const auto noted = [&log](std::vector<PopupPass> passes) {
        for (PopupPass& pass : passes)
            if (!pass.action) pass.action = [&log] { NoteCityForceBrowseTop(&log); };
        return passes;
    };
    // One sequence for the whole visit: the first city's line, the tabs of pages 1 to 3, then two
    // right clicks to leave.
    std::vector<PopupPass> cities = ClickLine(0);
    for (const std::vector<PopupPass>& tab : tabs) cities = Then(cities, tab);
    cities = Then(Then(cities, RightClick()), RightClick());
    Script(noted(Then(Idle(2), cities)));
    RunInfoIchiranCityList({&game.cities[0], &game.cities[1]}, nullptr);
    // The script must be used up, or passes meant for the city list would still be waiting when
    // the force list is played.
    EXPECT_TRUE(ScriptDone());
    // One more note after the list has returned, so the log also covers what is on top once it has
    // closed.
    NoteCityForceBrowseTop(&log);
    Script(noted(Then(Then(Then(Idle(2), ClickLine(0)), RightClick()), RightClick())));
    RunInfoIchiranForceList({&game.forces[0]});
    EXPECT_TRUE(ScriptDone());
    NoteCityForceBrowseTop(&log);
    InstallMapCitySelectionRunner(savedMap);
    InstallInfoBrowseDouble(savedBrowse);
    EXPECT_EQ(log, CityForceBrowseLog());
    // A layer disabled while a list was up must have been released the same number of times; a
    // counter above 0 would mean a list left it disabled.
    for (int layer = 0; layer < kWindowLayerCount; ++layer) EXPECT_EQ(Layers().DisableCounter(layer), 0) << layer;
}

using CityPaneListTest = InfoCityListTest;

TEST_F(CityPaneListTest, TheValuesPageAndAGovernorWhoRules) {
    CGame& game = world.Game();
    CCity& city = game.cities[0];
    city.hanei = 2;
    city.shougyou = 3000;
    city.minshin = 1200;  // above the ceiling of 1000
    city.yariJukuren = 1500;
    // The ceiling follows the city's level in hanei: level 2 gives 4000. Level 9 is unknown and
    // gives 1000, and the panes below are painted with that level still set.
    EXPECT_EQ(GetInfoCityLevelCeiling(&city), 4000);
    city.hanei = 9;
    EXPECT_EQ(GetInfoCityLevelCeiling(&city), 1000) << "an unknown level counts as level 0";
    // One retainer, officer 11, and two empty places marked -1.
    city.juushinId = {11, -1, -1};
    world.Officer(11).juushinSkillId = 3;
    CCmnWindow list;
    list.SetVisible(true);
    std::vector<std::size_t> labels;
    // The same governor is painted twice: with post 0 he counts as a leader, with post 7 he does
    // not. The number of labels from both passes is compared after the loop.
    for (const int post : {0, 7}) {
        city.taishuId = 10;
        world.Officer(10).post = static_cast<std::uint8_t>(post);
        EXPECT_EQ(IsInfoCityGovernorLeader(&city), post == 0);
        // A new pane for each post, so the label count belongs to one painting alone.
        SInfoCityPane pane;
        pane.Paint(list, &city, 0);
        labels.push_back(pane.labels.used);
        EXPECT_TRUE(pane.retainerMarks[0].visible != 0) << "the retainers' marks stay";
        EXPECT_FLOAT_EQ(pane.firstFills[0], 1.0f) << "public support above its ceiling fills the gauge";
        EXPECT_FLOAT_EQ(pane.firstFills[5], 0.5f);
    }
    ASSERT_EQ(labels.size(), 2u);
    // The second pass, post 7, has six labels more than the first: those are the headings and
    // names left out under a ruler.
    EXPECT_EQ(labels[1] - labels[0], 6u) << "no retainers' headings and names under a ruler";
    SInfoCityPane other;
    other.Paint(list, &city, 2);
    EXPECT_EQ(other.rows.used, 9u) << "the head alone off the values page (a city without towns)";
    EXPECT_EQ(other.shownTownCount, 0);
    // The technology page: a title and twelve names, dimmed until a technology is done.
    city.techId.fill(0xFF);
    // Three kinds of slot: the first holds a finished technology, the second one that is not
    // finished, and the other ten stay at 0xFF, empty.
    city.techId[0] = 5;
    city.techDone[0] = 1;
    city.techId[1] = 6;
    city.techDone[1] = 0;
    // The town page of a city without towns holds nothing but the head, so its label count tells
    // where the labels of the next page begin. Painting the same pane again starts the count
    // afresh.
    const std::size_t head = other.labels.used;
    other.Paint(list, &city, 1);
    // The label at head is the title, and the twelve names follow from head + 1. The ASSERT guards
    // the indexing below.
    ASSERT_EQ(other.labels.used, head + 13u);
    EXPECT_EQ(other.labels.items[head + 1].label.colourSlot, 13) << "done";
    EXPECT_EQ(other.labels.items[head + 2].label.colourSlot, 12) << "not done";
    EXPECT_EQ(other.labels.items[head + 3].label.colourSlot, 12) << "an empty slot";
}

// The values page shows public support up to 5000: the value cell of its line (x 146, y 331).
TEST_F(CityPaneListTest, PublicSupportShowsAtMostFiveThousand) {
    CCity& city = world.Game().cities[0];
    CCmnWindow list;
    list.SetVisible(true);
    // Values on both sides of the limit: 4999 and 5000 appear as stored, 5001 and 9000 as 5000.
    for (const auto& [stored, shown] : {std::pair{4999, "4999"}, std::pair{5000, "5000"}, std::pair{5001, "5000"},
                                        std::pair{9000, "5000"}}) {
        city.minshin = static_cast<std::uint16_t>(stored);
        SInfoCityPane pane;
        pane.Paint(list, &city, 0);
        std::string value;
        // The labels carry no column id here, so the value is found by its position. If nothing
        // stands at that place, the string stays empty and the comparison fails.
        for (std::size_t i = 0; i < pane.labels.used; ++i) {
            const CCmnString& label = pane.labels.items[i];
            if (label.x == 146 && label.y == 331) value = label.GetText();
        }
        EXPECT_EQ(value, shown) << stored;
    }
}

TEST_F(CityPaneListTest, TheTownPageShowsTheFirstTwelveTownsAndAnUnknownTownBare) {
    CGame& game = world.Game();
    CCity& city = game.cities[0];
    // Fourteen towns, listed in the order 20, 21, ... 33: 20 not yet known (state 0), 21 held by
    // the other city, the rest by this one.
    city.officerLists[kCityHomeTownList].Clear();
    for (int n = 0; n < 14; ++n) {
        CTown& town = game.towns[static_cast<std::size_t>(20 + n)];
        town.id = static_cast<std::uint16_t>(20 + n);
        town.townCode = n == 0 ? 0 : 1;
        town.cityId = n == 1 ? 1 : 0;
        town.scenarioCode = 3;
        (void)city.officerLists[kCityHomeTownList].Add(town.id);
    }
    CCmnWindow list;
    list.SetVisible(true);
    SInfoCityPane pane;
    pane.Paint(list, &city, 2);
    // Twelve of the fourteen towns fit, in the order of the city's list, so towns 32 and 33 are
    // left out.
    ASSERT_EQ(pane.shownTownCount, 12);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(pane.shownTownIds[static_cast<std::size_t>(k)], 20 + k);
    EXPECT_EQ(pane.shownTownMarks[0], -1) << "no mark for a town not yet known";
    EXPECT_TRUE(pane.shownTownFlags[0]) << "its holder's flag shows all the same";
    EXPECT_EQ(pane.shownTownMarks[1], 6) << "held by another city: dimmed";
    EXPECT_EQ(pane.shownTownMarks[2], 1);
    // Nine rows for the head, and one for each of the twelve shown towns except town 20, which is
    // not known.
    EXPECT_EQ(pane.rows.used, 9u + 11u) << "a share row for each known town";
    // A town whose holder has no corps shows no flag.
    city.gundanId = 0xFF;
    // City 1 holds town 21, so both holders lose their corps. Painting the same pane once more
    // shows that the flags are worked out anew and do not stay from the first painting.
    game.cities[1].gundanId = 0xFF;
    pane.Paint(list, &city, 2);
    EXPECT_FALSE(pane.shownTownFlags[2]);
}

TEST_F(CityPaneListTest, TheBuildingPageDimsWhatIsNotBuiltAndShowsTheBalloonOfTheHoveredOne) {
    CGame& game = world.Game();
    CCity& city = game.cities[0];
    // Kind and level go by slot: kind 4 at level 1 is built, kind 5 at level 0 is present but not
    // built, and 0xFF marks the last two slots as empty.
    city.shougyouHouseId = {4, 5, 0xFF, 0xFF};
    city.shougyouHouseLevel = {1, 0, 0, 0};
    CInfoIchiranCityList list;
    list.Open();
    list.SetVisible(true);
    list.Setup({&city});
    list.SetCheckedRows({&city});
    list.SelectTabById(3);
    ASSERT_EQ(list.GetSelectedTabId(), 3);
    // Markers and balloon are brought up to date while drawing, so a Draw has to follow each
    // change of hover before the balloon is checked.
    list.Draw();
    EXPECT_TRUE(list.markers[0].IsVisible());
    EXPECT_EQ(list.markers[0].marker, 1) << "built";
    EXPECT_EQ(list.markers[1].marker, 6) << "not built";
    EXPECT_FALSE(list.buildingBalloon.IsVisible());
    // The unbuilt building in slot 1 is hovered, so the balloon must take that slot's kind, 5, and
    // not the 4 of the built one beside it.
    list.markers[1].SetHovered(true);
    list.Draw();
    EXPECT_TRUE(list.buildingBalloon.IsVisible()) << "an unbuilt building has its balloon too";
    EXPECT_EQ(list.buildingBalloon.houseKind, 5);
    EXPECT_EQ(list.buildingBalloon.cityId, 0);
    list.markers[1].SetHovered(false);
    list.Draw();
    EXPECT_FALSE(list.buildingBalloon.IsVisible()) << "hidden again once nothing is hovered";
    list.Close();
}

}  // namespace
}  // namespace zorel::test
