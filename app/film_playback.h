// Film playback as the flows call it.
//
// Provisional: until films can be played, a film ends as soon as it is asked for. A test may
// watch the films asked for through the hook.
#pragma once

// Plays the film (with subtitles or not, fading in or not) and returns when it has ended.
void PlayMovie(int film, bool subtitles, bool fade);

// Test hook: called with each film asked for (null: none).
using FilmHook = void (*)(int film);
void SetFilmHook(FilmHook hook);
