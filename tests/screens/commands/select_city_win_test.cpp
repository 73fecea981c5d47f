// The city selection window over the small strategic map: picks refused and taken, the decide
// and list buttons, the diplomacy and list-view kinds' camera and stage, the plates' lock, and
// the open window's global pointer.
#include "screens/commands/select_city_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/city.h"
#include "data/game.h"
#include "march/target_func.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/overlay/selection_display.h"
#include "tests/screens/commands/select_harness.h"
#include "tests/screens/map_input_harness.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// Fixture for the city selection. Each test starts with the camera at rest and the sound log
// emptied, so a camera state saved before a run and the sounds read after it belong to that test
// alone.
class SelectCityWinTest : public SelectionHarness {
protected:
    void SetUp() override {
        SelectionHarness::SetUp();
        (void)GetMapFocus().FocusPlace(nullptr, 0);
        SettleCamera();
        (void)TakeSoundLog();
    }
    // The layers are given the address of a fixture member, so it is taken out again before the
    // fixture goes away. This also runs for tests that never added the button.
    void TearDown() override {
        Layers().RemoveView(&control_);
        SelectionHarness::TearDown();
    }

    // The click point is the plate's centre at the moment the script is built, not when it is
    // replayed. Scripts are built before the window opens, so a plate that moved in between would
    // be missed.
    static std::vector<PopupPass> ClickOnPlate(const CStrategyInfoWindow& plate) {
        return LeftClick(plate.x + plate.width / 2, plate.y + plate.height / 2);
    }
    static std::vector<PopupPass> ClickOnCity(int city) {
        return ClickOnPlate(Screen().m_CityInfoWins[static_cast<std::size_t>(city)]);
    }
    // A pass that only looks at the window while it runs.
    static std::vector<PopupPass> During(std::function<void()> look) { return {{{5, 5, 0}, false, std::move(look)}}; }
    // A button with the control id at the left edge on the top layer, and a click on it.
    std::vector<PopupPass> Control(int id) {
        control_.id = id;
        control_.layer = 18;
        control_.x = 4;
        control_.y = 300;
        control_.width = 40;
        control_.height = 20;
        control_.SetVisible(true);
        control_.SetPressSound(-1);
        // The button joins the layers as soon as the script is built, before the window under test
        // opens, and stays until RemoveView. A loop that calls this again has to remove it first.
        Layers().AddView(&control_);
        // The centre of the rectangle above: 4 + 40 / 2 = 24 and 300 + 20 / 2 = 310. Moving or
        // resizing the button means changing this point too.
        return LeftClick(24, 310);
    }
    void Settle() { UpdateInput({5, 5, 0}); }

    // Open with the candidates and the chosen city, run the script, read the result, close.
    struct SRun {
        bool returned = false;
        std::vector<int> result;
    };
    // The order matters: the kind is set before Open, while the candidates and the chosen city
    // follow it, because Open empties the chosen list. A chosen id of -1 stands for no chosen
    // city. When this returns the window is already closed, so what holds only during a run must
    // be captured by a script pass.
    SRun RunWith(CCmnSelectCityWin& w, int kind, const std::vector<int>& candidates, int chosen,
                 std::vector<PopupPass> script) {
        w.selectionKind = kind;
        w.Open();
        std::vector<CCity*> cities;
        for (int id : candidates) cities.push_back(City(id));
        w.SetCandidates(cities);
        w.AddChosenCity(chosen);
        Settle();
        Script(std::move(script));
        SRun run;
        run.returned = w.Run();
        // The ids are copied out before Close, so the checks do not depend on what the window
        // still holds afterwards.
        for (const CCity* city : w.result) run.result.push_back(city->GetId());
        w.Close();
        return run;
    }

    CCmnButton control_;
};

// A city outside the candidates is stopped twice. Its locked plate swallows the click without a
// sound, so Puyang then Xinye gives only "Se 0". With the plate unlocked the pick is refused with
// "Se 3" and the run goes on to take Xinye. The unlocking is a script pass because the locks are
// put on for the run itself.
TEST_F(SelectCityWinTest, OnlyACandidateCityIsTaken) {
    const struct {
        const char* name;
        std::vector<PopupPass> script;
        std::vector<int> result;
        std::vector<std::string> sounds;
    } cases[] = {
        {"a candidate", ClickOnCity(World::kXinye), {World::kXinye}, {"Se 0"}},
        {"another city's locked plate takes no click", Then(ClickOnCity(World::kPuyang), ClickOnCity(World::kXinye)),
         {World::kXinye}, {"Se 0"}},
        // A plate left unlocked by hand: the pick itself refuses the city.
        {"another city refused first",
         Then(During([] { Screen().UnlockCityInfoWin(World::kPuyang); }),
              Then(ClickOnCity(World::kPuyang), ClickOnCity(World::kXinye))),
         {World::kXinye}, {"Se 3", "Se 0"}},
        {"a right click cancels", RightClick(), {}, {"Se 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (void)TakeSoundLog();
        CCmnSelectCityWin w;
        const SRun run = RunWith(w, 3, {World::kChenliu, World::kXinye}, -1, c.script);
        EXPECT_EQ(run.result, c.result);
        // Run returns true exactly when it leaves a city in the result, so a cancel gives false
        // and an empty list.
        EXPECT_EQ(run.returned, !c.result.empty());
        EXPECT_EQ(Sounds(), c.sounds);
    }
}

// The accept test is a free function that gets only the picks and finds the candidates through the
// open window. The window therefore has to be open with its candidates set, but it need not be
// running.
TEST_F(SelectCityWinTest, TheAcceptTestTakesOnlyACandidateCity) {
    CCmnSelectCityWin w;
    w.selectionKind = 3;
    w.Open();
    w.SetCandidates({City(World::kChenliu), City(World::kXinye)});
    // Cities, towns and gates share one place index, and a city's id serves directly as its index.
    const auto place = [](int index) { return STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(index))); };
    const struct {
        const char* name;
        std::vector<STargetRef> picks;
        bool accepted;
    } cases[] = {
        {"nothing picked (a cancel)", {}, true},
        {"a candidate", {place(World::kXinye)}, true},
        {"another city", {place(World::kPuyang)}, false},
        {"a town", {place(Map::kFriendlyTownPlace)}, false},
        {"a gate", {place(Map::kGatePlace)}, false},
        {"a gate before a candidate", {place(Map::kGatePlace), place(World::kChenliu)}, true},
    };
    // An empty pick list must pass, or a cancel could not end the selection. The gate followed by
    // Chenliu shows that the search goes on past a first pick that is no candidate.
    for (const auto& c : cases) EXPECT_EQ(IsPickedCityCandidate(c.picks), c.accepted) << c.name;
    w.Close();
}

// These buttons end the run without a pick on the map: the answer is the city chosen beforehand,
// filtered by the candidates. Puyang is chosen but is no candidate, so the result is empty and Run
// returns false.
TEST_F(SelectCityWinTest, TheDecideAndListButtonsReturnTheChosenCity) {
    const struct {
        const char* name;
        int control;
        int chosen;
        std::vector<int> result;
        bool listMode;
    } cases[] = {
        {"decide keeps the chosen city", kSelectDecideId, World::kXinye, {World::kXinye}, false},
        {"decide without a chosen city gives nothing", kSelectDecideId, -1, {}, false},
        {"a chosen city that is no candidate is dropped", kSelectDecideId, World::kPuyang, {}, false},
        {"the list button does the same and remembers it", kSelectListId, World::kChenliu, {World::kChenliu}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCmnSelectCityWin w;
        const SRun run = RunWith(w, 25, {World::kChenliu, World::kXinye}, c.chosen, Control(c.control));
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.returned, !c.result.empty());
        // The window is already closed here, so the flag has to outlive Close for the next Open to
        // see it.
        EXPECT_EQ(w.listMode != 0, c.listMode);
        // The next open shows the list button at once after the list button ended a run.
        w.Open();
        EXPECT_EQ(w.listButtons.IsVisible(), c.listMode);
        // Open uses the flag up: it shows the list button because of it and sets it back to 0, so
        // one press counts for one reopening.
        EXPECT_EQ(w.listMode, 0);
        EXPECT_TRUE(w.result.empty());
        EXPECT_TRUE(w.chosen.empty());
        w.Close();
        // The same button object is added again with another id for the next case, so it leaves
        // the layers first.
        Layers().RemoveView(&control_);
    }
}

TEST_F(SelectCityWinTest, TheButtonsStandWhereTheSelectionShowsThem) {
    CCmnSelectCityWin w;
    w.selectionKind = 3;
    w.Open();
    // The screen points at buttons that are members of the window. Close has to clear both
    // pointers, as checked at the end, or they would outlive the window.
    EXPECT_EQ(Screen().m_SelectionButtons, &w.decideButtons);
    EXPECT_EQ(Screen().m_SelectionSecond, &w.listButtons.buttons[0]);
    EXPECT_EQ(w.decideButtons.buttons[1].GetId(), 391);
    EXPECT_EQ(w.decideButtons.buttons[1].imageKind, kSelectDecideKind);
    EXPECT_FALSE(w.decideButtons.buttons[0].IsVisible());
    EXPECT_EQ(w.listButtons.buttons[0].GetId(), kSelectListId);
    // The expected places work out to x 570 and y 652 for the decide buttons and x 187 for the
    // list button.
    EXPECT_EQ(w.decideButtons.x, (1280 - 140) / 2);
    EXPECT_EQ(w.decideButtons.y, 720 - 68);
    EXPECT_EQ(w.listButtons.x, 640 - 453);
    // The list button shows only with candidates.
    w.SetCandidates({});
    EXPECT_FALSE(w.listButtons.buttons[0].visible);
    w.SetCandidates({City(World::kChenliu), nullptr});
    EXPECT_TRUE(w.listButtons.buttons[0].visible);
    EXPECT_EQ(w.candidates.size(), 1u) << "null entries are dropped";
    w.Close();
    EXPECT_EQ(Screen().m_SelectionButtons, nullptr);
    EXPECT_EQ(Screen().m_SelectionSecond, nullptr);
}

// With Chenliu as the only candidate, every other city plate is locked, and so are the first town
// and army plates. An empty candidate list locks nothing at all, rather than everything.
TEST_F(SelectCityWinTest, OnlyTheCandidatesPlatesStayUnlockedWhileItRuns) {
    for (const bool withCandidates : {true, false}) {
        SCOPED_TRACE(withCandidates);
        std::vector<int> lockedDuring;
        bool townLocked = false;
        bool armyLocked = false;
        CCmnSelectCityWin w;
        const std::vector<int> candidates = withCandidates ? std::vector<int>{World::kChenliu} : std::vector<int>{};
        (void)RunWith(w, 3, candidates, -1, Then(During([&] {
                                                     for (int id = 0; id < Map::kCityCount; ++id) {
                                                         const auto& plate = Screen().m_CityInfoWins[static_cast<std::size_t>(id)];
                                                         // Either lock counts, so a candidate's plate must be
                                                         // free of both to stay off the list.
                                                         if (plate.selectionLock != 0 || plate.CouncilPaneLock() != 0)
                                                             lockedDuring.push_back(id);
                                                     }
                                                     townLocked = Screen().m_TownInfoWins[0].selectionLock != 0;
                                                     armyLocked = Screen().m_GunzeiInfoWins[0].selectionLock != 0;
                                                 }),
                                                 RightClick()));
        std::vector<int> expected;
        if (withCandidates) {
            // Built in ascending id order, the order in which the pass above collects the locked
            // plates, so the two lists compare directly.
            for (int id = 0; id < Map::kCityCount; ++id)
                if (id != World::kChenliu) expected.push_back(id);
        }
        EXPECT_EQ(lockedDuring, expected);
        EXPECT_EQ(townLocked, withCandidates);
        EXPECT_EQ(armyLocked, withCandidates);
        // The run is over and the window closed: no city plate may keep its lock, or the map would
        // go on ignoring clicks on it.
        for (const auto& plate : Screen().m_CityInfoWins) EXPECT_EQ(plate.selectionLock, 0);
        EXPECT_EQ(Screen().m_TownInfoWins[0].selectionLock, 0);
        EXPECT_FALSE(Screen().m_CitySelectRunning);
    }
}

TEST_F(SelectCityWinTest, TheDiplomacyKindsShowTheRegionAndLightTheCandidates) {
    for (int kind = 15; kind <= 22; ++kind) {
        SCOPED_TRACE(kind);
        // The overlay starts at 1 for odd kinds and 0 for even ones. Kind 16 goes 0, 1, 0 and kind
        // 15 stays at 1, which shows that the old value is put back and not simply cleared.
        GetStage().mapOverlay = static_cast<std::uint8_t>(kind % 2);
        SCameraState before;
        Camera().GetState(before);
        double toDistance = 0.0;
        std::uint32_t steps = 0;
        std::uint8_t overlay = 0;
        bool lit = false;
        std::vector<int> litCities;
        CCmnSelectCityWin w;
        (void)RunWith(w, kind, {World::kChenliu, World::kXinye}, -1, Then(During([&] {
                                                                              // The target distance and step count are read during
                                                                              // the run, since the close starts a move of its own
                                                                              // back to the saved view.
                                                                              toDistance = Camera().moveToDistance;
                                                                              steps = Camera().steps;
                                                                              overlay = GetStage().mapOverlay;
                                                                              lit = GetStage().resources.cityHighlight;
                                                                              for (const CCity* city : GetStage().resources.cityListA)
                                                                                  litCities.push_back(city->GetId());
                                                                          }),
                                                                          RightClick()));
        EXPECT_EQ(toDistance, 174000.0);
        EXPECT_EQ(steps, 1u) << "at once";
        EXPECT_EQ(overlay, 1);
        EXPECT_TRUE(lit) << "the territory map shows only the candidates";
        EXPECT_EQ(litCities, (std::vector<int>{World::kChenliu, World::kXinye}));
        // Back: the stage as it was, the camera with a glide.
        EXPECT_EQ(GetStage().mapOverlay, kind % 2);
        EXPECT_FALSE(GetStage().resources.cityHighlight);
        EXPECT_TRUE(GetStage().resources.cityListA.empty());
        // The way back is still under way after the close, so the camera must settle before its
        // state can be compared with the saved one.
        EXPECT_TRUE(Camera().IsRestoring());
        SettleCamera();
        EXPECT_TRUE(SameCameraState(Camera(), before));
    }
}

// Unlike the diplomacy kinds, which jump in 1 step to 174000, these take 100 steps to 300000 and
// set the overview flag. The check reads the distance aimed at, so it need not wait for the glide
// to arrive.
TEST_F(SelectCityWinTest, TheListViewsGlideOutToTheWholeMapAndBack) {
    for (int kind : {32, 33}) {
        SCOPED_TRACE(kind);
        SCameraState before;
        Camera().GetState(before);
        double toDistance = 0.0;
        std::uint32_t steps = 0;
        bool overview = false;
        CCmnSelectCityWin w;
        (void)RunWith(w, kind, {World::kChenliu}, -1, Then(During([&] {
                                                               toDistance = Camera().moveToDistance;
                                                               steps = Camera().steps;
                                                               overview = Camera().overview;
                                                           }),
                                                           RightClick()));
        EXPECT_EQ(toDistance, 300000.0);
        EXPECT_EQ(steps, 100u);
        EXPECT_TRUE(overview);
        EXPECT_TRUE(Camera().IsRestoring());
        SettleCamera();
        EXPECT_TRUE(SameCameraState(Camera(), before));
    }
}

TEST_F(SelectCityWinTest, TheOpenWindowIsForgottenByItsCloseAndItsEnd) {
    {
        CCmnSelectCityWin w;
        w.selectionKind = 4;
        w.Open();
        EXPECT_EQ(g_SelectCityWin, &w);
        w.SetCandidates({City(World::kChenliu)});
        // A copy of the callbacks is kept so that they can still be called after the close, as a
        // late caller would.
        const SMapSelectionCallbacks pick = w.pick;
        w.Close();
        EXPECT_EQ(g_SelectCityWin, nullptr);
        // A late callback finds no window and does nothing.
        EXPECT_FALSE(pick.onCommand(kSelectDecideId, {}));
        // Chenliu was a candidate of this window, so the refusal comes from there being no open
        // window, not from the city.
        EXPECT_FALSE(IsPickedCityCandidate({STargetRef::Place(GetPlaceFunc(World::kChenliu))}));
        // Opened again and left open on purpose: the end of the block destroys the window, and its
        // destructor has to clear the global pointer, the open selection and the screen mode.
        w.Open();
    }
    EXPECT_EQ(g_SelectCityWin, nullptr) << "destroyed while open";
    EXPECT_EQ(GetOpenSelection(), nullptr);
    EXPECT_EQ(Screen().m_ScreenMode, 0);
}

TEST_F(SelectCityWinTest, TheCaptionKeepsOnlyItsThirdButtonWhileOpen) {
    CFilterWinMgr* filter = GetFilterWinMgr();
    // All buttons start visible but disabled, so the checks can tell that Open itself hides the
    // first two and enables the third.
    for (CImageButton& b : filter->SystemButtons().buttons) {
        b.SetVisible(true);
        b.SetEnabled(false);
    }
    CCmnSelectCityWin w;
    w.selectionKind = 26;
    w.Open();
    EXPECT_FALSE(filter->SystemButtons().buttons[0].visible);
    EXPECT_FALSE(filter->SystemButtons().buttons[1].visible);
    EXPECT_TRUE(filter->SystemButtons().buttons[2].visible);
    EXPECT_TRUE(filter->SystemButtons().buttons[2].IsEnabled());
    w.Close();
    // Close shows every button again. Only visibility is checked here, not whether the buttons are
    // enabled.
    for (const CImageButton& b : filter->SystemButtons().buttons) EXPECT_TRUE(b.visible);
}

}  // namespace
}  // namespace zorel::test
