/*
 * Paints simple textures by passing a colour function for each pixel to Tile or TileRgba, which
 * finish calling it before they return, so the lambdas can capture parameters by reference.
 */
#include "tools/databuild/texture_tiles.h"

namespace databuild {

G1tTexture Srgb(G1tTexture t) {
    G1tExtendedHeader extended;
    extended.srgb = 1;
    t.extended = extended;
    return t;
}

// Integer division rounds down: 255 becomes 191.
Rgb Darker(Rgb c) { return {c.r * 3 / 4, c.g * 3 / 4, c.b * 3 / 4}; }

G1tTexture GridTile(int size, int every, Rgb colour) {
    return Tile(size, [&](int x, int y) { return x % every == 0 || y % every == 0 ? Darker(colour) : colour; });
}

G1tTexture NormalTile(int size, int every) {
    return Tile(size, [&](int x, int y) { return x % every == 0 || y % every == 0 ? Rgb{160, 128, 240} : Rgb{128, 128, 255}; });
}

G1tTexture Glow(int size, Rgb colour, int alpha) {
    return TileRgba(size, size, [&](int x, int y) {
        const int h = size / 2;
        const int dx = x - h;
        const int dy = y - h;
        const int d2 = dx * dx + dy * dy;
        // Fades with the squared distance: for size 64 and alpha 200, a pixel 16 from the centre
        // gets 200 * (1024 - 256) / 1024 = 150.
        const int a = d2 >= h * h ? 0 : alpha * (h * h - d2) / (h * h);
        return Rgba{colour.r, colour.g, colour.b, a};
    });
}

G1tTexture Ring(int size, Rgb colour) {
    return TileRgba(size, size, [&](int x, int y) {
        const int h = size / 2;
        const int d2 = (x - h) * (x - h) + (y - h) * (y - h);
        // Compares squares to avoid a root; size 64 is opaque from distance 24 up to, but not
        // including, 32.
        const bool on = d2 < h * h && d2 >= (h * 3 / 4) * (h * 3 / 4);
        return Rgba{colour.r, colour.g, colour.b, on ? 255 : 0};
    });
}

}  // namespace databuild
