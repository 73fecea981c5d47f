// Film files written and read with the system's media libraries: the demo-data builder writes
// the demo films and voice tracks, and the film player of the windowed back end plays them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/film.h"

namespace platform {

struct FilmFileSpec {
    std::int32_t width = 320;
    std::int32_t height = 180;
    std::int32_t framesPerSecond = 30;
    std::int32_t frames = 90;
    // A sine tone over the whole film (0: no sound track).
    double toneHz = 440.0;
};

// Fills one picture (blue, green, red rows of `pitch` bytes) for picture number `frame`.
using FilmPictureSource = void (*)(std::int32_t frame, std::uint8_t* bgr, std::int32_t pitch, void* context);

// Writes a film (picture and sound) in the films' container; false with the reason in *error.
[[nodiscard]] bool WriteFilmFile(const std::string& path, const FilmFileSpec& params, FilmPictureSource source,
                                 void* context, std::string* error);
// Writes a voice track: a tone of the given length alone in the films' container.
[[nodiscard]] bool WriteVoiceFile(const std::string& path, double seconds, double toneHz, std::string* error);

// A player that decodes film files on its own thread (pictures only reach the renderer while the
// film runs, at their presentation times).
[[nodiscard]] std::unique_ptr<FilmPlayer> CreateDecodingFilmPlayer();

}  // namespace platform
