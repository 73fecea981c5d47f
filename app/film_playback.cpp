/*
 * Runs one film from start to finish: PlayMovie builds the picture path, silences the sound,
 * pushes a film frame and keeps running program frames until the film ends, is skipped or the
 * program quits. The outcome travels in the frame's state, which PlayMovie turns into its result
 * after the frame is popped and released. The helpers for names, volume and voice read the
 * environment at each call, so a changed setting counts from the next call on.
 */
#include "app/film_playback.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/frame_stack.h"
#include "app/movie_frame.h"
#include "app/run_frame.h"
#include "data/environment.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "engine/system/system.h"
#include "sound/bgm_manager.h"
#include "sound/sound_entry.h"
#include "sound/voice_manager.h"
#include "ui/system/fade_filter.h"

namespace {

// Film mode 0 takes the high picture files and 1 the low ones; from this value up nothing is
// played.
constexpr int kFilmModeOff = 2;
// The additional films' loose entries: picture by film mode, voice by language.
constexpr int kExtraPictureHigh = 2138;
// The four bases stand 11 apart, one entry per extra index 0-10: film 32 has index 10, so its high
// picture is 2138 + 10 = 2148, just below this range.
constexpr int kExtraPictureLow = 2149;
constexpr int kExtraVoiceFirst = 2160;
constexpr int kExtraVoiceSecond = 2171;
constexpr std::int32_t kVolumeLevels[10] = {-10000, -3500, -3000, -2500, -2000, -1500, -1000, -700, -300, 0};
constexpr std::uint32_t kFadeStopMs = 2000;
constexpr std::uint32_t kQuickStopMs = 500;
constexpr std::uint32_t kScreenFadeUnits = 120;
constexpr int kMusicWaitFrames = 65;
constexpr int kFrameEnded = 1;
constexpr int kFrameSkipped = 2;

// Films 18 and 23-32: index 0-10; -1 for the others.
int ExtraFilmIndex(int film) {
    if (film == 18) return 0;
    if (film >= 23 && film <= 32) return film - 22;
    return -1;
}

// Tests by really opening the file, so one that exists but cannot be read counts as missing.
bool CanOpenForReading(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

int FilmMode() { return GetEnvironment().Screen().filmMode; }
int VoiceLanguage() { return GetEnvironment().playConfig[CEnvironment::kFilmVoice]; }

bool HasVoiceTrack(int film) { return (film >= 3 && film <= 17) || (film >= 19 && film <= 22); }

// Stops music, sound effects and voices; with the fade, also fades the screen out and lets the
// music run down.
void SilenceForFilm(bool fade) {
    const std::uint32_t ms = fade ? kFadeStopMs : kQuickStopMs;
    GetBgmManager().Stop(static_cast<int>(ms));
    StopAllSe(static_cast<int>(ms));
    StopVoices(static_cast<int>(ms));
    if (!fade) return;
    FadeOutScreenAndWait(kScreenFadeUnits);
    // Bounded at 65 frames so that music which never stops cannot hold up the film; a paused track
    // still counts as present.
    for (int i = 0; i < kMusicWaitFrames; ++i) {
        const CBgmManager& bgm = GetBgmManager();
        if (!bgm.IsPlaying() && !bgm.IsPaused()) break;
        if (RunFrame() != 0 || IsQuitRequested()) break;
    }
}

}  // namespace

// The clamp keeps the index inside the ten levels: -3 gives -10000 and 12 gives 0.
std::int32_t FilmVolumeLevel(int setting) { return kVolumeLevels[std::clamp(setting, 0, 9)]; }

int FilmVolumeSetting() { return std::min<int>(GetEnvironment().playConfig[CEnvironment::kFilmVolume], 9); }

bool BuildMovieFileName(int film, char* buffer) {
    buffer[0] = '\0';
    if (film < 0 || film > kLastFilm) return false;
    if (const int extra = ExtraFilmIndex(film); extra >= 0) {
        const int entry = (FilmMode() == 0 ? kExtraPictureHigh : kExtraPictureLow) + extra;
        std::snprintf(buffer, kFilmNameSize, "%s", LooseEntryPath(entry).c_str());
        return true;
    }
    const bool suffixed = film == 0 || film == 1 || film == 33;
    // Film 1 in mode 0 ends in "M01H_01.wmv", film 7 in mode 1 in "M07L.wmv".
    std::snprintf(buffer, kFilmNameSize, "%s/movie/M%02d%c%s.wmv", GetDataArchiveFolder().c_str(), film,
                  FilmMode() == 0 ? 'H' : 'L', suffixed ? "_01" : "");
    return true;
}

bool BuildMovieVoiceFileName(int film, char* buffer) {
    buffer[0] = '\0';
    if (film < 0 || film > kLastFilm) return false;
    if (const int extra = ExtraFilmIndex(film); extra >= 0) {
        const int entry = (VoiceLanguage() == 0 ? kExtraVoiceFirst : kExtraVoiceSecond) + extra;
        std::snprintf(buffer, kFilmNameSize, "%s", LooseEntryPath(entry).c_str());
    } else if (HasVoiceTrack(film)) {
        std::snprintf(buffer, kFilmNameSize, "%s/movie/M%02d_%s.wma", GetDataArchiveFolder().c_str(), film,
                      VoiceLanguage() == 0 ? "00" : "01");
    } else {
        return false;
    }
    // When this fails the buffer still holds the path; only the earlier false returns leave it
    // empty.
    return CanOpenForReading(buffer);
}

FilmPictureRect ComputeFilmPictureRect(int screenWidth, int screenHeight, int videoWidth, int videoHeight) {
    FilmPictureRect r;
    r.width = screenWidth;
    // The product is taken in 64 bits before the division. A 1920x800 film on a 1280x720 screen
    // gets height 533 and top 93; a 640x480 film gets height 960 and top -120, cropped equally
    // above and below.
    r.height = videoWidth > 0 ? static_cast<std::int32_t>(static_cast<std::int64_t>(screenWidth) * videoHeight /
                                                          videoWidth)
                              : screenHeight;
    r.left = 0;
    r.top = (screenHeight - r.height) / 2;
    return r;
}

float SubtitleAlpha(int start, int end, int time) {
    constexpr int kFade = 14;
    if (time < start || time > end) return 0.0f;
    // For start 100 and end 200, times 107 and 193 both give 0.5. The fade-in is tested first, so
    // it wins where a short subtitle's fades overlap.
    if (time - start < kFade) return static_cast<float>(time - start) / kFade;
    if (end - time < kFade) return static_cast<float>(end - time) / kFade;
    return 1.0f;
}

unsigned GetTickMilliseconds() {
    const vhgl::CDX9System* system = vhgl::GetSystem();
    if (system == nullptr) return 0;
    const std::uint64_t frequency = system->GetTickFrequency();
    if (frequency == 0) return 0;
    // Multiplying first keeps the part below a second: 1500000 ticks at frequency 1000000 give
    // 1500.
    return static_cast<unsigned>(vhgl::GetSystemTicks() * 1000 / frequency);
}

void MarkMovieSeen(int film) {
    if (film >= 0 && film <= kLastFilm) GetPlayRecord().recordBytesE[static_cast<std::size_t>(film)] = 1;
}

bool PlayMovie(int film, bool subtitles, bool fade) {
    char name[kFilmNameSize];
    if (!BuildMovieFileName(film, name) || !CanOpenForReading(name)) return false;
    // Seen even when films are off.
    MarkMovieSeen(film);
    if (FilmMode() >= kFilmModeOff) return false;
    // No return may come between this and the matching call with true below, or closing would stay
    // disallowed.
    SetCloseAllowed(false);
    SilenceForFilm(fade);

    CMovieFrame frame;
    if (!frame.Setup(film, subtitles)) frame.state = kFrameSkipped;
    if (PushFrame(&frame) == 0) {
        for (;;) {
            if (SMovieScreen* screen = frame.screen; screen != nullptr) {
                screen->InputStep();
                // The film is over only when the screen has stopped and its countdown has run out;
                // the skipped flag then decides the result.
                if (!screen->started && screen->stopCountdown == 0) {
                    frame.state = screen->skipped ? kFrameSkipped : kFrameEnded;
                }
            } else {
                frame.state = kFrameSkipped;
            }
            if (RunFrame() != 0 || IsQuitRequested()) break;
            // A close of the window ends the film, so that its question comes at once.
            if (IsCloseRequestHeld()) {
                frame.state = kFrameSkipped;
                break;
            }
        }
    }
    // Reached even when the push failed. The frame is a local object, so it must be off the stack
    // before this function returns.
    PopFrame(&frame);
    frame.Release();
    if (fade) FadeInScreenAndWait(0);
    SetCloseAllowed(true);
    if (frame.state >= 3 && RunFrameLight(1) == kFrameQuit) frame.state = kFrameQuit;
    return frame.state != kFrameEnded;
}
