// One new game's set-up walked through from the entries to the confirmation with the real
// dialogs fed input: twelve entries ticked, a new force founded, two entries placed in a held
// city that they join, the player picked through each of the six choosers in turn, the options
// cancelled once and then confirmed. Every step's undo leaves the records as they stood before it.
// Beside it, the entry dialog's minimap of the running game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "setup/entry_sel_dlg.h"
#include "setup/new_force_dlg.h"
#include "setup/player_sel_dlg.h"
#include "setup/setup_frame.h"
#include "tests/setup/set_up_dialog_fixture.h"

namespace {

using zorel::test::PopupPass;
using zorel::test::TestWorld;

constexpr int kHeldCity = 0;  // held by force 0 through corps 0
constexpr int kWalkFirstEntry = 700;
constexpr int kEntries = 20;
// Officers of the scenario, named through the registered officers' records without being
// registered ones.
constexpr int kWalkRuler = 720;   // force 0's ruler
constexpr int kWalkFree = 721;    // free in city 40
constexpr int kHidden = 722;  // waiting in city 40: raised for the choice
constexpr int kAbsent = 723;  // not yet appeared, featured: raised for the choice
constexpr int kDead = kWalkFirstEntry;       // died before the start
constexpr int kWalkYoung = kWalkFirstEntry + 1;  // ten years old at the start

// What the set-up writes and undoes: officers' states, posts, places, corps, service years, gauges
// and merit, the player's officer, and the corps and governors of the cities and new forces.
std::uint64_t Digest() {
    const CGame& game = GetGameData();
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](long long v) {
        h ^= static_cast<std::uint64_t>(v);
        h *= 1099511628211ull;
    };
    for (const CBushou& o : game.bushous)
        for (const long long v : {(long long)o.state, (long long)o.post, (long long)o.cityId, (long long)o.presentCityId,
                                  (long long)o.locationKind, (long long)o.serviceStartYear, (long long)o.gauge,
                                  (long long)o.merit, (long long)o.gundanId})
            mix(v);
    for (const CCity& city : game.cities) {
        mix(city.gundanId);
        mix(city.taishuId);
    }
    for (int k = 0; k < kNewForceSlots; ++k) {
        mix(game.forces[static_cast<std::size_t>(kFirstNewForce + k)].rulerId);
        mix(game.gundans[static_cast<std::size_t>(kFirstNewForceCorps + k)].leaderId);
    }
    mix(game.player.bushouId);
    return h;
}

class NewGameSetupWalkthroughTest : public zorel::test::SetUpDialogTest {
protected:
    void SetUp() override {
        SetUpDialogTest::SetUp();
        TestWorld& w = World();
        w.AddForce(0);
        w.AddCorps(0, 0);
        w.AddCity(kHeldCity, 0);
        w.AddCity(40, TestWorld::kNone);
        w.AddCity(59, TestWorld::kNone);
        w.AddServing(kWalkRuler, 0, kHeldCity);
        w.MakeRuler(0, kWalkRuler);
        w.AddFree(kWalkFree, 40);
        w.AddInState(kHidden, 1, 40);
        w.AddInState(kAbsent, 0, 59);
        CGame& game = w.Game();
        game.scenario.valueA = static_cast<std::uint16_t>(zorel::test::World::kStartYear);
        game.scenario.valuesA[0] = kAbsent;
        game.scenario.valuesA[1] = kWalkRuler;
        for (int n = 0; n < kEntries; ++n) {
            CBushou& o = w.AddInState(kWalkFirstEntry + n, 5, TestWorld::kNone, 170);
            o.kind = CBushou::kRegisteredKind;
            o.thirdYear = 240;
        }
        for (int n = 0; n <= kAbsent - kWalkFirstEntry; ++n) game.bushouStrs[static_cast<std::size_t>(n)].familyName[0] = 'A';
        w.Officer(kDead).thirdYear = 190;
        w.Officer(kWalkYoung).birthYear = 190;
        script_.inlineJobs = true;
        SetNewGameSetupScript(&script_);
    }
    void TearDown() override {
        SetNewGameSetupScript(nullptr);
        officerList_.Check({});
        ResetNewGameSetup();
        // The walk read a scenario into the records, which the test world's end puts back.
        GameDataDirty = false;
        SetUpDialogTest::TearDown();
    }
    static CBushou& Officer(int id) { return GetGameData().bushous[static_cast<std::size_t>(id)]; }
    // Main button and post button i of the player selection (the dialog at 140, 78).
    static std::vector<PopupPass> ClickButton(int i) { return LeftClick(140 + 46 + 174, 78 + 6 + 63 * i + 24); }

    NewGameSetupScript script_;
};

TEST_F(NewGameSetupWalkthroughTest, TheSetUpWalksFromTheEntriesToTheConfirmationAndEveryStepUndoes) {
    // The entries as the scenario loads them.
    BuildEntryList();
    ASSERT_EQ(EntryList.size(), static_cast<std::size_t>(kEntries));
    EXPECT_EQ(Officer(kDead).post, kEntryDeadAtStart);
    EXPECT_EQ(Officer(kWalkYoung).post, kEntryNotTakingPart);
    for (int n = 2; n < kEntries; ++n) EXPECT_EQ(Officer(kWalkFirstEntry + n).post, kEntryNotTakingPart) << n;

    // Tick twelve of the ordinary ones, found force 50 (its ruler the first of them, his base the
    // first city nobody holds, colour 56) and place the next two in the held city, joining its force.
    std::vector<int> twelve;
    for (int i = 2; i < 14; ++i) twelve.push_back(i);
    officerList_.Check({{true, twelve}, {true, {0, 1}}});
    officerList_.Choose({0});
    ScriptNewForceDlg({0, 2}, {56});
    ScriptEntrySelect({0, 1, 2, 6});
    Script(ClickCity(kHeldCity));
    questions_ = 0;
    yes_ = true;
    EXPECT_EQ(RunEntrySelect(), 0) << "backed out, the choices kept";
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(questions_, 1) << "message 10083 asked once";
    const int founder = kWalkFirstEntry + 2;
    const CGame& game = GetGameData();
    ASSERT_EQ(game.forces[kFirstNewForce].rulerId, founder);
    EXPECT_EQ(game.forces[kFirstNewForce].colorId, 56);
    const int base = Officer(founder).cityId;
    ASSERT_LT(base, 60);
    EXPECT_NE(base, kHeldCity) << "a held city is no base";
    std::vector<int> placed;
    for (int n = 0; n < kEntries; ++n)
        if (Officer(kWalkFirstEntry + n).post == kEntryServing) placed.push_back(kWalkFirstEntry + n);
    ASSERT_EQ(placed.size(), 2u);
    for (const int id : placed) {
        EXPECT_EQ(Officer(id).cityId, kHeldCity);
        EXPECT_EQ(Officer(id).gundanId, 0);
    }
    const std::uint64_t beforePlacing = Digest();

    // OK: the posts turn into states.
    ScriptEntrySelect({5});
    ASSERT_EQ(RunEntrySelect(), 1);
    for (int n = 0; n < kEntries; ++n) {
        const int id = kWalkFirstEntry + n;
        SCOPED_TRACE(id);
        const bool ticked = n >= 2 && n < 14;
        int state = 5;
        if (id == founder || std::find(placed.begin(), placed.end(), id) != placed.end()) {
            state = 3;
        } else if (ticked) {
            state = 2;
        }
        EXPECT_EQ(Officer(id).state, state);
    }
    EXPECT_EQ(game.gundans[kFirstNewForceCorps].leaderId, founder);
    EXPECT_EQ(game.cities[static_cast<std::size_t>(base)].taishuId, founder) << "the base city's governor";
    EXPECT_EQ(game.cities[static_cast<std::size_t>(base)].gundanId, kFirstNewForceCorps);
    for (const int id : placed) EXPECT_EQ(Officer(id).cityId, kHeldCity);

    // Back from the officer choice undoes the placing; placing again gives the same states.
    ResetEntryOfficers();
    EXPECT_EQ(Digest(), beforePlacing);
    PlaceEntryOfficers();

    // The officer step: each chooser ends with its officer, and backing out of the choice lifts
    // the raised candidates back down.
    PrepareOfficersForSelection();
    const std::uint64_t beforeChoice = Digest();
    struct Chooser {
        int button;
        std::vector<PopupPass> more;
        int answer;
    };
    const std::vector<Chooser> choosers = {
        {0, {}, 0},                             // the featured officers
        {1, {}, 0},                             // the officers by kind
        {2, {}, 0},                             // the registered officers
        {3, ClickCity(kHeldCity), 0},           // the force holding a city
        {4, ClickCity(40), 0},                  // the officers living in a city
        {5, ClickButton(5), 0},                 // the free officers
    };
    int chosen = -1;
    for (const Chooser& c : choosers) {
        SCOPED_TRACE(c.button);
        BuildPlayerCandidateLists();
        EXPECT_EQ(Officer(kHidden).state, 2);
        EXPECT_EQ(Officer(kAbsent).state, 2);
        const int answer = c.answer;
        officerList_.runs.clear();
        officerList_.Choose({answer});
        Script(Then(ClickButton(c.button), c.more));
        const int officer = RunPlayerSelection();
        EXPECT_TRUE(ScriptDone());
        ASSERT_FALSE(officerList_.Shown().empty());
        ASSERT_LT(static_cast<std::size_t>(answer), officerList_.Shown().back().size());
        EXPECT_EQ(officer, officerList_.Shown().back()[static_cast<std::size_t>(answer)]);
        EXPECT_EQ(game.player.bushouId, officer);
        if (c.button == 0) {
            EXPECT_EQ(officer, kAbsent) << "the first of the table";
        }
        if (c.button == 2) {
            EXPECT_EQ(Officer(officer).kind, CBushou::kRegisteredKind);
        }
        if (c.button == 3 || c.button == 4) {
            EXPECT_EQ(Officer(officer).cityId, c.button == 3 ? kHeldCity : 40);
        }
        if (c.button == 5) {
            EXPECT_EQ(Officer(officer).state, 2) << "a free officer";
            chosen = officer;
        }
        if (&c == &choosers.back()) break;
        // Back to the entries: the choice undone.
        RestorePlayerCandidates();
        GetGameData().player.Clear();
        EXPECT_EQ(Digest(), beforeChoice);
    }

    // The options cancelled once: every raised candidate back, the choice undone.
    ASSERT_GE(chosen, 0);
    CommitPlayerCandidate(chosen);
    EXPECT_EQ(Officer(kAbsent).state, chosen == kAbsent ? 2 : 0) << "the raised ones not chosen go back";
    EXPECT_EQ(Officer(kHidden).state, chosen == kHidden ? 2 : 1);
    std::vector<int> optionRuns;
    script_.options = [&optionRuns](int officer) {
        optionRuns.push_back(officer);
        if (optionRuns.size() > 1) return true;
        GetGameData().state.option[0] = 9;
        return false;
    };
    const std::uint8_t option = game.state.option[0];
    ASSERT_NE(option, 9);
    EXPECT_FALSE(RunNewGameOptions(chosen));
    EXPECT_EQ(game.state.option[0], option) << "the scenario's options back";
    RestorePlayerCandidates();
    EXPECT_EQ(Officer(kHidden).state, 1);
    EXPECT_EQ(Officer(kAbsent).state, 0);
    EXPECT_TRUE(game.cities[40].officerLists[CCity::kWaitingOfficers].Contains(kHidden));
    GetGameData().player.Clear();
    EXPECT_EQ(Digest(), beforeChoice);

    // Chosen again, the options and the confirmation taken.
    BuildPlayerCandidateLists();
    officerList_.Choose({0});
    Script(Then(ClickButton(0), {}));
    ASSERT_EQ(RunPlayerSelection(), kAbsent);
    CommitPlayerCandidate(kAbsent);
    ASSERT_TRUE(RunNewGameOptions(kAbsent));
    script_.confirm = [](int, int officer) { return officer == kAbsent; };
    EXPECT_TRUE(RunNewGameConfirm(0, kAbsent));
    EXPECT_EQ(optionRuns, (std::vector<int>{chosen, kAbsent}));
    EXPECT_EQ(game.player.bushouId, kAbsent);
    EXPECT_EQ(Officer(kAbsent).state, 2) << "the chosen one stays in play";
    EXPECT_EQ(Officer(kHidden).state, 1);
    EXPECT_EQ(Officer(kWalkFree).state, 2);
    EXPECT_EQ(Officer(kWalkRuler).state, 3);
}

TEST_F(NewGameSetupWalkthroughTest, TheEntryMinimapShowsANewForceInItsColourAtOnce) {
    BuildEntryList();
    const int founder = kWalkFirstEntry + 2;
    Officer(founder).post = kEntryFree;
    CEntrySelDlg dialog;
    dialog.OpenDialog();
    const SViewPoint map = GetAbsolutePosition(dialog.minimap);
    EXPECT_EQ(map.x, 140 + 450);
    EXPECT_EQ(map.y, 78 + 29);
    EXPECT_EQ(dialog.minimap.width, kMinimapWidth);
    EXPECT_EQ(dialog.minimap.height, kMinimapHeight);
    const SViewPoint title = GetAbsolutePosition(dialog.titleWin);
    EXPECT_EQ(title.x, 140 + 435);
    EXPECT_EQ(title.y, 78 + 13);
    EXPECT_EQ(dialog.minimap.record, nullptr) << "the running game's cities";
    EXPECT_EQ(dialog.titleWin.record, &GetGameData().scenario);
    GetGameData().forces[0].colorId = 7;
    EXPECT_EQ(dialog.minimap.CityColour(kHeldCity), 7);

    officerList_.Choose({0});
    ScriptNewForceDlg({0, 2}, {56});
    dialog.SetUpNewForces();
    const int base = Officer(founder).cityId;
    ASSERT_LT(base, 60);
    EXPECT_EQ(dialog.minimap.CityColour(base), 56) << "the new force's city as the dialog comes back";
    ASSERT_TRUE(OnLayers(&dialog.minimap));
    ASSERT_TRUE(OnLayers(&dialog.titleWin));
    dialog.CloseDialog();
    EXPECT_FALSE(OnLayers(&dialog.minimap));
    EXPECT_FALSE(OnLayers(&dialog.titleWin));
}

}  // namespace
