// The ground a placed building or battle structure covers, kind by kind.
#include <gtest/gtest.h>

#include <utility>

#include "march/object_footprint.h"

namespace zorel::test {
namespace {

// Expected sizes are width first, then depth, the order of the returned pair.
TEST(ObjectFootprintTest, EveryKindCoversItsTablesCellsAndTheRestTwoByTwo) {
    // Both ends of a row are included: {3, 12, 7, 7} checks ten kinds, each 7 by 7.
    struct Row {
        int first, last, width, depth;
    };
    // The rows leave out no kind from -5 to 255. Negative kinds and those from 53 up must give the
    // 2 by 2 default.
    const Row rows[] = {
        {0, 0, 3, 3},    {1, 1, 11, 7},   {2, 2, 19, 7},   {3, 12, 7, 7},   {13, 16, 2, 2},  {17, 18, 3, 3},
        {19, 20, 3, 2},  {21, 21, 11, 5}, {22, 22, 10, 3}, {23, 23, 5, 5},  {24, 24, 3, 5},  {25, 26, 7, 2},
        {27, 27, 3, 3},  {28, 28, 2, 3},  {29, 29, 15, 3}, {30, 30, 10, 3}, {31, 31, 6, 3},  {32, 32, 5, 3},
        {33, 33, 4, 3},  {34, 34, 3, 3},  {35, 35, 2, 3},  {36, 45, 2, 2},  {46, 46, 3, 4},  {47, 51, 2, 2},
        {52, 52, 15, 3}, {53, 255, 2, 2}, {-5, -1, 2, 2},
    };
    for (const Row& row : rows) {
        for (int kind = row.first; kind <= row.last; ++kind) {
            EXPECT_EQ(GetObjectFootprint(kind), (std::pair<int, int>{row.width, row.depth})) << "kind " << kind;
        }
    }
}

}  // namespace
}  // namespace zorel::test
