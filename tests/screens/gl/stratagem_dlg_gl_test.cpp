// The rumour's and the surrender advice's dialogs as a player sees them, on SDL's offscreen driver
// at 1280 x 720: the tour's scripted player starts a plain new game; on the map the player's
// officer takes the rumour from the stratagem family of the government office's menu, clicks the
// first target's card, and the dialog is read back with the target chosen (the envoy side shown)
// against its reference; the decline button closes it and no letter is written. Then the advice
// from the diplomacy family: the target force taken on the map, and the dialog read back with the
// adviser speaking against its reference; its decline button closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "data/game.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/envoy_dlg.h"
#include "dialogs/stratagem_officer_dlg.h"
#include "march/target_func.h"
#include "screens/commands/force_command_table.h"
#include "screens/commands/select_city_win.h"
#include "screens/strategy_screen.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::stratagem_scene {
namespace {

constexpr int kSdFrameLimit = 20000;
constexpr int kSdSettleFrames = 40;
constexpr int kSdWaitFrames = 300;
constexpr int kSdGridColumns = 34;
constexpr int kSdGridRows = 22;
constexpr int kSdGridTolerance = 8;
constexpr int kSdWidth = 1280;
constexpr int kSdHeight = 720;
constexpr int kSdRumourEntry = 187;
constexpr int kSdAdviceEntry = 195;

struct SdShot {
    std::string name;
    int off = -1;
    std::string seen;
    std::string picture;
};

struct SdScene {
    bool onMap = false;
    bool done = false;
    bool ask = false;
    int entry = kSdRumourEntry;
    int frames = 0;
    std::vector<SdShot> shots;
    bool ran = false;
    bool rumourClosed = false;
    bool adviceClosed = false;
    bool adviserSpoke = false;
    int pickWait = 0;
    int lettersBefore = 0;
    int lettersAfter = 0;
    std::string failure;
};
SdScene g_sd;

void SdFail(const std::string& why) {
    if (g_sd.failure.empty()) g_sd.failure = why;
    g_sd.done = true;
    RequestQuit();
}

void SdWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what] {
        if (g_sd.done) return true;
        if (condition()) {
            g_sd.frames = 0;
            return true;
        }
        if (++g_sd.frames > kSdWaitFrames) {
            g_sd.frames = 0;
            SdFail("waited in vain for " + what);
            return true;
        }
        return false;
    });
    player.QueueFrames(kSdSettleFrames);
}

CCmdForceStratagemDlg* SdRumour() { return dynamic_cast<CCmdForceStratagemDlg*>(g_CmdDlgTop); }
CCmdKankokuDlgBase* SdAdvice() { return dynamic_cast<CCmdKankokuDlgBase*>(g_CmdDlgTop); }

void SdShoot(const std::string& name) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([name] {
        if (g_sd.done) return true;
        if (!mapgl::FrameRead() && ++g_sd.frames <= kSdWaitFrames) return false;
        g_sd.frames = 0;
        const CCmnControl* dialog = g_CmdDlgTop;
        if (dialog == nullptr) {
            SdFail(name + ": no dialog open");
            return true;
        }
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewRect r = dialog->GetAbsoluteRect();
        const SViewRect area{r.x, r.y, r.width, std::min(r.height + 60, static_cast<int>(frame.height) - r.y)};
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kSdGridColumns, kSdGridRows), kSdGridTolerance);
        SdShot shot{name, check.off, check.seen, ""};
        if (check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        g_sd.shots.push_back(shot);
        return true;
    });
}

void SdThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_sd.done) next();
        return true;
    });
}

void SdClick(const CCmnControl* control, const char* what) {
    if (control == nullptr || !control->IsVisible()) {
        SdFail(std::string("no ") + what + " to click");
        return;
    }
    const SViewRect r = control->GetAbsoluteRect();
    tour::GetScriptedPlayer().QueueMove(r.x + r.width / 2, r.y + r.height / 2);
    tour::GetScriptedPlayer().QueueFrames(2);
    tour::GetScriptedPlayer().QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
}

int SdLetterCount() {
    int n = 0;
    for (const CNinmujou& l : GetGameData().ninmujous) n += l.letterKind == 23 || l.letterKind == 35 ? 1 : 0;
    return n;
}

void SdPhaseAdviceClose() {
    const CCmdKankokuDlgBase* d = SdAdvice();
    SdClick(d != nullptr ? &d->buttonSet.buttons[1] : nullptr, "advice's decline button");
    SdWaitFor([] { return g_CmdDlgTop == nullptr && g_sd.ran; }, "the advice's dialog to close");
    tour::GetScriptedPlayer().Queue([] {
        g_sd.adviceClosed = true;
        g_sd.lettersAfter = SdLetterCount();
        g_sd.done = true;
        RequestQuit();
        return true;
    });
}

void SdPhaseAdvice() {
    SdWaitFor(
        [] {
            if (g_sd.ran && g_CmdDlgTop == nullptr) {
                SdFail("the advice ended without its dialog");
                return true;
            }
            const CCmnSelectCityWinBase* window = g_SelectCityWin;
            if (window != nullptr && GetStrategyWinMgr().m_TargetPickActive && !window->candidates.empty() &&
                ++g_sd.pickWait % kSdSettleFrames == 0) {
                const int city = window->candidates.front()->id;
                GetStrategyWinMgr().AddClickedTarget(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(city))));
            }
            const CCmdKankokuDlgBase* d = SdAdvice();
            return d != nullptr && d->IsVisible() && d->Step() >= 1;
        },
        "the advice's dialog with its target");
    tour::GetScriptedPlayer().Queue([] {
        const CCmdKankokuDlgBase* d = SdAdvice();
        g_sd.adviserSpoke = d != nullptr && d->adviserWords.IsVisible() && d->adviserWords.GetText() != nullptr &&
                            d->adviserWords.GetText()[0] != '\0';
        return true;
    });
    SdShoot("stratagem_advice_adviser");
    SdThen(&SdPhaseAdviceClose);
}

void SdPhaseRumourClose() {
    const CCmdForceStratagemDlg* d = SdRumour();
    SdClick(d != nullptr ? &d->buttonSet.buttons[1] : nullptr, "rumour's decline button");
    SdWaitFor([] { return g_CmdDlgTop == nullptr && g_sd.ran; }, "the rumour's dialog to close");
    tour::GetScriptedPlayer().Queue([] {
        g_sd.rumourClosed = true;
        g_sd.ran = false;
        g_sd.entry = kSdAdviceEntry;
        g_sd.ask = true;
        return true;
    });
    SdThen(&SdPhaseAdvice);
}

void SdPhaseRumour() {
    SdWaitFor([] { return SdRumour() != nullptr && SdRumour()->IsVisible(); }, "the rumour's dialog");
    SdThen([] {
        const CCmdForceStratagemDlg* d = SdRumour();
        SdClick(d != nullptr ? &d->targetList.buttons[CStratagemTargetList::kFirstShown] : nullptr, "first target card");
        SdWaitFor([] { return SdRumour() != nullptr && SdRumour()->Step() == 1; }, "the rumour's target chosen");
        SdShoot("stratagem_rumour_target");
        SdThen(&SdPhaseRumourClose);
    });
}

void SdAfterPass() {
    if (g_sd.done) return;
    if (g_sd.ask) {
        g_sd.ask = false;
        (void)RunForceCommand(g_sd.entry);
        g_sd.ran = true;
        return;
    }
    if (g_sd.onMap) return;
    g_sd.onMap = true;
    g_sd.lettersBefore = SdLetterCount();
    tour::GetScriptedPlayer().QueueFrames(kSdSettleFrames);
    tour::GetScriptedPlayer().Queue([] {
        g_sd.ask = true;
        return true;
    });
    SdThen(&SdPhaseRumour);
}

void SdCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kSdFrameLimit || g_sd.done) return;
    SdFail("the scene did not come to its end");
}

class StratagemDlgGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sd = SdScene{};
        mapgl::MapGameOptions options;
        options.home = "stratagem_dlg_home";
        options.clockSpeed = 0;
        options.afterPass = &SdAfterPass;
        options.everyFrame = &SdCheckFrameLimit;
        options.desktopWidth = kSdWidth;
        options.desktopHeight = kSdHeight;
        started_ = run_.Start(options);
        // The two dialogs pictured here run for real.
        InstallEnvoyDialogDouble(nullptr);
        ASSERT_TRUE(started_);
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
    bool started_ = false;
};

TEST_F(StratagemDlgGlTest, TheRumourWithItsTargetAndTheAdviceWithTheAdviserSpeaking) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_sd.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_sd.failure.empty()) << g_sd.failure;
    ASSERT_EQ(g_sd.shots.size(), 2u);
    for (const SdShot& s : g_sd.shots)
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; the grid seen:\n"
                            << s.seen;
    EXPECT_TRUE(g_sd.rumourClosed);
    EXPECT_TRUE(g_sd.adviceClosed);
    EXPECT_TRUE(g_sd.adviserSpoke) << "the adviser's words on the chosen force";
    EXPECT_EQ(g_sd.lettersAfter, g_sd.lettersBefore) << "declined: no letter";
}

}  // namespace
}  // namespace zorel::test::stratagem_scene
