// The alliance's dialog as a player sees it, on SDL's offscreen driver at 1280 x 720: the tour's
// scripted player starts a plain new game; on the map the player's officer takes the alliance from
// the diplomacy family of the government office's menu. The target is chosen on the map (the
// dialog hidden, step 0), then the dialog is read back with the target known (step 2) and, an
// envoy's card clicked, with the envoy chosen (step 3), each against its reference; the decline
// button closes it and nothing is proposed. Then the reinforcement request from the same family:
// the ally and its city taken on the map when it asks for them, it is read back at its envoy's
// step against its reference, and its decline button closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "data/game.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/envoy_dlg.h"
#include "march/target_func.h"
#include "screens/commands/force_command_table.h"
#include "screens/commands/select_city_win.h"
#include "screens/strategy_screen.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::envoy_scene {
namespace {

// Every wait here is counted in frames: 20000 bounds the whole scene, 300 bounds a single wait,
// and 40 lets the screen settle after a wait succeeds.
constexpr int kEdFrameLimit = 20000;
constexpr int kEdSettleFrames = 40;
constexpr int kEdWaitFrames = 300;
// The dialog's picture is reduced to 34 x 22 = 748 cells before it is compared. The tolerance goes
// to the comparison, and the test then accepts no cell that is off.
constexpr int kEdGridColumns = 34;
constexpr int kEdGridRows = 22;
constexpr int kEdGridTolerance = 8;
constexpr int kEdWidth = 1280;
constexpr int kEdHeight = 720;
constexpr int kEdAllianceEntry = 191;
constexpr int kEdRequestEntry = 193;

// One reading of the dialog. The -1 defaults match no expected step and no clean comparison, so an
// unfilled shot cannot pass.
struct EdShot {
    std::string name;
    int step = -1;
    int off = -1;
    std::string seen;
    std::string picture;
};

// State shared by the map's hooks, the queued steps and the test body. The hooks and steps write
// it while the game plays; the test reads it once Play returns.
struct EdScene {
    bool onMap = false;
    bool done = false;
    bool ask = false;
    int entry = kEdAllianceEntry;
    // One counter serves all the waits. This works because each wait sets it back to 0 when it
    // ends, so the next starts with its full 300 frames.
    int frames = 0;
    std::vector<EdShot> shots;
    EForceRun run = EForceRun::kCancelled;
    // Set only after RunForceCommand has returned, and cleared between the two commands, so it
    // tells whether the current one is over.
    bool ran = false;
    bool requestClosed = false;
    int pickWait = 0;
    int letterKindsBefore = 0;
    int letterKindsAfter = 0;
    std::string failure;
};
EdScene g_ed;

// Keeps the first failure, since later ones are usually its consequences. With done set, the
// waits, shots and EdThen steps still queued pass straight through.
void EdFail(const std::string& why) {
    if (g_ed.failure.empty()) g_ed.failure = why;
    g_ed.done = true;
    RequestQuit();
}

// Queues a poll and returns at once; the waiting happens as the player works through its queue.
// The poll returns false to be asked again. The 301st unmet poll fails the scene.
void EdWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    // Captured by value, because the step runs after the caller's arguments are gone.
    player.Queue([condition, what] {
        if (g_ed.done) return true;
        if (condition()) {
            g_ed.frames = 0;
            return true;
        }
        if (++g_ed.frames > kEdWaitFrames) {
            g_ed.frames = 0;
            EdFail("waited in vain for " + what);
            return true;
        }
        return false;
    });
    player.QueueFrames(kEdSettleFrames);
}

CCmdEnvoyDlg* EdTop() { return dynamic_cast<CCmdEnvoyDlg*>(g_CmdDlgTop); }
// Gives -1 when no dialog is open or the top one is of another type, so a comparison with a real
// step is simply false.
int EdStep() { return EdTop() != nullptr ? EdTop()->Step() : -1; }

// Asking for the frame and reading it are separate steps, because a frame has to be drawn in
// between.
void EdShoot(const std::string& name) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([name] {
        if (g_ed.done) return true;
        if (!mapgl::FrameRead() && ++g_ed.frames <= kEdWaitFrames) return false;
        g_ed.frames = 0;
        const CCmdEnvoyDlg* dialog = EdTop();
        if (dialog == nullptr) {
            EdFail(name + ": no dialog open");
            return true;
        }
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewRect r = dialog->GetAbsoluteRect();
        // Takes in 60 pixels below the dialog but stops at the frame's foot. In a frame 720 high,
        // a dialog at y 200 and 500 high gives min(560, 520) = 520.
        const SViewRect area{r.x, r.y, r.width, std::min(r.height + 60, static_cast<int>(frame.height) - r.y)};
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kEdGridColumns, kEdGridRows), kEdGridTolerance);
        EdShot shot{name, dialog->Step(), check.off, check.seen, ""};
        // The picture is written out only when a cell is off or the references are being made;
        // otherwise its path stays empty.
        if (check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        g_ed.shots.push_back(shot);
        return true;
    });
}

// Puts off a phase until the steps before it have run. It takes a plain function pointer, so
// phases capture nothing and pass their state through g_ed. Keep it last in a phase, as next()
// queues further steps of its own.
void EdThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_ed.done) next();
        return true;
    });
}

// Looks at the control now, not when the click is played, so call it from a running step, once the
// dialog is up. A null or hidden control ends the scene.
void EdClick(const CCmnControl* control, const char* what) {
    if (control == nullptr || !control->IsVisible()) {
        EdFail(std::string("no ") + what + " to click");
        return;
    }
    const SViewRect r = control->GetAbsoluteRect();
    tour::GetScriptedPlayer().QueueMove(r.x + r.width / 2, r.y + r.height / 2);
    tour::GetScriptedPlayer().QueueFrames(2);
    tour::GetScriptedPlayer().QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
}

int EdLetterCount() {
    int n = 0;
    for (const CNinmujou& l : GetGameData().ninmujous) n += l.letterKind == 32 ? 1 : 0;
    return n;
}

void EdPhaseRequestClose() {
    const CCmdEnvoyDlg* d = EdTop();
    EdClick(d != nullptr ? &d->buttonSet.buttons[1] : nullptr, "request's decline button");
    // Both conditions are needed: the dialog is gone and the command that ran it has returned.
    EdWaitFor([] { return g_CmdDlgTop == nullptr && g_ed.ran; }, "the request's dialog to close");
    tour::GetScriptedPlayer().Queue([] {
        g_ed.requestClosed = true;
        g_ed.done = true;
        RequestQuit();
        return true;
    });
}

void EdPhaseRequest() {
    EdWaitFor(
        [] {
            // A command that returned without leaving a dialog open will never meet the condition
            // below, so the scene fails at once with its result instead of using up the 300
            // frames.
            if (g_ed.ran && g_CmdDlgTop == nullptr) {
                EdFail("the request ended without its dialog, result " + std::to_string(static_cast<int>(g_ed.run)));
                return true;
            }
            // The ally and the city, when the map asks for them: the first offered.
            const CCmnSelectCityWinBase* window = g_SelectCityWin;
            // pickWait grows only while the map offers candidates, and every 40th such poll picks:
            // at 40, 80, 120 and so on. The gap gives the map time to move from the ally's choice
            // to the city's.
            if (window != nullptr && GetStrategyWinMgr().m_TargetPickActive && !window->candidates.empty() &&
                ++g_ed.pickWait % kEdSettleFrames == 0) {
                const int city = window->candidates.front()->id;
                GetStrategyWinMgr().AddClickedTarget(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(city))));
            }
            return dynamic_cast<CCmdYouseiDlgBase*>(g_CmdDlgTop) != nullptr && EdStep() >= 2;
        },
        "the request's dialog at its envoy's step");
    EdShoot("envoy_request_step2");
    EdThen(&EdPhaseRequestClose);
}

void EdPhaseClose() {
    const CCmdEnvoyDlg* d = EdTop();
    EdClick(d != nullptr ? &d->buttonSet.buttons[1] : nullptr, "decline button");
    EdWaitFor([] { return g_CmdDlgTop == nullptr && g_ed.ran; }, "the alliance's dialog to close");
    tour::GetScriptedPlayer().Queue([] {
        g_ed.letterKindsAfter = EdLetterCount();
        // Must be cleared before the next phase polls: a stale true with no dialog open would read
        // there as a request that had already ended.
        g_ed.ran = false;
        g_ed.entry = kEdRequestEntry;
        g_ed.ask = true;
        return true;
    });
    EdThen(&EdPhaseRequest);
}

void EdPhaseEnvoy() {
    EdShoot("envoy_alliance_step2");
    EdThen([] {
        const CCmdEnvoyDlg* d = EdTop();
        EdClick(d != nullptr ? &d->officerList.buttons[CDevOrderOfficerList::kFirstShown] : nullptr, "first envoy card");
        EdWaitFor([] { return EdStep() == 3; }, "the envoy chosen");
        EdShoot("envoy_alliance_step3");
        EdThen(&EdPhaseClose);
    });
}

// The target on the map: the first city offered, as a click on its plate.
void EdPhaseTarget() {
    // All three are checked, because the dialog can be on top before the map is ready to take a
    // target.
    EdWaitFor([] { return EdTop() != nullptr && g_SelectCityWin != nullptr && GetStrategyWinMgr().m_TargetPickActive; },
              "the map's choice of the target");
    EdShoot("envoy_alliance_step0");
    EdThen([] {
        tour::GetScriptedPlayer().Queue([] {
            const CCmnSelectCityWinBase* window = g_SelectCityWin;
            if (window == nullptr || window->candidates.empty()) {
                EdFail("no target city offered");
                return true;
            }
            const int city = window->candidates.front()->id;
            GetStrategyWinMgr().AddClickedTarget(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(city))));
            return true;
        });
        EdWaitFor([] { return EdStep() == 2; }, "the target known");
        EdThen(&EdPhaseEnvoy);
    });
}

// The alliance runs from the map's pass, as the office's diplomacy family runs its entry.
void EdAfterPass() {
    if (g_ed.done) return;
    if (g_ed.ask) {
        // Cleared before the call, so one request starts one command however many passes follow.
        g_ed.ask = false;
        g_ed.letterKindsBefore = EdLetterCount();
        g_ed.run = RunForceCommand(g_ed.entry);
        g_ed.ran = true;
        return;
    }
    if (g_ed.onMap) return;
    g_ed.onMap = true;
    tour::GetScriptedPlayer().QueueFrames(kEdSettleFrames);
    tour::GetScriptedPlayer().Queue([] {
        g_ed.ask = true;
        return true;
    });
    EdThen(&EdPhaseTarget);
}

// A backstop for stalls outside any EdWaitFor, such as a game that never reaches the map.
void EdCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kEdFrameLimit || g_ed.done) return;
    EdFail("the scene did not come to its end");
}

class EnvoyDlgGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The state is global, so it is made fresh before Start hands the game the hooks that
        // write to it.
        g_ed = EdScene{};
        mapgl::MapGameOptions options;
        options.home = "envoy_dlg_home";
        options.clockSpeed = 0;
        options.afterPass = &EdAfterPass;
        options.everyFrame = &EdCheckFrameLimit;
        options.desktopWidth = kEdWidth;
        options.desktopHeight = kEdHeight;
        started_ = run_.Start(options);
        // The alliance's dialog is the window pictured here: it runs for real.
        InstallEnvoyDialogDouble(nullptr);
        ASSERT_TRUE(started_);
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
    bool started_ = false;
};

TEST_F(EnvoyDlgGlTest, TheAllianceThroughItsStepsAndTheReinforcementRequest) {
    mapgl::MapGameRun::Play();
    // Checked before the failure text, because a game stuck before the map also hits the frame
    // limit, and this message says more.
    ASSERT_TRUE(g_ed.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_ed.failure.empty()) << g_ed.failure;
    // Guards the loop below, which tells the shots apart by their position in the queue's order.
    ASSERT_EQ(g_ed.shots.size(), 4u);
    const int steps[] = {0, 2, 3, 3};
    for (std::size_t i = 0; i < g_ed.shots.size(); ++i) {
        const EdShot& s = g_ed.shots[i];
        if (i < 3) {
            EXPECT_EQ(s.step, steps[i]) << s.name;
        } else {
            // The request's wait accepts step 2 or any later one, so the fourth shot is held to a
            // minimum and not to an exact step.
            EXPECT_GE(s.step, 2) << s.name << ": the request's panels";
        }
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; the grid seen:\n"
                            << s.seen;
    }
    EXPECT_TRUE(g_ed.ran);
    EXPECT_EQ(g_ed.letterKindsAfter, g_ed.letterKindsBefore) << "declined: no alliance letter";
    EXPECT_TRUE(g_ed.requestClosed) << "the decline button did not close the request";
}

}  // namespace
}  // namespace zorel::test::envoy_scene
