// The film subtitle table as the film screen reads it: the image attached, then the subtitles of
// a few films laid out at film times inside and around their rows.
//
// Checks, beyond the sanitizers: every line shown ends inside its buffer and has an alpha of 0-1.
#include <cstdint>
#include <cstring>
#include <memory>

#include "app/movie_frame.h"
#include "fuzz/fuzz_target.h"

namespace {

int Run(const std::uint8_t* data, std::size_t size) {
    auto screen = std::make_unique<SMovieScreen>();
    if (!screen->subtitleTable.XlsAttach(data, size)) return 0;
    for (const int film : {0, 3, kLastFilm}) {
        for (const int time : {0, 7, 100, 250, 65535}) {
            screen->film = film;
            screen->filmTime = time;
            screen->LayOutSubtitles();
            for (const auto& row : screen->lines) {
                for (const SSubtitleLine& line : row) {
                    if (!line.shown) continue;
                    ZOREL_FUZZ_CHECK(std::memchr(line.text, '\0', sizeof line.text) != nullptr);
                    ZOREL_FUZZ_CHECK(line.alpha >= 0.0f && line.alpha <= 1.0f);
                }
            }
        }
    }
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(film_subtitles, nullptr, Run)
