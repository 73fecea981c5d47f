// The mission-letter bar as the player sees it over the strategic map, on SDL's offscreen driver:
// a plain new game is played onto the map, and at zoom 3 over the middle of the land the bar
// shows three of the player's letters, the details of the first stand open above its button and
// the mission command column above its fourth button. The presented frame is read back: each letter's
// button, each family of the column and the details' back stand out from the map beside them, the
// details' rows carry their texts, and the bar and the details, sampled on a grid, match their
// reference (ZOREL_WRITE_GOLDEN=1 writes it anew; on a mismatch the frame is written beside the
// test's output).
//
// The case plays the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/field_operate.h"
#include "app/run_frame.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/player.h"
#include "screens/mission_detail_win.h"
#include "screens/mission_letter_bar.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tools/tour/scripted_player.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test::letters_scene {
namespace {

using zorel::probes::SPictureProbe;

constexpr int kLsFrameLimit = 20000;
constexpr int kLsSettleFrames = 30;
constexpr int kLsLetters = 3;
constexpr int kLsGridColumns = 20;
constexpr int kLsGridRows = 4;
constexpr int kLsGridTolerance = 8;

struct LsScene {
    bool onMap = false;
    bool done = false;
    std::vector<int> letterButtons;
    std::vector<int> letterIds;
    std::vector<int> shownIds;
    bool probed = false;
    std::string misses;
    mapgl::ReferenceCheck bar;
    mapgl::ReferenceCheck details;
    std::string picture;
    std::string failure;
};
LsScene g_ls;

// Three letters of the player's organisation (its issuer slots 0, 1 and 3: buttons 0, 5 and 1),
// each carried out by an officer of his force who holds none: a city work, a time-bound and a
// two-phase letter, as the game's own issuers give them.
constexpr int kLsButtons[kLsLetters] = {0, 5, 1};
constexpr int kLsKinds[kLsLetters] = {0, 20, 40};

bool LsGiveLetters(CNinmujouWinBase& bar) {
    CGame& game = GetGameData();
    const CBushou* player = GetPlayerBushou();
    const int force = GetBushouForceId(player);
    if (player == nullptr || force < 0) return false;
    bar.RefreshSlots();
    std::vector<int> officers;
    for (std::size_t i = 0; i < game.bushous.size() && officers.size() < kLsLetters; ++i) {
        const CBushou& o = game.bushous[i];
        if (&o != player && o.state == 3 && GetBushouForceId(&o) == force && o.ninmujouId < 0)
            officers.push_back(static_cast<int>(i));
    }
    if (officers.size() < kLsLetters) return false;
    for (int n = 0; n < kLsLetters; ++n) {
        const int id = bar.slots[static_cast<std::size_t>(kLsButtons[n])].letterId;
        if (id < 0 || id >= 3160) return false;
        CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(id)];
        letter.id = static_cast<std::uint16_t>(id);
        letter.Clear();
        letter.letterKind = static_cast<std::uint8_t>(kLsKinds[n]);
        letter.bushouId[0] = static_cast<std::int16_t>(officers[static_cast<std::size_t>(n)]);
        letter.letterValue = 140;
        letter.letterWordA = 60;
        letter.goalWord[0] = 100;
        letter.targetWord[1] = static_cast<std::int16_t>(player->GetPresentCityId());
        CBushou& o = game.bushous[static_cast<std::size_t>(officers[static_cast<std::size_t>(n)])];
        o.ninmujouId = static_cast<std::int16_t>(id);
        o.missionValue[1] = 40;
        g_ls.letterButtons.push_back(kLsButtons[n]);
        g_ls.letterIds.push_back(id);
    }
    bar.RefreshSlots();
    return true;
}

// Each piece against the map just left of it (or, for the column's families, right of them).
void LsProbe(const CNinmujouWinBase& bar, const CDetailNinmujouInfoWinBase& details, const CNinmujouSeichouMainWinBase& column) {
    SPictureProbe probe = mapgl::ShownFrame().Probe();
    for (const int b : g_ls.letterButtons)
        probe.Expect("letter button " + std::to_string(b), bar.buttons[static_cast<std::size_t>(b)].GetAbsoluteRect());
    for (const CMainCmdButton& family : column.families) {
        if (!family.IsVisible()) continue;
        const SViewRect r = family.GetAbsoluteRect();
        probe.ExpectAgainst("family " + std::to_string(family.GetId()), r, probe.At(r.x + r.width + 40, r.y + r.height / 2), 20);
    }
    const SViewRect at = details.GetAbsoluteRect();
    probe.Expect("details back", SViewRect{at.x + 2, at.y + 2, at.width - 4, 6});
    for (int r = 0; r < 3; ++r) {
        const SViewRect row = details.rows[static_cast<std::size_t>(r)].GetAbsoluteRect();
        probe.ExpectMarks("details row " + std::to_string(r), row, row.x + row.width - 2, 4);
    }
    g_ls.misses = probe.misses;
}

void LsLookAtTheLetters() {
    GetStage().cameraCtrl.MoveToNow(
        vhgl::S_VECTOR4{CCameraCtrl::kOverviewCentreX, 0.0f, CCameraCtrl::kOverviewCentreZ, 1.0f}, GetZoomLevelDistance(3), 0.0);
    CNinmujouWinBase& bar = GetStrategyWinMgr().m_NinmujouWin;
    if (!still::ReadStillFrame(kLsSettleFrames)) {
        g_ls.failure = "the map's frame was not read";
        return;
    }
    if (!LsGiveLetters(bar)) {
        g_ls.failure = "the player's organisation takes no three letters";
        return;
    }
    // The details of the first letter above its button, and the command column beside the bar.
    CDetailNinmujouInfoWinBase details;
    details.ref.id = g_ls.letterIds[0];
    details.ref.Resolve();
    details.Open();
    const SViewPoint foot = bar.ButtonPosition(g_ls.letterButtons[0]);
    details.SetPosition(false, foot.x, foot.y);
    CNinmujouSeichouMainWinBase column;
    const SViewPoint slot = bar.ButtonPosition(3);
    column.anchorX = static_cast<float>(slot.x);
    column.anchorY = static_cast<float>(slot.y);
    column.Open();
    if (mapgl::ReadFrameAfter(2)) {
        g_ls.probed = true;
        for (int n = 0; n < kLsLetters; ++n)
            g_ls.shownIds.push_back(bar.slots[static_cast<std::size_t>(kLsButtons[n])].letterId);
        LsProbe(bar, details, column);
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        g_ls.bar = mapgl::CheckAgainstReference(
            "mission_letters_bar", mapgl::GridOf(frame, bar.GetAbsoluteRect(), kLsGridColumns, kLsGridRows), kLsGridTolerance);
        g_ls.details = mapgl::CheckAgainstReference(
            "mission_letters_details", mapgl::GridOf(frame, details.GetAbsoluteRect(), kLsGridColumns / 2, kLsGridRows),
            kLsGridTolerance);
        if (!g_ls.misses.empty() || g_ls.bar.off != 0 || g_ls.details.off != 0 || mapgl::WritingReferences())
            g_ls.picture = mapgl::KeepFrame(frame, "mission_letters");
    } else {
        g_ls.failure = "the letters' frame was not read";
    }
    column.Close();
    details.Close();
}

void LsAfterPass() {
    if (g_ls.onMap) return;
    g_ls.onMap = true;
    LsLookAtTheLetters();
    g_ls.done = true;
    RequestQuit();
}

void LsCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kLsFrameLimit || g_ls.done) return;
    g_ls.failure = "the scene did not come to its end";
    g_ls.done = true;
    RequestQuit();
}

class MissionLettersGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_ls = LsScene{};
        mapgl::MapGameOptions options;
        options.home = "mission_letters_home";
        options.clockSpeed = 0;
        options.afterPass = &LsAfterPass;
        options.everyFrame = &LsCheckFrameLimit;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(MissionLettersGlTest, TheBarShowsThreeLettersAndTheDetailsOfOneOverTheMap) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_ls.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_ls.failure.empty()) << g_ls.failure;
    ASSERT_TRUE(g_ls.probed);
    EXPECT_EQ(g_ls.shownIds, g_ls.letterIds) << "the bar shows the three letters on their buttons";
    EXPECT_EQ(g_ls.misses, "") << "the frame in " << g_ls.picture;
    EXPECT_EQ(g_ls.bar.off, 0) << g_ls.bar.off << " cells of the bar off the reference in " << g_ls.picture
                               << "; the grid seen:\n" << g_ls.bar.seen;
    EXPECT_EQ(g_ls.details.off, 0) << g_ls.details.off << " cells of the details off the reference in " << g_ls.picture
                                   << "; the grid seen:\n" << g_ls.details.seen;
}

}  // namespace
}  // namespace zorel::test::letters_scene
