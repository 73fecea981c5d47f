/*
 * Runs the card chosen on the chart. A story or film entry fades the chart out, shows its pages or
 * plays its film, marks the scenario cleared and fades the chart back in, while a play entry
 * starts a new game and ends the chart window. Both paths reach the window through
 * CurrentHeroChart and steer it by its chartState, result and chosen fields. The chart must be
 * left before an entry is shown and returned to afterwards.
 */
#include "setup/hero_entry.h"

#include <cstdint>

#include "app/app_main.h"
#include "app/film_playback.h"
#include "data/game.h"
#include "rules/game_start.h"
#include "rules/new_game.h"
#include "setup/hero_chart_win.h"
#include "setup/hero_content.h"
#include "setup/hero_story.h"
#include "sound/game_sound.h"
#include "sound/situation_music.h"
#include "sound/sound_entry.h"
#include "sound/voice_manager.h"
#include "text/message_manager.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kChartFading = 3;
constexpr int kChartInteractive = 2;
constexpr int kChartShowingChanges = 5;
constexpr int kStartedSe = 129;
constexpr float kMusicVolume = 0.5f;
constexpr int kVoiceFadeMs = 100;
constexpr int kLastOfficer = 1299;

// The result points into kHeroContent.stories itself, which lets ShowHeroStoryEntry derive the row
// index by subtraction.
const SHeroStoryRow* FindStory(int n) {
    for (const SHeroStoryRow& row : kHeroContent.stories)
        if (row.scenario == n) return &row;
    return nullptr;
}

int FindFilm(int n) {
    for (const SHeroFilmEntry& film : kHeroContent.films)
        if (film.scenario == n) return film.film;
    return -1;
}

// A fade stands at 0 or 1 once it is within the step's rounding of it.
constexpr float kFadeRest = 0.0001f;

bool FadeAt(const CPrimTransparencyAnime& fade, float value) {
    return fade.alpha >= value - kFadeRest && fade.alpha <= value + kFadeRest;
}

// Stricter than FadeAt: the fade must also have stopped running. The waits ask this of fades going
// out, while for fades going in reaching 1 is enough.
bool FadeIdleAt(const CPrimTransparencyAnime& fade, float value) {
    return fade.state == CPrimTransparencyAnime::kIdle && FadeAt(fade, value);
}

// Reads the global manager because the wait predicates are plain function pointers and cannot
// capture one.
bool CaptionMoving() { return IsFilterCaptionSliding(GetFilterWinMgr()); }

// The track playing now, none without music.
int CurrentTrack() { return GetActiveBgmManager() != nullptr ? GetCurrentBgm() : -1; }

void PlayTrackIfMusic(int track) {
    if (GetActiveBgmManager() != nullptr && track >= 0) PlayBgm(track, kMusicVolume);
}

void ShowBackButton(bool on) {
    if (CHeroChartWin* win = CurrentHeroChart) win->back.SetVisible(on);
}

void DropChosen() {
    if (CHeroChartWin* win = CurrentHeroChart) win->chosen = nullptr;
}

// A new game of the play entry's scenario for its officer; the chart ends.
bool StartHeroGame(int n) {
    CHeroChartWin* win = CurrentHeroChart;
    // A refusal here returns before the window is touched, so the chart stays open.
    if (!StartNewGame(n)) return false;
    CGame& game = GetGameData();
    int year = game.scenario.GetStartYear();
    // Years are held to -400..350 and months to 0..11, so a start of year -500, month 12 begins at
    // -400, month 11.
    year = year < -400 ? -400 : (year > 350 ? 350 : year);
    int month = game.scenario.GetStartMonth();
    month = month < 0 ? 0 : (month > 11 ? 11 : month);
    game.BeginScenario(n, year, month);
    SelectHeroScenario(n);
    // Officer numbers above 1299 become -1; the lower end is not checked here.
    const int officer = game.scenario.valueC <= kLastOfficer ? game.scenario.valueC : -1;
    PrepareNewGame(officer);
    bool started = false;
    if (!IsQuitRequested()) {
        (void)PlaySe(kStartedSe, 1.0f);
        started = true;
    }
    // The window is ended even when a quit was requested; result then stays false, so no game is
    // reported as started.
    if (win != nullptr) {
        win->result = started;
        win->SetActive(false);
        win->Press();
    }
    return started;
}

}  // namespace

bool StartHeroEntry(int n) {
    if (!IsHeroScenario(n)) return false;
    CHeroChartWin* win = CurrentHeroChart;
    const bool story = IsHeroStoryEntry(n);
    if (story || FindFilm(n) >= 0) {
        LeaveChartForEntry();
        if (story) {
            ShowHeroStoryEntry(n);
        } else {
            ShowHeroFilmEntry(n);
        }
        ReturnChartFromEntry();
        // Must follow ReturnChartFromEntry, which ends by setting the interactive state; this
        // replaces it so that the newly cleared card and what it opened are animated before input.
        if (win != nullptr) win->chartState = kChartShowingChanges;
        return false;
    }
    return StartHeroGame(n);
}

void LeaveChartForEntry() {
    CHeroChartWin* win = CurrentHeroChart;
    if (win == nullptr) return;
    win->chartState = kChartFading;
    CFilterWinMgr* manager = GetFilterWinMgr();
    SlideFilterCaption(manager, kHeroChartCaptionGuide, false);
    StartHeroChartFade(win->bodyFade, false);
    StartHeroChartFade(win->frameFade, false);
    StartHeroChartFade(win->coverFade, true);
    RunHeroChartFramesUntil(*win, [](const CHeroChartWin& w) {
        return !CaptionMoving() && FadeIdleAt(w.bodyFade, 0.0f) && FadeIdleAt(w.frameFade, 0.0f) &&
               FadeAt(w.coverFade, 1.0f);
    });
    // Reached even if the wait gave up before the slide finished.
    HideFilterCaption(manager);
}

void ReturnChartFromEntry() {
    CHeroChartWin* win = CurrentHeroChart;
    if (win == nullptr) return;
    win->chartState = kChartFading;
    SlideFilterCaption(GetFilterWinMgr(), kHeroChartCaptionGuide, true);
    StartHeroChartFade(win->bodyFade, true);
    StartHeroChartFade(win->frameFade, true);
    StartHeroChartFade(win->coverFade, false);
    RunHeroChartFramesUntil(*win, [](const CHeroChartWin& w) {
        return !CaptionMoving() && FadeAt(w.bodyFade, 1.0f) && FadeAt(w.frameFade, 1.0f) &&
               FadeIdleAt(w.coverFade, 0.0f);
    });
    win->chartState = kChartInteractive;
}

void ShowHeroStoryEntry(int n) {
    const SHeroStoryRow* row = FindStory(n);
    if (row == nullptr) return;
    // The row index selects the texts and voices: scenario 65 is row 2, so its pages are messages
    // 31993 to 31995 with voice cues 678 to 680.
    const int i = static_cast<int>(row - kHeroContent.stories.data());
    const int remembered = CurrentTrack();
    ShowBackButton(false);
    PlayTrackIfMusic(GetSituationTrack(row->musicSlot));
    CMessageWin& messages = GetMessageWin();
    for (int k = 0; k < kHeroStoryPages; ++k) {
        // Stays -1 when no voice is requested, which skips the stop below.
        int channel = -1;
        if (!IsQuitRequested() && GetActiveVoiceManager() != nullptr)
            channel = RequestVoice(kHeroStoryFirstVoice + kHeroStoryPages * i + k, 1.0f);
        const auto message = static_cast<std::uint32_t>(kHeroStoryFirstMessage + kHeroStoryPages * i + k);
        messages.ShowStillMessage(row->still, GetMessage(message));
        // Once the page call returns, its voice is faded out before the next page asks for one.
        // The channel number becomes a bit mask: 0 gives 1 and 1 gives 2.
        if ((channel == 0 || channel == 1) && GetActiveVoiceManager() != nullptr)
            StopVoice(1u << channel, kVoiceFadeMs);
    }
    messages.CloseMessage(true);
    // A remembered track of -1 restarts nothing.
    PlayTrackIfMusic(remembered);
    ShowBackButton(true);
    MarkHeroScenarioCleared(n);
    // With no chosen button, the chart's focus falls back to the card under the pointer.
    DropChosen();
}

void ShowHeroFilmEntry(int n) {
    const int film = FindFilm(n);
    // Without a film the scenario is not marked cleared and the music is left alone.
    if (film < 0) return;
    const int remembered = CurrentTrack();
    ShowBackButton(false);
    (void)PlayMovie(film, true, true);
    PlayTrackIfMusic(remembered);
    ShowBackButton(true);
    MarkHeroScenarioCleared(n);
    DropChosen();
}
