// The opening, the resume and the main flow. The setup flow lives with the set-up screens.
#include "app/app_main.h"
#include "app/background_jobs.h"
#include "app/field_operate.h"
#include "app/film_playback.h"
#include "app/frame_stack.h"
#include "app/game_steps.h"
#include "app/main_frame.h"
#include "app/run_frame.h"
#include "app/step_profile.h"
#include "battle/war_mode.h"
#include "data/environment.h"
#include "data/save_slot.h"
#include "data/save_version.h"
#include "march/march_save.h"
#include "rules/game_start.h"
#include "rules/player.h"
#include "setup/hero_story.h"
#include "sound/game_sound.h"
#include "sound/library/se_player.h"
#include "sound/se_manager.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/play_windows.h"
#include "ui/system/cut_in_banner.h"
#include "setup/setup_frame.h"

namespace {

// The films of the opening: three before the opening counts as seen, one after.
constexpr int kOpeningFilms[] = {0, 34, 1};
constexpr int kOpeningLastFilm = 2;
// The film setting that plays no film.
constexpr int kFilmModeNone = 2;
constexpr int kMsgResumeFailed = 10165;
constexpr int kLastScenario = 99;
constexpr int kOfficerCount = 1300;

void MarkOpeningSeen() { GetEnvironment().playConfig[CEnvironment::kOpeningSeen] = 1; }

}  // namespace

void COpeningFlow::Run() {
    if (RunFlowOverride(kFlowOpening, next_)) return;
    const int filmMode = GetEnvironment().Screen().filmMode;
    if (filmMode != kFilmModeNone) {
        for (int film : kOpeningFilms) PlayMovie(film, false, false);
        MarkOpeningSeen();
        PlayMovie(kOpeningLastFilm, false, false);
    }
    MarkOpeningSeen();
    if (IsQuitRequested()) {
        next_ = kFlowQuit;
        return;
    }
    next_ = kFlowSetup;
    TitlePending = true;
}

void CResumeFlow::Run() {
    if (RunFlowOverride(kFlowResume, next_)) return;
    StepScope resume(ProfileStep::kSaveLoad, true);
    // The resume below takes the march as rebuilt here: the war mode's reset, the battle advice
    // and the plain frame touch no army or place.
    RebuildMarchState();
    if (CWarMode* warMode = GetWarMode()) {
        const int state = warMode->state;
        if (state == kWarStateStart || state == kWarStateRun || state == kWarStateClosed || IsQuitRequested()) {
            ResetWarMode();
        }
    }
    ResetBattleAdvice();

    CPlainFrame frame;
    (void)PushFrame(&frame);
    const int scenario = PendingLoadScenario;
    const bool restored =
        scenario <= kLastScenario && PendingLoadBuffer != nullptr && PendingLoadSize != 0 && ResumeGameAfterMarchRebuilt();
    if (restored) SelectHeroScenario(scenario);
    // The body is freed whether it was restored or not.
    ReleasePendingLoad();
    if (!restored) {
        GetMessageManager().ClearArgs();
        CMessageWin& window = GetMessageWin();
        window.ShowMessage(GetMessage(kMsgResumeFailed));
        window.CloseMessage(true);
        SelectHeroScenario(-1);
    }
    next_ = restored ? kFlowMain : kFlowSetup;
    if (GetCurrentFrame() == &frame) PopFrame(&frame);
    LoadedSaveVersion = kCurrentSaveVersion;
}

void CMainFlow::Run() {
    if (RunFlowOverride(kFlowMain, next_)) return;
    const int player = GetPlayerBushouId();
    PrepareCutInBanner(player >= 0 && player < kOfficerCount ? player : -1);

    CMainFrame frame;
    frame.loadingTicks = 0;
    StrategySetupDone = 0;
    const int pushed = PushFrame(&frame);
    FadeInScreenAndWait(0);
    if (pushed == kFrameRunning) {
        bool ended = false;
        while (!IsStrategyFrameReady()) {
            if (RunFrame() != kFrameRunning) {
                ended = true;
                break;
            }
        }
        if (!ended) RunFieldOperate();
    }
    const int state = frame.state;
    if (GetCurrentFrame() == &frame) PopFrame(&frame);
    // Every sound effect of the ten categories stops at once.
    if (CSeManager* se = GetActiveSeManager()) {
        for (std::uint32_t c = 0; c < CSeManager::kCategories; ++c) (void)se->Player()->StopCategory(c, 0, 0);
    }
    switch (state) {
        case 1:
        case 3:
            next_ = kFlowOpening;
            break;
        case kFrameLeavePlay:
            next_ = PendingLoadBuffer != nullptr ? kFlowResume : kFlowSetup;
            break;
        default:
            next_ = kFlowQuit;
            break;
    }
}
