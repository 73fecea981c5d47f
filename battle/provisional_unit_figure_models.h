// Stand-in until the unit figures proper are built: the models of the army figures and their
// drawing on the strategic map.
//
// The figure pack of the data archive holds, per model number, a plain model, a model of the
// boxes that take the force's colour (drawn white) and a walk motion; the table entry names them
// (a row per model number, see ReadUnitFigureTable). They are read once, when the unit-figure
// system is set up. Each model part is drawn many at once through its instance buffers, one
// instanced object standing and one walking (all walkers of a model step together), each copy
// with its figure's world matrix and colour (the force's colour for the force part, white for the
// plain part).
//
// Every frame, while a display-list buffer is written, SubmitUnitFigures collects the table's
// figures into the unit list of that buffer; the stage's object pass draws it after its own
// objects (DrawUnitFigureList). Main thread only; the set-up runs in the strategy frame's set-up
// job before the frame draws.
#pragma once

#include <cstdint>
#include <vector>

namespace vhgl {
class CScene;
}  // namespace vhgl

// The archive entries of the figure pack and its table.
inline constexpr int kUnitFigurePackEntry = 1190;
inline constexpr int kUnitFigureTableEntry = 1191;
// The display list (of the unit kind) the figures go to.
inline constexpr std::uint32_t kUnitFigureDisplayList = 0;
// How far above its mount a seated rider stands.
inline constexpr float kUnitFigureSeatHeight = 90.0f;

// One row of the table: a model number and its items of the pack (-1 none).
struct SUnitFigureTableRow {
    std::uint16_t model = 0;
    std::int16_t plain = -1;
    std::int16_t force = -1;
    std::int16_t walk = -1;
};

// Reads the table: "UFTB", a 32-bit row count, then the rows (model number, plain, force and walk
// items, 16 bits each), little-endian. False, with no rows, on a short block, another magic or a
// count the block does not hold.
[[nodiscard]] bool ReadUnitFigureTable(const void* data, std::uint32_t size, std::vector<SUnitFigureTableRow>* rows);

// Reads the table and the pack from the data archive and makes the instanced objects; nothing
// without a graphics device. False when the table or a model named by it cannot be read (what was
// read stays). A second load releases the first.
bool LoadUnitFigureModels();
void ReleaseUnitFigureModels();
// The model numbers that were read.
[[nodiscard]] std::vector<int> LoadedUnitFigureModels();
// Whether the model has a walk motion.
[[nodiscard]] bool UnitFigureModelWalks(int model);

// The figures of the table into the unit list of the display-list buffer being written (nothing
// without a write or a manager): each live figure whose model was read, posed by its point, yaw
// and scale, walking when its motion is 1 and its model walks, a rider on its mount's point
// raised by the seat. Figures marked for release and figures of scale 0 are left out; a part's
// copies beyond its instance buffer are not drawn. The walk motion advances a frame (1/30 s).
void SubmitUnitFigures();
// The unit list of the buffer being read with the opaque states.
void DrawUnitFigureList(vhgl::CScene& scene, std::uint32_t buffer);
// The copies the last submission drew, and those it left out (a full instance buffer or no room
// in the frame).
[[nodiscard]] std::uint32_t SubmittedUnitFigureCopies();
[[nodiscard]] std::uint32_t DroppedUnitFigureCopies();
