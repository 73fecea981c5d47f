// Film playback: the 35 full-screen films (0-34) played modally on their own frame, with their
// subtitles, film volume and skipping by a left click.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int kFilmCount = 35;
inline constexpr int kLastFilm = 34;
// Archive entry of the subtitle table: 40 rows per film.
inline constexpr int kSubtitleEntry = 1066;
inline constexpr int kSubtitleRowsPerFilm = 40;
inline constexpr std::size_t kFilmNameSize = 1024;

// Plays the film on the film frame. False when the picture file does not exist, when films are
// off or when the film ran to its end; true when it was skipped, its set-up failed or the
// program is quitting.
bool PlayMovie(int film, bool subtitles, bool fade);
// Film 0-34 counts as seen: the film gallery offers it from now on.
void MarkMovieSeen(int film);

// The picture and voice file names of a film (buffers of kFilmNameSize characters). The voice
// name is true only when the film has a voice track and its file can be read.
bool BuildMovieFileName(int film, char* buffer);
[[nodiscard]] bool BuildMovieVoiceFileName(int film, char* buffer);

// The film volume (hundredths of a decibel) of the film volume setting 0-9 (above 9 counts as 9).
[[nodiscard]] std::int32_t FilmVolumeLevel(int setting);
// The film volume setting of the play options, 0-9.
[[nodiscard]] int FilmVolumeSetting();

// Where a film's picture goes on the screen.
struct FilmPictureRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};
// Full screen width, the height by the film's aspect, centred vertically.
[[nodiscard]] FilmPictureRect ComputeFilmPictureRect(int screenWidth, int screenHeight, int videoWidth,
                                                     int videoHeight);

// A subtitle's alpha at the film time (1/60 s): fading in over the first 14 units, out over the
// last 14; 0 outside start..end.
[[nodiscard]] float SubtitleAlpha(int start, int end, int time);

// Milliseconds of the engine's tick source; 0 without the engine's system object.
[[nodiscard]] unsigned GetTickMilliseconds();
