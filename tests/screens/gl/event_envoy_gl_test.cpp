// The demo's envoy of the west as the player sees it, on SDL's offscreen driver at 1280 x 720: a
// plain new game is played from the title; on the first pass on the map the envoy's script runs
// with 袁岳 (officer 10) as the envoy and the player's officer as the host. The player reads the
// two greetings on with right clicks, clicks the first answer of the envoy's question, and the
// envoy's next message is the reply to that answer. The result dialog that reports it is probed
// against the reference event_result_envoy.txt and closed with a click on its button.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/app_main.h"
#include "dialogs/cmd_dlg_base.h"
#include "events/story/event_manager.h"
#include "events/story/event_result.h"
#include "rules/player.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "text/message_manager.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"
#include "ui/system/choice_box.h"
#include "ui/system/help_once.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test::event_envoy_gl {
namespace {

constexpr int kEnvFrameLimit = 20000;
constexpr int kEnvWidth = 1280;
constexpr int kEnvHeight = 720;
constexpr int kEnvColumns = 16;
constexpr int kEnvRows = 12;
constexpr int kEnvTolerance = 40;
constexpr int kEnvSettleFrames = 40;
// The living map behind the dialog may move a little: a few cells.
constexpr int kEnvCellsAllowed = 4;
// The demo scenario's envoy (demo/events/scenario_0.txt) and its officer.
constexpr int kEnvScript = 538;
constexpr int kEnvEnvoy = 10;
// The reply to the first answer, and the report of it.
constexpr int kEnvAcceptReply = 16873;
constexpr int kEnvAcceptReport = 16875;
constexpr int kEnvAnswerVariable = 2;

enum class EnvPhase { Talking, Choosing, Replied, Result, Closing, Done };

struct EnvScene {
    EnvPhase phase = EnvPhase::Talking;
    bool started = false;
    bool scriptEnded = false;
    int settled = 0;
    std::string lastRead;
    int greetingsRead = 0;
    bool choseFirst = false;
    bool replyShown = false;
    std::string resultBody;
    std::string report;
    mapgl::ReferenceCheck shot;
    std::string picture;
    std::string legibility;
    SViewRect dialogRect{};
    bool resultClosed = false;
    int answer = -1;
    std::string failure;
};
EnvScene g_env;

// The visible control of the id on any layer, or null.
const CCmnControl* EnvControl(int id) {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int l = 0; l < kWindowLayerCount; ++l)
        for (const CCmnControl* c : layers.Layer(l))
            if (c != nullptr && c->GetId() == id && c->IsVisible()) return c;
    return nullptr;
}

void EnvClick(const CCmnControl& control) {
    const SViewRect r = control.GetAbsoluteRect();
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.QueueMove(r.x + r.width / 2, r.y + r.height / 2);
    player.QueueFrames(2);
    player.QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
}

std::string EnvBody() {
    const char* body = GetMessageWin().text.GetText(0);
    return body != nullptr ? body : "";
}

// A message waits for the player: the window up with its page marker.
bool EnvMessageWaits() {
    const CMessageWin& win = GetMessageWin();
    return win.IsVisible() && win.marker.IsVisible() && !EnvBody().empty();
}

void EnvFail(const std::string& why) {
    if (g_env.phase == EnvPhase::Done) return;
    g_env.failure = why;
    g_env.phase = EnvPhase::Done;
    RequestQuit();
}

void EnvEveryFrame() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    if (!player.Idle()) return;
    switch (g_env.phase) {
    case EnvPhase::Talking:
        if (EnvControl(kChoiceFirstId) != nullptr) {
            g_env.settled = 0;
            g_env.phase = EnvPhase::Choosing;
            break;
        }
        if (!EnvMessageWaits() || EnvBody() == g_env.lastRead) break;
        if (++g_env.settled < kEnvSettleFrames) break;
        g_env.settled = 0;
        g_env.lastRead = EnvBody();
        ++g_env.greetingsRead;
        player.QueueClickAt(kEnvWidth / 2, kEnvHeight / 3, 1);
        break;
    case EnvPhase::Choosing:
        if (++g_env.settled < kEnvSettleFrames) break;
        if (const CCmnControl* first = EnvControl(kChoiceFirstId)) {
            g_env.choseFirst = true;
            g_env.settled = 0;
            EnvClick(*first);
            g_env.phase = EnvPhase::Replied;
        }
        break;
    case EnvPhase::Replied:
        if (!EnvMessageWaits() || EnvBody() == g_env.lastRead) break;
        if (++g_env.settled < kEnvSettleFrames) break;
        g_env.settled = 0;
        g_env.lastRead = EnvBody();
        g_env.replyShown = EnvBody() == GetMessage(kEnvAcceptReply);
        if (const EventContext* c = GetEventContext()) g_env.answer = c->variables[kEnvAnswerVariable];
        player.QueueClickAt(kEnvWidth / 2, kEnvHeight / 3, 1);
        g_env.phase = EnvPhase::Result;
        break;
    case EnvPhase::Result:
        if (EnvControl(kEventResultCloseId) == nullptr) break;
        if (++g_env.settled == kEnvSettleFrames) {
            if (const auto* dialog = dynamic_cast<const CEventResultBase*>(g_CmdDlgTop)) {
                g_env.resultBody = dialog->body;
                g_env.dialogRect = dialog->GetAbsoluteRect();
            }
            g_env.report = GetMessage(kEnvAcceptReport);
            mapgl::AskForFrame();
        }
        if (g_env.settled <= kEnvSettleFrames || !mapgl::FrameRead()) break;
        {
            const mapgl::MapFrame& frame = mapgl::ShownFrame();
            const SViewRect whole{0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height)};
            g_env.shot = mapgl::CheckAgainstReference("event_result_envoy",
                                                      mapgl::GridOf(frame, whole, kEnvColumns, kEnvRows), kEnvTolerance);
            g_env.picture = mapgl::KeepFrame(frame, "event_result_envoy");
            // The caption (centred on the window's middle, 16 below its top) and the body's first
            // line (16 in, 68 down) in light ink on the dark face, as the dialog draws them.
            const SViewRect& d = g_env.dialogRect;
            probes::SPictureProbe probe = frame.Probe();
            probes::ExpectLightTextOnDark("the result's caption", SViewRect{d.x + 218 - 40, d.y + 16 - 10, 80, 20}, probe);
            probes::ExpectLightTextOnDark("the result's body", SViewRect{d.x + 16, d.y + 68, 180, 20}, probe);
            g_env.legibility = probe.misses;
        }
        EnvClick(*EnvControl(kEventResultCloseId));
        g_env.phase = EnvPhase::Closing;
        break;
    case EnvPhase::Closing:
        if (EnvControl(kEventResultCloseId) != nullptr) break;
        g_env.resultClosed = true;
        break;
    default: break;
    }
    if (player.Frames() > kEnvFrameLimit) EnvFail("the envoy's talk did not come to its end");
}

// The first pass on the map: the envoy's script runs to its end (its waits run the frames).
void EnvAfterPass() {
    if (g_env.started || g_env.phase == EnvPhase::Done) return;
    g_env.started = true;
    SetEventContextSlot(0, kEnvEnvoy);
    SetEventContextSlot(1, GetPlayerBushouId());
    if (!StartCommandScript(kEnvScript)) {
        EnvFail("the envoy's script did not run");
        return;
    }
    g_env.scriptEnded = true;
    // The result dialog is the script's last command: once the script is over it has closed.
    if (g_env.phase == EnvPhase::Closing && EnvControl(kEventResultCloseId) == nullptr) g_env.resultClosed = true;
    g_env.phase = EnvPhase::Done;
    RequestQuit();
}

class EventEnvoyGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_env = EnvScene{};
        mapgl::MapGameOptions options;
        options.home = "event_envoy_home";
        options.answersYes = false;
        options.afterPass = &EnvAfterPass;
        options.everyFrame = &EnvEveryFrame;
        options.desktopWidth = kEnvWidth;
        options.desktopHeight = kEnvHeight;
        InstallHelpOnceDouble([](int) {});
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override {
        run_.Stop();
        InstallHelpOnceDouble(nullptr);
    }
    mapgl::MapGameRun run_;
};

TEST_F(EventEnvoyGlTest, AClickAnswersTheEnvoyAndTheResultClosesOnItsButton) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_env.failure.empty()) << g_env.failure;
    EXPECT_TRUE(g_env.scriptEnded);
    EXPECT_EQ(g_env.greetingsRead, 2) << "the envoy's greeting and the host's reply";
    EXPECT_TRUE(g_env.choseFirst) << "the question's answers never showed";
    EXPECT_TRUE(g_env.replyShown) << "the next message is not the reply to the first answer";
    EXPECT_EQ(g_env.answer, 0) << "the answer goes into the script's variable";
    EXPECT_FALSE(g_env.report.empty());
    EXPECT_EQ(g_env.resultBody, g_env.report) << "the result reports the answer";
    EXPECT_LE(g_env.shot.off, kEnvCellsAllowed) << "against event_result_envoy.txt in " << g_env.picture << "\n" << g_env.shot.seen;
    EXPECT_EQ(g_env.legibility, "") << "in " << g_env.picture;
    EXPECT_TRUE(g_env.resultClosed) << "the result dialog closes on its button";
}

}  // namespace
}  // namespace zorel::test::event_envoy_gl
