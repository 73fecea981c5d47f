// The cubic key spline: its solve against the cases worked by hand, evaluation at and between the
// keys, and a block of KeySplineSize bytes holding the whole layout wherever it starts.
#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/key_spline.h"

namespace {

using Key = std::array<float, 4>;

// A spline over `keys` in its own block, solved.
struct Spline {
    // 64-bit words make the storage at least 8-aligned, and they stay allocated for as long as the
    // spline is read.
    std::vector<std::uint64_t> words;
    // Points into `words`, so a copied Spline would still read the storage of the one it was
    // copied from.
    void* block;
    explicit Spline(const std::vector<Key>& keys) {
        const auto n = static_cast<std::uint32_t>(keys.size());
        // Rounds the byte size up to whole words, so a size of 100 bytes takes 13 words.
        words.assign((vhgl::KeySplineSize(n) + 7) / 8, 0);
        block = words.data();
        vhgl::InitKeySpline(block, n);
        // All keys go in before the solve, which derives the segment coefficients from them.
        for (std::uint32_t i = 0; i < n; ++i) vhgl::SetKey(block, i, keys[i].data());
        vhgl::SolveKeySpline(block);
    }
    Key At(float u) const {
        Key out{};
        vhgl::EvalKeySpline(block, out.data(), u);
        return out;
    }
    const vhgl::S_KEY_SPLINE& Header() const { return *static_cast<const vhgl::S_KEY_SPLINE*>(block); }
};

void ExpectKey(const Key& got, const Key& want, const char* what) {
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(got[j], want[j], 1e-6f) << what << " component " << j;
}

TEST(KeySplineTest, TwoKeysGiveAStraightLine) {
    const Spline s({{0, 2, -4, 1}, {2, 4, 4, 1}});
    ExpectKey(s.At(0.5f), {1, 3, 0, 1}, "the mean");
    ExpectKey(s.At(0.0f), {0, 2, -4, 1}, "the first key");
    ExpectKey(s.At(1.0f), {2, 4, 4, 1}, "the last key");
    // Past the keys, and below 0, the one segment goes on.
    ExpectKey(s.At(2.0f), {4, 6, 12, 1}, "extrapolated");
    // Each component moves by its whole difference per unit of u, so the third gives -4 + 8 * -1 =
    // -12 here and -4 + 8 * 2 = 12 above.
    ExpectKey(s.At(-1.0f), {-2, 0, -12, 1}, "extrapolated back");
}

TEST(KeySplineTest, ThreeKeysUpAndDownAreSymmetric) {
    const Spline s({{0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}});
    const vhgl::S_KEY_SPLINE& h = s.Header();
    for (int j = 0; j < 4; ++j) {
        // With zero curvature at both ends the inner key is left with 4c = 3 * (0 - 2 * 1 + 0) =
        // -6, so c = -1.5. The stored value is the quadratic coefficient, half the second
        // derivative.
        EXPECT_FLOAT_EQ(h.curvature[4 + j], -1.5f);
        EXPECT_EQ(h.curvature[j], 0.0f);
        EXPECT_EQ(h.curvature[8 + j], 0.0f);
    }
    for (float u : {0.0f, 1.0f, 2.0f}) {
        const float k = u == 1.0f ? 1.0f : 0.0f;
        ExpectKey(s.At(u), {k, k, k, k}, "through a key");
    }
    // Each pair compares a point of segment 0 with its mirror in segment 1. For d = 0.5 both give
    // 0.6875: 1.5 * 0.5 - 0.5 * 0.125 on the way up, 1 - 1.5 * 0.25 + 0.5 * 0.125 on the way down.
    for (float d : {0.25f, 0.5f, 0.8f}) ExpectKey(s.At(1.0f - d), s.At(1.0f + d), "symmetric about u = 1");
}

TEST(KeySplineTest, TheLastKeyEndsTheLastSegment) {
    const std::vector<Key> keys = {{0, 0, 0, 0}, {3, 1, 0, 0}, {1, 5, 2, 0}, {4, 2, 7, 1}, {-1, 0, 3, 2}};
    const Spline s(keys);
    // Five keys make four segments, so u = 4 has no segment of its own and has to come out as the
    // end of segment 3.
    for (std::size_t i = 0; i < keys.size(); ++i) ExpectKey(s.At(static_cast<float>(i)), keys[i], "at a key");
    Key end{};
    vhgl::EvalKeySegment(s.block, end.data(), 3, 1.0f);
    ExpectKey(end, keys[4], "segment n - 2 at x = 1");
    // Natural ends: no curvature at either end, continuity of the slope at an inner key.
    const vhgl::S_KEY_SPLINE& h = s.Header();
    EXPECT_EQ(h.curvature[0], 0.0f);
    EXPECT_EQ(h.curvature[16], 0.0f);
    // Arrays hold four floats per key or segment, so index 4 is the first component of segment 1.
    // Its derivative at x = 1 is b + 2c + 3d, which has to meet the linear coefficient of segment
    // 2, its slope at x = 0.
    const float slopeIn = h.linear[4] + 2 * h.curvature[4] + 3 * h.cubic[4];
    EXPECT_NEAR(slopeIn, h.linear[8], 1e-5f);
}

TEST(KeySplineTest, TheSizeHoldsTheLayoutWhereverTheBlockStarts) {
    for (std::uint32_t n : {2u, 3u, 7u, 16u}) {
        const std::size_t size = vhgl::KeySplineSize(n);
        // Keys and curvature take 16n bytes each, linear and cubic 16(n - 1) each, and scratch 4(n
        // - 1), together 68n - 36. Another 16 bytes leave room to align the keys, hence the -20.
        EXPECT_EQ(size, 68 * n + sizeof(vhgl::S_KEY_SPLINE) - 20);
        // Four spare words leave at least 25 bytes beyond the size, enough for the largest start
        // plus the 8-byte shift below.
        std::vector<std::uint64_t> words(size / 8 + 4);
        for (std::size_t start = 0; start < 16; start += alignof(vhgl::S_KEY_SPLINE)) {
            auto* block = reinterpret_cast<std::uint8_t*>(words.data()) + start;
            // Moves the base to a 16-byte boundary, so that `start` is the true misalignment
            // whatever address the allocator returned.
            if (reinterpret_cast<std::uintptr_t>(words.data()) % 16 != 0) block += 8;
            vhgl::InitKeySpline(block, n);
            const auto& h = *reinterpret_cast<const vhgl::S_KEY_SPLINE*>(block);
            EXPECT_EQ(h.keyCount, n);
            EXPECT_EQ(h.keyCount2, n);
            const auto keys = reinterpret_cast<std::uintptr_t>(h.keys);
            EXPECT_EQ(keys % 16, 0u);
            EXPECT_GE(keys, reinterpret_cast<std::uintptr_t>(block) + sizeof(vhgl::S_KEY_SPLINE));
            // Together with the two checks above, this pins the keys to the first 16-byte boundary
            // at or after the header.
            EXPECT_LT(keys, reinterpret_cast<std::uintptr_t>(block) + sizeof(vhgl::S_KEY_SPLINE) + 16);
            EXPECT_EQ(h.linear, h.keys + 4 * n);
            EXPECT_EQ(h.curvature, h.linear + 4 * (n - 1));
            EXPECT_EQ(h.cubic, h.curvature + 4 * n);
            EXPECT_EQ(h.scratch, h.cubic + 4 * (n - 1));
            // Scratch is the last array, so its end inside the block means that everything before
            // it fits too.
            EXPECT_LE(reinterpret_cast<const std::uint8_t*>(h.scratch + (n - 1)), block + size) << n << " at " << start;
        }
    }
}

}  // namespace
