// Probes of what the player must see of a screen in a picture of it: inside each element's box, at
// its place in the screen's layout, enough points of a grid differ from the backdrop round it. The
// tour probes its pictures with them, and the gl scenes the frames they present.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ui/prims/prim.h"
#include "ui/system/save_load_win.h"
#include "ui/system/system_menu.h"
#include "ui/system/text_input_dlg.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/view.h"

namespace zorel::probes {

// The points of a 7 x 7 grid that must differ for an element that fills its box (a plate, a button,
// a frame's band): one moved by half its size leaves about half of them.
inline constexpr int kFilled = 40;
// The same for a plate on a translucent back over the map: where the map under the back comes near
// the plate's colours a few more points match, while one moved by half its size still falls short.
inline constexpr int kFilledOverMap = 30;

// A picture (A8R8G8B8, rows from the top) and the misses found in it, by element; empty when every
// element probed shows.
struct SPictureProbe {
    const std::vector<std::uint32_t>& pixels;
    int width = 0;
    int height = 0;
    std::string misses;

    [[nodiscard]] std::uint32_t At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    // The largest difference of one colour channel.
    [[nodiscard]] static int Distance(std::uint32_t a, std::uint32_t b) {
        int most = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)));
        }
        return most;
    }
    // At least `least` of the grid x grid points inside the box differ from the backdrop read just
    // left of it.
    void Expect(const std::string& name, const SViewRect& r, int least = 20, int grid = 7, int tolerance = 24) {
        ExpectAgainst(name, r, At(r.x - 6, r.y + r.height / 2), least, grid, tolerance);
    }
    void Expect(const std::string& name, const CCmnControl& control, int least = 20) {
        Expect(name, control.GetAbsoluteRect(), least);
    }
    void ExpectAgainst(const std::string& name, const SViewRect& r, std::uint32_t backdrop, int least = 20,
                       int grid = 7, int tolerance = 24) {
        Count(name, r, [backdrop](int) { return backdrop; }, least, grid, tolerance);
    }
    // Text or marks on a face that shades from top to bottom: each point against the face in its own
    // row, read at column faceX (where nothing is drawn on the face).
    void ExpectMarks(const std::string& name, const SViewRect& r, int faceX, int least, int grid = 15,
                     int tolerance = 24) {
        Count(name, r, [this, faceX](int y) { return At(faceX, y); }, least, grid, tolerance);
    }

    // Nothing on a face that shades from top to bottom: at most `most` points of the box differ from
    // the face in their own row, read at column faceX.
    void ExpectBare(const std::string& name, const SViewRect& r, int faceX, int most, int grid = 7,
                    int tolerance = 24) {
        int unlike = 0;
        for (int row = 0; row < grid; ++row) {
            for (int column = 0; column < grid; ++column) {
                const int x = r.x + 1 + (r.width - 2) * (2 * column + 1) / (2 * grid);
                const int y = r.y + 1 + (r.height - 2) * (2 * row + 1) / (2 * grid);
                if (Distance(At(x, y), At(faceX, y)) > tolerance) ++unlike;
            }
        }
        if (unlike > most) {
            misses += name + " (" + std::to_string(unlike) + " of " + std::to_string(grid * grid) + " points in " +
                      std::to_string(r.width) + " x " + std::to_string(r.height) + " at " + std::to_string(r.x) +
                      ", " + std::to_string(r.y) + " unlike the face); ";
        }
    }

private:
    template <class Backdrop>
    void Count(const std::string& name, const SViewRect& r, Backdrop backdrop, int least, int grid, int tolerance) {
        int unlike = 0;
        for (int row = 0; row < grid; ++row) {
            for (int column = 0; column < grid; ++column) {
                const int x = r.x + 1 + (r.width - 2) * (2 * column + 1) / (2 * grid);
                const int y = r.y + 1 + (r.height - 2) * (2 * row + 1) / (2 * grid);
                if (Distance(At(x, y), backdrop(y)) > tolerance) ++unlike;
            }
        }
        if (r.width <= 2 || r.height <= 2 || unlike < least) {
            misses += name + " (" + std::to_string(unlike) + " of " + std::to_string(grid * grid) + " points in " +
                      std::to_string(r.width) + " x " + std::to_string(r.height) + " at " + std::to_string(r.x) +
                      ", " + std::to_string(r.y) + " unlike the backdrop); ";
        }
    }
};

// A face drawn whole from the demo's busts (tools/databuild/picture_entries.cpp) shows its eyes
// and mouth: where they sit in the picture (the eyes at a third of its height, a seventh of its
// width either side of the middle, the mouth below them) the face differs from the head's flesh
// above them. A hidden face counts as missing.
inline void ExpectFaceFeatures(const std::string& name, const CPrimSprt& face, SPictureProbe& probe) {
    const float w = face.right - face.left;
    const float h = face.bottom - face.top;
    if (face.IsHidden() || w < 8.0f || h < 8.0f) {
        probe.misses += name + " not shown; ";
        return;
    }
    const auto at = [&](float fx, float fy) {
        return probe.At(static_cast<int>(face.left + w * fx), static_cast<int>(face.top + h * fy));
    };
    const std::uint32_t flesh = at(0.5f, 0.26f);
    int features = 0;
    for (const auto& [fx, fy] : {std::pair{0.43f, 0.34f}, std::pair{0.57f, 0.34f}, std::pair{0.5f, 0.45f}})
        if (SPictureProbe::Distance(at(fx, fy), flesh) > 48) ++features;
    if (features < 3)
        probe.misses += name + " without its eyes and mouth (" + std::to_string(features) + " of 3 features); ";
}

// The share (in percent) of the pixels inside the box that pass the test.
template <class Test>
int ShareOfPixels(const SPictureProbe& probe, const SViewRect& r, Test test) {
    int passing = 0;
    int count = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            ++count;
            if (test(probe.At(x, y))) ++passing;
        }
    }
    return count == 0 ? 0 : passing * 100 / count;
}

// The luminance of a pixel, 0-255.
inline int Luminance(std::uint32_t argb) {
    return (3 * static_cast<int>(argb >> 16 & 0xFFu) + 6 * static_cast<int>(argb >> 8 & 0xFFu) +
            static_cast<int>(argb & 0xFFu)) / 10;
}

// How far a pixel's channels lie apart: small for white and grey ink, large for gold or red.
inline int Greyness(std::uint32_t argb) {
    const int r = static_cast<int>(argb >> 16 & 0xFFu);
    const int g = static_cast<int>(argb >> 8 & 0xFFu);
    const int b = static_cast<int>(argb & 0xFFu);
    return std::max({r, g, b}) - std::min({r, g, b});
}

// Light text on a dark face, such as the clock's year and date on its dial: inside the text's box
// most pixels show the face (darker than 160) and some the text's ink (lighter than 190). A light
// sprite drawn over the text (a flash, a ring) leaves too little of the face.
inline void ExpectLightTextOnDark(const std::string& name, const SViewRect& r, SPictureProbe& probe) {
    const int face = ShareOfPixels(probe, r, [](std::uint32_t p) { return Luminance(p) < 160; });
    const int ink = ShareOfPixels(probe, r, [](std::uint32_t p) { return Luminance(p) > 190; });
    if (face < 60 || ink < 2) {
        probe.misses += name + " not legible (" + std::to_string(face) + "% face, " + std::to_string(ink) +
                        "% ink in " + std::to_string(r.width) + " x " + std::to_string(r.height) + " at " +
                        std::to_string(r.x) + ", " + std::to_string(r.y) + "); ";
    }
}

// Light text on a back of one colour read at (backX, backY), such as a name over a portrait's
// ground: nearly every pixel of the text's box is either the back or the text's light ink, so a
// sprite drawn over the text shows.
inline void ExpectTextOnBack(const std::string& name, const SViewRect& r, int backX, int backY, SPictureProbe& probe) {
    const std::uint32_t back = probe.At(backX, backY);
    const int clear = ShareOfPixels(probe, r, [back](std::uint32_t p) {
        return SPictureProbe::Distance(p, back) < 40 || Luminance(p) > 150;
    });
    if (clear < 75) {
        probe.misses += name + " covered (" + std::to_string(clear) + "% of " + std::to_string(r.width) + " x " +
                        std::to_string(r.height) + " at " + std::to_string(r.x) + ", " + std::to_string(r.y) +
                        " its back or its ink); ";
    }
}

// A sprite with a caption of white ink on a face of one colour, read at its middle's left edge: the
// whole of the sprite's box as drawn shows that face or the caption, so another sprite drawn over
// part of it (a gold disc, a face) shows.
inline void ExpectCaptionedSprite(const std::string& name, const CPrimSprt& sprite, SPictureProbe& probe) {
    if (sprite.IsHidden()) {
        probe.misses += name + " not shown; ";
        return;
    }
    const SViewRect r{static_cast<int>(sprite.left) + 2, static_cast<int>(sprite.top) + 2,
                      static_cast<int>(sprite.right - sprite.left) - 4, static_cast<int>(sprite.bottom - sprite.top) - 4};
    const std::uint32_t face = probe.At(r.x + 1, r.y + r.height / 2);
    const int clear = ShareOfPixels(probe, r, [face](std::uint32_t p) {
        return SPictureProbe::Distance(p, face) < 48 || (Luminance(p) > 170 && Greyness(p) < 50);
    });
    if (clear < 80) {
        probe.misses += name + " covered (" + std::to_string(clear) + "% of " + std::to_string(r.width) + " x " +
                        std::to_string(r.height) + " at " + std::to_string(r.x) + ", " + std::to_string(r.y) +
                        " its face or its caption); ";
    }
}

// A caption and its value: the value's box, right of the caption, holds text, read against the
// back just right of the row.
inline void ExpectRowValue(const std::string& name, const CKoumokuParamString& row, SPictureProbe& probe) {
    const SViewRect r = row.GetAbsoluteRect();
    const int caption = row.CaptionWidth() + 10;
    probe.ExpectMarks(name + " value", SViewRect{r.x + caption, r.y, r.width - caption, r.height}, r.x + r.width + 2, 2);
}

// The system menu: its back (the frame's top band and the rule above the last entries), each entry's
// plate with its label, and the close button below the back.
inline void ProbeSystemMenu(const CSystemMenuWinBase& menu, SPictureProbe& probe) {
    const SViewRect at = menu.GetAbsoluteRect();
    probe.Expect("menu back", SViewRect{at.x, at.y, kSystemMenuWidth, 20}, kFilled);
    const SViewRect inside{at.x + 8, at.y + 260, 334, 6};  // the back's face above the rule
    probe.ExpectAgainst("menu rule", SViewRect{at.x + 8, at.y + 270, 334, 6},
                        probe.At(inside.x + inside.width / 2, inside.y), 25);
    for (int row = 0; row < menu.usedButtons; ++row) {
        const CStringButton& entry = menu.entries[row];
        const std::string name = "entry " + std::to_string(entry.GetId() - kSystemMenuFirstId);
        probe.Expect(name, entry, kFilledOverMap);
        // The label, centred on the plate (two to four characters); the plate's face beside it.
        const SViewRect r = entry.GetAbsoluteRect();
        probe.ExpectMarks(name + " label", SViewRect{r.x + 40, r.y + 4, r.width - 80, r.height - 8}, r.x + 12, 8);
    }
    // One close button (the set's second kind is none).
    probe.Expect("close button", menu.closeButtons.buttons[0], kFilledOverMap);
}

// The slot window: its back, each slot line's plate with the line's number and, for a save that can
// be read, its officer's name, portrait, mode, date and file time; the scroll bar and the close button.
inline void ProbeSaveLoadWindow(const CSaveLoadSelectWinBase& window, SPictureProbe& probe) {
    const SViewRect at = window.GetAbsoluteRect();
    probe.Expect("window back", SViewRect{at.x + 75, at.y + 6, 850, 16}, kFilled);
    // The back's face between the first two lines.
    const std::uint32_t face = probe.At(at.x + 91 + 338 / 2, at.y + 147);
    for (const CSaveLoadSelectButton& line : window.lines) {
        if (!line.IsVisible()) continue;
        const SViewRect r = line.GetAbsoluteRect();
        const std::string name = "line " + std::to_string(line.GetId() - kSaveLoadLineFirstId);
        probe.ExpectAgainst(name, r, face, kFilledOverMap);
        // Its texts against the plate's face at its left, inside its border.
        const int plateX = r.x + 10;
        // The number (or the dash of a line that stands for no save, a pixel high): a close grid.
        probe.ExpectMarks(name + " number", SViewRect{r.x + 13, r.y + 8, 18, 20}, plateX, 3, 19);
        const SSaveLineTexts shown = BuildSaveLineTexts(line.header, line.slotNumber, line.IsEnabled());
        if (!shown.readable) continue;
        probe.ExpectMarks(name + " officer", SViewRect{r.x + 44, r.y + 8, 72, 22}, plateX, 6);
        // The portrait's frame (its top edge), and the portrait in it when the save has one.
        probe.ExpectAgainst(name + " portrait frame", SViewRect{r.x + 40, r.y + 32, 80, 5}, probe.At(plateX, r.y + 34),
                            kFilled);
        if (shown.portrait >= 0) {
            probe.ExpectAgainst(name + " portrait", SViewRect{r.x + 44, r.y + 36, 72, 72}, probe.At(plateX, r.y + 72),
                                kFilled);
        }
        probe.ExpectAgainst(name + " mode", SViewRect{r.x + 130, r.y + 6, 128, 24}, probe.At(plateX, r.y + 18),
                            kFilledOverMap);
        probe.ExpectMarks(name + " date", SViewRect{r.x + 200, r.y + 58, 120, 20}, r.x + 126, 6);
        // The officer's name and the date stand out of the plate in the line's state, light on the
        // plate at rest and dark on the lit one: their ink and the face beside them 300 or more
        // apart in lightness (the three channels summed).
        const auto light = [](std::uint32_t c) { return static_cast<int>((c >> 16 & 0xFFu) + (c >> 8 & 0xFFu) + (c & 0xFFu)); };
        for (const auto& [what, box] : {std::pair{" officer's ink", SViewRect{r.x + 44, r.y + 8, 72, 22}},
                                        std::pair{" date's ink", SViewRect{r.x + 200, r.y + 58, 120, 20}}}) {
            int apart = 0;
            for (int y = box.y; y < box.y + box.height; ++y) {
                const int face = light(probe.At(r.x + 126, y));
                for (int x = box.x; x < box.x + box.width; ++x) apart = std::max(apart, std::abs(light(probe.At(x, y)) - face));
            }
            if (apart < 300) probe.misses += name + what + " faint on the plate (" + std::to_string(apart) + " apart) ";
        }
        probe.ExpectMarks(name + " file time", SViewRect{r.x + 130, r.y + 88, 150, 20}, r.x + 126, 6);
        // The file time ends inside the plate: its last 10 pixels and the plate's right border, in
        // the time's rows, as they read in the bare rows above the date.
        int inked = 0;
        for (int y = r.y + 90; y < r.y + 106; y += 2)
            for (int x = r.x + r.width - 10; x < r.x + r.width; ++x)
                inked += SPictureProbe::Distance(probe.At(x, y), probe.At(x, r.y + 48)) > 24 ? 1 : 0;
        if (inked > 2) probe.misses += name + " file time past the plate (" + std::to_string(inked) + " points) ";
    }
    // The details of the line under the pointer: its officer's portrait in the frame beside the list.
    if (window.DetailHeader() != nullptr) ExpectFaceFeatures("detail portrait", window.portrait, probe);
    // Its map's city marks small enough for the land to show round them: 10 pixels right of most
    // cities' middles (and 10 below) the map reads its land, the colour most of its row shows.
    if (window.DetailHeader() != nullptr && BuildSaveDetailTexts(*window.DetailHeader()).shown) {
        const SPrimPoint mapAt{static_cast<float>(at.x + 697), static_cast<float>(at.y + 219)};
        const auto land = [&probe, &mapAt](int y) {
            std::array<std::vector<int>, 3> channels;
            for (int x = static_cast<int>(mapAt.x) + 2; x < static_cast<int>(mapAt.x) + 218; x += 3)
                for (int k = 0; k < 3; ++k) channels[static_cast<std::size_t>(k)].push_back(static_cast<int>(probe.At(x, y) >> (8 * k) & 0xFFu));
            std::uint32_t colour = 0xFF000000u;
            for (int k = 0; k < 3; ++k) {
                std::vector<int>& c = channels[static_cast<std::size_t>(k)];
                std::nth_element(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(c.size() / 2), c.end());
                colour |= static_cast<std::uint32_t>(c[c.size() / 2]) << (8 * k);
            }
            return colour;
        };
        int clear = 0;
        int points = 0;
        for (int c = 0; c < kSaveLoadMapCities; ++c) {
            const SPrimPoint p = SaveSlotMapCityPoint(c, mapAt);
            for (const auto& [dx, dy] : {std::pair{10, 0}, std::pair{0, 10}}) {
                const int x = static_cast<int>(p.x) + dx;
                const int y = static_cast<int>(p.y) + dy;
                if (x >= mapAt.x + 218 || y >= mapAt.y + 150) continue;
                ++points;
                clear += SPictureProbe::Distance(probe.At(x, y), land(y)) <= 40 ? 1 : 0;
            }
        }
        if (clear * 10 < points * 6)
            probe.misses += "detail map's land round its cities (" + std::to_string(clear) + " of " + std::to_string(points) + " points) ";
    }
    // The bar shows only when there are more slots than lines.
    if (window.scrollBar.IsVisible()) probe.Expect("scroll bar", window.scrollBar.GetAbsoluteRect(), kFilled);
    // The close button, until a line has been chosen.
    if (!window.chosen) probe.Expect("close button", window.closeButton, kFilledOverMap);
}

// The one-line text dialog (kinds 0 and 1): its back, the caption, the bar under it, the edit field
// with the typed text in it, the caret after the text (when `caret` says it is lit) and the OK and
// cancel buttons below the back.
inline void ProbeTextInputDialog(const CInputStringDlg& dialog, bool caret, SPictureProbe& probe) {
    const SViewRect at = dialog.GetAbsoluteRect();
    probe.Expect("dialog back", SViewRect{at.x, at.y, at.width, 14}, kFilled);
    // The caption, centred in its line, against the back's face left of it.
    probe.ExpectMarks("caption", dialog.titleControl.GetAbsoluteRect(), at.x + 20, 8);
    const int barWidth = dialog.edit.kind == 0 ? 328 : 428;
    probe.ExpectAgainst("bar", SViewRect{at.x + 16, at.y + 45, barWidth, 6}, probe.At(at.x + at.width / 2, at.y + 39), 25);
    const SViewRect box = dialog.TextBox();
    const SViewRect field{at.x + box.x, at.y + box.y, box.width, box.height};
    probe.ExpectAgainst("edit field", field, probe.At(field.x - 6, field.y + field.height / 2), kFilled);
    // The text, ten pixels a byte from the field's left, against the field right of it.
    const int bytes = static_cast<int>(std::char_traits<char>::length(dialog.edit.Text()));
    const int faceX = field.x + field.width - 6;
    if (bytes > 0) probe.ExpectMarks("typed text", SViewRect{field.x, field.y, 10 * bytes, field.height}, faceX, 12);
    if (caret) {
        const int caretX = field.x + 10 * dialog.edit.caret;
        probe.ExpectMarks("caret", SViewRect{caretX - 1, field.y, 3, field.height}, faceX, 35, 7);
    }
    probe.Expect("ok button", dialog.buttons.buttons[0], kFilled);
    probe.Expect("cancel button", dialog.buttons.buttons[1], kFilled);
}

// The map's figures are lit by the models' fixed sun: 0.55 + 0.45 max(0, n . l) of their colour,
// in linear light, which the display encodes. How far a pixel is from a colour (linear channels
// 0-255) under the nearest of those lights.
inline int FromLitColour(std::uint32_t argb, int r, int g, int b) {
    const auto encoded = [](double v) {
        v = std::clamp(v, 0.0, 1.0);
        return static_cast<int>(std::lround(255.0 * (v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055)));
    };
    int best = 255;
    for (int step = 0; step <= 45; ++step) {
        const double light = (0.55 + 0.01 * step) / 255.0;
        const std::uint32_t lit = 0xFF000000u | static_cast<std::uint32_t>(encoded(r * light)) << 16 |
                                  static_cast<std::uint32_t>(encoded(g * light)) << 8 | static_cast<std::uint32_t>(encoded(b * light));
        best = std::min(best, SPictureProbe::Distance(argb, lit));
    }
    return best;
}

// The pixels of the square of `half` round (cx, cy), every second one read, within `tolerance` of
// the lit colour: a force's soldiers and flags where its army stands.
inline int CountLitPixels(const SPictureProbe& probe, int cx, int cy, int half, int r, int g, int b, int tolerance = 14) {
    int count = 0;
    for (int y = std::max(0, cy - half); y < std::min(probe.height, cy + half); y += 2)
        for (int x = std::max(0, cx - half); x < std::min(probe.width, cx + half); x += 2)
            count += FromLitColour(probe.At(x, y), r, g, b) <= tolerance ? 1 : 0;
    return count;
}

// Of a grid of columns x rows points over the screen's lower third (the cells' centres, the
// whole width), how many show grass: green above red and blue by more than 8. A battle field's
// ground under the battle camera.
struct SGrassCount {
    int grass = 0;
    int points = 0;
};
inline SGrassCount CountGrassBelowHorizon(const SPictureProbe& probe, int columns = 16, int rows = 6) {
    SGrassCount count;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int x = (2 * column + 1) * probe.width / (2 * columns);
            const int y = 2 * probe.height / 3 + (2 * row + 1) * (probe.height / 3) / (2 * rows);
            const std::uint32_t rgb = probe.At(x, y);
            const int r = static_cast<int>((rgb >> 16) & 0xFF);
            const int g = static_cast<int>((rgb >> 8) & 0xFF);
            const int b = static_cast<int>(rgb & 0xFF);
            ++count.points;
            if (g > r + 8 && g > b + 8) ++count.grass;
        }
    }
    return count;
}

// Of a grid of columns x rows points over the middle of the screen (its middle third across, from
// a fifth down to two thirds down: where the battle camera looks over the field at the start), how
// many show the field or the armies on it: grass as above, or a force's soldiers and flags (one
// channel above both others by more than 60). A building standing before the camera shows neither.
inline SGrassCount CountFieldInTheMiddle(const SPictureProbe& probe, int columns = 12, int rows = 8) {
    SGrassCount count;
    const int left = probe.width / 3;
    const int top = probe.height / 5;
    const int width = probe.width / 3;
    const int height = 2 * probe.height / 3 - top;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::uint32_t rgb = probe.At(left + (2 * column + 1) * width / (2 * columns), top + (2 * row + 1) * height / (2 * rows));
            const int r = static_cast<int>((rgb >> 16) & 0xFF);
            const int g = static_cast<int>((rgb >> 8) & 0xFF);
            const int b = static_cast<int>(rgb & 0xFF);
            ++count.points;
            const bool grass = g > r + 8 && g > b + 8;
            const bool colours = (r > g + 60 && r > b + 60) || (b > r + 60 && b > g + 60);
            if (grass || colours) ++count.grass;
        }
    }
    return count;
}

}  // namespace zorel::probes
