// Film playback (provisional; see film_playback.h).
#include "app/film_playback.h"

namespace {

FilmHook g_hook = nullptr;

}  // namespace

void PlayMovie(int film, bool /*subtitles*/, bool /*fade*/) {
    if (g_hook != nullptr) g_hook(film);
}

void SetFilmHook(FilmHook hook) { g_hook = hook; }
