#include "setup/setup_frame.h"

#include "app/background_jobs.h"
#include "app/frame_stack.h"
#include "render/render_manager.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "setup/hero_story.h"
#include "sound/bgm_manager.h"
#include "sound/situation_music.h"
#include "ui/pictures/picture_caches.h"
#include "ui/system/fade_filter.h"

bool TitlePending = false;
bool TitleCoverBlack = false;
bool TitleHidesFilm = false;
bool TitleKeepsLastFrame = false;
bool GameDataDirty = false;
CSetupFrame* CurrentSetupFrame = nullptr;

namespace {

constexpr int kTitleMusicSlot = 1;
constexpr float kTitleMusicVolume = 0.5f;
// The effect layers the setup screen runs: 0, 4-6, 8-13 (update and build), and 0 and 5 drawn
// under the 2-D list.
constexpr std::uint32_t kSetupEffectLayers = 0x3f71;
constexpr std::uint32_t kSetupUnderLayers = 0x21;
constexpr float kSetupEffectStep = 0.032f;

}  // namespace

void PrepareSetupImagesJob() {
    // Beyond the atlas and the film the setup screen keeps the past portraits of the extras'
    // gallery (with the tables of the encyclopaedia and the editor); the job also holds the frame
    // until the background work queued before it has run.
    (void)CreateKakoKaoStillCache();
}

void OnSetupImagesJobState(int state, int /*frameCount*/) {
    if (state == kJobWaiting || state == kJobRunning) return;
    if (state != kJobDone) {
        if (CFrame* frame = GetCurrentFrame()) frame->state = kSetupAgain;
    }
    RemoveBackgroundJob(&PrepareSetupImagesJob);
}

bool IsSetupFrameWaiting(const CSetupFrame& frame) {
    return IsBackgroundJobRegistered(&PrepareSetupImagesJob) || frame.state != kFrameRunning;
}

void CSetupFrame::Enter() {
    FadeOutScreenAndWait(0);
    RequestViewModule(kViewModuleMap, true);
    (void)RegisterBackgroundJob(&PrepareSetupImagesJob, &OnSetupImagesJobState);
    film.Start();
}

void CSetupFrame::Leave() {
    film.Stop();
    WaitForBackgroundJob(&PrepareSetupImagesJob);
    ReleaseKakoKaoStillCache();
}

void CSetupFrame::Update() {
    if (IsSetupFrameWaiting(*this)) return;
    PollKakoKaoStillCache();
    film.Step();
    if (CRenderManager* effects = GetRenderManager()) effects->UpdateEffectLayers(nullptr, kSetupEffectLayers, kSetupEffectStep);
}

void CSetupFrame::UpdateLate() {
    if (IsSetupFrameWaiting(*this)) return;
    film.Draw();
    // The film still moves on under the title's picture, but no pixel of it is seen.
    if (TitleHidesFilm) film.sprite.SetHidden(true);
    if (CRenderManager* effects = GetRenderManager()) effects->BuildEffectLayers(nullptr, kSetupEffectLayers);
}

void CSetupFrame::Draw() {
    CRenderManager* effects = GetRenderManager();
    if (!IsSetupFrameWaiting(*this) && !TitleHidesFilm && effects != nullptr) {
        effects->DrawEffectLayers(kSetupUnderLayers, false);
    }
    FlushFrameDrawList();
}

std::uint32_t CSetupFrame::GetClearFlags() const { return TitleKeepsLastFrame ? 0u : kFrameClearAll; }

void FadeTitleFilmToWhite(bool animate) {
    if (CurrentSetupFrame != nullptr) CurrentSetupFrame->film.FadeToWhite(animate);
}

void SetTitleFilmDark() {
    if (CurrentSetupFrame != nullptr) CurrentSetupFrame->film.SetDark();
}

void DimTitleFilmForChoice() {
    if (CurrentSetupFrame != nullptr) CurrentSetupFrame->film.DimForChoice();
}

int ChooseSlotTrack(int slot) { return GetSituationTrack(slot); }

void PlayTitleBgm() {
    if (IsHeroScenario(GetSelectedHeroScenario())) return;
    CBgmManager& music = GetBgmManager();
    if (!music.IsActive()) return;
    (void)music.PlayTrack(ChooseSlotTrack(kTitleMusicSlot), kTitleMusicVolume);
}

int NextFlowOfSetupState(int frameState, bool loadPending) {
    switch (frameState) {
        case kSetupStarted: return loadPending ? 2 : 3;
        case kSetupAgain: return 1;
        case kSetupToOpening: return 0;
        default: return 5;
    }
}
