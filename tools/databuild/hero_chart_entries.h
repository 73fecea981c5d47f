// The hero-story chart's demo data: its layout (entry 847: the pack of the grid table and the
// entry table) from a source of one line per card, and its parts (entry 1063: 30 textures, every
// sprite a card in a flat colour with a frame and its number).
#pragma once

#include <string>
#include <vector>

namespace databuild {

struct HeroChartCard {
    int row = 0;     // 0-2
    int column = 0;  // 0-33
    int scenario = -1;
    int firstLink = -1;
    int secondLink = -1;
};

// The pack image: the grid table (3 rows of 34 signed bytes, the card's row of the entry table or
// -1) and the entry table (one row per card, in the order given). False for a card outside the
// grid, two cards in one cell, a number outside -128..127 or more than 127 cards.
[[nodiscard]] bool HeroChartImage(const std::vector<HeroChartCard>& cards, std::string* image, std::string* error);
// Reads "card <row> <column> <scenario> <first link> <second link>" lines ('#' starts a comment).
[[nodiscard]] bool ParseHeroChartSource(const std::string& text, std::vector<HeroChartCard>* cards, std::string* error);
// The parts pack's G1T image.
[[nodiscard]] std::string HeroChartPartsImage();

// Demo entry builders: "hero_chart <source>", "hero_chart_parts".
bool BuildHeroChartEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                         std::string* error);
bool BuildHeroChartPartsEntry(const std::string& demoFolder, const std::vector<std::string>& args, std::string* bytes,
                              std::string* error);

}  // namespace databuild
