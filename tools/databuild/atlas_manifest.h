// The atlas manifest (demo/atlas/stations.txt): the ten sprite stations of the interface, each
// with its archive entry, its first sprite number and its textures with the rectangles laid on
// them. From it the build makes the program's rectangle tables (tools/atlasgen) and the data
// builder draws the atlases (the atlas_station entries).
//
// Lines (# starts a comment):
//   station <code> <entry> <first id> <entry name>   a station; the codes name its table
//   texture <width> <height>                         a texture of the station (powers of two)
//   sprite <x> <y> <width> <height>                  one rectangle on the last texture
//   grid <count> <x> <y> <width> <height> <step x> <step y> <per row>
//                                                    count rectangles of one size, row by row
//   look <first id> <last id> <kind> <ARGB> [<ARGB>] [states=<n>] [shape=<shape>] [: <marks>]
//                                                    how the station's sprites first..last are
//                                                    drawn (sprites without a look are flat cells
//                                                    with their number):
//     flat      one colour
//     gradient  the first colour at the top, the second at the bottom (no edge when one is clear)
//     frame     a border of the first colour round a centre of the second
//     button    a raised face, the first colour at the top, the second at the bottom
//     icon      a shape (circle, square, diamond, hex, pin, shield or none) of the first colour
//               with the mark in the second
//     flag      a banner of the first colour on its pole with the mark in the second
//     gauge     a bar of the first colour with rounded ends on a track of the second
//   states=n: the range holds groups of n sprites, one a button state (normal, hovered, pressed,
//   disabled, pressed and hovered, disabled and hovered), group k taking mark k. The marks,
//   separated by commas, are a caption (characters of the game's font) or a pictogram: @ and one
//   of left, right, up, down, plus, minus, cross, check, play, pause, fast, slow, stop, sun, moon,
//   cloud, rain, snow, clock, star, dot, ring, rim, menu, sword, voice, person, house, flag, back,
//   gear, book, scroll, or digit0-digit9 (segment digits for numbers drawn small). Sprite or group k takes mark k, the list repeating.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct AtlasRow {
    std::uint16_t texture = 0;
    std::uint16_t local = 0;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t atlasWidth = 0;
    std::uint16_t atlasHeight = 0;
};

struct AtlasTexture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

enum class AtlasLookKind { Flat, Gradient, Frame, Button, Icon, Flag, Gauge };

struct AtlasLook {
    int first = 0;
    int last = 0;
    AtlasLookKind kind = AtlasLookKind::Flat;
    std::uint32_t colour = 0;  // ARGB
    std::uint32_t second = 0;
    int states = 1;
    std::string shape = "circle";  // icons only
    std::vector<std::string> marks;
};

struct AtlasStation {
    std::string code;
    int entry = 0;
    int firstId = 0;
    std::string name;
    std::vector<AtlasTexture> textures;
    std::vector<AtlasRow> rows;
    std::vector<AtlasLook> looks;
};

// Whether a mark's '@' name is one of the pictograms the builder draws (atlas_looks.h).
[[nodiscard]] bool IsAtlasPictogram(const std::string& name);

// Reads the manifest. False (and the line and reason in *error) for an unknown line, a texture
// size that is not a power of two from 1 to 4096, a rectangle outside its texture or before any
// texture, a look of an unknown kind, shape, word or pictogram, or a station whose first id does
// not follow the previous station's last.
[[nodiscard]] bool ReadAtlasManifest(const std::string& text, std::vector<AtlasStation>* stations,
                                     std::string* error);

// How many of the stations' sprites have a look, and the ids of those left as numbered cells.
struct AtlasCensus {
    int sprites = 0;
    int withLook = 0;
    std::vector<int> numbered;
};
[[nodiscard]] AtlasCensus TakeAtlasCensus(const std::vector<AtlasStation>& stations);

}  // namespace databuild
