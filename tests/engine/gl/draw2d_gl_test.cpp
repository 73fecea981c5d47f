// The engine's drawing on the OpenGL device, read back after Present: every 2-D primitive, each
// texture-stage mode, each stream-set type, the shader pack's programs as the 2-D path binds them,
// and the debug plane and sphere against their projection worked out here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/debug_figure.h"
#include "engine_gl_fixture.h"
#include "engine/device/draw2d.h"
#include "engine/device/graphics_device.h"
#include "engine/device/shader_object.h"
#include "engine/device/texture.h"
#include "engine/system/system.h"
#include "platform/backend.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "platform/sdl/gfx_sdl.h"
#include "platform/window.h"
#include "tools/databuild/shader_pack_writer.h"
#include "tools/databuild/shader_program_writer.h"

namespace {

using namespace zorel::gltest;

// Draws known shapes through the engine's device and compares single pixels, or the whole 64 x 64
// picture, with colours worked out by hand. SetUp leaves a scene open on a grey clear, so a test
// draws at once, calls Show to flush, end the scene and present, and only then reads pixels. A
// test that wants another frame must begin a new scene itself. Colours for the 2-D calls go in
// through Abgr and are read back as ARGB, so the same value can be written on both sides. The
// figure tests at the end share helpers that set the transforms and count wrong pixels.
class Draw2DGlTest : public EngineGlTest {};

// Probes sit on both sides of the borders, because a rectangle covers its left and top edges but
// not its right and bottom ones: {4, 4, 12, 12} fills 4 to 11, so (11, 11) is red and (12, 11)
// stays grey.
TEST_F(Draw2DGlTest, EveryPrimitiveCoversItsPixels) {
    device_->SetTextureStageMode(0, nullptr);
    ASSERT_TRUE(device_->Begin2D());
    device_->DrawRect2D({4, 4, 12, 12}, {0, 0, 1, 1}, Abgr(0xFFFF0000u), 0.5f);
    device_->DrawRect2DInt({20, 4, 24, 8}, {0, 0, 1, 1}, Abgr(0xFF00FF00u), 0.5f);
    // The long side runs along x + y = 40, so (5, 21) with sum 26 is inside, while (18, 34) with
    // sum 52 is outside though still within the bounding box.
    const float triangle[6] = {4, 20, 20, 20, 4, 36};
    const float uv[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    const std::uint32_t blue[4] = {Abgr(0xFF0000FFu), Abgr(0xFF0000FFu), Abgr(0xFF0000FFu), Abgr(0xFF0000FFu)};
    device_->DrawTriangle2D(triangle, uv, blue, 0.5f);
    const float quad[8] = {40, 20, 48, 20, 40, 28, 48, 28};
    const std::uint32_t yellow[4] = {Abgr(0xFFFFFF00u), Abgr(0xFFFFFF00u), Abgr(0xFFFFFF00u), Abgr(0xFFFFFF00u)};
    device_->DrawQuad2D(quad, uv, yellow, 0.5f);
    device_->DrawLine2D(4, 50, 30, 50, Abgr(0xFFFFFFFFu), 0.0f);
    device_->End2D();
    Show();
    EXPECT_EQ(Pixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(Pixel(11, 11), 0xFFFF0000u);
    EXPECT_EQ(Pixel(12, 11), kGrey);
    EXPECT_EQ(Pixel(3, 4), kGrey);
    EXPECT_EQ(Pixel(20, 4), 0xFF00FF00u);
    EXPECT_EQ(Pixel(23, 7), 0xFF00FF00u);
    EXPECT_EQ(Pixel(24, 7), kGrey);
    EXPECT_EQ(Pixel(5, 21), 0xFF0000FFu);
    EXPECT_EQ(Pixel(18, 34), kGrey);
    EXPECT_EQ(Pixel(40, 20), 0xFFFFFF00u);
    EXPECT_EQ(Pixel(47, 27), 0xFFFFFF00u);
    EXPECT_EQ(Pixel(48, 27), kGrey);
    EXPECT_EQ(Pixel(10, 50), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(10, 51), kGrey);
}

// A texel of 0x80 grey and alpha 0x80 under a vertex colour of 0x60 red, 0x40 alpha, over grey
// without blending: modes 0-4 pick and scale as their stage operations say.
TEST_F(Draw2DGlTest, TextureStageModes) {
    // With the texture at 0x80, red comes to 0x60 x 0x80 / 0xFF = 48.2, or 0x30, and doubled to
    // 96.4, or 0x60. Alpha scaled the same way is 0x40 x 0x80 / 0xFF = 32.1, or 0x20.
    UseTexture(0x80808080u);
    struct Case {
        std::uint32_t mode;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0, 0x40600000u},  // the vertex colour and alpha alone
        {1, 0x40300000u},  // colour: texture x vertex
        {2, 0x40600000u},  // twice that
        {3, 0x20300000u},  // and the alpha too
        {4, 0x40600000u},
    };
    ASSERT_TRUE(device_->Begin2D());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        device_->SetTextureStageMode(cases[i].mode, nullptr);
        const float x = static_cast<float>(8 * i);
        device_->DrawRect2D({x, 0, x + 4, 4}, {0, 0, 1, 1}, Abgr(0x40600000u), 0.5f);
    }
    device_->End2D();
    Show();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::uint32_t got = Pixel(static_cast<std::uint32_t>(8 * i + 1), 1);
        bool near = true;
        for (int shift = 0; shift < 32; shift += 8) {
            // Both bytes become int before the subtraction, since an unsigned difference would
            // wrap instead of going to -1. One step either way allows for rounding.
            const int d = static_cast<int>(got >> shift & 0xFF) - static_cast<int>(cases[i].expected >> shift & 0xFF);
            near = near && d >= -1 && d <= 1;
        }
        EXPECT_TRUE(near) << "mode " << cases[i].mode << std::hex << ": 0x" << got;
    }
}

TEST_F(Draw2DGlTest, StreamSetsOfEveryType) {
    device_->SetTextureStageMode(0, nullptr);
    struct Case {
        const char* name;
        std::uint32_t type;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"quad list", vhgl::k2DQuadList, 0xFFFF0000u},
        {"quad strip", vhgl::k2DQuadStrip, 0xFF00FF00u},
        {"triangle list", 3, 0xFF0000FFu},
        {"line strip", 2, 0xFFFFFFFFu},
    };
    ASSERT_TRUE(device_->Begin2D());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        vhgl::CDX92DStreamset* set = device_->Create2DStreamset(c.type, 16, 0);
        ASSERT_NE(set, nullptr) << c.name;
        ASSERT_TRUE(set->Lock(0));
        const float x = static_cast<float>(16 * i);
        const std::uint32_t colour = Abgr(c.colour);
        std::uint32_t count = 0;
        if (c.type == 2) {
            set->PushVertex(x, 4, 0, 0, colour, 0);
            set->PushVertex(x + 8, 4, 0, 0, colour, 0);
            count = 2;
        } else if (c.type == 3) {
            set->PushVertex(x, 0, 0, 0, colour, 0.5f);
            set->PushVertex(x + 8, 0, 0, 0, colour, 0.5f);
            set->PushVertex(x, 8, 0, 0, colour, 0.5f);
            count = 3;
        } else {
            // A quad list goes round its corners; a strip zigzags.
            const bool list = c.type == vhgl::k2DQuadList;
            set->PushVertex(x, 0, 0, 0, colour, 0.5f);
            set->PushVertex(x + 8, 0, 0, 0, colour, 0.5f);
            // The last two corners trade places between the two types; given in the other type's
            // order, the quad would fold over itself and leave part of its square grey.
            set->PushVertex(list ? x + 8 : x, 8, 0, 0, colour, 0.5f);
            set->PushVertex(list ? x : x + 8, 8, 0, 0, colour, 0.5f);
            count = 4;
        }
        set->Unlock();
        device_->Draw2DStreamset(set, 0, count);
        set->Release();
    }
    device_->End2D();
    Show();
    // A point in each triangle of the quads.
    EXPECT_EQ(Pixel(6, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(1, 6), 0xFFFF0000u);
    EXPECT_EQ(Pixel(22, 1), 0xFF00FF00u);
    EXPECT_EQ(Pixel(17, 6), 0xFF00FF00u);
    EXPECT_EQ(Pixel(33, 1), 0xFF0000FFu);
    EXPECT_EQ(Pixel(38, 7), kGrey);
    EXPECT_EQ(Pixel(50, 4), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(50, 6), kGrey);
}

// The shader pack's transform program and its modulate program through the 2-D path's bindings.
TEST_F(Draw2DGlTest, ThePackProgramsDrawThroughTheTwoDPath) {
    const auto programs = databuild::DemoShaderPrograms();
    std::string vertexBytes;
    std::string pixelBytes;
    ASSERT_TRUE(databuild::WriteShaderProgram(*programs[0], &vertexBytes));
    ASSERT_TRUE(databuild::WriteShaderProgram(*programs[2], &pixelBytes));
    vhgl::CDX9HLVertexShader* vertex = device_->CreateVertexShader(vertexBytes.data(), vertexBytes.size());
    vhgl::CDX9HLPixelShader* pixel = device_->CreatePixelShader(pixelBytes.data(), pixelBytes.size());
    ASSERT_NE(vertex, nullptr);
    ASSERT_NE(pixel, nullptr);
    // The result needs both inputs: red and green are 0x80 from the texture times 0xFF from the
    // vertex, and blue is 0xFF from the texture times 0 from the vertex, which gives 0xFF808000.
    UseTexture(0xFF8080FFu);
    ASSERT_TRUE(device_->Begin2D());
    device_->Set2DVertexShader(vertex);
    device_->SetTextureStageMode(vhgl::kStageModePixelShader, pixel);
    vhgl::S_MATRIX mat{};
    for (int i = 0; i < 4; ++i) mat.m[i][i] = 1.0f;
    // Scales and offsets from pixels to clip space: x = 8 gives 8 * 2 / 64 - 1 = -0.75, and y = 8
    // gives 1 - 0.25 = 0.75. The y scale is negative because pixel rows count downwards and clip
    // space upwards.
    const vhgl::S_VECTOR4 size{2.0f / kSize, -2.0f / kSize, -1.0f, 1.0f};
    gfx::ConstantTable* table = vertex->GetConstantTable();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(device_->SetVertexShaderVectorArray(table->GetConstantByName(0, "ScreenSize"), &size, 1));
    ASSERT_TRUE(device_->SetVertexShaderMatrix(table->GetConstantByName(0, "mat"), mat));
    device_->DrawRect2D({8, 8, 16, 16}, {0, 0, 1, 1}, Abgr(0xFFFFFF00u), 0.5f);
    // Both overrides are undone before End2D, so nothing later is drawn with shaders that the test
    // releases at its end.
    device_->Set2DVertexShader(nullptr);
    device_->SetTextureStageMode(0, nullptr);
    device_->End2D();
    Show();
    EXPECT_EQ(Pixel(8, 8), 0xFF808000u);
    EXPECT_EQ(Pixel(15, 15), 0xFF808000u);
    EXPECT_EQ(Pixel(16, 15), kGrey);
    vertex->Release();
    pixel->Release();
}

// The picture taken before the loss is the reference for the one after it. Both resolver callbacks
// are expected from a single Present, the first one after MakeResettable, and exactly once each.
TEST_F(Draw2DGlTest, ALossRedrawsTheFrameWithTheResolverAroundTheReset) {
    DrawFrame();
    Show();
    const std::vector<std::uint32_t> before = Picture();
    gfx::Device* platformDevice = device_->GetPlatformDevice();
    gfx::headless::LoseDevice(platformDevice);
    // Frames while the device is lost draw nothing and reset nothing.
    if (device_->BeginScene(gfx::kClearTarget * 8, Abgr(kGrey), 1.0f, 0)) {
        DrawFrame();
        device_->EndScene();
    }
    device_->Present(nullptr);
    EXPECT_EQ(resolver_.lost, 0);
    gfx::headless::MakeResettable(platformDevice);
    device_->Present(nullptr);
    EXPECT_EQ(resolver_.lost, 1);
    EXPECT_EQ(resolver_.reset, 1);
    ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8, Abgr(kGrey), 1.0f, 0));
    DrawFrame();
    Show();
    EXPECT_EQ(Picture(), before);
}

TEST_F(Draw2DGlTest, From1280x720To1024x768TheFrameRedrawsAtTheNewSize) {
    // SetUp's scene has to be closed before Reset; in the second round Show has already closed the
    // one before.
    device_->EndScene();
    struct Size {
        std::uint32_t width, height;
    };
    for (const Size size : {Size{1280, 720}, Size{1024, 768}}) {
        SCOPED_TRACE(size.width);
        vhgl::S_DX9_GD_DISPLAY_PARAM settings = display_;
        settings.width = settings.depthWidth = size.width;
        settings.height = settings.depthHeight = size.height;
        ASSERT_TRUE(device_->Reset(settings, false));
        ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8, Abgr(kGrey), 1.0f, 0));
        ASSERT_TRUE(device_->Begin2D());
        device_->SetTextureStageMode(0, nullptr);
        const auto w = static_cast<float>(size.width);
        const auto h = static_cast<float>(size.height);
        // The rectangle touches the far corner: at width 1280 it covers columns 1270 to 1279, so
        // 1279 is blue and 1269 grey.
        device_->DrawRect2D({w - 10, h - 10, w, h}, {0, 0, 1, 1}, Abgr(0xFF0000FFu), 0.5f);
        device_->End2D();
        Show();
        EXPECT_EQ(Pixel(size.width - 1, size.height - 1), 0xFF0000FFu);
        EXPECT_EQ(Pixel(size.width - 11, size.height - 1), kGrey);
        std::uint32_t argb = 0;
        // Reads one past the last column and the last row must fail, which shows that the buffer
        // is no larger than asked for. This matters most in the second round, where the width
        // shrinks from 1280 to 1024.
        EXPECT_FALSE(gfx::sdl::ReadBackBufferPixel(device_->GetPlatformDevice(), size.width, 0, &argb));
        EXPECT_FALSE(gfx::sdl::ReadBackBufferPixel(device_->GetPlatformDevice(), 0, size.height, &argb));
    }
    EXPECT_EQ(resolver_.lost, 2);
    EXPECT_EQ(resolver_.reset, 2);
}

// ---------------------------------------------------------------------------------------------
// Debug figures

gfx::Matrix4 Product(const gfx::Matrix4& a, const gfx::Matrix4& b) {
    // With row vectors the left factor applies first, so callers write world, view, projection
    // from left to right. The sums go to a fresh matrix, since writing over a or b would spoil
    // entries still to be read.
    gfx::Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = 0;
            for (int k = 0; k < 4; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
        }
    }
    return r;
}

// A point through the row-vector matrix to the pixel grid (pixel centres on integers).
void Project(const gfx::Matrix4& m, float x, float y, float z, float* px, float* py) {
    // The fourth component of 1 brings in row 3, the translation. The divide below needs q[3]
    // other than zero; it is the view depth in the plane test and 1 in the sphere test.
    const float v[4] = {x, y, z, 1};
    float q[4] = {};
    for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 4; ++k) q[j] += v[k] * m.m[k][j];
    }
    *px = (q[0] / q[3] + 1.0f) * kSize / 2.0f;
    *py = (1.0f - q[1] / q[3]) * kSize / 2.0f;
}

class FigureGlTest : public Draw2DGlTest {
protected:
    // Must run before a figure's Draw. Lighting off and stage mode 0 leave the figure's plain
    // colour, and with culling and the depth test off, neither winding nor the depth buffer can
    // drop a triangle.
    void Transforms(const gfx::Matrix4& world, const gfx::Matrix4& view, const gfx::Matrix4& projection) {
        gfx::Device* d = device_->GetPlatformDevice();
        ASSERT_EQ(d->SetTransform(gfx::TransformKind::World, world), gfx::Result::Ok);
        ASSERT_EQ(d->SetTransform(gfx::TransformKind::View, view), gfx::Result::Ok);
        ASSERT_EQ(d->SetTransform(gfx::TransformKind::Projection, projection), gfx::Result::Ok);
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::Lighting, 0), gfx::Result::Ok);
        device_->SetCullMode(gfx::StateValue(gfx::CullMode::None));
        device_->SetDepthTest(0);
        device_->SetTextureStageMode(0, nullptr);
    }
    // Every pixel clearly inside is the colour, every one clearly outside the grey; the count of
    // those that are not.
    template <typename Inside>
    int Mismatches(Inside inside, std::uint32_t colour) {
        int wrong = 0;
        for (std::uint32_t y = 0; y < kSize; ++y) {
            for (std::uint32_t x = 0; x < kSize; ++x) {
                const int where = inside(static_cast<float>(x), static_cast<float>(y));  // 1 in, -1 out, 0 edge
                const std::uint32_t got = Pixel(x, y);
                if ((where > 0 && got != colour) || (where < 0 && got != kGrey)) ++wrong;
            }
        }
        return wrong;
    }
};

// A 2 x 4 plane turned 30 degrees about y, five units ahead of a 60-degree perspective.
TEST_F(FigureGlTest, ThePlaneCoversItsProjection) {
    const float c = std::cos(0.5236f);
    const float s = std::sin(0.5236f);
    gfx::Matrix4 world = gfx::IdentityMatrix();
    // This takes x = 1 to z = -0.5, so after the view's shift of 5 the right edge is at depth 4.5
    // and the left one at 5.5. Corner (1, 2) lands near pixel (42.7, 7.4) and corner (-1, 2) near
    // (23.3, 11.9).
    world.m[0][0] = c;
    world.m[0][2] = -s;
    world.m[2][0] = s;
    world.m[2][2] = c;
    gfx::Matrix4 view = gfx::IdentityMatrix();
    view.m[3][2] = 5.0f;
    gfx::Matrix4 projection{};
    const float scale = 1.0f / std::tan(0.5236f);
    projection.m[0][0] = scale;
    projection.m[1][1] = scale;
    projection.m[2][2] = 100.0f / 99.0f;
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -100.0f / 99.0f;
    Transforms(world, view, projection);
    // A figure's colour word has red in its low byte, so 0xFF0000FF here is the 0xFFFF0000 read
    // back.
    vhgl::CFigurePlane* plane = vhgl::CreateFigurePlane(device_, nullptr, 0xFF0000FFu, 2.0f, 4.0f, nullptr);
    ASSERT_NE(plane, nullptr);
    EXPECT_TRUE(plane->Draw());
    Show();
    const gfx::Matrix4 all = Product(Product(world, view), projection);
    float corners[4][2];
    const float at[4][2] = {{-1, 2}, {1, 2}, {1, -2}, {-1, -2}};
    for (int i = 0; i < 4; ++i) Project(all, at[i][0], at[i][1], 0, &corners[i][0], &corners[i][1]);
    // Inside the projected quadrilateral by more than a pixel on every side, or outside one side
    // by more than a pixel.
    const auto inside = [&corners](float x, float y) {
        float least = 1e9f;
        float sign = 0;
        for (int i = 0; i < 4; ++i) {
            const float* a = corners[i];
            const float* b = corners[(i + 1) % 4];
            const float ex = b[0] - a[0];
            const float ey = b[1] - a[1];
            const float d = (ex * (y - a[1]) - ey * (x - a[0])) / std::sqrt(ex * ex + ey * ey);
            // The first edge decides which sign means inside, so the corners' winding does not
            // matter. A point beyond that edge flips the sign, its distance to the opposite edge
            // turns negative, and it still counts as outside. For (32, 32) the nearest edge is the
            // left one, about 8.7 pixels away, which gives 1.
            if (sign == 0) sign = d >= 0 ? 1.0f : -1.0f;
            least = std::min(least, d * sign);
        }
        return least > 1.0f ? 1 : least < -1.0f ? -1 : 0;
    };
    EXPECT_EQ(Mismatches(inside, 0xFFFF0000u), 0);
    EXPECT_EQ(Pixel(32, 32), 0xFFFF0000u);
    plane->Release();
}

// A sphere of radius 1 under a projection of half a unit to the screen's half: a disc of 16 pixels
// about the centre.
TEST_F(FigureGlTest, TheSphereCoversItsProjectedDisc) {
    gfx::Matrix4 projection = gfx::IdentityMatrix();
    // The radius comes to 1 * 0.5 * 32 = 16 pixels. Depth is 0.1 * z + 0.5, so z from -1 to 1
    // stays between 0.4 and 0.6 and nothing is clipped.
    projection.m[0][0] = 0.5f;
    projection.m[1][1] = 0.5f;
    projection.m[2][2] = 0.1f;
    projection.m[3][2] = 0.5f;
    Transforms(gfx::IdentityMatrix(), gfx::IdentityMatrix(), projection);
    vhgl::CFigureSphere* sphere = vhgl::CreateFigureSphere(device_, nullptr, 0xFF00FF00u, 1.0f, 36, 18, nullptr);
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->Draw());
    Show();
    float cx = 0;
    float cy = 0;
    Project(projection, 0, 0, 0, &cx, &cy);
    const auto inside = [cx, cy](float x, float y) {
        // Pixels between 15 and 17 from the centre are not judged, so the count does not hang on
        // how the rim is rasterised.
        const float r = std::hypot(x - cx, y - cy);
        return r < 15.0f ? 1 : r > 17.0f ? -1 : 0;
    };
    EXPECT_EQ(Mismatches(inside, 0xFF00FF00u), 0);
    sphere->Release();
}

}  // namespace
