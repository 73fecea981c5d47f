// The billboard animation pack (entry 234): for each of the 192 sprite rows of the far figures an
// animation of rows (the actions: wait, run, attack, hit, fall, and the riders' second attack) by
// 12 columns (the view directions), each cell a run of frames. A record is, in little-endian
// 32-bit words: 8 bytes of header (0), rows, columns, a cell (offset of its first frame from the
// record's start, frame count) for each row and column, then every frame: its end time (the
// running sum of the cell's frame lengths) and six values, the frame's rectangle in its sprite
// image (x, y, width, height) and the point of it that stands on the ground (x, y).
//
// The source, a line each ('#' starts a comment):
//   cell W H         the size of one frame's picture (the frames of a cell lie side by side)
//   action N L       the next row: N frames of L ticks each (N 1-64, L 1-600)
// At least one action and at most eight; an unknown line or a value out of range is a build
// error.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace databuild {

inline constexpr int kBillboardAnimationRecords = 192;
inline constexpr int kBillboardAnimationColumns = 12;

struct BillboardAnimationSource {
    int cellWidth = 64;
    int cellHeight = 64;
    // Frames and ticks per frame, a row each.
    std::vector<std::pair<int, int>> actions;
};

[[nodiscard]] std::vector<std::uint8_t> WriteBillboardAnimation(const BillboardAnimationSource& source);
// The pack: the same animation for every sprite row.
[[nodiscard]] std::vector<std::uint8_t> WriteBillboardAnimationPack(const BillboardAnimationSource& source);

[[nodiscard]] bool CompileBillboardAnimationSource(const std::string& text, BillboardAnimationSource* source,
                                                   std::string* error);

// The archive entry kind "billboard_animations <source>".
[[nodiscard]] bool BuildBillboardAnimationsEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                                 std::string* bytes, std::string* error);

}  // namespace databuild
