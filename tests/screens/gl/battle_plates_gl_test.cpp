// The plates over the player's battle as he sees them, on SDL's offscreen driver at 1280 x 720: the
// battle of the road (as in battle_scene_gl_test.cpp) is reached, and once it has run a while a
// unit plate stands over a unit. The presented frame is read with the plates, then with the plates
// taken off their layer: inside the plate's box the picture differs. The plates go back, a rising
// number is started over the unit and the frame read again: around the number the picture differs
// from the frame before it. Each picture is written beside the test's output on a mismatch.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "battle/screen/war_view_settings.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "data/game.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/driver/march_script.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"

namespace zorel::test::battle_plates {
namespace {

constexpr int kBpFrameLimit = 20000;
constexpr int kBpBattlePasses = 40;
constexpr int kBpSettleFrames = 4;
constexpr int kBpWidth = 1280;
constexpr int kBpHeight = 720;
constexpr int kBpTroops = 3000;
constexpr int kBpEnemyOfficer = 8;

enum class BpPhase { ToMap, Marching, InBattle, Done };

struct BpScene {
    BpPhase phase = BpPhase::ToMap;
    std::vector<MarchLaunch> launches;
    int battlePasses = 0;
    bool plateFound = false;
    int plateChanged = 0;
    int plateArea = 0;
    bool numberStarted = false;
    int numberChanged = 0;
    std::string pictures;
    std::string failure;
};
BpScene g_bp;

void BpFail(const std::string& why) {
    g_bp.failure = why;
    g_bp.phase = BpPhase::Done;
    RequestQuit();
}

bool BpPlanLaunches() {
    const CGame& game = GetGameData();
    const int hour = (game.state.hour + 1) % 24;
    const int day = game.GetDayCount() + (hour == 0 ? 1 : 0);
    g_bp.launches = BattleLaunchesOutOfPlayersCity(day, hour, kBpEnemyOfficer, kBpTroops);
    return !g_bp.launches.empty();
}

// The pixels of the box (x, y, w, h) that differ by more than 24 in a channel between two frames.
int BpChanged(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int x, int y, int w, int h) {
    int n = 0;
    for (int py = std::max(y, 0); py < std::min(y + h, kBpHeight); ++py) {
        for (int px = std::max(x, 0); px < std::min(x + w, kBpWidth); ++px) {
            const std::size_t i = static_cast<std::size_t>(py) * kBpWidth + static_cast<std::size_t>(px);
            if (i < a.size() && i < b.size() && zorel::probes::SPictureProbe::Distance(a[i], b[i]) > 24) ++n;
        }
    }
    return n;
}

// The first open, shown unit plate with a unit.
const CBattleButaiInfoPlateWin* BpShownPlate() {
    CWarField* root = GetWarField();
    if (root == nullptr) return nullptr;
    for (const CBattleButaiInfoPlateWin& p : root->plates.unitPlates)
        if (p.isOpen != 0 && p.IsVisible() && p.unit != nullptr && p.x > 0 && p.y > 0 && p.x < kBpWidth - 60 && p.y < kBpHeight - 60) return &p;
    return nullptr;
}

void BpLookAtThePlates() {
    CWarField* root = GetWarField();
    const CBattleButaiInfoPlateWin* plate = BpShownPlate();
    if (root == nullptr || plate == nullptr) return;
    g_bp.plateFound = true;
    const int px = plate->x;
    const int py = plate->y;
    CWarUnit* unit = plate->unit;
    if (!mapgl::ReadFrameAfter(1)) return;
    const std::vector<std::uint32_t> with = mapgl::ShownFrame().pixels;
    const std::string withName = mapgl::KeepFrame(mapgl::ShownFrame(), "battle_plates_with");
    root->plates.TearDown();
    const bool read = mapgl::ReadFrameAfter(1);
    const std::vector<std::uint32_t> without = mapgl::ShownFrame().pixels;
    const std::string withoutName = mapgl::KeepFrame(mapgl::ShownFrame(), "battle_plates_without");
    const CWarViewSettings* settings = GetWarViewSettings();
    root->plates.SetUp(settings == nullptr || settings->plateStyle != 0);
    if (!read) return;
    g_bp.plateArea = 58 * 58;
    g_bp.plateChanged = BpChanged(with, without, px, py, 58, 58);
    // A rising number over the plate's unit.
    g_bp.numberStarted = root->effectAnimeUi.StartOnUnit2(888, unit);
    int slot = -1;
    for (int i = 0; i < CBattleEffectAnimeUIManager::kPool; ++i)
        if (root->effectAnimeUi.entries[static_cast<std::size_t>(i)].inUse != 0) slot = i;
    if (slot < 0 || !mapgl::ReadFrameAfter(kBpSettleFrames)) return;
    const C2DEffectAnimeUI& popup = root->effectAnimeUi.popups[static_cast<std::size_t>(slot)];
    const int nx = static_cast<int>(popup.base[0]);
    const int ny = static_cast<int>(popup.base[1] + popup.Rise());
    const std::vector<std::uint32_t> number = mapgl::ShownFrame().pixels;
    const std::string numberName = mapgl::KeepFrame(mapgl::ShownFrame(), "battle_plates_number");
    g_bp.numberChanged = BpChanged(number, without, nx - 80, ny - 10, 160, 70);
    g_bp.pictures = withName + ", " + withoutName + ", " + numberName;
}

void BpAfterPass() {
    const CWarMode* mode = GetWarMode();
    switch (g_bp.phase) {
    case BpPhase::ToMap:
        if (!BpPlanLaunches()) return BpFail("the player's officer stands in no city with a neighbour");
        g_bp.phase = BpPhase::Marching;
        return;
    case BpPhase::Marching:
        if (mode != nullptr && mode->state == kWarStateRun) g_bp.phase = BpPhase::InBattle;
        return;
    case BpPhase::InBattle:
        if (mode == nullptr || mode->state != kWarStateRun) return BpFail("the battle ended on its own");
        if (++g_bp.battlePasses < kBpBattlePasses) return;
        if (BpShownPlate() == nullptr) {
            if (g_bp.battlePasses > 4 * kBpBattlePasses) return BpFail("no unit plate over the field");
            return;
        }
        BpLookAtThePlates();
        ResetBattleRecords(true);
        g_bp.phase = BpPhase::Done;
        RequestQuit();
        return;
    case BpPhase::Done:
        return;
    }
}

void BpOnHour(int hour) {
    if (g_bp.phase == BpPhase::Marching) RunMarchScriptHour(g_bp.launches, static_cast<int>(GetGameData().GetDayCount()), hour);
}

void BpCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kBpFrameLimit || g_bp.phase == BpPhase::Done) return;
    BpFail("the scene did not come to its end");
}

class BattlePlatesGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_bp = BpScene{};
        mapgl::MapGameOptions options;
        options.home = "battle_plates_home";
        options.clockSpeed = 2;
        options.afterPass = &BpAfterPass;
        options.onHour = &BpOnHour;
        options.everyFrame = &BpCheckFrameLimit;
        options.desktopWidth = kBpWidth;
        options.desktopHeight = kBpHeight;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(BattlePlatesGlTest, AUnitPlateAndARisingNumberShowOverTheField) {
    mapgl::MapGameRun::Play();
    ASSERT_NE(g_bp.phase, BpPhase::ToMap) << "the new game never reached the map";
    ASSERT_TRUE(g_bp.failure.empty()) << g_bp.failure;
    ASSERT_TRUE(g_bp.plateFound);
    EXPECT_GE(10 * g_bp.plateChanged, g_bp.plateArea) << "the plate's box in " << g_bp.pictures;
    EXPECT_TRUE(g_bp.numberStarted);
    EXPECT_GE(g_bp.numberChanged, 40) << "the number's digits in " << g_bp.pictures;
}

}  // namespace
}  // namespace zorel::test::battle_plates
