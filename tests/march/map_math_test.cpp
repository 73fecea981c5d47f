// The march's integer vector arithmetic and the small numeric helpers beside it, as one table.
#include "march/map_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/system/matrix.h"

namespace {

// Directions are fixed-point vectors with 32768 for one, and a vector without length becomes the x
// axis instead of dividing by zero. Sectors run from -z by way of +x, three to a quarter turn: 0,
// 3, 6, 9. The squares of 40000 and 30000 add up to 2500000000, more than a signed 32-bit number
// holds, hence the halving.
TEST(MapMathTest, HelpersByCase) {
    const struct {
        const char* name;
        // A callable lets one table hold results of different types, each widened to 64 bits.
        std::function<std::int64_t()> got;
        std::int64_t want;
    } cases[] = {
        {"length of (40000, 30000), halved once", [] { return IntVectorLength({40000, 30000}); }, 50000},
        {"length of (3, 4)", [] { return IntVectorLength({3, 4}); }, 5},
        {"length of (0, 0)", [] { return IntVectorLength({0, 0}); }, 0},
        {"normalised (0, 0) is along x", [] { return NormalizeIntVector({0, 0}).x; }, 32768},
        {"normalised (0, -7)", [] { return NormalizeIntVector({0, -7}).z; }, -32768},
        {"direction between equal points", [] { return DirectionBetween({5, 5}, {5, 5}).x; }, 32768},
        {"sector of (0, 5)", [] { return DirectionSector({0, 5}); }, 6},
        {"sector of (0, -5)", [] { return DirectionSector({0, -5}); }, 0},
        {"sector of (-10, 0)", [] { return DirectionSector({-10, 0}); }, 9},
        {"sector of (10, 0)", [] { return DirectionSector({10, 0}); }, 3},
        {"rotating (100, 0) by a quarter", [] { return RotateIntVector({100, 0}, {0, 32768}).z; }, 100},
        {"half of 70000 is infinity", [] { return FloatToHalf(70000.0f); }, 0x7C00},
        {"half of -1", [] { return FloatToHalf(-1.0f); }, 0xBC00},
        {"half of 1.5", [] { return FloatToHalf(1.5f); }, 0x3E00},
        {"half of 2^-24", [] { return FloatToHalf(std::ldexp(1.0f, -24)); }, 0x0001},
        {"half below 2^-24", [] { return FloatToHalf(std::ldexp(1.0f, -25)); }, 0},
        {"half of NaN", [] { return FloatToHalf(std::nanf("")); }, 0x7C00},
        {"fast cosine of 0", [] { return vhgl::FastCos(0.0f) == 1.0f ? 1 : 0; }, 1},
        {"fast cosine of pi", [] { return std::lround(vhgl::FastCos(3.1415927f) * 1000); }, -1000},
        {"oscillator turns back at its maximum",
         [] {
             SBlinkOscillator o{90, 100, false};
             // 90 + 30 = 120 overshoots 100 by 20 and is folded back to 80, now falling: 80 x 10 +
             // 1 = 801.
             const std::int64_t first = o.Step(30);
             return first * 10 + (o.falling ? 1 : 0);
         },
         801},
        {"oscillator turns back at 0",
         [] {
             SBlinkOscillator o{10, 100, true};
             // 10 - 30 = -20 is folded up to 20, now rising, so the last digit is 0.
             const std::int64_t first = o.Step(30);
             return first * 10 + (o.falling ? 1 : 0);
         },
         200},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got(), c.want) << c.name;
}

}  // namespace
