// The force information list: its four collectors (cities, officers, armies in use and items in
// play of the force's corps), its pane buttons following them, the items button's order, and a
// browse clicked through all four pane buttons and back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/gundan.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/item.h"
#include "lists/bushou_list.h"
#include "lists/city_list.h"
#include "lists/force_list.h"
#include "lists/gunzei_list.h"
#include "lists/info_city_list.h"
#include "lists/info_force_list.h"
#include "lists/info_list.h"
#include "lists/item_list.h"
#include "lists/map_city_choice.h"
#include "lists/info_force_pane.h"
#include "ui/toolkit/window.h"
#include "lists/info_item_list.h"
#include "text/columns/force_columns.h"
#include "tests/lists/list_fixture.h"
#include "tests/rules/test_world.h"
#include "app/game_heap.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {
namespace {

// Two forces, each with a corps and a city of the same number. Officers 10 and 11 serve force 0,
// with 10 its ruler, and officer 20 rules force 1 alone. The tests add armies and hand out items
// themselves, so whatever a test does not set belongs to nobody.
class InfoForceListTest : public ListHarness {
protected:
    void SetUp() override {
        ListHarness::SetUp();
        for (const int force : {0, 1}) {
            world.AddForce(force);
            world.AddCorps(force, force);
            world.AddCity(force, force);
        }
        for (const int id : {10, 11}) (void)world.AddServing(id, 0, 0);
        (void)world.AddServing(20, 1, 1);
        world.MakeRuler(0, 10);
        world.MakeRuler(1, 20);
        CGame& game = world.Game();
        game.officerList.Clear();
        // The officer list is filled as 11, 10, 20, so a collector that sorted by id would give
        // {10, 11} for force 0 and fail the order check.
        for (const int id : {11, 10, 20}) (void)game.officerList.Add(static_cast<std::uint16_t>(id));
        game.cityList.Clear();
        for (const int id : {1, 0}) (void)game.cityList.Add(static_cast<std::uint16_t>(id));
        game.itemList.Clear();
        // Six items, in play by holdState 1 but with neither owner nor holder: 0xFFFF and 0xFF are
        // the empty values. A test gives an item to a force by writing one of the two fields.
        for (std::size_t n = 0; n < 6; ++n) {
            CItem& item = game.items[n];
            item.id = static_cast<std::uint16_t>(n);
            item.holdState = 1;
            item.holderPlace = 0xFF;
            item.ownerId = 0xFFFF;
            (void)game.itemList.Add(static_cast<std::uint16_t>(n));
        }
    }
    TestWorld world;
};

// Reduces any kind of record to its id, so one vector comparison checks both the choice and the
// order.
template <class T>
std::vector<int> InfoForceIds(const std::vector<T*>& records) {
    std::vector<int> ids;
    for (const T* r : records) ids.push_back(static_cast<int>(r->id));
    return ids;
}

TEST_F(InfoForceListTest, TheCollectorsTakeTheRecordsOfTheForcesCorpsInTheirSourcesOrder) {
    CGame& game = world.Game();
    // Items: 0 owned by an officer of force 0, 1 its own, 2 owned there but hidden, 3 of force 1,
    // 4 owned by force 1's officer, 5 nobody's.
    game.items[0].ownerId = 11;
    // A force holds an item directly through holderPlace, without an officer as owner. Item 1
    // reaches force 0 this way and item 3 reaches force 1.
    game.items[1].holderPlace = 0;
    game.items[2].ownerId = 10;
    // The owner, officer 10, would qualify the item for force 0, so only holdState 0 keeps item 2
    // out of the expected {0, 1}.
    game.items[2].holdState = 0;
    game.items[3].holderPlace = 1;
    game.items[4].ownerId = 20;
    (void)world.AddArmy(7, 11);
    (void)world.AddArmy(8, 20);
    // The army was added under officer 20 of force 1. With officer 10 of force 0 as its leader,
    // its absence from the result rests on the state code and not on whom it follows.
    game.gunzeis[8].leaderId = 10;
    game.gunzeis[8].stateCode = 3;  // not in use
    std::vector<CCity*> cities;
    CollectForceCities(0, &cities);
    EXPECT_EQ(InfoForceIds(cities), (std::vector<int>{0}));
    std::vector<CBushou*> officers;
    CollectForceBushou(0, &officers);
    EXPECT_EQ(InfoForceIds(officers), (std::vector<int>{11, 10}));
    std::vector<CGunzei*> armies;
    CollectForceGunzei(0, &armies);
    EXPECT_EQ(InfoForceIds(armies), (std::vector<int>{7}));
    std::vector<CItem*> items;
    CollectForceItems(0, &items);
    EXPECT_EQ(InfoForceIds(items), (std::vector<int>{0, 1}));
    // The vector still holds force 0's items, so the expected {3, 4} also proves that the
    // collector empties its output before filling it.
    CollectForceItems(1, &items);
    EXPECT_EQ(InfoForceIds(items), (std::vector<int>{3, 4}));
    // Force -1 lies below the range, and neither 60 nor 5 is a force of this world. Both vectors
    // enter the first pass filled, so a collector that returned early without clearing them would
    // fail.
    for (const int force : {-1, 60, 5}) {
        CollectForceBushou(force, &officers);
        EXPECT_TRUE(officers.empty()) << force;
        CollectForceItems(force, &items);
        EXPECT_TRUE(items.empty()) << force;
    }
}

TEST_F(InfoForceListTest, ThePaneButtonsFollowTheCollectors) {
    CGame& game = world.Game();
    game.items[1].holderPlace = 0;
    (void)world.AddArmy(7, 11);
    // Force 1 has a city and an officer but no army or item, so its first two buttons stay enabled
    // and the last two do not. A new list each time keeps the button states of one force from
    // reaching the other.
    for (const int force : {0, 1}) {
        CInfoIchiranForceList list;
        list.Open();
        list.Setup({&game.forces[0], &game.forces[1]});
        list.SetCheckedRows({&game.forces[static_cast<std::size_t>(force)]});
        EXPECT_EQ(list.GetCheckedForceId(), force);
        EXPECT_TRUE(list.paneButtons[0].IsEnabled());
        EXPECT_TRUE(list.paneButtons[1].IsEnabled());
        EXPECT_EQ(list.paneButtons[2].IsEnabled(), force == 0) << "force 1 has no army";
        EXPECT_EQ(list.paneButtons[3].IsEnabled(), force == 0) << "force 1 has no item";
        EXPECT_EQ(list.visibleColumnIds[0], 8) << "the force's name alone";
        // The column ids end at -1, so this entry shows that no second column follows the name.
        EXPECT_EQ(list.visibleColumnIds[1], -1);
        list.Close();
    }
}

// Each game loads the text tables anew: the one tab of names shows the tables' text of the game
// being played, not the one of the game before (whose tables are given back by then).
TEST_F(InfoForceListTest, TheOneTabOfNamesReadsTheTextsOfTheTablesLoadedNow) {
    // 4 MiB, a whole multiple of the 4096-byte alignment, as std::aligned_alloc requires.
    constexpr std::size_t kRegion = 4u << 20;
    void* region = std::aligned_alloc(4096, kRegion);
    ASSERT_NE(region, nullptr);
    // Another part of the test program may already have given the heap a region. Only a region
    // attached here is detached at the end.
    const bool ownHeap = !GetGameHeap().HasRegion();
    if (ownHeap) {
        ASSERT_TRUE(GetGameHeap().Init(region, kRegion));
    }
    CGame& game = world.Game();
    std::vector<std::string> shown;
    for (const char* label : {"first game", "second game"}) {
        std::vector<std::string> system(kSystemTextCount);
        system[793] = label;
        // The second game's tables put their row 793 elsewhere than the first's did.
        if (shown.size() == 1) system[0] = std::string(100, 'x');
        std::string image;
        ASSERT_TRUE(databuild::TextContainerImage(std::vector<std::string>(kGameTextCount), system,
                                                  std::vector<std::string>(kMapScreenTextCount), &image));
        ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
        CInfoIchiranForceList list;
        list.Open();
        list.Setup({&game.forces[0], &game.forces[1]});
        // The text is copied into a std::string here, because the tables are released before the
        // comparison is made.
        shown.emplace_back(list.tab.tabButtons[0].GetText());
        list.Close();
        ReleaseTextTables();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"first game", "second game"}));
    // The heap must let go of the region before the memory under it is freed.
    if (ownHeap) GetGameHeap().Detach();
    std::free(region);
}

// The player asks for the list wherever the map is offered first.
SMapCityPick InfoForceBackToTheList(const std::vector<CCity*>& /*candidates*/, int /*selectionKind*/) {
    return SMapCityPick{EMapCityChoice::BackToList, -1};
}

// The list window shown on the list layer, by its kind.
std::string InfoForceShownList() {
    for (CCmnControl* control : GetWindowLayers().Layer(kIchiranWindowLayer)) {
        // A list can stay on the layer while hidden behind the one opened from it, so only a
        // visible control counts, and the first match names the window.
        if (!control->IsVisible()) continue;
        // dynamic_cast also succeeds for classes derived from the one asked for, so the order of
        // these tests decides the name if a window fits more than one.
        if (dynamic_cast<const CInfoIchiranForceList*>(control) != nullptr) return "force information";
        if (dynamic_cast<const CIchiranForceList*>(control) != nullptr) return "forces";
        if (dynamic_cast<const CIchiranCityList*>(control) != nullptr) return "cities";
        if (dynamic_cast<const CIchiranBushouList*>(control) != nullptr) return "officers";
        if (dynamic_cast<const CIchiranGunzeiList*>(control) != nullptr) return "armies";
        if (dynamic_cast<const CIchiranItemList*>(control) != nullptr) return "items";
    }
    return "none";
}

TEST_F(InfoForceListTest, ABrowseThroughTheFourPaneButtonsComesBackToTheForceEachTime) {
    CGame& game = world.Game();
    game.items[1].holderPlace = 0;
    (void)world.AddArmy(7, 11);
    // Both hooks are global. They are saved here and put back after the run, so later tests find
    // them as they were.
    const InfoBrowseDouble savedBrowse = GetInfoBrowseDouble();
    const MapCitySelectionRunner savedMap = GetMapCitySelectionRunner();
    // With no double installed the pane buttons open their real lists, which the log then names.
    InstallInfoBrowseDouble(nullptr);
    InstallMapCitySelectionRunner(&InfoForceBackToTheList);
    std::vector<std::string> log;
    PopupPass look{{5, 5, 0}};
    // The log records what is on the screen during that pass, from inside the modal run.
    look.action = [&log] { log.push_back(InfoForceShownList()); };
    const SViewPoint o = Origin();
    // Buttons stand 72 apart from x 16, and the click lands 34 right and 14 down inside one.
    // Button 2 is clicked at 16 + 144 + 34 = 194 and 544 + 14 = 558 from the origin.
    const auto paneButton = [o](int i) { return ClickAt(o.x + 16 + 72 * i + 34, o.y + 544 + 14); };
    std::vector<PopupPass> script{look};
    script = Then(script, ClickLine(0));
    script.push_back(look);
    for (int i = 0; i < 4; ++i) {
        // The button's browse opens its plain list; leaving it comes back to the force.
        script = Then(script, paneButton(i));
        script.push_back(look);
        script = Then(script, RightClick());
        script.push_back(look);
    }
    // The first right click leaves the force information for the list of forces, which the look
    // records; the second leaves that list and ends the run.
    script = Then(script, RightClick());
    script.push_back(look);
    script = Then(script, RightClick());
    Script(script);
    RunInfoIchiranForceList({&game.forces[0], &game.forces[1]});
    InstallMapCitySelectionRunner(savedMap);
    InstallInfoBrowseDouble(savedBrowse);
    EXPECT_TRUE(ScriptDone());
    // Eleven looks: one at the start, one after the line click, two for each of the four buttons,
    // and one back at the forces.
    const std::vector<std::string> expected{
        "forces",    "force information", "cities", "force information", "officers", "force information",
        "armies",    "force information", "items",  "force information", "forces",
    };
    EXPECT_EQ(log, expected);
    // A modal window left unbalanced would leave its layer disabled, so every counter must be back
    // at 0.
    for (int layer = 0; layer < kWindowLayerCount; ++layer) EXPECT_EQ(Layers().DisableCounter(layer), 0) << layer;
}

using ForcePaneTest = InfoForceListTest;

TEST_F(ForcePaneTest, CorpsCountRetainerMarksAndTheForceMark) {
    CGame& game = world.Game();
    // A second corps for force 0, which makes its corps count 2 while force 1 keeps one.
    world.AddCorps(2, 0);
    game.gundans[2].leaderId = 11;
    game.gundans[0].leaderId = 10;
    game.gundans[1].leaderId = 20;
    CForce& force = game.forces[0];
    // Only the first retainer slot is taken; 0xFFFF marks a vacant one.
    force.juushinId = {11, 0xFFFF, 0xFFFF};
    world.Officer(11).juushinSkillId = 2;
    CCmnWindow list;
    list.SetVisible(true);
    SInfoForcePane pane;
    pane.Paint(list, &force, 0);
    EXPECT_EQ(CountInfoForceGundan(0), 2);
    EXPECT_EQ(pane.shownCorps, 2);
    // Page 0 adds 20 rows of statistics to the 8 that are painted whatever the page.
    EXPECT_EQ(pane.rows.used, 8u + 20u);
    EXPECT_TRUE(pane.retainerMarks[0].visible != 0);
    EXPECT_FALSE(pane.retainerMarks[1].visible != 0) << "a vacant slot has no mark";
    EXPECT_EQ(CountInfoForceGundan(60), 0);
    // The force mark shows for the force in whose city the game's marked officer has his home.
    game.state.specialOfficerId = 10;
    for (const int id : {0, 1}) {
        CForce& shown = game.forces[static_cast<std::size_t>(id)];
        int key = 0;
        (void)GetForceColumnValue(36, &shown, &key, -1);
        // Checks the premise through the force column first, so a failure of the mark below points
        // at the pane and not at the world set up here.
        ASSERT_EQ(key != 0, id == 0) << "officer 10's home is force 0's city";
        // The same pane is painted again, so its row count must start over, from 28 down to 8, and
        // the mark shown for force 0 must go out for force 1.
        pane.Paint(list, &shown, -1);
        EXPECT_EQ(pane.forceMark.visible != 0, id == 0) << id;
        EXPECT_EQ(pane.rows.used, 8u) << "no statistics off page 0";
    }
}

}  // namespace
}  // namespace zorel::test
