/*
 * Paints a single sprite rectangle of an atlas according to its look. DrawAtlasLook splits the
 * sprite's index into a button state and a mark, then passes a Pen to the painter for the look's
 * kind. The painters lay shapes over one another from the back to the front, and their marks go
 * through Mark to either Pictogram or Caption. Shapes work out a coverage per pixel and leave the
 * mixing and clipping to the Pen, while Caption takes its coverage from the glyphs cached in
 * AtlasInk. DrawAtlasCaption and FlattenAtlasSprite work on the same kind of canvas for callers
 * that paint a sprite themselves.
 */
#include "tools/databuild/atlas_looks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace databuild {

namespace {

// ---------------------------------------------------------------------------------------------
// Colours (ARGB)

constexpr std::uint32_t kTransparent = 0x00000000u;
constexpr std::uint32_t kCaption = 0xFFF6F0DCu;
// Not quite opaque, so the plate under a caption still shows faintly through its shadow.
constexpr std::uint32_t kShadow = 0xC0100C08u;
constexpr std::uint32_t kPole = 0xFF6A4E2Eu;
constexpr std::uint32_t kGold = 0xFFD8B860u;

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Shift 24 picks alpha, 16 red, 8 green and 0 blue.
std::uint32_t Channel(std::uint32_t c, int shift) { return (c >> shift) & 0xFFu; }

// Mixes all four channels, alpha included, from a at t = 0 to b at t = 1; t outside that range is
// clamped. Halfway from 0xFF000000 to 0xFFFFFFFF each colour channel is 127.5, which rounds to 128
// and gives 0xFF808080.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float v = static_cast<float>(Channel(a, shift)) * (1.0f - t) + static_cast<float>(Channel(b, shift)) * t;
        out |= static_cast<std::uint32_t>(std::lround(v)) << shift;
    }
    return out;
}

// The colour with its red, green and blue scaled (above 1 towards white), alpha kept.
std::uint32_t Shade(std::uint32_t c, float k) {
    // The mixing would alter alpha too, so the original alpha is put back. With k = 0.7 a channel
    // of 100 becomes 70; with k = 1.25 it goes a quarter of the way to white, 138.75, and becomes
    // 139. From k = 2 on the result is white.
    const std::uint32_t alpha = c & 0xFF000000u;
    if (k >= 1.0f) return (Mix(c, 0xFFFFFFFFu, k - 1.0f) & 0x00FFFFFFu) | alpha;
    return (Mix(0xFF000000u, c, k) & 0x00FFFFFFu) | alpha;
}

// Weighs red, green and blue 3 : 5 : 2 and keeps alpha. For 0xFF3C6E9E that is (180 + 550 + 316) /
// 10 = 104, so the result is 0xFF686868; white stays white.
std::uint32_t Grey(std::uint32_t c) {
    const std::uint32_t y = (Channel(c, 16) * 3 + Channel(c, 8) * 5 + Channel(c, 0) * 2) / 10;
    return (c & 0xFF000000u) | y << 16 | y << 8 | y;
}

// The face colours of a button state: lighter when hovered, darker when pressed, grey when
// disabled (the hovered variants of pressed and disabled a little lighter again).
std::uint32_t StateColour(std::uint32_t c, int state) {
    // State 1 is hovered, 2 pressed, 3 disabled, 4 pressed and hovered, 5 disabled and hovered.
    // State 0 and numbers above 5 leave the colour alone. Each case keeps the alpha, which
    // DrawIcon relies on.
    switch (state) {
        case 1: return Shade(c, 1.25f);
        case 2: return Shade(c, 0.7f);
        case 3: return Shade(Grey(c), 0.8f);
        case 4: return Shade(c, 0.85f);
        case 5: return Grey(c);
        default: return c;
    }
}

// ---------------------------------------------------------------------------------------------
// The pen: drawing clipped to one sprite, coordinates in pixels from its top-left corner

struct Point {
    // Either pixels from the sprite's corner or, in a pictogram's outline, units of its half side
    // that Turned still has to scale. In both, y grows downwards.
    float x, y;
};

// Pixel (x, y) covers the square from x to x + 1 and y to y + 1, so the shapes measure from its
// centre at x + 0.5, y + 0.5. They may ask for pixels beyond the sprite: Blend and Set are the two
// places that write, and both drop what falls outside, which keeps neighbouring sprites in the
// atlas intact.
class Pen {
public:
    explicit Pen(const AtlasCanvas& canvas) : c_(canvas) {}

    [[nodiscard]] float Width() const { return static_cast<float>(c_.row.width); }
    [[nodiscard]] float Height() const { return static_cast<float>(c_.row.height); }

    // Puts the colour over the pixel with the coverage 0-1 (the colour's own alpha times it).
    void Blend(int x, int y, std::uint32_t colour, float coverage) {
        // Shapes pass their raw coverage, which may be negative or above 1: nothing is drawn at 0
        // or less, and anything above 1 counts as full.
        if (x < 0 || y < 0 || x >= c_.row.width || y >= c_.row.height || coverage <= 0.0f) return;
        // The row is widened to size_t before it is multiplied by the stride, so the index is not
        // computed in a narrower type.
        std::uint32_t& p = c_.pixels[(std::size_t{c_.row.y} + static_cast<std::size_t>(y)) * c_.stride + c_.row.x +
                                     static_cast<std::size_t>(x)];
        if (coverage >= 1.0f && (colour >> 24) == 0xFFu) {
            p = colour;
            return;
        }
        // The usual "over" rule for colours not multiplied by their alpha. An opaque colour at
        // coverage 0.5 on a transparent pixel gives alpha 128 and the colour unchanged, so
        // smoothed edges on a clear sprite do not darken.
        const float a = static_cast<float>(colour >> 24) / 255.0f * std::min(coverage, 1.0f);
        const float below = static_cast<float>(p >> 24) / 255.0f;
        const float out = a + below * (1.0f - a);
        // Both the colour and the pixel are fully transparent here; without this exit the division
        // by out below would be by zero.
        if (out <= 0.0f) {
            p = kTransparent;
            return;
        }
        std::uint32_t result = static_cast<std::uint32_t>(std::lround(out * 255.0f)) << 24;
        for (int shift = 0; shift < 24; shift += 8) {
            const float v = (static_cast<float>(Channel(colour, shift)) * a +
                             static_cast<float>(Channel(p, shift)) * below * (1.0f - a)) / out;
            result |= static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 255.0f))) << shift;
        }
        p = result;
    }

    // Replaces the pixel, alpha included. Blend cannot make a pixel more transparent, so clearing
    // and translucent plates have to go through here.
    void Set(int x, int y, std::uint32_t colour) {
        if (x < 0 || y < 0 || x >= c_.row.width || y >= c_.row.height) return;
        c_.pixels[(std::size_t{c_.row.y} + static_cast<std::size_t>(y)) * c_.stride + c_.row.x +
                  static_cast<std::size_t>(x)] = colour;
    }

    // Touches the sprite's own rectangle alone, not the rest of the texture.
    void Clear(std::uint32_t colour) {
        for (int y = 0; y < c_.row.height; ++y) {
            for (int x = 0; x < c_.row.width; ++x) Set(x, y, colour);
        }
    }

    // A rounded rectangle from (x0, y0) to (x1, y1) with corner radius r, edges smoothed; the
    // colour runs from top to bottom.
    void RoundRect(float x0, float y0, float x1, float y1, float r, std::uint32_t top, std::uint32_t bottom) {
        // A radius above half the shorter side would make the corners overlap: for a 100 x 20
        // rectangle, 32 is cut to 10 and the ends become half circles.
        r = std::min({r, (x1 - x0) / 2.0f, (y1 - y0) / 2.0f});
        for (int y = Floor(y0); y < Ceil(y1); ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            // Rows above or below the rectangle take the end colours, because Mix clamps. The
            // lower limit of 1 guards against dividing by zero for a rectangle without height.
            const std::uint32_t colour = Mix(top, bottom, (py - y0) / std::max(1.0f, y1 - y0));
            for (int x = Floor(x0); x < Ceil(x1); ++x) {
                // The signed distance to the rounded outline, negative inside.
                const float px = static_cast<float>(x) + 0.5f;
                // How far the pixel lies beyond the rectangle shrunk by r on each side. In a 20 x
                // 20 square with r = 5, the corner pixel has qx = qy = 4.5, so d = 6.36 - 5 = 1.36
                // and it stays empty. The pixel at (0, 10) has qx = 4.5 and qy = -4.5, so d = -0.5
                // and it is filled.
                const float qx = std::abs(px - (x0 + x1) / 2.0f) - (x1 - x0) / 2.0f + r;
                const float qy = std::abs(py - (y0 + y1) / 2.0f) - (y1 - y0) / 2.0f + r;
                const float d = Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
                // Coverage is one half exactly on the outline and runs from full to nothing across
                // one pixel.
                Blend(x, y, colour, std::clamp(0.5f - d, 0.0f, 1.0f));
            }
        }
    }

    void Disc(float cx, float cy, float r, std::uint32_t colour) {
        for (int y = Floor(cy - r); y < Ceil(cy + r); ++y) {
            for (int x = Floor(cx - r); x < Ceil(cx + r); ++x) {
                const float d = Length(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                // Full up to half a pixel inside the radius and gone half a pixel outside it.
                Blend(x, y, colour, r - d + 0.5f);
            }
        }
    }

    // The stroke is centred on radius r, half its width on either side. With r = 10 and width 2, a
    // pixel at distance 10 is full, one at 11 has coverage 0.5 and one at 11.5 has none.
    void Ring(float cx, float cy, float r, float width, std::uint32_t colour) {
        for (int y = Floor(cy - r - width); y < Ceil(cy + r + width); ++y) {
            for (int x = Floor(cx - r - width); x < Ceil(cx + r + width); ++x) {
                const float d = Length(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                Blend(x, y, colour, width / 2.0f - std::abs(d - r) + 0.5f);
            }
        }
    }

    // A line of the width with round ends.
    void Line(Point a, Point b, float width, std::uint32_t colour) {
        const float vx = b.x - a.x;
        const float vy = b.y - a.y;
        // The lower limit keeps the division below valid when both ends coincide; such a line
        // becomes a dot as wide as the stroke.
        const float length2 = std::max(vx * vx + vy * vy, 1e-6f);
        const float h = width / 2.0f;
        for (int y = Floor(std::min(a.y, b.y) - h); y < Ceil(std::max(a.y, b.y) + h); ++y) {
            for (int x = Floor(std::min(a.x, b.x) - h); x < Ceil(std::max(a.x, b.x) + h); ++x) {
                const float px = static_cast<float>(x) + 0.5f - a.x;
                const float py = static_cast<float>(y) + 0.5f - a.y;
                // The nearest point of the segment, as a fraction from a to b. Clamping it makes
                // pixels past an end measure to that end, which is what rounds it.
                const float t = std::clamp((px * vx + py * vy) / length2, 0.0f, 1.0f);
                Blend(x, y, colour, h - Length(px - t * vx, py - t * vy) + 0.5f);
            }
        }
    }

    // A filled polygon, its edges smoothed by sampling each pixel four by four.
    void Polygon(const std::vector<Point>& points, std::uint32_t colour) {
        if (points.size() < 3) return;
        float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
        for (const Point& p : points) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        for (int y = Floor(y0); y < Ceil(y1); ++y) {
            for (int x = Floor(x0); x < Ceil(x1); ++x) {
                // A pixel whose corners and centre all fall on one side is wholly in or out.
                const auto fx = static_cast<float>(x);
                const auto fy = static_cast<float>(y);
                const bool centre = Inside(points, fx + 0.5f, fy + 0.5f);
                if (Inside(points, fx, fy) == centre && Inside(points, fx + 1.0f, fy) == centre &&
                    Inside(points, fx, fy + 1.0f) == centre && Inside(points, fx + 1.0f, fy + 1.0f) == centre) {
                    if (centre) Blend(x, y, colour, 1.0f);
                    continue;
                }
                // The samples lie at 0.125, 0.375, 0.625 and 0.875 of the pixel both ways, so 6
                // hits out of 16 give a coverage of 0.375.
                int hits = 0;
                for (int s = 0; s < 16; ++s) {
                    const float sx = static_cast<float>(x) + (static_cast<float>(s % 4) + 0.5f) / 4.0f;
                    const float sy = static_cast<float>(y) + (static_cast<float>(s / 4) + 0.5f) / 4.0f;
                    if (Inside(points, sx, sy)) ++hits;
                }
                Blend(x, y, colour, static_cast<float>(hits) / 16.0f);
            }
        }
    }

private:
    static int Floor(float v) { return static_cast<int>(std::floor(v)); }
    static int Ceil(float v) { return static_cast<int>(std::ceil(v)); }

    // Counts the edges crossed to the right of the point; an odd count is inside. The direction in
    // which the points run does not matter, and j starts at the last point so that the outline
    // closes itself.
    static bool Inside(const std::vector<Point>& points, float x, float y) {
        bool in = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            // An edge is used only if its ends lie on different sides of y, so a level edge is
            // skipped and the division by b.y - a.y is never by zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    }

    // Kept by reference, so the canvas must outlive the pen. The functions below create the pen as
    // a local and drop it before they return.
    const AtlasCanvas& c_;
};

// The line width of every outline and pictogram stroke for a sprite whose smaller side is `side`.
float StrokeOf(float side) { return std::clamp(side / 14.0f, 1.0f, 4.0f); }

// ---------------------------------------------------------------------------------------------
// Text

// The characters centred in the box, as large as fit (at most `most` pixels), with a shadow
// one pixel down and right. False when nothing was drawn (no font, or the box is too small).
bool Caption(Pen& pen, AtlasInk& ink, const std::string& text, float x0, float y0, float x1, float y1,
             std::uint32_t colour, bool shadow, float most = 64.0f) {
    // Bytes that are not valid UTF-8 come back as U+FFFD and take a place in the line like other
    // characters.
    const std::vector<std::uint32_t> points = CodePointsOf(text);
    if (!ink.Ready() || points.empty()) return false;
    // Full-width characters take a square cell, the others about half of one.
    const auto advanceOf = [](std::uint32_t cp) { return cp >= 0x2E80u ? 1.0f : 0.56f; };
    float n = 0.0f;
    for (const std::uint32_t cp : points) n += advanceOf(cp);
    // The tightest of height, width and the caller's limit. Two full-width characters in a 60 x 24
    // box allow 20.64 by height and 28.2 by width, so they are drawn in cells of 20 pixels.
    const float fit = std::min({(y1 - y0) * 0.86f, (x1 - x0) * 0.94f / n, most});
    // Smaller text would not be readable. Returning false lets Mark draw a dot instead.
    if (fit < 11.0f) return false;
    // The font's own bitmaps at 12 and 16 pixels are the sharpest at small sizes.
    auto cell = static_cast<std::uint32_t>(fit);
    // Sizes from 11 up to 14 are drawn at 12 and those from 14 up to 18 at 16; larger ones keep
    // their whole-number size.
    if (cell < 14) cell = 12;
    else if (cell < 18) cell = 16;
    const float step = static_cast<float>(cell);
    // The start is rounded to a whole pixel, since glyph bitmaps are copied pixel for pixel.
    float x = std::round((x0 + x1 - step * n) / 2.0f);
    const float y = std::round((y0 + y1 - step) / 2.0f + step / 24.0f);
    bool drawn = false;
    for (const std::uint32_t cp : points) {
        if (const Coverage* g = ink.Glyph(cp, cell)) {
            // Pass 0 lays the shadow and pass 1 the character over it; without a shadow the loop
            // starts at pass 1.
            for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
                const int off = pass == 0 ? 1 : 0;
                for (std::uint32_t gy = 0; gy < g->height; ++gy) {
                    for (std::uint32_t gx = 0; gx < g->width; ++gx) {
                        const std::uint8_t a = g->alpha[gy * g->width + gx];
                        if (a == 0) continue;
                        pen.Blend(static_cast<int>(x) + static_cast<int>(gx) + off,
                                  static_cast<int>(y) + static_cast<int>(gy) + off, pass == 0 ? kShadow : colour,
                                  static_cast<float>(a) / 255.0f);
                    }
                }
            }
            drawn = true;
        }
        // A character the font lacks still takes its width, so the others stay where the centring
        // put them.
        x += step * advanceOf(cp);
    }
    return drawn;
}

// ---------------------------------------------------------------------------------------------
// Pictograms, drawn in the square of half side h about (cx, cy)

std::vector<Point> Turned(const std::vector<Point>& unit, float cx, float cy, float h) {
    // Scales and moves the outline without rotating it: (-0.7, 0.5) about (20, 20) with h = 10
    // becomes (13, 25).
    std::vector<Point> out;
    out.reserve(unit.size());
    for (const Point& p : unit) out.push_back({cx + p.x * h, cy + p.y * h});
    return out;
}

// Shapes are given in units of h, from -1 to 1 across the square. The colour `ink` draws the
// figure; `ground` is laid over it where a hole or cut is wanted, so it should be the colour of
// the plate beneath. A name that matches no case draws nothing. Where strokes are joined by commas
// in a return, all of them are drawn from left to right.
void Pictogram(Pen& pen, const std::string& name, float cx, float cy, float h, std::uint32_t ink, std::uint32_t ground) {
    // A quarter of the half side, but at least 1.5 pixels so that strokes stay visible in small
    // sprites.
    const float w = std::max(1.5f, h / 4.0f);
    const auto at = [&](float x, float y) { return Point{cx + x * h, cy + y * h}; };
    const auto line = [&](float ax, float ay, float bx, float by) { pen.Line(at(ax, ay), at(bx, by), w, ink); };
    const auto poly = [&](const std::vector<Point>& unit) { pen.Polygon(Turned(unit, cx, cy, h), ink); };
    if (name == "left") return poly({{0.7f, -0.8f}, {0.7f, 0.8f}, {-0.7f, 0.0f}});
    if (name == "right") return poly({{-0.7f, -0.8f}, {-0.7f, 0.8f}, {0.7f, 0.0f}});
    if (name == "up") return poly({{-0.8f, 0.7f}, {0.8f, 0.7f}, {0.0f, -0.7f}});
    if (name == "down") return poly({{-0.8f, -0.7f}, {0.8f, -0.7f}, {0.0f, 0.7f}});
    if (name == "plus") return line(-0.7f, 0, 0.7f, 0), line(0, -0.7f, 0, 0.7f);
    if (name == "minus") return line(-0.7f, 0, 0.7f, 0);
    if (name == "cross") return line(-0.6f, -0.6f, 0.6f, 0.6f), line(-0.6f, 0.6f, 0.6f, -0.6f);
    if (name == "check") return line(-0.7f, 0.0f, -0.2f, 0.55f), line(-0.2f, 0.55f, 0.7f, -0.6f);
    if (name == "play") return poly({{-0.55f, -0.75f}, {-0.55f, 0.75f}, {0.75f, 0.0f}});
    if (name == "pause") return line(-0.35f, -0.6f, -0.35f, 0.6f), line(0.35f, -0.6f, 0.35f, 0.6f);
    if (name == "fast") {
        poly({{-0.85f, -0.6f}, {-0.85f, 0.6f}, {0.0f, 0.0f}});
        return poly({{0.0f, -0.6f}, {0.0f, 0.6f}, {0.85f, 0.0f}});
    }
    if (name == "slow") {
        poly({{0.85f, -0.6f}, {0.85f, 0.6f}, {0.0f, 0.0f}});
        return poly({{0.0f, -0.6f}, {0.0f, 0.6f}, {-0.85f, 0.0f}});
    }
    if (name == "stop") return poly({{-0.55f, -0.55f}, {0.55f, -0.55f}, {0.55f, 0.55f}, {-0.55f, 0.55f}});
    if (name == "sun") {
        pen.Disc(cx, cy, h * 0.38f, ink);
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4.0f;
            line(std::cos(a) * 0.58f, std::sin(a) * 0.58f, std::cos(a) * 0.85f, std::sin(a) * 0.85f);
        }
        return;
    }
    if (name == "moon") {
        pen.Disc(cx, cy, h * 0.7f, ink);
        // The crescent is what remains after this second disc, shifted up and to the right, covers
        // part of the first. A fully transparent ground would change nothing and leave the disc
        // whole.
        return pen.Disc(cx + h * 0.35f, cy - h * 0.25f, h * 0.6f, ground);
    }
    if (name == "cloud" || name == "rain") {
        // Rain moves the cloud up by a quarter of h to make room for the three drops below it.
        const float up = name == "rain" ? -0.25f : 0.0f;
        pen.Disc(cx - h * 0.35f, cy + h * (0.1f + up), h * 0.32f, ink);
        pen.Disc(cx + h * 0.05f, cy + h * (-0.12f + up), h * 0.42f, ink);
        pen.Disc(cx + h * 0.45f, cy + h * (0.12f + up), h * 0.3f, ink);
        // Fills the gap under the three discs and gives the cloud its flat base.
        pen.RoundRect(cx - h * 0.35f, cy + h * (0.1f + up), cx + h * 0.45f, cy + h * (0.42f + up), 0.0f, ink, ink);
        if (name == "rain") {
            for (int i = -1; i <= 1; ++i) line(0.3f * i - 0.05f, 0.4f, 0.3f * i - 0.2f, 0.85f);
        }
        return;
    }
    if (name == "snow") {
        // Three strokes through the centre, 60 degrees apart and starting upright, make the six
        // arms.
        for (int i = 0; i < 3; ++i) {
            const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 3.0f + std::numbers::pi_v<float> / 2.0f;
            line(std::cos(a) * 0.8f, std::sin(a) * 0.8f, -std::cos(a) * 0.8f, -std::sin(a) * 0.8f);
        }
        return;
    }
    if (name == "clock") {
        pen.Ring(cx, cy, h * 0.72f, w, ink);
        return line(0, 0, 0, -0.5f), line(0, 0, 0.35f, 0.1f);
    }
    if (name == "star") {
        std::vector<Point> star;
        // Ten points 36 degrees apart, alternately far out and near, starting at the top. A
        // five-pointed star reaches 0.9 up but only about 0.73 down, so the shift of 0.08 brings
        // it close to the middle.
        for (int i = 0; i < 10; ++i) {
            const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f - std::numbers::pi_v<float> / 2.0f;
            const float r = i % 2 == 0 ? 0.9f : 0.38f;
            star.push_back({std::cos(a) * r, std::sin(a) * r + 0.08f});
        }
        return poly(star);
    }
    if (name == "dot") return pen.Disc(cx, cy, h * 0.45f, ink);
    if (name == "ring") return pen.Ring(cx, cy, h * 0.6f, w, ink);
    // Runs along the edge of the square itself, so the outer half of the stroke lies beyond h. It
    // has its own thinner width in place of w.
    if (name == "rim") return pen.Ring(cx, cy, h, std::max(1.5f, h / 12.0f), ink);
    if (name == "menu") return line(-0.6f, -0.5f, 0.6f, -0.5f), line(-0.6f, 0, 0.6f, 0), line(-0.6f, 0.5f, 0.6f, 0.5f);
    if (name == "sword") {
        line(-0.6f, 0.6f, 0.65f, -0.65f);
        return line(-0.55f, 0.15f, -0.15f, 0.55f);
    }
    if (name == "voice") {
        poly({{-0.75f, -0.25f}, {-0.4f, -0.25f}, {0.0f, -0.65f}, {0.0f, 0.65f}, {-0.4f, 0.25f}, {-0.75f, 0.25f}});
        return line(0.3f, -0.35f, 0.45f, 0.0f), line(0.45f, 0.0f, 0.3f, 0.35f);
    }
    if (name == "person") {
        pen.Disc(cx, cy - h * 0.45f, h * 0.28f, ink);
        return poly({{-0.6f, 0.85f}, {-0.45f, 0.05f}, {0.45f, 0.05f}, {0.6f, 0.85f}});
    }
    if (name == "house") return poly({{0.0f, -0.8f}, {0.8f, -0.1f}, {0.55f, -0.1f}, {0.55f, 0.75f}, {-0.55f, 0.75f},
                                      {-0.55f, -0.1f}, {-0.8f, -0.1f}});
    if (name == "flag") {
        line(-0.55f, -0.8f, -0.55f, 0.8f);
        return poly({{-0.5f, -0.75f}, {0.7f, -0.5f}, {-0.5f, -0.1f}});
    }
    if (name == "back") {
        line(0.5f, 0.55f, 0.5f, -0.2f), line(0.5f, -0.2f, -0.2f, -0.2f);
        return poly({{-0.2f, -0.6f}, {-0.2f, 0.2f}, {-0.75f, -0.2f}});
    }
    if (name == "gear") {
        for (int i = 0; i < 6; ++i) {
            const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 3.0f;
            line(std::cos(a) * 0.5f, std::sin(a) * 0.5f, std::cos(a) * 0.85f, std::sin(a) * 0.85f);
        }
        // Drawn after the teeth to cover their inner ends; the hole comes last because it must cut
        // into this disc.
        pen.Disc(cx, cy, h * 0.55f, ink);
        return pen.Disc(cx, cy, h * 0.22f, ground);
    }
    if (name == "book") {
        poly({{-0.8f, -0.6f}, {-0.05f, -0.45f}, {-0.05f, 0.7f}, {-0.8f, 0.55f}});
        return poly({{0.8f, -0.6f}, {0.05f, -0.45f}, {0.05f, 0.7f}, {0.8f, 0.55f}});
    }
    if (name.size() == 6 && name.starts_with("digit") && name[5] >= '0' && name[5] <= '9') {
        // A segment digit for numbers drawn a quarter of their cell's size, seven pixels apart:
        // broad light strokes (the number's colour tints them) inside a dark outline, narrow enough
        // that the next digit leaves it whole, legible on a light plate or a dark one where a
        // font's strokes thin away.
        static constexpr std::uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
        // Start and end of each stroke in units of the half side: top, upper right, lower right,
        // bottom, lower left, upper left, middle. Bit i of a digit's mask lights row i, so both
        // tables must keep the same order.
        static constexpr float kEnds[7][4] = {{-0.32f, -0.8f, 0.32f, -0.8f}, {0.32f, -0.8f, 0.32f, 0.0f},
                                              {0.32f, 0.0f, 0.32f, 0.8f},     {-0.32f, 0.8f, 0.32f, 0.8f},
                                              {-0.32f, 0.0f, -0.32f, 0.8f},   {-0.32f, -0.8f, -0.32f, 0.0f},
                                              {-0.32f, 0.0f, 0.32f, 0.0f}};
        // On a clear ground (a figure tinted dark, for a light plate) the strokes stand alone,
        // a little broader, without the outline.
        const std::uint8_t lit = kSegments[name[5] - '0'];
        const bool outlined = (ground >> 24) != 0;
        // The dark strokes are finished for the whole digit before the light ones begin; done
        // segment by segment, the outline of one would cover the light stroke of its neighbour.
        for (const float width : outlined ? std::vector<float>{h * 0.5f, h * 0.26f} : std::vector<float>{h * 0.34f}) {
            for (int i = 0; i < 7; ++i) {
                if ((lit >> i & 1) == 0) continue;
                const float* e = kEnds[i];
                // The width tells the passes apart: 0.5 of h is the outline, while 0.26 and 0.34
                // are the strokes in the digit's own colour.
                pen.Line(at(e[0], e[1]), at(e[2], e[3]), width, width > h * 0.4f ? 0xFF1A120Cu : ink);
            }
        }
        return;
    }
    if (name == "scroll") {
        pen.RoundRect(cx - h * 0.5f, cy - h * 0.6f, cx + h * 0.5f, cy + h * 0.6f, 0.0f, ink, ink);
        line(-0.7f, -0.65f, 0.7f, -0.65f), line(-0.7f, 0.65f, 0.7f, 0.65f);
        // The lines of writing are laid on the sheet in the ground colour, so they look cut out of
        // it.
        pen.Line(at(-0.3f, -0.25f), at(0.3f, -0.25f), w * 0.6f, ground);
        return pen.Line(at(-0.3f, 0.15f), at(0.3f, 0.15f), w * 0.6f, ground);
    }
}

// The mark (a caption or a pictogram) in the square of half side h about (cx, cy).
void Mark(Pen& pen, AtlasInk& ink, const std::string& mark, float cx, float cy, float h, std::uint32_t colour,
          std::uint32_t ground, bool shadow) {
    if (mark.empty()) return;
    // The "@" is a prefix and not part of the name: "@sun" draws the pictogram "sun". A caption
    // therefore cannot begin with that character.
    if (mark[0] == '@') return Pictogram(pen, mark.substr(1), cx, cy, h, colour, ground);
    if (!Caption(pen, ink, mark, cx - h, cy - h, cx + h, cy + h, colour, shadow)) {
        Pictogram(pen, "dot", cx, cy, h * 0.6f, colour, ground);  // too small to read: a dot keeps its place
    }
}

// ---------------------------------------------------------------------------------------------
// The looks

void DrawButton(Pen& pen, AtlasInk& ink, const AtlasLook& look, int state, const std::string& mark) {
    const float w = pen.Width();
    const float h = pen.Height();
    const float line = StrokeOf(std::min(w, h));
    // The corner radius follows the shorter side, so wide buttons have the same corners as square
    // ones of their height.
    const float r = std::min(w, h) / 5.0f;
    std::uint32_t top = StateColour(look.colour, state);
    std::uint32_t bottom = StateColour(look.second, state);
    if (state == 2 || state == 4) std::swap(top, bottom);  // pressed: lit from below
    // Removes the atlas ground first, so that the corners outside the rounding end up clear.
    pen.Clear(kTransparent);
    // Three plates on top of one another: a dark outline, a bright one a line further in, and the
    // face. The face starts two lines from the top and left but ends where the bright plate does,
    // so the highlight shows along the top and left alone.
    pen.RoundRect(0, 0, w, h, r, Shade(bottom, 0.45f), Shade(bottom, 0.45f));
    pen.RoundRect(line, line, w - line, h - line, r - line, Shade(top, 1.3f), top);
    pen.RoundRect(line * 2, line * 2, w - line, h - line, r - line, top, bottom);
    const std::uint32_t text = state == 3 || state == 5 ? 0xFFB0ACA4u : kCaption;
    if (mark.empty()) return;
    const float side = std::min(w, h);
    // A 60 x 40 button is narrower than 64 and centres its mark in a square; a 100 x 40 one gives
    // words the full width. Pictograms use the square at either size.
    if (mark[0] == '@' || w < h * 1.6f) {
        Mark(pen, ink, mark, w / 2.0f, h / 2.0f, side * 0.32f, text, bottom, true);
        return;
    }
    (void)Caption(pen, ink, mark, line * 3, line * 2, w - line * 3, h - line * 2, text, true, 28.0f);
}

// Paints a dark shape and a smaller one in the fill colour over it, which leaves an outline.
// Circle and hex are sized by the shorter side, while the others stretch with the sprite. A name
// not listed here, such as "none", draws nothing and leaves the mark to stand alone.
void DrawShape(Pen& pen, const std::string& shape, std::uint32_t fill, float line) {
    const float w = pen.Width();
    const float h = pen.Height();
    const float cx = w / 2.0f;
    const float cy = h / 2.0f;
    const float r = std::min(w, h) / 2.0f;
    const std::uint32_t edge = Shade(fill, 0.45f);
    const std::uint32_t lit = Shade(fill, 1.2f);
    if (shape == "circle") {
        // The inset of half a pixel leaves room for the smoothed edge inside the sprite, where it
        // would otherwise be clipped flat.
        pen.Disc(cx, cy, r - 0.5f, edge);
        pen.Disc(cx, cy, r - 0.5f - line, fill);
        pen.Ring(cx, cy - line / 2.0f, r - line * 2.0f, line / 2.0f, lit);
        return;
    }
    if (shape == "square") {
        pen.RoundRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, r / 3.0f, edge, edge);
        pen.RoundRect(0.5f + line, 0.5f + line, w - 0.5f - line, h - 0.5f - line, r / 3.0f - line, lit, fill);
        return;
    }
    std::vector<Point> outer;
    if (shape == "diamond") outer = {{cx, 0.5f}, {w - 0.5f, cy}, {cx, h - 0.5f}, {0.5f, cy}};
    if (shape == "hex") {
        // The first corner points right, so the hexagon has corners at the left and right and
        // level edges at the top and bottom.
        for (int i = 0; i < 6; ++i) {
            const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 3.0f;
            outer.push_back({cx + std::cos(a) * (r - 0.5f), cy + std::sin(a) * (r - 0.5f)});
        }
    }
    if (shape == "pin") outer = {{0.5f, 0.5f}, {w - 0.5f, 0.5f}, {w - 0.5f, h * 0.72f}, {cx, h - 0.5f}, {0.5f, h * 0.72f}};
    if (shape == "shield") {
        outer = {{0.5f, 0.5f}, {w - 0.5f, 0.5f}, {w - 0.5f, h * 0.55f}, {cx + w * 0.25f, h * 0.85f}, {cx, h - 0.5f},
                 {cx - w * 0.25f, h * 0.85f}, {0.5f, h * 0.55f}};
    }
    if (outer.empty()) return;
    pen.Polygon(outer, edge);
    std::vector<Point> inner;
    for (const Point& p : outer) {
        const float dx = p.x - cx;
        const float dy = p.y - cy;
        const float d = std::max(Length(dx, dy), 1.0f);
        // Pulls each corner 1.5 line widths towards the centre: at distance 30 with a line of 2
        // the factor is 27 / 30 = 0.9. The limit at zero stops corners of tiny shapes from passing
        // through the centre to the other side.
        const float k = std::max(0.0f, (d - line * 1.5f) / d);
        inner.push_back({cx + dx * k, cy + dy * k});
    }
    pen.Polygon(inner, fill);
}

void DrawIcon(Pen& pen, AtlasInk& ink, const AtlasLook& look, int state, const std::string& mark) {
    const float w = pen.Width();
    const float h = pen.Height();
    const float side = std::min(w, h);
    const std::uint32_t fill = StateColour(look.colour, state);
    // Here the look's second colour belongs to the mark, not to a gradient as in DrawButton, and
    // it turns grey along with the plate when disabled.
    const std::uint32_t text = state == 3 || state == 5 ? Grey(look.second) : look.second;
    pen.Clear(kTransparent);
    DrawShape(pen, look.shape, fill, StrokeOf(side));
    // The lower part of a pin narrows to its point, so the mark sits higher, in the wide part.
    const float markY = look.shape == "pin" ? h * 0.38f : h / 2.0f;
    // A diamond leaves the least room for a mark, and no shape at all leaves the most. For tall
    // digit cells the value is replaced below: a 12 x 20 cell gives min(9.52, 10.53) = 9.52, where
    // 0.46 of the side would give 5.52.
    float half = side * (look.shape == "none" ? 0.46f : look.shape == "diamond" ? 0.26f : 0.32f);
    // A segment digit in a cell taller than it is wide stands as tall as the cell lets it, its
    // outline inside the cell (the digit spans 0.64 of its half side across and 1.6 down, the
    // outline a quarter more each way).
    if (look.shape == "none" && h > w && mark.starts_with("@digit")) half = std::min(h / 2.1f, w / 1.14f);
    // The fill is passed as the mark's ground even when no shape was drawn. Its alpha then decides
    // whether a segment digit gets its dark outline, so a look without a shape turns the outline
    // off with a fully transparent colour.
    Mark(pen, ink, mark, w / 2.0f, markY, half, text, fill, look.shape == "none");
}

void DrawFlag(Pen& pen, AtlasInk& ink, const AtlasLook& look, int state, const std::string& mark) {
    const float w = pen.Width();
    const float h = pen.Height();
    const float line = StrokeOf(std::min(w, h));
    const std::uint32_t cloth = StateColour(look.colour, state);
    pen.Clear(kTransparent);
    // At least two pixels wide, so that the pole does not vanish on small flags.
    const float pole = std::max(2.0f, line * 1.5f);
    pen.RoundRect(0, 0, pole, h, 0.0f, kPole, Shade(kPole, 0.7f));
    pen.Disc(pole / 2.0f, pole / 2.0f, pole * 0.8f, kGold);
    // The cloth begins at the pole's right edge and spans 6 to 80 percent of the height, which
    // leaves the foot of the pole bare.
    const float x0 = pole;
    const float y0 = h * 0.06f;
    const float y1 = h * 0.8f;
    // The third point lies 14 percent of the width in from the free edge and cuts the notch
    // between the two tails.
    const std::vector<Point> outer = {{x0, y0}, {w - 0.5f, y0}, {w - w * 0.14f, (y0 + y1) / 2.0f}, {w - 0.5f, y1}, {x0, y1}};
    pen.Polygon(outer, Shade(cloth, 0.45f));
    // Inset at the top, bottom and free edge but not at x0, so the dark outline does not run
    // between cloth and pole.
    const std::vector<Point> inner = {{x0, y0 + line}, {w - 0.5f - line * 1.6f, y0 + line},
                                      {w - w * 0.14f - line, (y0 + y1) / 2.0f}, {w - 0.5f - line * 1.6f, y1 - line},
                                      {x0, y1 - line}};
    pen.Polygon(inner, cloth);
    const float half = std::min((w - x0) * 0.36f, (y1 - y0) * 0.4f);
    // Centred between the pole and the notch rather than on the whole cloth: with a width of 100
    // and a pole of 6, at 6 + (86 - 6) / 2 = 46.
    Mark(pen, ink, mark, x0 + (w - w * 0.14f - x0) / 2.0f, (y0 + y1) / 2.0f, half, look.second, cloth, false);
}

void DrawGauge(Pen& pen, const AtlasLook& look) {
    const float w = pen.Width();
    const float h = pen.Height();
    const float side = std::min(w, h);
    // A thin bar would otherwise be mostly outline: for a side of 3 the line is 0.75 instead of 1.
    const float line = std::min(StrokeOf(side), side / 4.0f);
    pen.Clear(kTransparent);
    // Half the shorter side rounds the ends of the bar completely.
    const float r = side / 2.0f;
    pen.RoundRect(0, 0, w, h, r, Shade(look.second, 0.5f), Shade(look.second, 0.5f));
    pen.RoundRect(line, line, w - line, h - line, r - line, look.second, Shade(look.second, 1.15f));
    // Giving both colours the same value asks for an empty track, with neither filling nor gloss.
    if (look.colour == look.second) return;
    // A square gauge counts as lying across. The direction decides which way the filling is shaded
    // and where the gloss goes.
    const bool across = w >= h;
    const float mid = across ? h / 2.0f : w / 2.0f;
    if (across) {
        pen.RoundRect(line, line, w - line, h - line, r - line, Shade(look.colour, 1.3f), Shade(look.colour, 0.75f));
        // A translucent white band over the upper part of the bar, fading downwards. Its far side
        // is at least 1.5 lines from the edge, so the band keeps some thickness on thin bars.
        pen.RoundRect(line * 2, line, w - line * 2, std::max(line * 1.5f, mid * 0.7f), r, 0x60FFFFFFu, 0x10FFFFFFu);
    } else {
        pen.RoundRect(line, line, w - line, h - line, r - line, Shade(look.colour, 1.1f), Shade(look.colour, 0.85f));
        pen.RoundRect(line, line * 2, std::max(line * 1.5f, mid * 0.7f), h - line * 2, r, 0x60FFFFFFu, 0x60FFFFFFu);
    }
}

// Flat and gradient fills with an outline of the darker colour; a frame's border of the first
// colour (a thin dark line on each side of it) round a centre of the second.
void DrawPlain(Pen& pen, const AtlasLook& look, int state) {
    const auto w = static_cast<int>(pen.Width());
    const auto h = static_cast<int>(pen.Height());
    const std::uint32_t colour = StateColour(look.colour, state);
    const std::uint32_t second = StateColour(look.second, state);
    // Made opaque even when the plate is translucent, so the outline stays distinct.
    const std::uint32_t edge = (Shade(colour, 0.5f) & 0x00FFFFFFu) | 0xFF000000u;
    const int side = std::min(w, h);
    // A frame's border stays inside the corner slices the painters cut it into (4 of a 20 x 20
    // cell): a border row in the middle slice would be stretched into a light band along the
    // window's top and bottom, under its first and last lines of text.
    const int border = look.kind == AtlasLookKind::Frame ? std::clamp(side / 5, 1, 6) : std::clamp(side / 4, 1, 6);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance to the nearest side, 0 on the outermost ring of pixels. The outline and the
            // rings of a frame are chosen by it.
            const int in = std::min({x, y, w - 1 - x, h - 1 - y});
            std::uint32_t p = colour;
            if (look.kind == AtlasLookKind::Gradient) {
                // Reaches the second colour exactly on the last row. The lower limit of 1 avoids
                // dividing by zero in a sprite one row high.
                p = Mix(colour, second, static_cast<float>(y) / static_cast<float>(std::max(1, h - 1)));
            }
            if (look.kind == AtlasLookKind::Frame) {
                // In a 20 x 20 frame the border is 20 / 5 = 4, so from the outside the rings are
                // dark edge, lit line, plain colour and inner dark line, with the centre from the
                // fifth ring on. Borders thinner than 4 have no room for the two inner lines.
                if (in >= border) p = second;
                else if (border >= 4 && in == border - 1) p = edge;  // the inner line
                else if (border >= 4 && in == 1) p = Shade(colour, 1.3f);  // the lit edge
            }
            // A gradient that fades out at either end (a band over a screen's edge) has no edge.
            const bool fades = look.kind == AtlasLookKind::Gradient && ((look.colour >> 24) == 0 || (look.second >> 24) == 0);
            // Comes after the kind's own colours because it overrides the outermost ring. A look
            // whose first colour is fully transparent gets no outline.
            if (in == 0 && (look.colour >> 24) != 0 && !fades) p = edge;
            // Written rather than blended, so a translucent look replaces the atlas ground instead
            // of letting it show through.
            pen.Set(x, y, p);
        }
    }
}

}  // namespace

// Failing to find or open a font is not an error for the caller: the ink merely stays not ready,
// text is left out and the message is dropped. An empty path is never passed on to Open.
AtlasInk::AtlasInk(bool wanted) {
    if (!wanted) return;
    const std::string font = FindCjkFont();
    std::string error;
    ready_ = !font.empty() && raster_.Open(font, &error);
}

// Glyphs are cached by character and cell size together, because each size has its own bitmap. The
// result points into the cache and belongs to the ink, so callers must not keep it longer than the
// ink itself.
const Coverage* AtlasInk::Glyph(std::uint32_t codePoint, std::uint32_t cell) {
    if (!ready_) return nullptr;
    const auto key = std::make_pair(codePoint, cell);
    if (const auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (missing_.count(key) != 0) return nullptr;
    Coverage c;
    if (!raster_.Render(codePoint, cell, true, &c)) {
        // Failures are remembered too, so a character the font lacks is tried once per size and
        // not each time it occurs.
        missing_[key] = true;
        return nullptr;
    }
    return &glyphs_.emplace(key, std::move(c)).first->second;
}

// Decodes UTF-8 and does not fail: a byte that starts no complete sequence yields U+FFFD. An empty
// string gives an empty list.
std::vector<std::uint32_t> CodePointsOf(const std::string& utf8) {
    std::vector<std::uint32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        // The lead byte tells the length. A stray continuation byte or one from 0xF8 up gives 0,
        // which marks it as bad.
        const int length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        bool good = length > 0 && i + static_cast<std::size_t>(length) <= n;
        // The mask keeps the payload bits of the lead byte, and each following byte adds six more.
        // For E5 9F 8E the value goes from 5 to 0x15F to 0x57CE.
        std::uint32_t cp = length == 1 ? b : b & (0x7Fu >> length);
        for (int k = 1; good && k < length; ++k) {
            const unsigned char c = p[i + static_cast<std::size_t>(k)];
            good = (c & 0xC0) == 0x80;
            cp = cp << 6 | (c & 0x3Fu);
        }
        out.push_back(good ? cp : 0xFFFDu);
        // After a bad sequence just one byte is skipped, so a valid character right behind a
        // broken one is still read.
        i += good ? static_cast<std::size_t>(length) : 1;
    }
    return out;
}

// The index counts from the look's first sprite and must not be negative. Sprites run through all
// states of one mark before the next mark begins.
void DrawAtlasLook(const AtlasCanvas& canvas, const AtlasLook& look, int index, AtlasInk& ink) {
    Pen pen(canvas);
    // Treats a missing count as one state, which also keeps the division below valid. With 3
    // states, index 7 is state 1 of group 2 and takes the third mark; with only two marks it
    // starts again at the first.
    const int states = std::max(1, look.states);
    const int state = index % states;
    const int group = index / states;
    const std::string mark =
        look.marks.empty() ? std::string() : look.marks[static_cast<std::size_t>(group) % look.marks.size()];
    switch (look.kind) {
        case AtlasLookKind::Button: return DrawButton(pen, ink, look, state, mark);
        case AtlasLookKind::Icon: return DrawIcon(pen, ink, look, state, mark);
        case AtlasLookKind::Flag: return DrawFlag(pen, ink, look, state, mark);
        // A gauge ignores both state and mark, so all sprites of its range with the same size look
        // alike.
        case AtlasLookKind::Gauge: return DrawGauge(pen, look);
        case AtlasLookKind::Flat:
        case AtlasLookKind::Gradient:
        case AtlasLookKind::Frame:
            DrawPlain(pen, look, state);
            // Drawn after the plate so that it lies on top. Words may grow to half the sprite's
            // height when that is above 28 pixels: 40 on a plate 80 high.
            if (!mark.empty()) {
                const float w = pen.Width();
                const float h = pen.Height();
                if (mark[0] == '@') {
                    Mark(pen, ink, mark, w / 2.0f, h / 2.0f, std::min(w, h) * 0.32f, kCaption, look.second, true);
                } else {
                    // Dark words on a light plate, light ones on a dark plate.
                    const std::uint32_t plate = look.kind == AtlasLookKind::Frame ? look.second : look.colour;
                    // Judged by the unshaded colour of the area behind the words. A plate that is
                    // half transparent or more counts as dark, since what lies under it is unknown
                    // here. The colour 0xFF3C6E9E has a grey of 104, below the limit, and gets
                    // light words with a shadow.
                    const bool light = (plate >> 24) > 128 && (Grey(plate) & 0xFFu) > 140;
                    (void)Caption(pen, ink, mark, 4.0f, 2.0f, w - 4.0f, h - 2.0f, light ? 0xFF3A1A10u : kCaption, !light,
                                  std::max(28.0f, h / 2.0f));
                }
            }
            return;
    }
}

// The box is measured from the sprite's corner, not the texture's. The shadow is fixed here, and
// the result is that of Caption, so a caller can react when the text did not fit.
bool DrawAtlasCaption(const AtlasCanvas& canvas, AtlasInk& ink, const std::string& text, float x0, float y0, float x1,
                      float y1, std::uint32_t colour, float most) {
    Pen pen(canvas);
    return Caption(pen, ink, text, x0, y0, x1, y1, colour, true, most);
}

// Lays the sprite over the ground colour by its own alpha and makes it opaque: 0x80FFFFFF on black
// becomes 0xFF808080. It belongs after all other drawing on the sprite; a second call changes
// nothing, because opaque pixels keep their colour.
void FlattenAtlasSprite(const AtlasCanvas& canvas, std::uint32_t ground) {
    for (std::uint32_t y = 0; y < canvas.row.height; ++y) {
        for (std::uint32_t x = 0; x < canvas.row.width; ++x) {
            std::uint32_t& p = canvas.pixels[(canvas.row.y + y) * std::size_t{canvas.stride} + canvas.row.x + x];
            p = (Mix(ground, p, static_cast<float>(p >> 24) / 255.0f) & 0x00FFFFFFu) | 0xFF000000u;
        }
    }
}

}  // namespace databuild
