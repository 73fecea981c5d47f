// The setup flow: the setup frame with the title film, the title once after the opening, and the
// start menu's choices until one starts or loads a game or the frame ends.
#include "setup/setup_flow.h"

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "app/game_steps.h"
#include "app/run_frame.h"
#include "app/background_jobs.h"
#include "app/film_playback.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "text/text_getters.h"
#include "data/save_slot.h"
#include "editor/bushou_edit_win.h"
#include "engine/device/texture_context.h"
#include "setup/hero_chart_win.h"
#include "setup/hero_story.h"
#include "setup/option_menu.h"
#include "library/extras_menu.h"
#include "setup/setup_frame.h"
#include "setup/setup_paint.h"
#include "setup/start_menu.h"
#include "sound/bgm_manager.h"
#include "ui/system/fade_filter.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/game_end_confirm.h"
#include "ui/system/save_load_flow.h"
#include "ui/texture_pack.h"

namespace {

constexpr int kSetupAtlasEntry = 1064;
constexpr int kMusicFadeMs = 1000;
constexpr int kHeroIntroFilm = 3;
constexpr int kHeroChartMusicSlot = 18;
constexpr float kMusicVolume = 0.5f;

void SetFilterSetupMode(bool on) {
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->setupMode = on;
}

// The setup atlas from entry 1064; false when the entry is missing or empty.
bool LoadSetupAtlas() {
    // Cleared first so that a failed load leaves null behind, not the pointer from an earlier run.
    SetupAtlas = nullptr;
    const std::uint32_t size = GetArchiveEntrySize(kSetupAtlasEntry);
    if (size == 0 || !ArchiveEntryExists(kSetupAtlasEntry)) return false;
    void* image = LoadArchiveEntry(kSetupAtlasEntry, nullptr, 0, 0);
    if (image == nullptr) return false;
    SetupAtlas = LoadTexturePackFromMemory(image, size);
    // The pack is built by now, so the archive image it was read from can be given back.
    GameHeapFree(image);
    return true;
}

// One start-menu choice; true when it started or loaded a game.
bool RunChoice(int choice) {
    switch (choice) {
        case kStartChoiceHeroStory: return RunHeroStoryFromStartMenu();
        case kStartChoiceNewGame: return RunNewGameSetup();
        case kStartChoiceLoad: return LoadGameFlow();
        // The editor and the extras never start a game, so false sends the player back to the
        // start menu.
        case kStartChoiceEditor: (void)RunBushouEdit(); return false;
        case kStartChoiceExtras: RunExtrasMenu(); return false;
        case kStartChoiceOptions: return RunOptionMenu();
        default: return false;
    }
}

// The menu loop; the frame's state says how it ended.
void RunMenuLoop(CSetupFrame& frame) {
    bool quit = false;
    while (frame.state == kFrameRunning && !quit) {
        frame.film.FadeToWhite(true);
        const int choice = RunStartMenu();
        if (choice >= kStartChoiceHeroStory && choice <= kStartChoiceOptions) {
            frame.film.DimForChoice();
            // RunChoice stands first in the condition because calling it is what carries out the
            // choice, for the editor and extras too.
            if (RunChoice(choice) && choice != kStartChoiceEditor && choice != kStartChoiceExtras) {
                FadeOutScreenAndWait(60);
                frame.state = kSetupStarted;
            }
        } else if (choice == kStartChoiceQuit) {
            // A refused confirmation shows the menu again; a confirmed one ends the loop without
            // setting frame.state here.
            quit = QuitConfirm();
        } else {
            // Any other value ends the menu. If the frame has already left its running state, that
            // state is kept, since Run derives the next flow from it.
            if (frame.state == kFrameRunning) {
                FadeOutScreenAndWait(30);
                frame.state = kSetupAgain;
            }
            break;
        }
    }
}

}  // namespace

bool RunHeroStoryFromStartMenu() {
    // The mode's introduction: its film, the first time and whenever scenario 50 lacks its mark
    // (the marks read the scenario table in first when it is not).
    const char* first = GetScenarioTitle(kFirstHeroScenario);
    const bool openedAnew = HasHeroOpenedMark(kFirstHeroScenario) || HasHeroBranchOpenedMark(kFirstHeroScenario);
    if (first == nullptr || first[0] == '\0' || openedAnew || !IsHeroScenarioOpened(kFirstHeroScenario, false)) {
        (void)PlayMovie(kHeroIntroFilm, true, true);
        // PlayMovie's result is ignored, so both marks are set before the save however the film
        // ended.
        GetPlayRecord().recordBytesE[kHeroIntroFilm] = 1;
        MarkHeroScenarioOpened(kFirstHeroScenario);
        (void)SaveSystemData(false);
    }
    if (GetBgmManager().IsActive()) (void)GetBgmManager().PlayTrack(ChooseSlotTrack(kHeroChartMusicSlot), kMusicVolume);
    if (RunHeroChart()) return true;
    // The chart may have replaced the title music, so returning to the menu starts it again.
    PlayTitleBgm();
    return false;
}

void CSetupFlow::Run() {
    // The early returns from here to the atlas load come before the frame is pushed, so they have
    // nothing to take down.
    if (RunFlowOverride(kFlowSetup, next_)) return;
    if (IsQuitRequested()) {
        next_ = kFlowQuit;
        return;
    }
    if (!LoadSetupAtlas()) {
        next_ = kFlowQuit;
        return;
    }
    SetFilterSetupMode(true);
    CSetupFrame frame;
    CurrentSetupFrame = &frame;
    if (PushFrame(&frame) == kFrameRunning) {
        bool ended = false;
        // Runs frames until the image job is gone and the frame has reached kFrameRunning; a
        // nonzero RunFrame skips both title and menu and goes straight to the teardown.
        while (IsBackgroundJobRegistered(&PrepareSetupImagesJob) || frame.state != kFrameRunning) {
            if (RunFrame() != 0) {
                ended = true;
                break;
            }
        }
        if (!ended) {
            // The title screen runs once: the flag drops after it, and later passes fade in on the
            // white film.
            if (TitlePending) {
                PlayTitleBgm();
                SetTitleFilmDark();
                FadeInScreenAndWait(0);
                RunTitleScreen();
                TitlePending = false;
            } else {
                frame.film.SetWhiteAtOnce();
                FadeInScreenAndWait(60);
            }
            PlayTitleBgm();
            RunMenuLoop(frame);
        }
    }
    // Reached on every path past PushFrame, also when pushing didn't give kFrameRunning.
    PopFrame(&frame);
    next_ = NextFlowOfSetupState(frame.state, PendingLoadBuffer != nullptr);
    // The music fades out over 1000 ms unless the next flow is kFlowResume or kFlowMain, which are
    // entered without stopping it here.
    if (next_ != kFlowResume && next_ != kFlowMain && GetBgmManager().IsActive()) GetBgmManager().Stop(kMusicFadeMs);
    GameDataDirty = true;
    SetFilterSetupMode(false);
    // The globals are cleared only after the pop: the atlas is released here, and
    // CurrentSetupFrame points at a local that ends with this function.
    if (SetupAtlas != nullptr) SetupAtlas->Release();
    SetupAtlas = nullptr;
    CurrentSetupFrame = nullptr;
    frame.film.Stop();
}
