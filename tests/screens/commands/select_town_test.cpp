// The town selection over the small map: which picks end it and which are refused, the decide
// button with and without the dialog's town, the town list's choice, the plates it locks, and the
// open window it leaves behind (none) once closed or destroyed.
#include "screens/commands/select_town_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game.h"
#include "lists/master_lists.h"
#include "ui/sprites/layout_anchors.h"
#include "march/target_func.h"
#include "tests/screens/map_input_harness.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// Each test puts a selection window on the stack, opens it, gives it candidates and then drives it
// with a mouse script or calls its callbacks directly. The callbacks are free functions that find
// the open window through g_SelectTownWin, so a case closes its window before the next one opens
// another. RunSelection wraps the whole sequence for the tests that go through the window's own
// loop. Results stay readable after the run, and the plates' locks are read from the shared
// screen.
class SelectTownTest : public MapScreenHarness {
protected:
    void SetUp() override {
        MapScreenHarness::SetUp();
        // The plates stand over their places at zoom level 3; a click on one picks its place.
        MapFixture::SetZoom(3);
        // The flag goes on before the update, so that the update lays the plates out and the
        // clicks have positions to aim at. Emptying the sound log afterwards keeps the noise of
        // the setup out of the lists the tests compare.
        Screen().m_OnMapInfoShown = true;
        Screen().UpdateOnMapInfoWins();
        (void)TakeSoundLog();
    }
    void TearDown() override {
        MapScreenHarness::TearDown();
    }

    static CTown* Town(int id) { return &GetGameData().towns[static_cast<std::size_t>(id)]; }
    static STargetRef PlaceRef(int place) { return STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(place))); }

    // A left click in the middle of the plate of a city, a town or a gate.
    static std::vector<PopupPass> ClickOnPlate(int place) {
        CStrategyWinMgr& s = Screen();
        const CStrategyInfoWindow* plate = nullptr;
        // Places are numbered in one row: cities, then towns, then gates. Taking off the first
        // number of the range gives the index, so kFriendlyTownPlace is town plate 0 and
        // kGatePlace is gate plate 0. The tests run from the lowest range up, so their order
        // matters.
        if (place < Map::kFriendlyTownPlace) plate = &s.m_CityInfoWins[static_cast<std::size_t>(place)];
        else if (place < Map::kGatePlace) plate = &s.m_TownInfoWins[static_cast<std::size_t>(place - Map::kFriendlyTownPlace)];
        else plate = &s.m_GateInfoWins[static_cast<std::size_t>(place - Map::kGatePlace)];
        // The position is read when the script is built, not when it is played, so the plates must
        // be in place before this is called.
        return LeftClick(plate->x + plate->width / 2, plate->y + plate->height / 2);
    }
    static std::vector<PopupPass> ClickOn(const CCmnControl& control) {
        // The absolute rectangle is needed because a button's own x and y count from its parent,
        // while the mouse works in screen units.
        const SViewRect r = control.GetAbsoluteRect();
        return LeftClick(r.x + r.width / 2, r.y + r.height / 2);
    }

    // The dialog's order: open, candidates, its current town, then the run over the script.
    bool RunSelection(CCmnSelectTownWin& window, const std::vector<CTown*>& candidates, int chosenTown,
                      const std::function<std::vector<PopupPass>()>& script) {
        window.Open();
        window.SetCandidates(candidates);
        window.AddChosenTown(chosenTown);
        // The screen's update places the plates: the selection shows the town plates.
        Screen().UpdateOnMapInfoWins();
        // The input of the last frame let go, so that the run starts from a still mouse.
        UpdateInput({5, 5, 0});
        // The script comes as a function and is built only here, after Open and the update,
        // because the click helpers read the positions of plates and buttons at the moment they
        // are called.
        Script(script());
        // The window is still open on return: the caller reads its results and then closes it.
        return window.Run();
    }

    static std::vector<int> ResultIds(const CCmnSelectTownWinBase& window) {
        std::vector<int> ids;
        for (const CTown* town : window.results) ids.push_back(town->id);
        return ids;
    }
};

TEST_F(SelectTownTest, OnlyACandidateTownEndsThePick) {
    // With the plates unlocked for the run, every click reaches the candidate test; with the
    // run's lock a plate that is no candidate's takes no click at all.
    const struct {
        const char* name;
        int place;
        // True takes the run's lock off, so that the click gets as far as the candidate test.
        bool unlocked;
        bool accepted;
        std::vector<std::string> sounds;
    } cases[] = {
        {"candidate town", Map::kFriendlyTownPlace, false, true, {"Se 0"}},
        {"town that is no candidate", Map::kHostileTownPlace, true, false, {"Se 3", "Se 2"}},
        {"locked town plate", Map::kHostileTownPlace, false, false, {"Se 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCmnSelectTownWin window;
        // A refused pick leaves the run going: the right click then cancels it.
        const bool ran = RunSelection(window, {Town(Map::kFriendlyTown)}, -1, [&] {
            // An accepted town ends the run at the first click, so the right click adds no "Se 2"
            // in that case.
            std::vector<PopupPass> script = Then(ClickOnPlate(c.place), RightClick());
            // The unlocking is tied to the first pass because the run sets its lock when it
            // starts; done before Run, it would be overwritten.
            if (c.unlocked) script.front().action = [] { Screen().SetSelectionLock(0); };
            return script;
        });
        EXPECT_EQ(ran, c.accepted);
        EXPECT_EQ(ResultIds(window), c.accepted ? std::vector<int>{Map::kFriendlyTown} : std::vector<int>{});
        EXPECT_EQ(Sounds(), c.sounds);
        window.Close();
    }
}

TEST_F(SelectTownTest, ThePickOfAnythingButACandidateTownIsRefused) {
    CCmnSelectTownWin window;
    // No run is needed here, but the window must be open: without one the check answers false even
    // for a candidate.
    window.Open();
    window.SetCandidates({Town(Map::kFriendlyTown)});
    const STargetRef candidate = PlaceRef(Map::kFriendlyTownPlace);
    // The table fixes how a list of picks is judged: an empty one passes, a city ahead of the
    // candidate does no harm, but another town ahead of it refuses the whole pick. A list without
    // a town in it is refused.
    const struct {
        const char* name;
        std::vector<STargetRef> picks;
        bool accepted;
    } cases[] = {
        {"nothing (the cancel)", {}, true},
        {"the candidate town", {candidate}, true},
        {"a town that is no candidate", {PlaceRef(Map::kHostileTownPlace)}, false},
        {"a city", {PlaceRef(World::kXuchang)}, false},
        {"a gate", {PlaceRef(Map::kGatePlace)}, false},
        {"an army", {STargetRef::Army(MapFixture::Army(Map::kHostileArmyA))}, false},
        {"a city before the candidate town", {PlaceRef(World::kXuchang), candidate}, true},
        {"another town before the candidate", {PlaceRef(Map::kHostileTownPlace), candidate}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPickedTownCandidate(c.picks), c.accepted) << c.name;
    window.Close();
}

TEST_F(SelectTownTest, TheDecideButtonEndsWithTheDialogsTownWhenItIsACandidate) {
    const struct {
        const char* name;
        // The id handed to AddChosenTown; -1 stands for no town, and 300 must be turned away by
        // range before it is used as an index.
        int chosen;
        std::vector<int> result;
    } cases[] = {
        {"a candidate", Map::kFriendlyTown, {Map::kFriendlyTown}},
        {"no town", -1, {}},
        {"a town that is no candidate", Map::kHostileTown, {}},
        {"an id past the towns", 300, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCmnSelectTownWin window;
        const bool ran = RunSelection(window, {Town(Map::kFriendlyTown), nullptr}, c.chosen,
                                      [&] { return ClickOn(window.decideSet.buttons[1]); });
        EXPECT_EQ(window.candidates.size(), 1u) << "the null entry left out";
        // The dialog's town is kept only if it is a candidate, so the hostile town, -1 and 300 all
        // leave this list empty and the button has nothing to give.
        EXPECT_EQ(window.chosen.size(), c.result.size());
        EXPECT_EQ(ResultIds(window), c.result);
        EXPECT_EQ(ran, !c.result.empty()) << "an empty result is the caller's cancel";
        window.Close();
    }
}

TEST_F(SelectTownTest, TheRunLocksEveryPlateButTheCandidatesEvenWithoutAny) {
    const struct {
        const char* name;
        std::vector<CTown*> candidates;
        bool friendlyTownLocked;
    } cases[] = {
        {"one candidate", {Town(Map::kFriendlyTown)}, false},
        {"no candidates", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStrategyWinMgr& s = Screen();
        // Filled from inside the run, since the locks are gone once it returns. If the script
        // never played it would stay empty and the comparison below would fail.
        std::vector<int> during;
        CCmnSelectTownWin window;
        (void)RunSelection(window, c.candidates, -1, [&] {
            std::vector<PopupPass> script = RightClick();
            // The locks are read on the first pass, before the right click has ended the run.
            script.front().action = [&] {
                during = {s.m_TownInfoWins[Map::kFriendlyTown].selectionLock, s.m_TownInfoWins[Map::kHostileTown].selectionLock,
                          s.m_CityInfoWins[World::kXuchang].selectionLock, s.m_GateInfoWins[Map::kGate].selectionLock,
                          s.m_GunzeiInfoWins[Map::kHostileArmyA].selectionLock};
            };
            return script;
        });
        window.Close();
        // Same order as above: friendly town, hostile town, city, gate, army. Only the first
        // depends on the case; an empty candidate list locks it too instead of leaving everything
        // free.
        EXPECT_EQ(during, (std::vector<int>{c.friendlyTownLocked ? 1 : 0, 1, 1, 1, 1}));
        EXPECT_EQ(s.m_TownInfoWins[Map::kHostileTown].selectionLock, 0) << "released after the run";
        EXPECT_EQ(s.m_CityInfoWins[World::kXuchang].selectionLock, 0);
    }
}

TEST_F(SelectTownTest, TheTownListsChoiceIsTakenOnlyWithATown) {
    // The list in its single choice over the candidates: a click on a line takes its town, a
    // right click closes the list with none.
    const SAnchor at = GetDialogAnchor(kIchiranWidth, kIchiranAnchorHeight);
    // Lines are 32 high and start 88 below the list's top; the 16 aims at the middle. For n = 1
    // that is 88 + 32 + 16 = 136 below the top.
    const auto line = [at](int n) { return LeftClick(at.x + 14 + 200, at.y + 88 + 32 * n + 16); };
    const struct {
        const char* name;
        std::vector<PopupPass> script;
        bool taken;
    } cases[] = {
        {"the second line", line(1), true},
        {"the list closed", RightClick(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCmnSelectTownWin window;
        window.Open();
        // The order counts: the list shows the candidates as given, so its second line is the
        // hostile town, the result expected below.
        window.SetCandidates({Town(Map::kFriendlyTown), Town(Map::kHostileTown)});
        EXPECT_FALSE(window.listSet.IsVisible()) << "the list button stays hidden";
        std::vector<int> rows;
        std::vector<int> tabs;
        // These starting values cannot match what is expected below, so the test also fails if no
        // town list was found on the layer.
        int mode = -1;
        // The first pass only looks, with the mouse still and no button down. It copies the values
        // out because the list is open only while the click handler runs.
        std::vector<PopupPass> script = {{{5, 5, 0}, false, [&] {
                                              for (CCmnControl* control : GetWindowLayers().Layer(kIchiranWindowLayer)) {
                                                  const auto* list = dynamic_cast<const CIchiranTownList*>(control);
                                                  // Other controls share the layer, so anything that
                                                  // is not the town list is skipped.
                                                  if (list == nullptr) continue;
                                                  mode = list->mode;
                                                  for (const auto& row : list->rows) rows.push_back(row.record->id);
                                                  for (int t = 0; t < list->tab.GetTabCount(); ++t)
                                                      tabs.push_back(list->tab.tabIds[static_cast<std::size_t>(t)]);
                                              }
                                          }}};
        script.insert(script.end(), c.script.begin(), c.script.end());
        Script(script);
        // The call opens the list and plays the script to its end before it returns; true means
        // that a town was taken.
        EXPECT_EQ(OnTownSelectControlClick(kSelectListId, {}), c.taken);
        EXPECT_EQ(ResultIds(window), c.taken ? std::vector<int>{Map::kHostileTown} : std::vector<int>{});
        EXPECT_EQ(rows, (std::vector<int>{Map::kFriendlyTown, Map::kHostileTown}));
        EXPECT_EQ(mode, kIchiranModeSingle);
        EXPECT_EQ(tabs, (std::vector<int>{0, 0})) << "the tabs from the options SetCandidates gives";
        window.Close();
    }
}

TEST_F(SelectTownTest, NoTownWindowIsLeftOpenAfterCloseOrDestruction) {
    // The same pick is asked twice, accepted while the window is open and refused after Close, so
    // only the closing can explain the change.
    const std::vector<STargetRef> candidatePick = {PlaceRef(Map::kFriendlyTownPlace)};
    {
        CCmnSelectTownWin window;
        window.Open();
        window.SetCandidates({Town(Map::kFriendlyTown)});
        window.AddChosenTown(Map::kFriendlyTown);
        ASSERT_EQ(g_SelectTownWin, &window);
        EXPECT_TRUE(IsPickedTownCandidate(candidatePick));
        EXPECT_FALSE(IsPickedTownCandidate({PlaceRef(Map::kHostileTownPlace)}));
        EXPECT_TRUE(IsPickedTownCandidate({})) << "the cancel's empty pick passes";
        window.Close();
        EXPECT_EQ(g_SelectTownWin, nullptr);
        // A late callback finds no window and does nothing.
        EXPECT_FALSE(IsPickedTownCandidate(candidatePick));
        EXPECT_FALSE(OnTownSelectControlClick(kSelectDecideId, {}));
        EXPECT_EQ(window.results.size(), 1u) << "the result the caller read stays";
    }
    {
        // Close is left out on purpose: the end of the block destroys the window while it is still
        // open.
        CCmnSelectTownWin window;
        window.Open();
        window.SetCandidates({Town(Map::kFriendlyTown)});
    }
    EXPECT_EQ(g_SelectTownWin, nullptr);
    EXPECT_EQ(GetOpenSelection(), nullptr) << "destroyed open, it closed first";
    EXPECT_EQ(Screen().m_ScreenMode, 0);
    // The button was a member of the destroyed window, so one left on a layer would be a dangling
    // pointer. Every layer is searched.
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (const CCmnControl* control : Layers().Layer(layer))
            EXPECT_NE(control->GetId(), kSelectDecideId) << "no decide button left on layer " << layer;
}

}  // namespace
}  // namespace zorel::test
