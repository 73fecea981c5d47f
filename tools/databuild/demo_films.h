// The demo films and voice tracks (demo/movie/films.txt), written beside the game: each film a
// coloured card with a caption, a frame and a running bar, with a tone as its sound, at 320 x 180
// in both qualities.
#pragma once

#include <string>
#include <vector>

namespace databuild {

struct DemoFilm {
    int film = 0;
    int seconds = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
    int tone = 0;
    std::string caption;  // UTF-8
};

struct DemoVoice {
    int film = 0;
    int language = 0;
    int seconds = 0;
    int tone = 0;
};

// False with a message on a bad line.
[[nodiscard]] bool ReadFilmSource(const std::string& text, std::vector<DemoFilm>& films, std::vector<DemoVoice>& voices,
                                  std::string* error);
// Writes every film in both qualities and every voice track into outFolder/movie.
[[nodiscard]] bool BuildDemoFilms(const std::string& demoFolder, const std::string& outFolder, std::string* error);

}  // namespace databuild
