// The stage's shader parameter setters on parameter blocks of the test's own: the cached scalar,
// the filter flags, runs of constant vectors and the reflection's texture rows.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/shader/parameter_block.h"
#include "engine/system/math_types.h"
#include "stage/core/shader_params.h"

namespace zorel::test {
namespace {

// A block of twelve parameters; parameter 9 is bound to three vectors of memory.
struct BlockFixture {
    // The block keeps raw pointers into this object's own arrays, so a fixture must stay where it
    // was built: a copy's block would still point at the arrays of the source.
    BlockFixture() {
        block.parameters = parameters.data();
        block.count = static_cast<std::uint32_t>(parameters.size());
        parameters[9].storage = vhgl::kParameterBoundData;
        parameters[9].data = registers.data();
        // A size in bytes, not a count of vectors: three vectors of four floats make 48. The
        // bounds checks on parameter 9 in the vector test rest on it.
        parameters[9].dataBytes = sizeof registers;
    }
    std::array<vhgl::S_SHADER_PARAMETER, 12> parameters{};
    std::array<vhgl::S_VECTOR4, 3> registers{};
    vhgl::S_SHADER_PARAMETER_BLOCK block;
};

TEST(ShaderParamsTest, AScalarIsMarkedOnlyWhenItIsNewOrChanged) {
    BlockFixture f;
    ASSERT_TRUE(SetShaderScalar(f.block, 10, 0.0f));
    EXPECT_EQ(f.block.changed, std::uint64_t{1} << 10) << "a first value is marked even when it is 0";
    // Cleared by hand, so that the next check sees what the following call marks and not the bit
    // left from the first one.
    f.block.changed = 0;
    ASSERT_TRUE(SetShaderScalar(f.block, 10, 0.0f));
    EXPECT_EQ(f.block.changed, 0u) << "the same value again";
    ASSERT_TRUE(SetShaderScalar(f.block, 10, 0.4f));
    EXPECT_EQ(f.block.changed, 0x400u);
    EXPECT_EQ(f.parameters[10].value[0], 0.4f);
    // The block's count is 12, so 11 is the last index and 12 the first one refused.
    EXPECT_FALSE(SetShaderScalar(f.block, 12, 1.0f)) << "outside the block";
}

TEST(ShaderParamsTest, FilterFlagsKeepTheirHighByteAndTheFilterBits) {
    std::array<std::uint16_t, 4> flags = {0x0000, 0xFFFF, 0x1234, 0x00EE};
    SetMaterialFilterFlags(flags);
    // Each low byte becomes 0x11 whatever it held, and each high byte stays: 0x1234 gives 0x1211,
    // 0xFFFF gives 0xFF11.
    EXPECT_EQ(flags, (std::array<std::uint16_t, 4>{0x0011, 0xFF11, 0x1211, 0x0011}));
}

TEST(ShaderParamsTest, ConstantVectorsGoIntoBoundRegistersOnly) {
    BlockFixture f;
    const vhgl::S_VECTOR4 v[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    // First vector 1, count 2: registers 1 and 2 are written, and 1 + 2 = 3 just fits the bound
    // memory.
    ASSERT_TRUE(SetShaderConstantVectors(f.block, 9, 1, 2, v));
    EXPECT_EQ(f.registers[1].x, 1.0f);
    EXPECT_EQ(f.registers[2].w, 8.0f);
    EXPECT_EQ(f.block.changed, std::uint64_t{1} << 9);
    // 2 + 2 = 4 vectors would be needed where three are bound.
    EXPECT_FALSE(SetShaderConstantVectors(f.block, 9, 2, 2, v)) << "past the bound memory";
    EXPECT_FALSE(SetShaderConstantVectors(f.block, 4, 0, 1, v)) << "no memory bound";
}

TEST(ShaderParamsTest, TheReflectionRowsMapClipSpaceToTheTextureWithItsTexelOffsets) {
    vhgl::S_MATRIX identity{};
    for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
    const float texel[2] = {0.5f / 512.0f, 0.5f / 512.0f};
    vhgl::S_VECTOR4 rows[3];
    ReflectionTextureRows(identity, texel, rows);
    // Each row is applied to the clip position as a dot product, the way the rows are expected to
    // be used.
    auto dot = [](const vhgl::S_VECTOR4& r, const vhgl::S_VECTOR4& p) { return r.x * p.x + r.y * p.y + r.z * p.z + r.w * p.w; };
    struct Case {
        vhgl::S_VECTOR4 clip;
        float u;
        float v;
    };
    const float o = 0.5f / 512.0f;
    const Case cases[] = {
        {{0, 0, 0.3f, 1}, 0.5f + o, 0.5f + o},  // the centre
        {{-1, 1, 0, 1}, 0.0f + o, 0.0f + o},    // top left
        {{1, -1, 0, 1}, 1.0f + o, 1.0f + o},    // bottom right
        {{2, 2, 0, 2}, 2.0f + 2 * o, 0.0f + 2 * o},  // (1, 0) once divided by its w
    };
    // With an identity matrix u is 0.5x + (0.5 + o)w and v is -0.5y + (0.5 + o)w. For (2, 2, 0, 2)
    // that gives 2 + 2o and 2o, still to be divided by w = 2.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(dot(rows[0], c.clip), c.u);
        EXPECT_FLOAT_EQ(dot(rows[1], c.clip), c.v);
        EXPECT_FLOAT_EQ(dot(rows[2], c.clip), c.clip.w) << "w, which the pixel divides by";
    }
}

}  // namespace
}  // namespace zorel::test
