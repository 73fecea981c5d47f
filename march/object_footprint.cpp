#include "march/object_footprint.h"

#include <array>
#include <cstddef>

namespace {

struct SFootprintRow {
    int first;
    int last;
    int width;
    int depth;
};

// Kinds first..last and their footprint; every other kind covers 2 x 2 cells.
constexpr std::array<SFootprintRow, 22> kFootprints{{
    {0, 0, 3, 3},   {1, 1, 11, 7},  {2, 2, 19, 7},  {3, 12, 7, 7},  {17, 18, 3, 3}, {19, 20, 3, 2},
    {21, 21, 11, 5}, {22, 22, 10, 3}, {23, 23, 5, 5},  {24, 24, 3, 5},  {25, 26, 7, 2}, {27, 27, 3, 3},
    {28, 28, 2, 3},  {29, 29, 15, 3}, {30, 30, 10, 3}, {31, 31, 6, 3},  {32, 32, 5, 3}, {33, 33, 4, 3},
    {34, 34, 3, 3},  {35, 35, 2, 3},  {46, 46, 3, 4},  {52, 52, 15, 3},
}};

}  // namespace

std::pair<int, int> GetObjectFootprint(int kind) {
    for (const SFootprintRow& row : kFootprints) {
        if (kind >= row.first && kind <= row.last) return {row.width, row.depth};
    }
    return {2, 2};
}
