#include "setup/hero_chart_draw.h"

namespace {

constexpr int kRowPitch = 130;
constexpr std::array<int, 6> kPlayFrames{48, 26, 49, 50, 51, 52};
constexpr std::array<int, 6> kStoryIcons{53, 27, 54, 55, 56, 57};
constexpr std::array<int, 6> kFilmIcons{58, 28, 59, 60, 61, 62};
constexpr std::array<int, 6> kAdditionalStoryIcons{53, 27, 54, 53, 56, 27};
constexpr std::array<int, 6> kAdditionalFilmIcons{58, 28, 59, 58, 61, 28};

int Look(const std::array<int, 6>& table, int look) {
    return look >= 0 && look < 6 ? table[static_cast<std::size_t>(look)] : table[0];
}

}  // namespace

SHeroLineShape HeroChartLineShape(int r, int s, bool open) {
    SHeroLineShape shape;
    const int level = 48 + kRowPitch * s;
    if (s == r) {
        shape.pieces = {{{6, 154, level, 16, 24}, {9, 170, level, 100, 24}, {7, 270, level, 16, 24}}};
        shape.count = 3;
        return shape;
    }
    if (s > r) {
        // An open line leaves below the card's caption, 36 pixels lower.
        const int drop = open ? 36 : 0;
        shape.pieces[0] = {0, 98, 104 + kRowPitch * r + drop, 24, 16};
        shape.pieces[1] = {8, 98, 120 + kRowPitch * r + drop, 24, kRowPitch * (s - r) - 72 - drop};
        shape.pieces[2] = {4, 98, level, 24, 24};
    } else {
        shape.pieces[0] = {1, 98, kRowPitch * r, 24, 16};
        shape.pieces[1] = {8, 98, 72 + kRowPitch * s, 24, kRowPitch * (r - s) - 72};
        shape.pieces[2] = {2, 98, level, 24, 24};
    }
    shape.pieces[3] = {9, 122, level, 148, 24};
    shape.pieces[4] = {7, 270, level, 16, 24};
    shape.count = 5;
    return shape;
}

int HeroPlayEntryFrame(int look) { return Look(kPlayFrames, look); }

int HeroStoryEntryIcon(int look, bool film, bool additional) {
    if (additional) return Look(film ? kAdditionalFilmIcons : kAdditionalStoryIcons, look);
    return Look(film ? kFilmIcons : kStoryIcons, look);
}

int HeroStoryEntryMark(int look) { return look == 3 ? 37 : look == 5 ? 38 : -1; }
