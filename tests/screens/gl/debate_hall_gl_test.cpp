// A debate as the player holds it, on SDL's offscreen driver: a plain new game on the map, a
// debate of the player's officer against another officer started as a command starts one, the
// hall's frame up with the header across the top and both command columns; once the debate waits
// for his command the presented frame shows the hall, both debaters' figures (the picture changes
// where they stand when they are hidden), the header and every usable button of his column with
// its command's name, and its picture matches the reference grid debate_hall.txt
// (ZOREL_WRITE_GOLDEN=1 writes it anew and keeps the frame beside the test's output); his click
// on one of them plays the round, whose exchange splits the screen into both views; his clicks in
// the later rounds play the debate to its result, and the map comes back with its camera and its
// focused city as they were. The demo's debate event (script 540) brings up the same hall through
// its story: its frame is read the same way and his clicks play it to its result.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "data/bushou.h"
#include "events/debate/debate_frame.h"
#include "events/debate/debate_manager.h"
#include "events/match/match_entry.h"
#include "events/story/event_manager.h"
#include "rules/player.h"
#include "render/render_manager.h"
#include "render/view_module.h"
#include "rules/record_ids.h"
#include "stage/camera/map_focus.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::debate_hall {
namespace {

constexpr int kDhFrameLimit = 30000;
constexpr int kDhWaitFrames = 3000;
constexpr int kDhSettleFrames = 40;
constexpr int kDhColumns = 16;
constexpr int kDhRows = 9;
constexpr int kDhTolerance = 8;
// The demo's debate event (demo/events/scenario_0.txt): slot 0 the player's officer, slot 1 the
// one he asks.
constexpr int kDhDebateScript = 540;
// The header's advantage mark (demo/effects/match/ring_gold.txt): a gold ring 1.6 screen units
// across (0.0365 a pixel) beside the leading side's portrait, 10.75 units either side of the
// centre and 9.9 above it (with half the screen's height beyond 720 on top). Five points of its
// band (left, right, below and the two lower diagonals, 17 pixels out) read gold: red above the
// first figure, green at least the second above blue and red at least green; its middle does not.
constexpr float kDhRingAside = 10.75f;
constexpr float kDhRingAbove = 9.9f;
constexpr float kDhScreenUnit = 0.0365f;
constexpr int kDhRingBand = 17;
constexpr int kDhRingRed = 150;
constexpr int kDhRingGreenOverBlue = 40;

struct DhScene {
    // The debate comes through the demo's event, not a command's request.
    bool byEvent = false;
    // How many of the two places beside the portraits show the advantage ring in gold.
    int advantageRings = -1;
    bool scriptRan = false;
    bool onMap = false;
    bool started = false;
    bool waited = false;
    // Frames the hall has waited for his command.
    int chooseFrames = 0;
    bool headerShown = false;
    int buttonsShown = 0;
    int buttonsUsable = 0;
    bool clicked = false;
    int roundBefore = -1;
    int roundAfter = -1;
    int sentCommand = -1;
    int chosenCommand = -1;
    bool back = false;
    bool done = false;
    int frames = 0;
    int opponent = -1;
    int hallModule = -1;
    bool maskMade = false;
    bool hallShown = false;
    int labelsShown = 0;
    int figuresShown = 0;
    bool split = false;
    bool nearSideShown = false;
    bool farSideShown = false;
    int roundsClicked = 0;
    int effectKinds = 0;
    int roundEffect = -2;
    int restFrames = 0;
    MatchResult result;
    int mapModule = -1;
    int cityBefore = -2;
    int cityAfter = -3;
    double lookAtBefore = 0.0;
    double lookAtAfter = 1.0;
    mapgl::ReferenceCheck check;
    mapgl::MapFrame keptFrame;
    std::string picture;
    std::string failure;
};
DhScene g_dh;

// The places beside the two portraits where the advantage ring reads gold (one: the leading side's).
int DhAdvantageRings(const mapgl::MapFrame& frame) {
    const auto gold = [&](int x, int y) {
        const std::uint32_t c = frame.pixels[static_cast<std::size_t>(y) * frame.width + static_cast<std::size_t>(x)];
        const int r = static_cast<int>((c >> 16) & 0xFFu);
        const int g = static_cast<int>((c >> 8) & 0xFFu);
        const int b = static_cast<int>(c & 0xFFu);
        return r > kDhRingRed && g >= b + kDhRingGreenOverBlue && r >= g;
    };
    const float half = static_cast<float>(frame.height) * 0.5f;
    const int cy = static_cast<int>(half - (kDhRingAbove + (half - 360.0f) * kDhScreenUnit) / kDhScreenUnit + 0.5f);
    const int diagonal = kDhRingBand * 7 / 10;
    int rings = 0;
    for (const float side : {-1.0f, 1.0f}) {
        const int cx = static_cast<int>(static_cast<float>(frame.width) * 0.5f + side * kDhRingAside / kDhScreenUnit + 0.5f);
        const bool band = gold(cx - kDhRingBand, cy) && gold(cx + kDhRingBand, cy) && gold(cx, cy + kDhRingBand) &&
                          gold(cx - diagonal, cy + diagonal) && gold(cx + diagonal, cy + diagonal);
        if (band && !gold(cx, cy)) ++rings;
    }
    return rings;
}
void DhFail(const std::string& why) {
    if (g_dh.failure.empty()) g_dh.failure = why;
    g_dh.done = true;
    frame_services::RequestQuit();
}

zessen::CFrame* DhHall() { return dynamic_cast<zessen::CFrame*>(GetCurrentFrame()); }

// The hall between the two command columns, under the header: the whole of it is the hall's, none
// of it the black of an empty scene.
const SViewRect kDhHallArea{170, 420, 690, 320};
// Each side of the split line (x from 0.56 of the width at the top to 0.44 at the bottom), away
// from the line and the columns.
const SViewRect kDhNearSide{170, 420, 220, 300};
const SViewRect kDhFarSide{640, 420, 220, 300};

// Where each debater stands on the screen: a box about his middle.
SViewRect DhDebaterBox(int side) {
    const zessen::CUnit& u = zessen::GetDebateManager().debaters[static_cast<std::size_t>(side)];
    const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{u.position[0], u.position[1] + 120.0f, u.position[2], 1.0f});
    return SViewRect{static_cast<int>(s.x) - 12, static_cast<int>(s.y) - 30, 24, 60};
}


// The column's pictures overlap: the row of the command's button where no other button lies
// (-1 none).
int DhClickRow(zessen::CFrame& hall, int command) {
    const SViewRect r = hall.ui.player.buttons[static_cast<std::size_t>(command)].GetAbsoluteRect();
    for (int at = r.y + 2; at < r.y + r.height - 2; ++at) {
        bool alone = true;
        for (std::size_t c = 0; c < 5; ++c) {
            const SViewRect o = hall.ui.player.buttons[c].GetAbsoluteRect();
            if (static_cast<int>(c) != command && at >= o.y && at < o.y + o.height) alone = false;
        }
        if (alone) return at;
    }
    return -1;
}

// He argues (command 2) when he can, else the first command he may use (-1 none).
int DhCommandToClick() {
    const zessen::CManager& m = zessen::GetDebateManager();
    if (m.CanUseCommand(0, 2)) return 2;
    for (int c = 0; c < 5; ++c)
        if (m.CanUseCommand(0, c)) return c;
    return -1;
}

// Every later round he clicks a command too, until the debate comes to its result and the hall
// goes.
void DhQueueTheRest() {
    tour::GetScriptedPlayer().Queue([] {
        zessen::CFrame* hall = DhHall();
        const zessen::CManager& m = zessen::GetDebateManager();
        if (hall == nullptr) return true;
        const bool asked = m.phase == zessen::DP_CHOOSE && hall->uiOpen && m.round < 5 &&
                           m.debaters[0].roundValues[static_cast<std::size_t>(m.round)] < 0;
        if (!asked || ++g_dh.frames < kDhSettleFrames) {
            if (++g_dh.restFrames > 4 * kDhWaitFrames) {
                DhFail("the debate did not come to its result");
                return true;
            }
            return false;
        }
        const int c = DhCommandToClick();
        const int y = c >= 0 ? DhClickRow(*hall, c) : -1;
        if (y < 0) {
            DhFail("no command to click in a later round");
            return true;
        }
        const SViewRect r = hall->ui.player.buttons[static_cast<std::size_t>(c)].GetAbsoluteRect();
        tour::GetScriptedPlayer().QueueClickAt(r.x + r.width / 2, y, 0);
        ++g_dh.roundsClicked;
        g_dh.frames = 0;
        DhQueueTheRest();
        return true;
    });
}

void DhQueueTheClick() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    zessen::CFrame* hall = DhHall();
    const zessen::CManager& m = zessen::GetDebateManager();
    g_dh.roundBefore = m.round;
    // He argues when he can, so that the round is played out in an exchange.
    g_dh.chosenCommand = DhCommandToClick();
    if (g_dh.chosenCommand < 0) {
        DhFail("no command to click");
        return;
    }
    const SViewRect r = hall->ui.player.buttons[static_cast<std::size_t>(g_dh.chosenCommand)].GetAbsoluteRect();
    const int y = DhClickRow(*hall, g_dh.chosenCommand);
    if (y < 0) {
        DhFail("the command's button lies under the others");
        return;
    }
    player.QueueClickAt(r.x + r.width / 2, y, 0);
    player.Queue([] {
        const zessen::CManager& m = zessen::GetDebateManager();
        const int sent = m.debaters[0].roundValues[static_cast<std::size_t>(g_dh.roundBefore)];
        if (sent < 0 && m.round == g_dh.roundBefore) {
            if (++g_dh.frames > kDhWaitFrames) DhFail("the click on the command sent nothing");
            return false;
        }
        g_dh.clicked = true;
        g_dh.sentCommand = sent;
        g_dh.frames = 0;
        return true;
    });
    // The exchange shows in two views: the screen split along the mask's line.
    player.Queue([] {
        const zessen::CManager& m = zessen::GetDebateManager();
        if (!m.twoViews || m.phase != zessen::DP_EXCHANGE || m.exchangeTimer < 20.0f) {
            if (++g_dh.frames > kDhWaitFrames) DhFail("the exchange never showed in two views");
            return false;
        }
        g_dh.frames = 0;
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        const mapgl::MapFrame& shown = mapgl::ShownFrame();
        g_dh.split = true;
        zorel::probes::SPictureProbe nearSide = shown.Probe();
        nearSide.ExpectAgainst("view 0", kDhNearSide, 0xFF000000u, 45);
        g_dh.nearSideShown = nearSide.misses.empty();
        zorel::probes::SPictureProbe farSide = shown.Probe();
        farSide.ExpectAgainst("view 1", kDhFarSide, 0xFF000000u, 45);
        g_dh.farSideShown = farSide.misses.empty();
        if (mapgl::WritingReferences()) (void)mapgl::KeepFrame(shown, "debate_hall_split");
        return true;
    });
    player.Queue([] {
        const zessen::CManager& m = zessen::GetDebateManager();
        if (m.round == g_dh.roundBefore && m.phase != zessen::DP_DONE) {
            if (++g_dh.frames > kDhWaitFrames) DhFail("the round was never played");
            return false;
        }
        g_dh.roundAfter = m.round;
        // The next round's effect plays from the debate's own set.
        const SEffectAttachment& roundEffect = m.sceneEffects[2];
        const CRenderManager* effects = GetRenderManager();
        g_dh.roundEffect = roundEffect.slot != nullptr && effects != nullptr && effects->IsSceneEffect(roundEffect.kind)
                               ? roundEffect.kind
                               : -1;
        g_dh.frames = 0;
        DhQueueTheRest();
        return true;
    });
}

// The hall waits for his command: its frame read.
void DhQueueTheWait() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        const zessen::CManager& m = zessen::GetDebateManager();
        zessen::CFrame* hall = DhHall();
        if (hall == nullptr || m.phase != zessen::DP_CHOOSE || !hall->uiOpen) {
            if (++g_dh.frames > kDhWaitFrames) DhFail("the debate never asked for the player's command");
            return false;
        }
        // The command columns slide in for the choice: the picture once they stand.
        if (++g_dh.chooseFrames < kDhSettleFrames) return false;
        g_dh.frames = 0;
        g_dh.waited = true;
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        const mapgl::MapFrame& shown = mapgl::ShownFrame();
        const SViewRect whole{0, 0, static_cast<int>(shown.width), static_cast<int>(shown.height)};
        // The event's hall is of another kind than the reference's.
        if (!g_dh.byEvent)
            g_dh.check = mapgl::CheckAgainstReference("debate_hall", mapgl::GridOf(shown, whole, kDhColumns, kDhRows), kDhTolerance);
        if (g_dh.check.off != 0 || mapgl::WritingReferences())
            g_dh.picture = mapgl::KeepFrame(shown, g_dh.byEvent ? "debate_event" : "debate_hall");
        if (const CViewModuleBase* module = GetCurrentViewModule(); module != nullptr) g_dh.hallModule = module->kind;
        g_dh.maskMade = DhHall()->mask.texture != nullptr;
        g_dh.effectKinds = DhHall()->sceneEffectKinds;
        zessen::CFrame* hall = DhHall();
        const zessen::CManager& m = zessen::GetDebateManager();
        g_dh.advantageRings = DhAdvantageRings(shown);
        zorel::probes::SPictureProbe probe = shown.Probe();
        probe.ExpectAgainst("header", hall->ui.header.GetAbsoluteRect(), 0xFF000000u);
        g_dh.headerShown = probe.misses.empty();
        for (std::size_t c = 0; c < 5; ++c) {
            const auto& button = hall->ui.player.buttons[c];
            const bool usable = m.CanUseCommand(0, static_cast<int>(c));
            if (usable) ++g_dh.buttonsUsable;
            if (usable && !button.button.IsEnabled()) DhFail("a usable command is not offered");
            std::string before = probe.misses;
            probe.ExpectAgainst("command " + std::to_string(c), button.GetAbsoluteRect(), 0xFF000000u, 10);
            if (probe.misses == before) ++g_dh.buttonsShown;
        }
        if (!probe.misses.empty()) g_dh.failure = "not drawn: " + probe.misses;
        // The hall itself, and the commands' names on the buttons.
        zorel::probes::SPictureProbe scene = shown.Probe();
        scene.ExpectAgainst("hall", kDhHallArea, 0xFF000000u, 45);
        g_dh.hallShown = scene.misses.empty();
        for (std::size_t c = 0; c < 5; ++c) {
            const SViewRect r = hall->ui.player.buttons[c].GetAbsoluteRect();
            zorel::probes::SPictureProbe label = shown.Probe();
            label.ExpectMarks("label", SViewRect{r.x + r.width / 3, r.y + 4, r.width / 2, r.height - 8}, r.x + 8, 6);
            if (label.misses.empty()) ++g_dh.labelsShown;
        }
        // The same hall with the debaters' figures hidden: where they stand the picture changes.
        g_dh.keptFrame = shown;
        for (zessen::CUnit& u : zessen::GetDebateManager().debaters) u.SetFigureVisible(false);
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        for (int side = 0; side < 2; ++side)
            if (mapgl::ChangedPoints(g_dh.keptFrame, mapgl::ShownFrame(), DhDebaterBox(side)) >= 10) ++g_dh.figuresShown;
        for (zessen::CUnit& u : zessen::GetDebateManager().debaters) u.SetFigureVisible(true);
        DhQueueTheClick();
        return true;
    });
}

void DhAfterPass() {
    if (g_dh.onMap) return;
    g_dh.onMap = true;
    // The player holds his debates himself: the hall runs its frames.
    zessen::InstallDebateSceneRunner(nullptr);
    const int self = GetPlayerBushouId();
    for (int id = 0; id < 1300 && g_dh.opponent < 0; ++id)
        if (const CBushou* o = FindBushou(id); id != self && o != nullptr && o->IsServing()) g_dh.opponent = id;
    if (g_dh.opponent < 0) {
        DhFail("no officer to debate with");
        return;
    }
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        // Inner passes of the debate's own frames find this pass done.
        if (g_dh.started) return true;
        g_dh.started = true;
        DhQueueTheWait();
        g_dh.cityBefore = GetMapFocus().closeUpCity;
        g_dh.lookAtBefore = GetStage().cameraCtrl.lookAt.x;
        // His opponent argues too: the round comes to its exchange.
        zessen::GetDebateManager().commandHook = [](const MatchChoice&) { return 2; };
        if (g_dh.byEvent) {
            SetEventContextSlot(0, GetPlayerBushouId());
            SetEventContextSlot(1, g_dh.opponent);
            g_dh.scriptRan = StartCommandScript(kDhDebateScript);
        } else {
            DebateRequest request;
            request.Init(GetPlayerBushouId(), g_dh.opponent, 0, 0, 0);
            (void)request.StartDebate();
        }
        zessen::GetDebateManager().commandHook = nullptr;
        g_dh.result = DebateMatchResult();
        g_dh.back = DhHall() == nullptr;
        g_dh.cityAfter = GetMapFocus().closeUpCity;
        g_dh.lookAtAfter = GetStage().cameraCtrl.lookAt.x;
        if (const CViewModuleBase* module = GetCurrentViewModule(); module != nullptr) g_dh.mapModule = module->kind;
        g_dh.done = true;
        frame_services::RequestQuit();
        return false;
    });
}

void DhCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kDhFrameLimit || g_dh.done) return;
    DhFail("the scene did not come to its end");
}

class DebateHallGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_dh = DhScene{};
        mapgl::MapGameOptions options;
        options.home = "debate_hall_home";
        options.clockSpeed = 0;
        options.afterPass = &DhAfterPass;
        options.everyFrame = &DhCheckFrameLimit;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

// What every debate held in the hall shows: the header and his column over the hall with both
// debaters, the exchange in both views, his clicks to the result and the map again.
void DhExpectTheHeldDebate() {
    EXPECT_TRUE(g_dh.headerShown) << g_dh.failure;
    EXPECT_EQ(g_dh.buttonsShown, 5) << g_dh.failure;
    EXPECT_TRUE(g_dh.hallShown) << "the hall stands behind the debaters: " << g_dh.picture;
    EXPECT_EQ(g_dh.figuresShown, 2) << "both debaters' figures are drawn where they stand";
    EXPECT_EQ(g_dh.advantageRings, 1) << "the leading side's advantage ring in gold beside his portrait: " << g_dh.picture;
    EXPECT_TRUE(g_dh.clicked) << g_dh.failure;
    EXPECT_TRUE(g_dh.split) << g_dh.failure;
    EXPECT_TRUE(g_dh.nearSideShown) << "view 0 on the first side of the line";
    EXPECT_TRUE(g_dh.farSideShown) << "view 1 on the other side";
    EXPECT_GE(g_dh.roundsClicked, 1) << "he clicks in the later rounds too";
    EXPECT_EQ(g_dh.result.valid, 1) << "the debate came to its result";
    EXPECT_TRUE(g_dh.back) << "the map's frame is current again";
    EXPECT_TRUE(g_dh.failure.empty()) << g_dh.failure;
}

TEST_F(DebateHallGlTest, TheHallShowsTheHeaderAndHisCommandsAndHisClickPlaysTheRound) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_dh.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_dh.started) << g_dh.failure;
    ASSERT_TRUE(g_dh.waited) << g_dh.failure;
    DhExpectTheHeldDebate();
    EXPECT_GT(g_dh.buttonsUsable, 0) << "some command is usable in the first round";
    EXPECT_EQ(g_dh.sentCommand, g_dh.chosenCommand) << "the clicked button's command is the one sent";
    EXPECT_NE(g_dh.roundAfter, g_dh.roundBefore) << g_dh.failure;
    EXPECT_EQ(g_dh.roundEffect, 273 + g_dh.roundAfter) << "the round's effect from the debate's set";
    EXPECT_GE(g_dh.effectKinds, 11) << "the debate's own effects and its hall's lamps play from their sets";
    EXPECT_EQ(g_dh.check.off, 0) << "the hall's picture differs from the reference (" << g_dh.picture << ")\nseen:\n"
                                 << g_dh.check.seen;
    EXPECT_EQ(g_dh.hallModule, kViewModuleDebate) << "the hall keeps its own camera module";
    EXPECT_TRUE(g_dh.maskMade) << "the split mask of the demo's data is drawn into the stencil";
    EXPECT_EQ(g_dh.labelsShown, 5) << "every command button names its command";
    EXPECT_EQ(g_dh.mapModule, kViewModuleMap);
    EXPECT_EQ(g_dh.cityAfter, g_dh.cityBefore) << "the same city is in focus";
    EXPECT_DOUBLE_EQ(g_dh.lookAtAfter, g_dh.lookAtBefore) << "the map camera looks where it looked";
}

// The demo's debate event holds the same debate through its story.
TEST_F(DebateHallGlTest, TheDemosDebateEventSplitsTheScreenAndHisClicksPlayItToTheResult) {
    g_dh.byEvent = true;
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_dh.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_dh.started) << g_dh.failure;
    ASSERT_TRUE(g_dh.waited) << g_dh.failure;
    EXPECT_TRUE(g_dh.scriptRan) << "the debate event's script did not run";
    DhExpectTheHeldDebate();
}

}  // namespace
}  // namespace zorel::test::debate_hall
