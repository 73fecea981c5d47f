// The player commands two units of his battle, on SDL's offscreen driver at 1280 x 720: his
// officer, taught a tactic, and a companion of his force lead two armies out of his city against
// an army of another force. Once the battle runs he holds Ctrl and drags a box over both his
// units: both are selected and the two-row group menu opens (its rows read from the presented
// frame). He picks its move, whose guide line (read from the frame) asks for its target, and
// clicks the ground ahead: both units take the move and the order
// arrows show in orange along their paths. Then he clicks his own unit, whose command list shows
// its tactic, rests the mouse on the tactic (its balloon read from the frame, the command balloon
// hidden), and lets the selection go with a right click. The script is the headless twin's too
// (tests/screens/battle/battle_command_script.h): what its steps leave must be what the twin notes.
// A picture is kept whenever a probe misses.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "battle/screen/unit_cmd_menu.h"
#include "battle/war_field.h"
#include "tests/screens/battle/battle_command_script.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/scripted_hand.h"
#include "tests/support/golden_file.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"

namespace zorel::test::battle_command {
namespace {

constexpr int kBcFrameLimit = 20000;
using Scene = test::CBattleCommandScene;

struct BcProbes {
    std::string groupMisses;
    std::vector<std::uint32_t> beforeOrder;
    int narrationMessage = 0;
    std::string narrationMisses = "not looked at";
    int arrowSeen = 0;
    std::string tacticMisses;
};
BcProbes g_probes;

void BcLookAtTheGroupMenu() {
    const CWarField* root = GetWarField();
    if (root == nullptr) return;
    zorel::probes::SPictureProbe probe = mapgl::ShownFrame().Probe();
    const CBattleUnitCmdListWindow& list = root->unitCmdWin.list;
    for (int k = 0; k < list.rowCount; ++k) probe.Expect("group row " + std::to_string(k), list.rows[static_cast<std::size_t>(k)], 6);
    g_probes.groupMisses = probe.misses;
    if (!probe.misses.empty()) (void)mapgl::KeepFrame(mapgl::ShownFrame(), "battle_command_group_menu");
}

// The arrow's orange (A8R8G8B8): a strong red well above the blue.
bool BcIsArrowOrange(std::uint32_t c) {
    const int r = static_cast<int>((c >> 16) & 0xFF);
    const int g = static_cast<int>((c >> 8) & 0xFF);
    const int b = static_cast<int>(c & 0xFF);
    return r >= 140 && r - b >= 90 && g < r;
}

void BcLookAtTheArrows() {
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    for (std::size_t i = 0; i < frame.pixels.size() && i < g_probes.beforeOrder.size(); ++i)
        if (BcIsArrowOrange(frame.pixels[i]) && !BcIsArrowOrange(g_probes.beforeOrder[i])) ++g_probes.arrowSeen;
    if (g_probes.arrowSeen == 0) (void)mapgl::KeepFrame(frame, "battle_command_arrows");
}

void BcLookAtTheTactic() {
    const CWarField* root = GetWarField();
    if (root == nullptr) return;
    zorel::probes::SPictureProbe probe = mapgl::ShownFrame().Probe();
    probe.Expect("tactic balloon", root->tacticsBalloon.background, 10);
    if (const CBattleCommandButton* row = Scene::Row(kUnitCmdTacticIdFirst + Scene::kTactic)) probe.Expect("tactic row", *row, 6);
    g_probes.tacticMisses = probe.misses;
    if (!probe.misses.empty()) (void)mapgl::KeepFrame(mapgl::ShownFrame(), "battle_command_tactic");
}

std::optional<Scene> g_scene;
Scene& BcScene() { return *g_scene; }

void BcMakeScene() {
    test::SBattleHandPort port = mapgl::ScriptedHandPort();
    Scene::SProbes probes;
    probes.groupMenu = &BcLookAtTheGroupMenu;
    probes.beforeOrder = [] {
        g_probes.beforeOrder = mapgl::ShownFrame().pixels;
        // While the move waits for its target the guide line says so above the field.
        const CWarField* root = GetWarField();
        if (root == nullptr) return;
        g_probes.narrationMessage = root->narration.IsOpen() ? root->narration.message : 0;
        zorel::probes::SPictureProbe probe = mapgl::ShownFrame().Probe();
        probe.Expect("move's guide line", root->narration.plate, 10);
        g_probes.narrationMisses = probe.misses;
        if (!probe.misses.empty()) (void)mapgl::KeepFrame(mapgl::ShownFrame(), "battle_command_guide_line");
    };
    probes.orders = &BcLookAtTheArrows;
    probes.tactic = &BcLookAtTheTactic;
    g_scene.emplace(std::move(port), std::move(probes));
}

void BcAfterPass() { BcScene().AfterPass(); }
void BcOnHour(int hour) { BcScene().OnHour(hour); }

void BcCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kBcFrameLimit || BcScene().run.phase == test::CBattleFromMap::Phase::Done) return;
    BcScene().run.Fail("the scene did not come to its end");
}

class BattleCommandGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_probes = BcProbes{};
        BcMakeScene();
        mapgl::MapGameOptions options;
        options.home = "battle_command_home";
        options.clockSpeed = 2;
        options.afterPass = &BcAfterPass;
        options.onHour = &BcOnHour;
        options.everyFrame = &BcCheckFrameLimit;
        options.desktopWidth = Scene::kWidth;
        options.desktopHeight = Scene::kHeight;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override {
        run_.Stop();
        g_scene.reset();
    }
    mapgl::MapGameRun run_;
};

TEST_F(BattleCommandGlTest, ABoxOverTwoUnitsMovesThemAndOneUnitsTacticShowsItsBalloon) {
    mapgl::MapGameRun::Play();
    const Scene& scene = BcScene();
    ASSERT_NE(scene.run.phase, test::CBattleFromMap::Phase::ToMap) << "the new game never reached the map";
    ASSERT_TRUE(scene.run.failure.empty()) << scene.run.failure;
    EXPECT_EQ(scene.selectedByBox, 2) << "the box selects both units";
    EXPECT_TRUE(scene.groupMenu) << "two selected units get the group menu";
    EXPECT_EQ(scene.groupRows, 2);
    EXPECT_TRUE(g_probes.groupMisses.empty()) << "the group menu's rows are drawn: " << g_probes.groupMisses;
    EXPECT_EQ(scene.commandAfterPick, kWarCommandMove) << "the group menu's move waits for its target";
    EXPECT_EQ(g_probes.narrationMessage, 12928) << "the guide line of a move waiting for its target";
    EXPECT_TRUE(g_probes.narrationMisses.empty()) << "the guide line is drawn: " << g_probes.narrationMisses;
    EXPECT_EQ(scene.unitsOrdered, 2) << "both units take the move to the clicked ground:" << scene.orders;
    EXPECT_GT(scene.arrowGroups, 0) << "the ordered units have their arrows";
    EXPECT_GT(g_probes.arrowSeen, 0) << "the orange of the arrows shows in the frame";
    EXPECT_EQ(scene.tacticRows, 1) << "the unit's command list shows its tactic";
    EXPECT_EQ(scene.hoveredTactic, Scene::kTactic);
    EXPECT_TRUE(scene.tacticBalloon) << "the mouse on the tactic shows the tactic balloon";
    EXPECT_FALSE(scene.commandBalloon) << "and hides the command balloon";
    EXPECT_TRUE(g_probes.tacticMisses.empty()) << g_probes.tacticMisses;
    EXPECT_EQ(scene.selectedAfterRight, 0) << "the right click lets the selection go";
    EXPECT_FALSE(scene.menuAfterRight) << "and closes the command list";
    test::ExpectMatchesGolden(scene.seen, test::kBattleCommandStepsGolden);
    std::printf("the order arrows: %d groups, %d pixels turned orange\n", scene.arrowGroups, g_probes.arrowSeen);
}

}  // namespace
}  // namespace zorel::test::battle_command
