// The army figures' models of the demo (demo/models/unit_figures.txt): flat-coloured figures of
// boxes on a skeleton, each built into a plain G1M model, a G1M model of its force-coloured
// boxes (drawn white, the force's colour given when drawn) and, when it has one, a G2A walk
// motion; and the table that gives each model number its items in the figure pack.
//   unit_figures pack <source>    the figure pack: an index pack of ".zp" images of the items
//   unit_figures table <source>   the table (see WriteUnitFigureTable)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

// The demo archive's entries of the army figures (demo/archive.txt).
inline constexpr int kUnitFigurePackEntry = 1190;
inline constexpr int kUnitFigureTableEntry = 1191;

struct UnitFigureModel {
    int number = 0;
    std::string name;
    std::string plain;  // G1M bytes
    std::string force;  // G1M bytes, empty when no box takes the force's colour
    std::string walk;   // G2A bytes, empty without a walk motion
};

// One row of the table: a model number and its three items of the pack (-1 none).
struct UnitFigureTableRow {
    std::uint16_t model = 0;
    std::int16_t plain = -1;
    std::int16_t force = -1;
    std::int16_t walk = -1;
};

// Reads the source; false with a message naming the line on a fault.
[[nodiscard]] bool ParseUnitFigures(const std::string& text, std::vector<UnitFigureModel>* out, std::string* error);
// The figures' items in pack order (each figure's plain, force and walk items, those it has) and
// the table rows that name them.
void LayOutUnitFigurePack(const std::vector<UnitFigureModel>& figures, std::vector<std::string>* items,
                          std::vector<UnitFigureTableRow>* rows);
// "UFTB", the row count (32 bits), then per row the model number (16 bits) and the plain, force
// and walk items (signed 16 bits), all little-endian.
[[nodiscard]] std::string WriteUnitFigureTable(const std::vector<UnitFigureTableRow>& rows);

[[nodiscard]] bool BuildUnitFiguresEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                         std::string* bytes, std::string* error);

}  // namespace databuild
