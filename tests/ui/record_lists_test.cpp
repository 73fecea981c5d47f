// The information menu's record lists over the test world (each builder's records and order, the
// own-force lists of a player without a force), the openers' sort passes on officers whose column
// values make each pass decide, and the map screen's menu loop: the layers, the panels and the
// filter manager it puts back, and the menu shown again after each list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "app/record_lists.h"
#include "battle/war_mode.h"
#include "data/game.h"
#include "lists/heika_lists.h"
#include "lists/info_list.h"
#include "lists/rank_list.h"
#include "lists/master_lists.h"
#include "screens/mapinfo/jishou_history.h"
#include "screens/mapinfo/jishou_log.h"
#include "march/battle_resolve.h"
#include "march/figures/gunzei_manager.h"
#include "screens/strategy_screen.h"
#include "tests/rules/test_world.h"
#include "tests/ui/settings_harness.h"
#include "text/columns/bushou_columns.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/info_menu.h"
#include "tests/support/map_screen_reset.h"

namespace {

using zorel::test::PopupPass;
using W = zorel::test::World;

// These are base text numbers: a record's own text sits at the base plus its id, so skill 14 is
// named by text 15657 + 14 = 15671.
constexpr int kSkillNames = 15657;
constexpr int kHeikaNames = 17223;
constexpr int kTacticsNames = 17353;
constexpr int kNameReadings = 10435;

// Reduces gathered pointers to ids in the same order, so that one expectation can compare a whole
// list. The cast brings the differing id widths of the record types to int. Each pointer is
// dereferenced, so a row must not be null.
template <class T>
std::vector<int> Ids(const std::vector<T*>& rows) {
    std::vector<int> ids;
    for (const T* row : rows) ids.push_back(static_cast<int>(row->id));
    return ids;
}

// The browses the openers started, as the headless answer saw them.
std::vector<SInfoBrowseRequest>& Browses() {
    // Function-local static, because NoteBrowse is a free function with no fixture to write to.
    // The list therefore outlives a test, and SetUp has to empty it.
    static std::vector<SInfoBrowseRequest> browses;
    return browses;
}

// Stores a copy of the request, so its kind, rows and arguments can still be checked after the
// opener has returned.
void NoteBrowse(const SInfoBrowseRequest& request) { Browses().push_back(request); }

class RecordListsTest : public zorel::test::SettingsHarness {
protected:
    void FillTexts(zorel::test::SettingsTexts& texts) override {
        // Which ids get a name matters. BuildWorld also makes skill 5, which has no text here and
        // so drops out of the named skills, while skill 20 is named but lies past the first
        // fifteen. Of 2, 5, 14 and 20 this leaves 2 and 14.
        for (int id : {2, 14, 20}) texts.game[kSkillNames + id] = "skill";
        for (int id : {0, 1, 2, 3, 4, 39}) texts.game[kHeikaNames + id] = "troops";
        for (int id : {3, 8}) texts.game[kTacticsNames + id] = "tactic";
        // The readings run against the ids: officer 12 reads "a" and officer 11 "b", so a sort by
        // reading gives a different order from a sort by id.
        texts.game[kNameReadings + 11] = "b";
        texts.game[kNameReadings + 12] = "a";
    }
    void SetUp() override {
        SettingsHarness::SetUp();
        Browses().clear();
        // The current double is fetched before it is replaced, so TearDown can put back exactly
        // what was installed before this test.
        savedBrowse_ = GetInfoBrowseDouble();
        InstallInfoBrowseDouble(&NoteBrowse);
        // The real event history opens.
        savedHistory_ = GetJishouHistoryDouble();
        InstallJishouHistoryDouble(nullptr);
        // The map screen, the army manager and the battle resolutions live outside the fixture, so
        // they are reset here to keep one test's state out of the next.
        ResetMapScreen();
        ResetGunzeiManager();
        ResetBattleResolutions();
    }
    void TearDown() override {
        // Both doubles go back before the harness takes down its own part, the reverse of the
        // order in SetUp.
        InstallInfoBrowseDouble(savedBrowse_);
        InstallJishouHistoryDouble(savedHistory_);
        SettingsHarness::TearDown();
    }
    InfoBrowseDouble savedBrowse_ = nullptr;
    JishouHistoryDouble savedHistory_ = nullptr;
    // The standard world with ranks, items, armies, troop kinds, tactics and skills of its own.
    void BuildWorld() {
        world_.BuildStandardScenario();
        world_.SetPlayer(W::kCao);
        CGame& game = world_.Game();
        // An id of 0xFF marks a rank as not in use. Clearing the whole table first means that just
        // ranks 1, 3 and 5, set on the next line, are gathered.
        for (CRank& rank : game.ranks) rank.id = 0xFF;
        for (int id : {1, 3, 5}) game.ranks[id].id = static_cast<std::uint8_t>(id);
        // The ruler holds rank 1 and an officer of his rank 3. The own-rank builder puts the held
        // ranks before the ruler's, so it must give 3, 1 and not the order by id.
        world_.Officer(W::kCao).rankId = 1;
        world_.Officer(W::kXun).rankId = 3;
        // Items: 7 with Shu, 2 with Wei, 5 hidden with Wei's ruler.
        for (int id : {7, 2, 5}) {
            game.items[id].id = static_cast<std::uint16_t>(id);
            (void)game.itemList.Add(static_cast<std::uint16_t>(id));
        }
        game.items[7].holdState = 1;
        game.items[7].ownerId = W::kLiu;
        game.items[2].holdState = 1;
        game.items[2].ownerId = W::kCao;
        // Hold state 0 hides item 5 from the list of items in play. It still counts among the
        // ruler's own items, which come out as 2, 5.
        game.items[5].holdState = 0;
        game.items[5].ownerId = W::kCao;
        // Armies 4 (Shu) and 2 (Wei); army 6 (Wei) is not marching but its unit still has a leader.
        (void)world_.AddArmy(4, W::kLiu);
        (void)world_.AddArmy(2, W::kCao);
        // The changed state takes army 6 out of the marching armies, which are 2 and 4, but leaves
        // its unit among the units with a leader, which are 2, 4 and 6. Armies 4 and 2 were added
        // in that order and still come back by number.
        world_.AddArmy(6, W::kXiahou).stateCode = 1;
        // Troop kinds in runtime order 4, 0, 1, 2, 3, 39: 1 is kept out of the basic kinds.
        const std::array<std::pair<int, int>, 6> kinds = {{{4, 1}, {0, 0}, {1, 2}, {2, 3}, {3, 4}, {39, 1}}};
        for (auto [id, kind] : kinds) {
            game.heikas[id].id = static_cast<std::uint8_t>(id);
            game.heikas[id].attr[0] = static_cast<std::uint8_t>(kind);
            game.heikas[id].codeB = 0;
            (void)game.heikaList.Add(static_cast<std::uint16_t>(id));
        }
        game.heikas[1].codeB = 1;
        // Added as 8, 3 on purpose: the builder keeps this order, while the opened list shows 3,
        // 8.
        for (int id : {8, 3}) {
            game.tactics[id].id = static_cast<std::uint16_t>(id);
            (void)game.tacticsList.Add(static_cast<std::uint16_t>(id));
        }
        for (int id : {2, 5, 14, 20}) game.skills[id].id = static_cast<std::uint8_t>(id);
        for (CJuushinSkill& skill : game.juushinSkills) skill.id = 0xFF;
        // Each pair is an id and its class. Skill 6 has class 3, just past the accepted range 0-2,
        // so the builder must return 0 and 4.
        for (auto [id, value] : {std::pair{0, 1}, std::pair{4, 2}, std::pair{6, 3}}) {
            game.juushinSkills[id].id = static_cast<std::uint8_t>(id);
            game.juushinSkills[id].value = static_cast<std::uint8_t>(value);
        }
        FillOfficerList();
    }
    // Rebuilds the list of officers from the officer array. The list is a snapshot, so this has to
    // run again after a test adds officers or changes their state. Clearing first keeps a second
    // call from adding an officer twice.
    void FillOfficerList() {
        CGame& game = world_.Game();
        game.officerList.Clear();
        for (const CBushou& b : game.bushous)
            if (b.id < CBushou::kCount && b.state <= 4) (void)game.officerList.Add(b.id);
    }

    zorel::test::TestWorld world_;
};

// ---------------------------------------------------------------------------------------------
// The builders

using Built = std::pair<bool, std::vector<int>>;
// Wraps a builder for one record type in a function without arguments that returns its flag and
// the ids. The record type disappears from the signature, so builders for ranks, cities and skills
// can stand in one table.
template <class T>
std::function<Built()> From(bool (*build)(std::vector<T*>&)) {
    return [build] {
        std::vector<T*> rows;
        const bool any = build(rows);
        return Built{any, Ids(rows)};
    };
}

TEST_F(RecordListsTest, EachBuilderGathersItsRecordsInOrder) {
    BuildWorld();
    // The free officer and the captive are listed too.
    const std::vector<int> allOfficers = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, W::kWander, W::kLu};
    const std::vector<int> weiOfficers = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    // One row per builder: a label for the failure trace, the wrapped call, and the ids in the
    // order they must come out.
    struct Case {
        const char* what;
        std::function<Built()> build;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"forces with a ruler", From(ListExistingForces), {0, 1}},
        {"ranks in use", From(ListActiveRanks), {1, 3, 5}},
        {"officers of states 2, 3, 4 and 6", From(ListActiveBushou), allOfficers},
        {"corps with a leader", From(ListExistingGundan), {0, 1, 2}},
        {"items in play", From(ListActiveItems), {7, 2}},
        {"marching armies", From(ListActiveGunzei), {2, 4}},
        {"units with a leader", From(ListActiveButai), {2, 4, 6}},
        {"own ranks: the held ones, then the ruler's", From(ListPlayerForceRanks), {3, 1}},
        {"own officers", From(ListPlayerForceBushou), weiOfficers},
        {"own corps", From(ListPlayerForceGundan), {0, 1}},
        {"own cities", From(ListPlayerForceCities), {0, 1, 2}},
        {"own items, hidden ones too", From(ListPlayerForceItems), {2, 5}},
        {"own armies", From(ListPlayerForceGunzei), {2}},
        {"own units by their city", From(ListPlayerForceButai), {2, 6}},
        {"basic troop kinds", From(ListTroopKinds), {4, 0}},
        {"siege weapons", From(ListSiegeKinds), {2}},
        {"ships", From(ListShipKinds), {3}},
        {"tactics", From(ListTactics), {8, 3}},
        {"named skills among the first fifteen", From(ListNamedSkills), {2, 14}},
        {"key-retainer skills of classes 0-2", From(ListKeyRetainerSkills), {0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Built got = c.build();
        EXPECT_EQ(got.second, c.expected);
        // The returned flag must say whether anything was gathered. The cases here all expect
        // records; the empty result is checked with the player without a force.
        EXPECT_EQ(got.first, !c.expected.empty());
    }
    // Every city, in array order.
    const Built cities = From(ListCities)();
    // A fatal check, because the next line reads five elements from the start of the vector.
    ASSERT_EQ(cities.second.size(), static_cast<std::size_t>(CCity::kCount));
    EXPECT_EQ(std::vector<int>(cities.second.begin(), cities.second.begin() + 5), (std::vector<int>{0, 1, 2, 3, 4}));
}

// The mask has one byte per menu entry, 1 for enabled and 0 for greyed out, and its index is the
// entry number that ClickEntry takes. Entries 8 to 14 are the own-force lists.
TEST_F(RecordListsTest, APlayerWithoutAForceSeesEveryOwnForceEntryDisabled) {
    BuildWorld();
    std::array<std::uint8_t, kInfoMenuMaskBytes> mask{};
    BuildInfoMenuMask(mask.data());
    EXPECT_EQ(mask, (std::array<std::uint8_t, kInfoMenuMaskBytes>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // With the free officer as player, the seven bytes from 8 to 14 turn to 0 while the eight
    // before them and the three after them keep their 1.
    world_.SetPlayer(W::kWander);
    BuildInfoMenuMask(mask.data());
    EXPECT_EQ(mask, (std::array<std::uint8_t, kInfoMenuMaskBytes>{1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
    std::vector<CRank*> ranks;
    EXPECT_FALSE(ListPlayerForceRanks(ranks));
    EXPECT_TRUE(ranks.empty());
    // An empty land greys out its whole-land lists too; the last three entries stay.
    for (CForce& force : world_.Game().forces) force.rulerId = 0xFFFF;
    for (CButai& unit : world_.Game().butais) unit.bushouId[0] = -1;
    BuildInfoMenuMask(mask.data());
    EXPECT_EQ(mask[0], 0);
    EXPECT_EQ(mask[6], 0);
    EXPECT_EQ(mask[15], 1);
}

// ---------------------------------------------------------------------------------------------
// The openers

TEST_F(RecordListsTest, TheOfficerListIsSortedByEachPassInTurn) {
    // Force 0 (the player's) holds cities 2 and 3, force 1 cities 0 and 1. The last pass (the
    // player's home cities) puts the player's officers first, by their home city, and force 1's
    // after them; among those the city (ascending) puts ruler 15 last and the post puts governor
    // 14 before 13; among the player's officers of city 3 the name reading puts 12 ("a") before
    // 11 ("b").
    world_.AddForce(0);
    // This test starts from an empty world instead of BuildWorld, so the six officers added below
    // are the whole list and each place in the result can be explained.
    world_.AddForce(1);
    (void)world_.AddCorps(0, 0);
    (void)world_.AddCorps(1, 1);
    (void)world_.AddCity(0, 1);
    (void)world_.AddCity(1, 1);
    (void)world_.AddCity(2, 0);
    (void)world_.AddCity(3, 0);
    (void)world_.AddServing(10, 0, 2);
    (void)world_.AddServing(11, 0, 3);
    (void)world_.AddServing(12, 0, 3);
    (void)world_.AddServing(13, 1, 0);
    (void)world_.AddServing(14, 1, 0);
    (void)world_.AddServing(15, 1, 1);
    world_.MakeRuler(0, 10);
    world_.MakeRuler(1, 15);
    // Without the post, nothing set up here would put 14 before 13: both serve force 1 in city 0.
    world_.MakeTaishu(0, 14);
    world_.SetPlayer(10);
    // Must follow the officers and their posts, since the openers read the list filled here.
    FillOfficerList();
    ShowBushouList(4);
    ASSERT_EQ(Browses().size(), 1u);
    EXPECT_EQ(Browses()[0].kind, EInfoListKind::Bushou);
    // Officers 12 and 11 share a force and a city, so the later passes see them as equal and must
    // leave them in the order the reading gave. A pass that moved equal rows would break this
    // result.
    EXPECT_EQ(Browses()[0].rows, (std::vector<int>{10, 12, 11, 14, 13, 15}));
    // The menu's browse is not top level and brings no chain of its own.
    EXPECT_FALSE(Browses()[0].args.topLevel);
    EXPECT_EQ(Browses()[0].args.chainFlag, nullptr);
    EXPECT_EQ(Browses()[0].args.firstTab, -1);
    // The own-force entry lists the player's force alone, in the same order.
    ShowBushouList(11);
    // The recorded browses add up within a test, so the second opener's request is at index 1.
    ASSERT_EQ(Browses().size(), 2u);
    EXPECT_EQ(Browses()[1].rows, (std::vector<int>{10, 12, 11}));
}

// ---------------------------------------------------------------------------------------------
// The map screen's menu

class RecordListsMenuTest : public RecordListsTest {
protected:
    // Computes a click inside an entry's button from the menu's anchor. Entries 1-7 and 8-14 form
    // two columns with rows 40 apart, so entries 4 and 11 share the row at 117 + 40 * 3 = 237 and
    // differ in x, 50 against 180. Entry 0 stands above them and the entries from 15 on below,
    // from 409. The final 20 and 10 move the point off the button's corner.
    static std::vector<PopupPass> ClickEntry(int entry) {
        const SAnchor at = GetDialogAnchor(kInfoMenuWidth, kInfoMenuHeight);
        const int x = entry >= 8 && entry <= 14 ? 180 : 50;
        const int y = entry == 0 ? 29 : entry <= 14 ? 117 + 40 * ((entry - 1) % 7) : 409 + 40 * (entry - 15);
        return LeftClick(at.x + x + 20, at.y + y + 10);
    }
};

TEST_F(RecordListsMenuTest, TheMenuComesBackAfterEachListAndPutsTheScreenBack) {
    BuildWorld();
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_CityInfoWin.SetVisible(true);
    // The two panels start in different states, so putting them back can be told apart from simply
    // switching both on.
    screen.sidePanelShown = {true, false};
    CFilterWinMgr* manager = GetFilterWinMgr();
    manager->Caption().captionImage = 30;
    // The counters are read before the menu runs and compared relative to these values, so holds
    // that already exist on a layer do not matter.
    const int layer8 = Layers().DisableCounter(8);
    const int layer13 = Layers().DisableCounter(13);
    std::vector<int> seenLayer8;
    std::vector<std::uint8_t> seenMarkers;
    // Runs from inside the menu loop, while the menu is open, to catch the state that is gone
    // again once RunSelectionMenu returns.
    const auto note = [&] {
        seenLayer8.push_back(Layers().DisableCounter(8));
        seenMarkers.push_back(ArmyMarkersShown);
        // A list hides a panel; leaving the menu shows it again.
        screen.sidePanelShown[0] = false;
    };
    // The officers' list goes to the recording double and does not open a window, so no right
    // click is needed to close it. The click on entry 11 can hit only if the menu has been shown
    // again, and the right click then leaves the menu.
    std::vector<PopupPass> script = ClickEntry(4);
    script.front().action = note;
    script = Then(script, ClickEntry(11));
    script = Then(script, RightClick());
    Script(script);
    CFieldOperate control;
    control.RunSelectionMenu();
    EXPECT_TRUE(ScriptDone());
    ASSERT_EQ(seenLayer8.size(), 1u);
    // The open menu holds layer 8 disabled twice on top of what was there; afterwards the counter
    // must be back at its first value.
    EXPECT_EQ(seenLayer8[0], layer8 + 2);
    EXPECT_EQ(seenMarkers[0], 0);
    EXPECT_EQ(Layers().DisableCounter(8), layer8);
    EXPECT_EQ(Layers().DisableCounter(13), layer13);
    EXPECT_EQ(ArmyMarkersShown, 1);
    ASSERT_EQ(Browses().size(), 2u);
    EXPECT_EQ(Browses()[0].kind, EInfoListKind::Bushou);
    EXPECT_EQ(Browses()[1].kind, EInfoListKind::Bushou);
    // Entry 4 lists the whole land and entry 11 Wei alone. By the builder cases that is fifteen
    // officers against ten.
    EXPECT_LT(Browses()[1].rows.size(), Browses()[0].rows.size());
    EXPECT_TRUE(screen.sidePanelShown[0]);
    EXPECT_FALSE(screen.sidePanelShown[1]);
    EXPECT_EQ(manager->Caption().captionImage, 30);
    EXPECT_FALSE(manager->IsVisible());
}

// The caption bar's lists button runs the strategy loop's information menu: the officers' entry
// opens the officers' list; once the loop is gone the button runs nothing.
TEST_F(RecordListsMenuTest, TheCaptionBarsListsButtonRunsTheInformationMenu) {
    BuildWorld();
    CCmnSystemButtonSet& set = GetFilterWinMgr()->SystemButtons();
    set.Setup();
    CImageButton& lists = set.buttons[1];
    ASSERT_EQ(lists.GetId(), kSystemButtonLists);
    {
        // The block limits the life of the field control. The handlers it registers must work
        // inside the block and be gone after it.
        CFieldOperate control;
        control.RegisterMapScreenHandlers();
        // The script is set before the press, because pressing the button runs the whole menu loop
        // before it returns.
        Script(Then(ClickEntry(4), RightClick()));
        Layers().PressControl(&lists);
        EXPECT_TRUE(ScriptDone());
        ASSERT_EQ(Browses().size(), 1u);
        EXPECT_EQ(Browses()[0].kind, EInfoListKind::Bushou);
    }
    // Emptied so that a browse started by the second press could not be mistaken for the first
    // one.
    Browses().clear();
    Layers().PressControl(&lists);
    EXPECT_TRUE(Browses().empty());
}

TEST_F(RecordListsMenuTest, TheMasterListMenuOpensEachMasterList) {
    BuildWorld();
    // The second menu has its own height and so its own anchor. Its entries stand in one column 40
    // apart: entry 5 is clicked at 30 + 200 + 10 = 240 below the anchor.
    const auto other = [](int entry) {
        const SAnchor at = GetDialogAnchor(kInfoMenuWidth, kInfoOtherMenuHeight);
        return LeftClick(at.x + 70, at.y + 30 + 40 * entry + 10);
    };
    std::vector<PopupPass> script = ClickEntry(15);
    // The troop types, siege weapons, ships, tactics, skills and key-retainer skills open in their
    // own lists, view only; a right click closes each.
    struct Shown {
        // The values of -1 mean not seen. The guide is noted for the first three kinds of list and
        // stays -1 for the others.
        int mode = -1;
        std::vector<int> rows;
        int guide = -1;
    };
    std::vector<Shown> shown;
    // Runs while a list is open and tells by its dynamic type which list it is. Other controls on
    // the layer are skipped, so each entry adds one record as long as exactly one list is open.
    const auto look = [&] {
        for (CCmnControl* control : Layers().Layer(kIchiranWindowLayer)) {
            Shown seen;
            const auto rowsOf = [&seen](const auto& list) {
                seen.mode = list.mode;
                for (const auto& row : list.rows) seen.rows.push_back(row.record->id);
            };
            if (const auto* troops = dynamic_cast<const CIchiranHeikaList*>(control)) {
                rowsOf(*troops);
                seen.guide = GetFilterWinMgr()->Caption().captionImage;
            } else if (const auto* siege = dynamic_cast<const CIchiranHeikiList*>(control)) {
                rowsOf(*siege);
                seen.guide = GetFilterWinMgr()->Caption().captionImage;
            } else if (const auto* ships = dynamic_cast<const CIchiranKansenList*>(control)) {
                rowsOf(*ships);
                seen.guide = GetFilterWinMgr()->Caption().captionImage;
            } else if (const auto* list = dynamic_cast<const CIchiranTacticsList*>(control)) {
                seen.mode = list->mode;
                for (const auto& row : list->rows) seen.rows.push_back(row.record->id);
            } else if (const auto* skills = dynamic_cast<const CIchiranSkillList*>(control)) {
                seen.mode = skills->mode;
                for (const auto& row : skills->rows) seen.rows.push_back(row.record->id);
            } else if (const auto* retainers = dynamic_cast<const CIchiranJuushinSkillList*>(control)) {
                seen.mode = retainers->mode;
                for (const auto& row : retainers->rows) seen.rows.push_back(row.record->id);
            } else {
                continue;
            }
            shown.push_back(seen);
        }
    };
    // Three steps per entry: the click that opens the list, a pass with the mouse parked at (5, 5)
    // that looks at it, and the right click that closes it. The second menu must then be back for
    // the next click.
    for (int entry = 0; entry < 6; ++entry) {
        script = Then(script, other(entry));
        script.push_back({{5, 5, 0}, false, look});
        script = Then(script, RightClick());
    }
    // This one closes the second menu and returns to the information menu, where entry 16 is
    // clicked next.
    script = Then(script, RightClick());
    // The last entry opens the event history, which a right click closes.
    bool historyShown = false;
    const auto lookForHistory = [&] {
        // Searches every layer, so the check does not depend on which one the history window uses.
        for (int layer = 0; layer < kWindowLayerCount; ++layer)
            for (CCmnControl* control : Layers().Layer(layer))
                if (dynamic_cast<const CJishouRirekiWinBase*>(control) != nullptr) historyShown = true;
    };
    script = Then(script, ClickEntry(16));
    script.push_back({{5, 5, 0}, false, lookForHistory});
    script = Then(script, RightClick());
    script = Then(script, RightClick());
    Script(script);
    CFieldOperate control;
    control.RunSelectionMenu();
    EXPECT_TRUE(ScriptDone());
    EXPECT_TRUE(historyShown);
    ASSERT_EQ(shown.size(), 6u);
    // The rows are in the order shown, not the order gathered: the builders give troop kinds 4, 0
    // and tactics 8, 3, and the open lists show 0, 4 and 3, 8.
    const std::vector<std::vector<int>> rows = {{0, 4}, {2}, {3}, {3, 8}, {2, 14}, {0, 4}};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].mode, kIchiranModeView);
        EXPECT_EQ(shown[i].rows, rows[i]);
    }
    EXPECT_EQ(shown[0].guide, 91) << "the troop types' guide";
    EXPECT_EQ(shown[1].guide, 92);
    EXPECT_EQ(shown[2].guide, 93);
}

TEST_F(RecordListsMenuTest, TheRankEntriesOpenTheRankListViewOnlyWithItsGuideAndTabs) {
    BuildWorld();
    struct Shown {
        int mode = -1;
        std::vector<int> rows;
        std::vector<int> tabs;
        int guide = -1;
    };
    std::vector<Shown> shown;
    const auto look = [&] {
        for (CCmnControl* control : Layers().Layer(kIchiranWindowLayer)) {
            const auto* list = dynamic_cast<const CIchiranRankList*>(control);
            if (list == nullptr) continue;
            Shown seen;
            seen.mode = list->mode;
            for (const auto& row : list->rows) seen.rows.push_back(row.record->id);
            // Reads just the tabs in use, as many as the count says, so that the whole-land and
            // own-force tab sets can be compared exactly.
            for (int t = 0; t < list->tab.GetTabCount(); ++t) seen.tabs.push_back(list->tab.tabIds[static_cast<std::size_t>(t)]);
            seen.guide = GetFilterWinMgr()->Caption().captionImage;
            shown.push_back(seen);
        }
    };
    std::vector<PopupPass> script;
    // Entry 1 is the whole-land rank list and entry 8 the own-force one. Both run in one menu
    // session, so the second click also needs the menu to have come back.
    for (const int entry : {1, 8}) {
        script = Then(script, ClickEntry(entry));
        script.push_back({{5, 5, 0}, false, look});
        script = Then(script, RightClick());
    }
    script = Then(script, RightClick());
    Script(script);
    CFieldOperate control;
    control.RunSelectionMenu();
    EXPECT_TRUE(ScriptDone());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].mode, kIchiranModeView);
    EXPECT_EQ(shown[0].rows, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(shown[0].tabs, (std::vector<int>{0, 1}));
    EXPECT_EQ(shown[0].guide, kRankListGuide);
    // The own-force list is in the whole-land list's column order, on tab 3 alone.
    EXPECT_EQ(shown[1].rows, (std::vector<int>{1, 3}));
    EXPECT_EQ(shown[1].tabs, (std::vector<int>{3}));
}

}  // namespace
