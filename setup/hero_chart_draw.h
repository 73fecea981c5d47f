// What the hero-story chart draws, as numbers: the pieces of a line between two cards and the
// sprites of a card by its kind and look.
#pragma once

#include <array>

struct SHeroLinePiece {
    int sprite;  // the open sprite; a closed line uses the same number + 10
    int x, y, width, height;  // from the column's origin (its card's left edge, the band's top + 8)
};

struct SHeroLineShape {
    std::array<SHeroLinePiece, 5> pieces{};
    int count = 0;
};

// The line from a card in row r to the card that its link names in row s of a later column.
[[nodiscard]] SHeroLineShape HeroChartLineShape(int r, int s, bool open);

// Card sprites by the button's look (0 normal, 1 hovered, 2 pressed, 3 disabled, 4 pressed while
// hovered, 5 disabled and hovered).
[[nodiscard]] int HeroPlayEntryFrame(int look);
// The icon of a story (film false) or film entry; the additional content's entries keep their
// normal and hovered icons while disabled.
[[nodiscard]] int HeroStoryEntryIcon(int look, bool film, bool additional);
// The mark over a disabled story or film entry: 37, 38 while hovered, -1 otherwise.
[[nodiscard]] int HeroStoryEntryMark(int look);
