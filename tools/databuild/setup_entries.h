// The demo pictures of the setup screens: the set-up atlas (entry 1064: one 4096 x 2048 texture
// with the 113 sprites of the set-up sprite table, each a framed plate in the colour of its use
// with its number on it, but the big map's land: sea, one flat land and a
// framed square at each city) and the title film (entry 13: an index-only pack of ".zp" batches, each
// a texture pack of 108 pictures of a dusk sky with a lit band sweeping across it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// The atlas's G1T image.
[[nodiscard]] std::string SetupAtlasImage();
// One batch of the film (a ".zp" of a texture pack of 108 pictures of width x height, sides
// multiples of 4), picture k being number batch x 108 + k of the film.
[[nodiscard]] std::string TitleFilmBatch(int batch, std::uint32_t width, std::uint32_t height);
// The film's pack of that many batches.
[[nodiscard]] std::string TitleFilmPackImage(int batches, std::uint32_t width, std::uint32_t height);

// Demo entry builders: "setup_atlas", "title_film <batches> <width> <height>".
bool BuildSetupAtlasEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                          std::string* error);
bool BuildTitleFilmEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                         std::string* error);

}  // namespace databuild
