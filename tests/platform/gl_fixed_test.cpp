// The fixed path's points, their scale and point sprites, clip planes in world space, fog by the table and
// by the vertex (none while a pixel program is bound), the table by the eye's depth under a perspective, and
// lerp between the texture factor and the texture.
#include <gtest/gtest.h>

#include <vector>

#include "gl_program_fixture.h"

namespace platform::gltest {
namespace {

class GlFixedTest : public GlProgramTest {
protected:
    // Untransformed vertices whose world space is the screen's pixels: the projection alone maps
    // them to clip space.
    void UsePixelWorld() {
        ASSERT_EQ(device_->SetVertexDeclaration(plainDecl_.Get()), Result::Ok);
        gfx::Matrix4 projection = gfx::IdentityMatrix();
        projection.m[0][0] = 2.0f / kSize;
        projection.m[1][1] = -2.0f / kSize;
        projection.m[3][0] = -1.0f;
        projection.m[3][1] = 1.0f;
        ASSERT_EQ(device_->SetTransform(gfx::TransformKind::Projection, projection), Result::Ok);
        Set(RenderState::Lighting, 0);
    }
    void DrawPoint(float x, float y, std::uint32_t colour) {
        Draw(gfx::PrimitiveType::PointList, {ScreenVertex{x, y, 0.5f, 1.0f, colour, 0, 0}}, 1);
    }
    static std::uint32_t Bits(float f) {
        std::uint32_t u = 0;
        std::memcpy(&u, &f, 4);
        return u;
    }
};

TEST_F(GlFixedTest, PointsCoverTheirSizeHeldToTheRange) {
    DiffuseOnly();
    DrawPoint(10, 10, 0xFFFF0000u);  // size 1
    Set(RenderState::PointSize, Bits(4.0f));
    DrawPoint(30, 10, 0xFF00FF00u);
    Set(RenderState::PointSizeMax, Bits(2.0f));
    DrawPoint(50, 10, 0xFF0000FFu);
    Show();
    EXPECT_EQ(BackPixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(BackPixel(11, 10), kGrey);
    EXPECT_EQ(BackPixel(10, 11), kGrey);
    for (std::uint32_t y = 7; y < 14; ++y) {
        for (std::uint32_t x = 27; x < 34; ++x) {
            const bool inside = x >= 28 && x < 32 && y >= 8 && y < 12;
            EXPECT_EQ(BackPixel(x, y), inside ? 0xFF00FF00u : kGrey) << x << ", " << y;
        }
    }
    EXPECT_EQ(BackPixel(49, 9), 0xFF0000FFu);
    EXPECT_EQ(BackPixel(50, 10), 0xFF0000FFu);
    EXPECT_EQ(BackPixel(48, 10), kGrey);
    EXPECT_EQ(BackPixel(51, 10), kGrey);
}

// Point scale: untransformed points, all 50 pixels from the eye, take 64 x size x sqrt(1 / (A + B d
// + C d^2)) pixels, 8 in each case; screen positions keep their size.
TEST_F(GlFixedTest, PointScaleByTheEyeDistance) {
    UsePixelWorld();
    DiffuseOnly();
    Set(RenderState::PointScaleEnable, 1);
    struct Case {
        float a, b, c, size;
        float x, y;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, 6.25f, 30, 40, 0xFFFF0000u},  // 64 x 6.25 / 50
        {0.0f, 2.0f, 0.0f, 1.25f, 40, 30, 0xFF00FF00u},  // 64 x 1.25 / 10
        {4.0f, 0.0f, 0.0f, 0.25f, 14, 48, 0xFF0000FFu},  // 64 x 0.25 / 2
    };
    for (const Case& c : cases) {
        Set(RenderState::PointScaleA, Bits(c.a));
        Set(RenderState::PointScaleB, Bits(c.b));
        Set(RenderState::PointScaleC, Bits(c.c));
        Set(RenderState::PointSize, Bits(c.size));
        DrawPoint(c.x, c.y, c.colour);
    }
    ASSERT_EQ(device_->SetVertexDeclaration(screenDecl_.Get()), Result::Ok);
    Set(RenderState::PointSize, Bits(4.0f));
    DrawPoint(48, 14, 0xFFFFFFFFu);
    Show();
    for (const Case& c : cases) {
        const auto cx = static_cast<std::uint32_t>(c.x);
        const auto cy = static_cast<std::uint32_t>(c.y);
        EXPECT_EQ(BackPixel(cx - 4, cy - 4), c.colour) << cx;
        EXPECT_EQ(BackPixel(cx + 3, cy + 3), c.colour) << cx;
        EXPECT_EQ(BackPixel(cx - 5, cy), kGrey) << cx;
        EXPECT_EQ(BackPixel(cx + 4, cy), kGrey) << cx;
    }
    EXPECT_EQ(BackPixel(46, 12), 0xFFFFFFFFu);
    EXPECT_EQ(BackPixel(49, 15), 0xFFFFFFFFu);
    EXPECT_EQ(BackPixel(45, 14), kGrey);
    EXPECT_EQ(BackPixel(50, 14), kGrey);
}

// A sprite of 8 pixels over a 2 x 2 texture: red on its top left, green top right, blue bottom
// left, white bottom right; the same through a pixel program.
TEST_F(GlFixedTest, PointSpritesRunTheirTexelsFromTheTopLeft) {
    Ref<gfx::Texture> texture =
        Ref<gfx::Texture>::Adopt(device_->CreateTexture(2, 2, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed));
    ASSERT_TRUE(texture);
    gfx::LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::Ok);
    const std::uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (int y = 0; y < 2; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch, texels + 2 * y, 8);
    }
    ASSERT_EQ(texture->UnlockRect(0), Result::Ok);
    ASSERT_EQ(device_->SetTexture(0, texture.Get()), Result::Ok);
    ASSERT_EQ(device_->SetTextureStageState(0, gfx::StageState::ColorOp, gfx::StateValue(gfx::TextureOp::SelectArg1)),
              Result::Ok);
    Set(RenderState::PointSpriteEnable, 1);
    Set(RenderState::PointSize, Bits(8.0f));
    DrawPoint(16, 16, 0xFFFFFFFFu);
    Ref<gfx::PixelShader> pixel = Pixel("uniform sampler2D s0;\nvoid main() { o_color0 = texture(s0, v_texcoord0.xy); }\n");
    ASSERT_TRUE(pixel);
    ASSERT_EQ(device_->SetPixelShader(pixel.Get()), Result::Ok);
    DrawPoint(40, 16, 0xFFFFFFFFu);
    Show();
    for (const std::uint32_t x : {16u, 40u}) {
        EXPECT_EQ(BackPixel(x - 3, 13), texels[0]) << x;
        EXPECT_EQ(BackPixel(x + 2, 13), texels[1]) << x;
        EXPECT_EQ(BackPixel(x - 3, 18), texels[2]) << x;
        EXPECT_EQ(BackPixel(x + 2, 18), texels[3]) << x;
    }
}

// Without a vertex program the planes are in world space: x <= 20 and y >= 30 of the pixels.
TEST_F(GlFixedTest, ClipPlanesInWorldSpace) {
    UsePixelWorld();
    DiffuseOnly();
    const float keepLeft[4] = {-1, 0, 0, 20};
    const float keepLow[4] = {0, 1, 0, -30};
    ASSERT_EQ(device_->SetClipPlane(1, keepLeft), Result::Ok);
    ASSERT_EQ(device_->SetClipPlane(5, keepLow), Result::Ok);
    Set(RenderState::ClipPlaneEnable, (1u << 1) | (1u << 5));
    DrawRect(0, 0, kSize, kSize, 0xFFFF0000u);
    // Screen positions are not clipped.
    ASSERT_EQ(device_->SetVertexDeclaration(screenDecl_.Get()), Result::Ok);
    DrawRect(40, 0, 44, 4, 0xFF00FF00u);
    Show();
    EXPECT_EQ(BackPixel(10, 40), 0xFFFF0000u);
    EXPECT_EQ(BackPixel(19, 30), 0xFFFF0000u);
    EXPECT_EQ(BackPixel(21, 40), kGrey);
    EXPECT_EQ(BackPixel(10, 28), kGrey);
    EXPECT_EQ(BackPixel(41, 1), 0xFF00FF00u);
}

TEST_F(GlFixedTest, FogByTheTableAndByTheVertex) {
    DiffuseOnly();
    Set(RenderState::FogEnable, 1);
    Set(RenderState::FogColor, 0xFFFFFFFFu);
    Set(RenderState::FogStart, Bits(0.0f));
    Set(RenderState::FogEnd, Bits(1.0f));
    Set(RenderState::FogDensity, Bits(1.0f));
    struct Case {
        const char* name;
        std::uint32_t table;   // 0 none, 1 exp, 2 exp2, 3 linear
        std::uint32_t vertex;
        bool untransformed;
        float z;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"linear table, near", 3, 0, false, 0.25f, 0xFFFF4040u},
        {"linear table, far", 3, 0, false, 0.75f, 0xFFFFBFBFu},
        {"exp table", 1, 0, false, 0.5f, 0xFFFF6464u},
        {"exp2 table", 2, 0, false, 0.5f, 0xFFFF3939u},
        {"linear vertex fog by the eye's depth", 0, 3, true, 0.5f, 0xFFFF8080u},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Set(RenderState::FogTableMode, c.table);
        Set(RenderState::FogVertexMode, c.vertex);
        if (c.untransformed) {
            UsePixelWorld();
        } else {
            ASSERT_EQ(device_->SetVertexDeclaration(screenDecl_.Get()), Result::Ok);
        }
        DrawRect(static_cast<float>(8 * i), 0, static_cast<float>(8 * i + 4), 4, 0xFFFF0000u, c.z);
    }
    // A pixel program takes no fog.
    ASSERT_EQ(device_->SetVertexDeclaration(screenDecl_.Get()), Result::Ok);
    Set(RenderState::FogTableMode, 3);
    Ref<gfx::PixelShader> pixel = Pixel("void main() { o_color0 = v_color0; }\n");
    ASSERT_TRUE(pixel);
    ASSERT_EQ(device_->SetPixelShader(pixel.Get()), Result::Ok);
    DrawRect(0, 16, 4, 20, 0xFFFF0000u, 0.25f);
    Show();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::uint32_t got = BackPixel(static_cast<std::uint32_t>(8 * i + 1), 1);
        EXPECT_TRUE(Near(got, cases[i].expected)) << cases[i].name << std::hex << ": 0x" << got;
    }
    EXPECT_EQ(BackPixel(1, 17), 0xFFFF0000u);
}

// Lerp by the diffuse colour between the texture factor (blue) and a red texture: white takes the
// factor, black the texture, grey half of each; the specular colour as an argument.
TEST_F(GlFixedTest, LerpBetweenTheTextureFactorAndTheTexture) {
    Ref<gfx::Texture> red = SolidTexture(0xFFFF0000u);
    ASSERT_TRUE(red);
    ASSERT_EQ(device_->SetTexture(0, red.Get()), Result::Ok);
    const auto stage = [&](gfx::StageState state, std::uint32_t value) {
        ASSERT_EQ(device_->SetTextureStageState(0, state, value), Result::Ok);
    };
    stage(gfx::StageState::ColorOp, gfx::StateValue(gfx::TextureOp::Lerp));
    stage(gfx::StageState::ColorArg0, gfx::kStageArgCurrent);
    stage(gfx::StageState::ColorArg1, gfx::kStageArgFactor);
    stage(gfx::StageState::ColorArg2, gfx::kStageArgTexture);
    stage(gfx::StageState::AlphaOp, gfx::StateValue(gfx::TextureOp::Modulate));
    stage(gfx::StageState::AlphaArg1, gfx::kStageArgTexture);
    stage(gfx::StageState::AlphaArg2, gfx::kStageArgCurrent);
    Set(RenderState::TextureFactor, 0xFF0000FFu);
    DrawRect(0, 0, 4, 4, 0xFFFFFFFFu);
    DrawRect(8, 0, 12, 4, 0xFF000000u);
    DrawRect(16, 0, 20, 4, 0xFF808080u);
    Show();
    EXPECT_TRUE(Near(BackPixel(1, 1), 0xFF0000FFu)) << std::hex << BackPixel(1, 1);
    EXPECT_TRUE(Near(BackPixel(9, 1), 0xFFFF0000u)) << std::hex << BackPixel(9, 1);
    EXPECT_TRUE(Near(BackPixel(17, 1), 0xFF7F0080u)) << std::hex << BackPixel(17, 1);
}

// Transformed vertices under a perspective projection take table fog by the eye's depth: linear
// fog from 10 to 100 is half way at a depth of 55, whatever the depth buffer holds there.
TEST_F(GlFixedTest, TableFogOfAPerspectiveRunsByTheEyeDepth) {
    DiffuseOnly();
    ASSERT_EQ(device_->SetVertexDeclaration(plainDecl_.Get()), Result::Ok);
    const float n = 1.0f;
    const float f = 1000.0f;
    gfx::Matrix4 projection{};
    projection.m[0][0] = 1.0f;
    projection.m[1][1] = 1.0f;
    projection.m[2][2] = f / (f - n);
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -n * f / (f - n);
    ASSERT_EQ(device_->SetTransform(gfx::TransformKind::Projection, projection), Result::Ok);
    Set(RenderState::Lighting, 0);
    Set(RenderState::CullMode, static_cast<std::uint32_t>(gfx::CullMode::None));
    Set(RenderState::FogEnable, 1);
    Set(RenderState::FogColor, 0xFFFFFFFFu);
    Set(RenderState::FogStart, Bits(10.0f));
    Set(RenderState::FogEnd, Bits(100.0f));
    Set(RenderState::FogTableMode, 3);
    const float z = 55.0f;
    const auto v = [&](float x, float y) { return ScreenVertex{x, y, z, 0.0f, 0xFFFF0000u, 0, 0}; };
    Draw(gfx::PrimitiveType::TriangleList, {v(-200, -200), v(200, -200), v(-200, 200), v(-200, 200), v(200, -200),
                                            v(200, 200)},
         2);
    Show();
    EXPECT_TRUE(Near(BackPixel(kSize / 2, kSize / 2), 0xFFFF8080u)) << std::hex << BackPixel(kSize / 2, kSize / 2);
}

}  // namespace
}  // namespace platform::gltest
