/*
 * Interrupts the music for a jingle, played either as a sound effect or as a music track, and
 * afterwards brings music back or stops it. Both start calls store the track to return to in
 * g_remembered, which EndJingle uses later. Their waits run whole frames inside the call, so they
 * return only when the fade is over or a frame step asks to stop. The state is shared by plain
 * globals without a lock.
 */
#include "sound/jingle.h"

#include <cstdint>
#include <cstdio>

#include "app/app_main.h"
#include "app/run_frame.h"
#include "sound/bgm_manager.h"
#include "sound/game_sound.h"
#include "sound/se_manager.h"
#include "sound/situation_music.h"
#include "sound/sound_entry.h"

namespace {

bool g_active = false;
int g_effect = -1;
// PlaySe fills this through the request's pointer; 0 means there is no effect to stop.
std::uint32_t g_handle = 0;
int g_musicJingleTrack = -1;
int g_remembered = -1;
int (*g_frameStep)() = nullptr;

constexpr int kSeNumbers = 1280;
constexpr int kFadeSteps = 20;
constexpr int kMusicJingleSituation = 52;
// The fade of 200 ms is 12 frames at 60 a second, so the wait below lasts at most 12 + 60 = 72
// frames.
constexpr int kMusicJingleFadeMs = 200;
// The wait for the music to fall silent: the fade and one second more.
constexpr int kSilenceWaitFrames = (kMusicJingleFadeMs * 60 + 999) / 1000 + 60;

// A result other than 0 makes the waiting loops give up.
int Frame() { return g_frameStep != nullptr ? g_frameStep() : RunFrame(); }

bool IsTrack(int t) { return t >= 0 && t < CBgmManager::kTracks; }

// The current track, else the pending one, else none.
int TrackToRemember() {
    const CBgmManager* bgm = GetActiveBgmManager();
    if (bgm == nullptr) return -1;
    if (IsTrack(bgm->Current().track)) return bgm->Current().track;
    return bgm->Pending().track >= 0 ? bgm->Pending().track : -1;
}

void SetFactor(float factor, int fadeMs) {
    if (CBgmManager* bgm = GetActiveBgmManager()) bgm->SetVolumeFactor(factor, fadeMs);
}

void EndJingleNow() {
    if (!g_active) return;
    // The handle decides the kind of jingle: an effect is cut at once, a music jingle fades over
    // 1000 ms. g_remembered is left alone, so EndJingle can still return to it.
    if (g_handle != 0) {
        if (GetActiveSeManager() != nullptr) (void)StopSe(g_handle, 0);
    } else if (g_musicJingleTrack >= 0) {
        if (CBgmManager* bgm = GetActiveBgmManager()) bgm->Stop(1000);
    }
    g_active = false;
    g_effect = -1;
    g_handle = 0;
}

void Log(const std::string& line) { GetJingleLog().push_back(line); }

}  // namespace

std::vector<std::string>& GetJingleLog() {
    static std::vector<std::string> log;
    return log;
}

void SetJingleFrameStep(int (*step)()) { g_frameStep = step; }

void PlayJingle(int n) {
    Log("Jingle " + std::to_string(n));
    // Refused before any state changes, so a running jingle and the remembered track stay as they
    // are.
    if (n >= kSeNumbers) return;
    // Must come before EndJingleNow, which may stop the music that is asked about here.
    g_remembered = TrackToRemember();
    EndJingleNow();
    CBgmManager* bgm = GetActiveBgmManager();
    if (bgm != nullptr && (bgm->IsPlaying() || bgm->IsPaused() || g_remembered >= 0)) {
        // One step a frame: the factor goes 1.0, 0.95 and so on to 0.05 at step 19, and the call
        // after the loop makes it 0.
        for (int step = 0; step < kFadeSteps; ++step) {
            bgm->SetVolumeFactor(1.0f - 0.05f * static_cast<float>(step), 0);
            if (Frame() != 0) {
                bgm->SetVolumeFactor(0.0f, 0);
                return;
            }
        }
        bgm->SetVolumeFactor(0.0f, 0);
    }
    // Set even when no effect can start; the jingle is then active but not sounding, as the handle
    // stays 0.
    g_active = true;
    g_effect = n;
    // The sound log's own line stays the jingle's.
    CSeManager* se = GetActiveSeManager();
    // Once quitting is requested, only jingle 0 still plays.
    if (se != nullptr && (!IsQuitRequested() || n == 0)) {
        SSeRequest request;
        request.number = n;
        request.volume = 1.0f;
        request.handle = &g_handle;
        (void)se->PlaySe(request);
    }
}

void StopJingle() {
    Log("StopJingle");
    EndJingleNow();
}

void EndJingle(bool backToSituation, bool backToRemembered) {
    Log("EndJingle");
    CBgmManager* bgm = GetActiveBgmManager();
    if (backToSituation) {
        int t = GetSituationTrackNow();
        // Values 0 to 99 are looked up as situations; larger ones are used as the track itself.
        if (t >= 0 && t <= 99) t = GetSituationTrack(t);
        // Music is stopped only when the situation wants a different track from the remembered
        // one.
        if (IsTrack(t) && t != g_remembered && bgm != nullptr) bgm->Stop(0);
        EndJingleNow();
        PlaySituationBgm();
        SetFactor(1.0f, 200);
    } else if (backToRemembered) {
        EndJingleNow();
        if (g_remembered >= 0 && bgm != nullptr) {
            (void)bgm->PlayTrack(g_remembered, 0.5f);
            // PlayJingle left the factor at 0, so the track would stay silent without this.
            bgm->SetVolumeFactor(1.0f, 200);
        }
    } else {
        EndJingleNow();
        if (g_remembered >= 0 && bgm != nullptr) bgm->Stop(0);
    }
}

void PlayMusicJingle() {
    Log("MusicJingle");
    const int track = GetSituationTrack(kMusicJingleSituation);
    CBgmManager* bgm = GetActiveBgmManager();
    // Unlike PlayJingle, a track that is only pending is not remembered.
    g_remembered = bgm != nullptr && IsTrack(bgm->Current().track) ? bgm->Current().track : -1;
    EndJingleNow();
    if (bgm != nullptr) {
        bgm->Stop(kMusicJingleFadeMs);
        // Music that never falls silent is waited for only so long; the jingle then goes on.
        for (int i = 0; i < kSilenceWaitFrames && bgm->IsPlaying(); ++i) {
            if (Frame() != 0) return;
        }
    }
    g_active = true;
    if (bgm != nullptr) (void)bgm->PlayTrack(track, 0.5f);
    g_musicJingleTrack = track;
}

int GetJingleSavedTrack() { return g_remembered; }
void ClearJingleSavedTrack() { g_remembered = -1; }
bool IsJingleActive() { return g_active; }
// False for a music jingle, which has no effect handle.
bool IsJingleSounding() { return g_active && g_handle != 0 && IsSePlaying(g_handle); }
int GetCurrentBgmTrack() { return GetCurrentBgm(); }

void SetBgmVolume(float factor, int fadeMs) {
    char line[48];
    std::snprintf(line, sizeof line, "BgmVolume %.1f %d", static_cast<double>(factor), fadeMs);
    Log(line);
    SetFactor(factor, fadeMs);
}
