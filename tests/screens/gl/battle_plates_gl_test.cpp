// The plates over the player's battle as he sees them, on SDL's offscreen driver at 1280 x 720: the
// battle of the road (as in battle_scene_gl_test.cpp) is reached, and once it has run a while a
// unit plate stands over a unit. The presented frame is read with the plates, then with the plates
// taken off their layer: inside the plate's box the picture differs. The plates go back and the
// unit says a line: its balloon right of the plate differs from the frame without it. The line is
// taken down, a rising number is started over the unit and the frame read again: around the
// number the picture differs from the frame before it, over the width its digits take side by side. While the mouse rests on the camp's plate, the camp panel's box differs
// from the same box once the mouse has left. Each picture is written beside the test's output on a mismatch. Before
// that the player rests the mouse on an enemy unit and a camp's plate and turns the wheel two
// notches (tests/screens/battle/battle_plates_script.h): what the plates show after each move must
// be what the headless twin of the scene notes.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/screen/war_view_settings.h"
#include "battle/war_field.h"
#include "tests/screens/battle/battle_plates_script.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tests/screens/gl/scripted_hand.h"
#include "tests/support/golden_file.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"

namespace zorel::test::battle_plates {
namespace {

constexpr int kBpFrameLimit = 20000;
constexpr int kBpSettleFrames = 4;
constexpr int kBpWidth = 1280;
constexpr int kBpHeight = 720;
// A battle line of the unit's leader ("follow me!").
constexpr int kBpSpeechMessage = 12591;
using Scene = test::CBattlePlatesScene;

struct BpScene {
    bool plateFound = false;
    int plateChanged = 0;
    int plateArea = 0;
    bool numberStarted = false;
    int numberChanged = 0;
    int numberSpan = 0;
    int speechWidth = 0;
    int speechChanged = 0;
    std::string pictures;
    // The camp panel while the mouse rests on the camp's plate, and the same box once it is off.
    bool campPanelOpen = false;
    bool campPanelGone = false;
    int campX = 0;
    int campY = 0;
    int campW = 0;
    int campH = 0;
    int campChanged = 0;
    std::vector<std::uint32_t> onCamp;
    std::string campPictures;
};
BpScene g_bp;
std::optional<Scene> g_scene;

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

void BpLookAtThePlates() {
    CWarField* root = GetWarField();
    const CBattleButaiInfoPlateWin* plate = Scene::ShownPlate();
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
    // The plate's unit says a line: its balloon stands right of the plate.
    unit->SayMessage(kBpSpeechMessage, 0);
    if (!still::ReadStillFrame(kBpSettleFrames)) return;
    const CBattleButaiInfoPlateWin* spoken = Scene::PlateOf(unit);
    if (spoken != nullptr && spoken->speech.visible != 0) {
        g_bp.speechWidth = static_cast<int>(spoken->speech.Width());
        g_bp.speechChanged = BpChanged(mapgl::ShownFrame().pixels, with, spoken->x + 58, spoken->y + 30, g_bp.speechWidth, 32);
    }
    const std::string speechName = mapgl::KeepFrame(mapgl::ShownFrame(), "battle_plates_speech");
    // The line taken down again before the number.
    unit->speechText.fill('\0');
    unit->speechShown = 0;
    unit->speechDuration = 0;
    // A rising number over the plate's unit.
    g_bp.numberStarted = root->effectAnimeUi.StartOnUnit2(888, unit);
    int slot = -1;
    for (int i = 0; i < CBattleEffectAnimeUIManager::kPool; ++i)
        if (root->effectAnimeUi.entries[static_cast<std::size_t>(i)].inUse != 0) slot = i;
    if (slot < 0 || !still::ReadStillFrame(kBpSettleFrames)) return;
    const C2DEffectAnimeUI& popup = root->effectAnimeUi.popups[static_cast<std::size_t>(slot)];
    const int nx = static_cast<int>(popup.base[0]);
    const int ny = static_cast<int>(popup.base[1] + popup.Rise());
    const std::vector<std::uint32_t> number = mapgl::ShownFrame().pixels;
    const std::string numberName = mapgl::KeepFrame(mapgl::ShownFrame(), "battle_plates_number");
    g_bp.numberChanged = BpChanged(number, without, nx - 80, ny - 10, 160, 70);
    // The columns the digits take in their band, the 28 rows of their height from the number's top.
    int first = -1;
    for (int px = std::max(nx - 80, 0); px < std::min(nx + 80, kBpWidth); ++px) {
        if (BpChanged(number, without, px, ny, 1, 28) == 0) continue;
        if (first < 0) first = px;
        g_bp.numberSpan = px - first + 1;
    }
    g_bp.pictures = withName + ", " + withoutName + ", " + speechName + ", " + numberName;
}

// The camp panel opens beside the plates while a camp is pointed at (top right, under the
// buttons): its frame is read then, and again once the mouse has left the camp.
void BpLookAtTheCampPanel() {
    CWarField* root = GetWarField();
    if (root == nullptr) return;
    CBattleJinBalloonInfoWin& panel = root->jinBalloon;
    if (!g_bp.campPanelOpen && g_scene->step == Scene::Step::OnCamp && panel.IsOpen()) {
        if (!mapgl::ReadFrameAfter(1) || !panel.IsOpen()) return;
        const SViewPoint at = GetAbsolutePosition(panel);
        g_bp.campPanelOpen = true;
        g_bp.campX = at.x;
        g_bp.campY = at.y;
        g_bp.campW = panel.width;
        g_bp.campH = panel.height;
        g_bp.onCamp = mapgl::ShownFrame().pixels;
        g_bp.campPictures = mapgl::KeepFrame(mapgl::ShownFrame(), "battle_plates_camp_panel");
        return;
    }
    if (g_bp.campPanelOpen && !g_bp.campPanelGone && g_scene->step == Scene::Step::StyleButton) {
        // The step after the mouse left the camp: the button's click is still on its way.
        if (!mapgl::ReadFrameAfter(1)) return;
        g_bp.campPanelGone = !panel.IsOpen();
        g_bp.campChanged = BpChanged(g_bp.onCamp, mapgl::ShownFrame().pixels, g_bp.campX, g_bp.campY, g_bp.campW, g_bp.campH);
        g_bp.campPictures += ", " + mapgl::KeepFrame(mapgl::ShownFrame(), "battle_plates_camp_off");
    }
}

void BpAfterPass() {
    g_scene->AfterPass();
    BpLookAtTheCampPanel();
}
void BpOnHour(int hour) { g_scene->OnHour(hour); }

void BpCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kBpFrameLimit || g_scene->run.phase == test::CBattleFromMap::Phase::Done) return;
    g_scene->run.Fail("the scene did not come to its end");
}

class BattlePlatesGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_bp = BpScene{};
        test::SBattleHandPort port = mapgl::ScriptedHandPort();
        g_scene.emplace(std::move(port), &BpLookAtThePlates);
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
    void TearDown() override {
        run_.Stop();
        g_scene.reset();
    }
    mapgl::MapGameRun run_;
};

TEST_F(BattlePlatesGlTest, AUnitPlateAndARisingNumberShowOverTheField) {
    mapgl::MapGameRun::Play();
    ASSERT_NE(g_scene->run.phase, test::CBattleFromMap::Phase::ToMap) << "the new game never reached the map";
    ASSERT_TRUE(g_scene->run.failure.empty()) << g_scene->run.failure;
    ASSERT_TRUE(g_bp.plateFound);
    EXPECT_GE(10 * g_bp.plateChanged, g_bp.plateArea) << "the plate's box in " << g_bp.pictures;
    ASSERT_TRUE(g_bp.campPanelOpen) << "the camp panel while a camp is pointed at";
    EXPECT_TRUE(g_bp.campPanelGone);
    ASSERT_GT(g_bp.campW * g_bp.campH, 0);
    EXPECT_GE(4 * g_bp.campChanged, g_bp.campW * g_bp.campH)
        << "the camp panel at " << g_bp.campX << ", " << g_bp.campY << " in " << g_bp.campPictures;
    ASSERT_GT(g_bp.speechWidth, 0) << "the unit's line on its plate";
    EXPECT_GE(4 * g_bp.speechChanged, g_bp.speechWidth * 32) << "the speech balloon's box in " << g_bp.pictures;
    EXPECT_TRUE(g_bp.numberStarted);
    EXPECT_GE(g_bp.numberChanged, 40) << "the number's digits in " << g_bp.pictures;
    // 888 in three signed digits 20 wide, side by side: one figure of 60 columns, where digits
    // drawn in wider cells stand apart.
    EXPECT_GE(g_bp.numberSpan, 40) << "the number in " << g_bp.pictures;
    EXPECT_LE(g_bp.numberSpan, 3 * 20 + 6) << "the number in " << g_bp.pictures;
    test::ExpectMatchesGolden(g_scene->seen, test::kBattlePlatesHoverGolden);
}

}  // namespace
}  // namespace zorel::test::battle_plates
