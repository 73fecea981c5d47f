// Provisional: the stage's object grid and stage objects that the ground height and the camps of
// a battle read, until the stage loads its own: the object grid (an object index and a flag byte
// per terrain cell) and the stage objects (present bit, base height, world matrix, display and state
// bytes) with the twelve camp objects among them. The terrain kinds and heights are the terrain
// grid's (stage/terrain/stage_desc.h). Empty until something fills it (the tests do).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ground_cells {

inline constexpr std::uint8_t kObjectPresent = 0x01;  // a stage object's flag byte
inline constexpr std::uint8_t kCellCovered = 0x20;    // an object cell's flag byte
inline constexpr int kCampCount = 12;

struct SStageObject {
    std::uint8_t flags = 0;
    float baseHeight = 0.0f;
    // Row-vector convention: the translation is the fourth row.
    std::array<float, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::uint8_t mark = 0;
    std::uint8_t state = 0;
    std::int32_t stateTimer = 0;
};

struct SObjectCell {
    std::uint16_t objectIndex = 0;
    std::uint8_t flags = 0;
};

// Cells are the terrain grid's: its origin and cell sizes, cell (column, row) for x and z.
struct SGrids {
    // Cell (column, row) at column x objectStride + row.
    std::int32_t objectStride = 0;
    std::vector<SObjectCell> objectCells;
    std::vector<SStageObject> objects;
    // The camp objects of the battle stage (indexes into objects; -1 none).
    std::array<int, kCampCount> camps{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Set when the stage objects are to be refreshed.
    std::uint8_t refresh = 0;
};

[[nodiscard]] SGrids& GetGrids();
// Camp object n (0-11), null when the stage has none.
[[nodiscard]] SStageObject* GetCampObject(int n);
void Clear();

}  // namespace ground_cells
