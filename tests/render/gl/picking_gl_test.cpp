// The demo height grid drawn as flat-shaded cells from the map camera at three zoom levels on the
// OpenGL device (SDL's offscreen driver), picked at a table of pixels while the frame runs: each
// picked point projects back onto its pixel, the pixel shows the picked cell's colour, and the
// marker drawn at the picked point covers that pixel in the frame read back. A mismatch writes
// the picture next to the test's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/screen_settings.h"
#include "engine/device/graphics_device.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"
#include "platform/backend.h"
#include "platform/gfx/device.h"
#include "platform/sdl/gfx_sdl.h"
#include "platform/window.h"
#include "render/picking.h"
#include "render/view.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/terrain/stage_desc.h"
#include "tests/support/demo_height_grid.h"
#include "tools/databuild/png_file.h"
#include "tools/windowed_tool.h"

namespace zorel::test {
namespace {

namespace gfx = platform::gfx;
using vhgl::S_VECTOR4;

// Pixel sets the alpha of what it reads to 0xFF, so both constants carry that alpha too; the
// marker checks compare whole words against them.
constexpr std::uint32_t kSkyArgb = 0xFF8CB4E6u;
constexpr std::uint32_t kMarkerArgb = 0xFFE01010u;
// The marker spans seven pixels, three on each side of its centre. The test lets a projected pick
// lie up to one pixel off its pixel, so the marker still reaches two pixels out and never more
// than four. The probes at 2 and 6 pixels rely on this; change them together.
constexpr int kMarkerHalf = 3;

// The engine's colour words hold red in their low byte.
constexpr std::uint32_t Abgr(std::uint32_t argb) {
    // Alpha and green stay in place while red and blue trade places: 0xFF8CB4E6 becomes
    // 0xFFE6B48C.
    return (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
}

// The layout is shared with the vertex declaration in Draw: sixteen bytes of position, then the
// colour word at offset 16. The struct's size is also the stream's stride, so a new field must be
// matched there.
struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t color;
};
static_assert(sizeof(ScreenVertex) == 20);

// A cell's flat colour: green on the plain turning to brown with height, lit by its slope from
// the north-west, every other cell a little lighter so that the cells read.
std::uint32_t CellColour(int ix, int iz) {
    const S_VECTOR4 a = GetGridVertex(ix, iz);
    const S_VECTOR4 b = GetGridVertex(ix + 1, iz);
    const S_VECTOR4 c = GetGridVertex(ix, iz + 1);
    const S_VECTOR4 d = GetGridVertex(ix + 1, iz + 1);
    // The mean rise of the cell's two edges along x, per unit of ground; dz is the same along z. A
    // flat cell gives 0 for both.
    const float dx = ((b.y + d.y) - (a.y + c.y)) * 0.5f / CStageDesc::kCellSize;
    const float dz = ((c.y + d.y) - (a.y + b.y)) * 0.5f / CStageDesc::kCellSize;
    const float n = std::sqrt(dx * dx + dz * dz + 1.0f);
    // A flat cell gets 0.85; ground climbing towards positive x and z is brighter, up to 1, and
    // ground falling that way darker, down to 0.45.
    const float light = std::clamp(0.85f + 0.6f * (dx * 0.6f + dz * 0.6f) / n, 0.45f, 1.0f);
    // The mean height of the four corners as a share of 800, held to 0..1: a mean of 400 gives
    // 0.5, and red starts halfway between 110 and 180.
    const float height = std::clamp((a.y + b.y + c.y + d.y) * 0.25f / 800.0f, 0.0f, 1.0f);
    // Cells that share an edge always differ here, which lets the test tell a pick from its
    // neighbour. On flat ground at height 0 the green is about 162 in an even cell and 145 in an
    // odd one, far beyond the tolerance of Near.
    const float checker = ((ix + iz) % 2 == 0) ? 1.0f : 0.9f;
    const auto channel = [&](float plain, float hill) {
        return static_cast<std::uint32_t>(std::lround(std::clamp((plain + (hill - plain) * height) * light * checker, 0.0f, 255.0f)));
    };
    // Packed as ARGB, the order of the vertex colours and of the pixels read back. An odd flat
    // cell at height 0 gives 84, 145 and 69, so 0xFF549145.
    return 0xFF000000u | channel(110.0f, 180.0f) << 16 | channel(190.0f, 140.0f) << 8 | channel(90.0f, 80.0f);
}

class PickingGlTest : public ::testing::Test {
protected:
    // A whole multiple of the 64-byte alignment, as std::aligned_alloc expects of its size.
    static constexpr std::size_t kSystemBlock = 16 << 20;

    // Each step needs the ones before it, and a failed ASSERT leaves at once. GoogleTest still
    // calls TearDown then, so the members must show how far the set-up came.
    void SetUp() override {
        width_ = GetScreenWidth();
        height_ = GetScreenHeight();
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The driver name has to be in the environment before SDL starts its video. The 0 passed
        // to setenv keeps a driver that the caller has already chosen.
        ASSERT_TRUE(platform::StartUp());
        platform::WindowDesc desc;
        desc.className = "main";
        desc.title = "picking";
        desc.style = platform::kWindowStylePopup;
        desc.rect = {0, 0, width_, height_};
        window_ = platform::Window::Create(desc);
        ASSERT_NE(window_, nullptr);
        // The engine system is created inside this block, so the block may be freed only after the
        // system has been released.
        block_ = std::aligned_alloc(64, kSystemBlock);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kSystemBlock, &params);
        ASSERT_NE(system_, nullptr);
        platformSystem_ = gfx::CreateSystem();
        ASSERT_NE(platformSystem_, nullptr);
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = platformSystem_;
        create.focusWindow = window_.get();
        device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
        ASSERT_NE(device_, nullptr);
        vhgl::S_DX9_GD_DISPLAY_PARAM display;
        display.width = static_cast<std::uint32_t>(width_);
        display.height = static_cast<std::uint32_t>(height_);
        display.backBufferCount = 1;
        display.backBufferFormat = vhgl::kFormatCodeA8R8G8B8;
        display.depthFormat = vhgl::kFormatCodeD24S8;
        display.presentInterval = 0;
        display.kind = 9;
        display.depthWidth = display.width;
        display.depthHeight = display.height;
        display.reserved = 1;
        display.srgb = 0;  // the cells' colours as they are
        ASSERT_TRUE(device_->ApplyDisplayParams(display, true));
        grid_ = std::make_unique<DemoHeightGrid>();
        ASSERT_TRUE(grid_->Loaded()) << grid_->Error();
    }

    // Takes things down from the last made to the first: the device before the systems it was
    // created with, the window after the device that uses it, the platform last.
    void TearDown() override {
        grid_.reset();
        ResetMainView();
        if (device_ != nullptr) {
            // An ASSERT that fails between BeginScene and EndScene leaves the test with the scene
            // still open, so it is closed here before the device goes.
            if (device_->IsInScene()) device_->EndScene();
            device_->Release();
        }
        if (platformSystem_ != nullptr) platformSystem_->Release();
        if (system_ != nullptr) system_->Release();
        std::free(block_);
        window_.reset();
        platform::ShutDown();
    }

    // The map camera at a zoom level's distance over the grid's middle, written to view 0.
    void PlaceCamera(int level) {
        CView& view = GetMainView();
        const CView::SParams params{40.0f, 64.0f, 80000.0f, 0.0f, 0.0f, static_cast<float>(width_),
                                    static_cast<float>(height_)};
        view.Setup(&params);
        // A new controller for each call, so that no zoom level inherits movement from the one
        // before.
        camera_ = std::make_unique<CCameraCtrl>();
        camera_->Reset();
        camera_->MoveToNow(S_VECTOR4{3000.0f, 0.0f, 2000.0f, 1.0f}, GetZoomLevelDistance(level), -0.4);
        (void)camera_->Update(view);
        // Comes last: the camera's update has to reach the view before its matrices are made, and
        // DrawGrid and the projections read worldToPixel from them.
        view.UpdateMatrices();
    }

    // The grid's cells through view 0's world-to-pixel matrix, flat-shaded, drawn from the
    // farthest to the nearest.
    void DrawGrid(gfx::Device* device) {
        const CView& view = GetMainView();
        const CStageDesc& desc = GetStageDesc();
        struct Cell {
            float distance;
            int ix, iz;
        };
        std::vector<Cell> cells;
        for (int ix = 0; ix < static_cast<int>(desc.cellsX); ++ix) {
            for (int iz = 0; iz < static_cast<int>(desc.cellsZ); ++iz) {
                const S_VECTOR4 a = GetGridVertex(ix, iz);
                // The offset from the eye to the cell's middle on the ground plane. Only the order
                // matters, so the squared length is kept and no root is taken.
                const float cx = a.x + CStageDesc::kCellSize * 0.5f - view.eye.x;
                const float cz = a.z + CStageDesc::kCellSize * 0.5f - view.eye.z;
                cells.push_back(Cell{cx * cx + cz * cz, ix, iz});
            }
        }
        // Draw turns the depth test off, so later triangles simply cover earlier ones. Without
        // this order, ground behind the hill could be painted over it and a pixel would show the
        // wrong cell.
        std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.distance > b.distance; });
        std::vector<ScreenVertex> vertices;
        const auto corner = [&](int ix, int iz, std::uint32_t colour) {
            const S_VECTOR4 q = vhgl::Vec4Transform(GetGridVertex(ix, iz), view.worldToPixel);
            // The division by w is the perspective step, done here because the device takes these
            // positions as already transformed; a w of 0 is replaced to avoid dividing by it. The
            // constant 0.5 and 1 that follow are enough, since depth is not tested and a cell's
            // corners share one colour.
            const float w = q.w != 0.0f ? q.w : 1.0f;
            vertices.push_back(ScreenVertex{q.x / w, q.y / w, 0.5f, 1.0f, colour});
        };
        for (const Cell& c : cells) {
            const std::uint32_t colour = CellColour(c.ix, c.iz);
            // Two triangles that meet along the diagonal from (ix, iz + 1) to (ix + 1, iz), all
            // six corners in the cell's one colour.
            corner(c.ix, c.iz, colour);
            corner(c.ix, c.iz + 1, colour);
            corner(c.ix + 1, c.iz, colour);
            corner(c.ix + 1, c.iz, colour);
            corner(c.ix, c.iz + 1, colour);
            corner(c.ix + 1, c.iz + 1, colour);
        }
        Draw(device, vertices);
    }

    void DrawMarker(gfx::Device* device, float x, float y) {
        // The half-pixel shift puts the edges between pixel centres that lie at whole coordinates.
        // For x = 100.3 they fall at 96.5 and 103.5, which covers pixels 97 to 103.
        const auto v = [&](float px, float py) { return ScreenVertex{px - 0.5f, py - 0.5f, 0.0f, 1.0f, kMarkerArgb}; };
        const float l = std::round(x) - kMarkerHalf;
        const float t = std::round(y) - kMarkerHalf;
        const float r = std::round(x) + kMarkerHalf + 1;
        const float b = std::round(y) + kMarkerHalf + 1;
        Draw(device, {v(l, t), v(r, t), v(l, b), v(l, b), v(r, t), v(r, b)});
    }

    // Draws a triangle list given in pixel coordinates; the vertices must come in threes and must
    // not be empty. A failed ASSERT returns only from this function: the test is marked as failed,
    // but the caller goes on.
    void Draw(gfx::Device* device, const std::vector<ScreenVertex>& vertices) {
        const gfx::VertexElement screen[] = {
            {0, 0, gfx::ElementType::Float4, 0, gfx::ElementUsage::PositionTransformed, 0},
            {0, 16, gfx::ElementType::ColorArgb, 0, gfx::ElementUsage::Color, 0}};
        gfx::Ref<gfx::VertexDeclaration> decl =
            gfx::Ref<gfx::VertexDeclaration>::Adopt(device->CreateVertexDeclaration(screen, 2));
        ASSERT_TRUE(decl);
        const auto size = static_cast<std::uint32_t>(vertices.size() * sizeof(ScreenVertex));
        gfx::Ref<gfx::VertexBuffer> buffer =
            gfx::Ref<gfx::VertexBuffer>::Adopt(device->CreateVertexBuffer(size, 0, 0, gfx::Pool::Managed));
        void* data = nullptr;
        ASSERT_TRUE(buffer && buffer->Lock(0, 0, &data, 0) == gfx::Result::Ok);
        std::memcpy(data, vertices.data(), size);
        ASSERT_EQ(buffer->Unlock(), gfx::Result::Ok);
        // Without shaders, and with the texture stage disabled, the vertex colour reaches the
        // target unchanged. Blending, sRGB encoding and the alpha test are switched off below for
        // the same reason: the test compares the pixels with the colours it passed in.
        ASSERT_EQ(device->SetVertexShader(nullptr), gfx::Result::Ok);
        ASSERT_EQ(device->SetPixelShader(nullptr), gfx::Result::Ok);
        ASSERT_EQ(device->SetVertexDeclaration(decl.Get()), gfx::Result::Ok);
        ASSERT_EQ(device->SetTexture(0, nullptr), gfx::Result::Ok);
        ASSERT_EQ(device->SetTextureStageState(0, gfx::StageState::ColorOp, gfx::StateValue(gfx::TextureOp::Disable)),
                  gfx::Result::Ok);
        ASSERT_EQ(device->SetRenderState(gfx::RenderState::AlphaBlendEnable, 0), gfx::Result::Ok);
        ASSERT_EQ(device->SetRenderState(gfx::RenderState::SrgbWriteEnable, 0), gfx::Result::Ok);
        ASSERT_EQ(device->SetRenderState(gfx::RenderState::AlphaTestEnable, 0), gfx::Result::Ok);
        ASSERT_EQ(device->SetRenderState(gfx::RenderState::CullMode, static_cast<std::uint32_t>(gfx::CullMode::None)),
                  gfx::Result::Ok);
        // With depth off, the order of the draws decides what is seen: cells from far to near,
        // then the markers over them.
        ASSERT_EQ(device->SetRenderState(gfx::RenderState::DepthEnable, 0), gfx::Result::Ok);
        ASSERT_EQ(device->SetRenderState(gfx::RenderState::DepthWriteEnable, 0), gfx::Result::Ok);
        ASSERT_EQ(device->SetStreamSource(0, buffer.Get(), 0, sizeof(ScreenVertex)), gfx::Result::Ok);
        ASSERT_EQ(device->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0,
                                        static_cast<std::uint32_t>(vertices.size() / 3)),
                  gfx::Result::Ok);
    }

    [[nodiscard]] std::uint32_t Pixel(int x, int y) {
        std::uint32_t argb = 0;
        EXPECT_TRUE(gfx::sdl::ReadBackBufferPixel(device_->GetPlatformDevice(), static_cast<std::uint32_t>(x),
                                                  static_cast<std::uint32_t>(y), &argb));
        return argb | 0xFF000000u;
    }

    // Call this only after a mismatch, as it records a failure of its own whether or not the
    // picture could be written.
    void KeepPicture(const std::string& name) {
        std::vector<std::uint32_t> pixels;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        const std::string path = std::filesystem::absolute(name + ".png").string();
        if (tools::ReadDeviceBackBuffer(device_->GetPlatformDevice(), &pixels, &width, &height) &&
            databuild::WritePng(path, width, height, pixels)) {
            ADD_FAILURE() << "the picture the probes saw: " << path;
        } else {
            ADD_FAILURE() << "the picture could not be written to " << path;
        }
    }

    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<platform::Window> window_;
    void* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    gfx::System* platformSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    std::unique_ptr<DemoHeightGrid> grid_;
    std::unique_ptr<CCameraCtrl> camera_;
};

// Compares red, green and blue and ignores alpha. A difference of 2 in a channel still passes: 145
// matches 147 but not 148.
bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 2) return false;
    }
    return true;
}

TEST_F(PickingGlTest, APickedPointLiesUnderItsPixelAndCarriesTheMarker) {
    // Places on the grid (x, z): the plain in front, the hill's flank, the ridge, the plain far
    // behind. Each is picked at the pixel it shows at; a place hidden behind the hill picks the
    // hill there.
    const std::pair<float, float> places[] = {{3130.0f, 2620.0f}, {1560.0f, 2480.0f}, {4590.0f, 1710.0f},
                                              {3390.0f, 560.0f}};
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    for (const int level : {0, 1, 2}) {
        SCOPED_TRACE("zoom level " + std::to_string(level));
        PlaceCamera(level);
        const SScreenRect screen{0.0f, w, 0.0f, h};
        struct Pixel2 {
            float x, y;
        };
        std::vector<Pixel2> pixels;
        for (const auto& [x, z] : places) {
            // A ray straight down from height 5000 finds the ground's height at the place, so that
            // the projection below starts from a point on the surface.
            S_VECTOR4 ground{};
            ASSERT_TRUE(PickTerrainAlongPickRay(&ground, false, S_VECTOR4{x, 5000.0f, z, 1.0f},
                                                S_VECTOR4{0.0f, -1.0f, 0.0f, 0.0f}));
            S_VECTOR4 q{};
            ASSERT_TRUE(ProjectToScreen(GetMainView().worldToPixel, ground, screen, q)) << x << ", " << z;
            // Rounded to a whole pixel, because the same coordinates serve both the pick and the
            // read-back. The later hit may therefore differ a little from the place even where
            // nothing hides it.
            pixels.push_back(Pixel2{std::round(q.x), std::round(q.y)});
        }
        // The frame: the grid, then the picks while it runs (the back buffer on top of the
        // device's targets), then their markers.
        ASSERT_TRUE(device_->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, Abgr(kSkyArgb), 1.0f, 0));
        ASSERT_NE(device_->CurrentColor(0), nullptr);
        gfx::Device* platformDevice = device_->GetPlatformDevice();
        DrawGrid(platformDevice);
        std::vector<S_VECTOR4> marks;
        std::vector<std::uint32_t> cellColours;
        for (const Pixel2& p : pixels) {
            S_VECTOR4 hit{};
            ASSERT_TRUE(PickTerrainAtPixel(&hit, false, p.x, p.y)) << p.x << ", " << p.y;
            S_VECTOR4 q{};
            ASSERT_TRUE(ProjectToScreen(GetMainView().worldToPixel, hit, screen, q));
            EXPECT_NEAR(q.x, p.x, 1.0f);
            EXPECT_NEAR(q.y, p.y, 1.0f);
            // The marker goes where the hit itself projects, not at the pixel asked for, so a
            // wrong hit would move it off the probes.
            marks.push_back(q);
            // The expected colour comes from the cell under the hit, worked out by the same
            // function that coloured the drawn cells.
            const SGridCellIndex cell = GetGridCell(hit.x, hit.z);
            cellColours.push_back(CellColour(cell.ix, cell.iz));
        }
        device_->EndScene();
        device_->Present(nullptr);
        bool same = true;
        for (std::size_t k = 0; k < pixels.size(); ++k) {
            const std::uint32_t seen = Pixel(static_cast<int>(pixels[k].x), static_cast<int>(pixels[k].y));
            EXPECT_TRUE(Near(seen, cellColours[k])) << "pixel " << k << ": " << std::hex << seen << " for the cell's "
                                                    << cellColours[k];
            // Gathers the result over all the pixels, so that one picture is kept for the level
            // however many of them fail.
            same = same && Near(seen, cellColours[k]);
        }
        if (!same) KeepPicture("picking-grid-level-" + std::to_string(level));

        // The markers need a frame of their own: in the first one they would hide the very pixels
        // whose cell colours are checked.
        ASSERT_TRUE(device_->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, Abgr(kSkyArgb), 1.0f, 0));
        DrawGrid(platformDevice);
        for (const S_VECTOR4& q : marks) DrawMarker(platformDevice, q.x, q.y);
        device_->EndScene();
        device_->Present(nullptr);
        bool marked = true;
        for (std::size_t k = 0; k < pixels.size(); ++k) {
            const int x = static_cast<int>(pixels[k].x);
            const int y = static_cast<int>(pixels[k].y);
            // The marker over the pixel, the terrain just beyond its edge.
            for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{-2, -2}, std::pair{2, 2}}) {
                // An exact match is possible because the marker is opaque and drawn without
                // blending.
                const bool on = Pixel(x + dx, y + dy) == kMarkerArgb;
                EXPECT_TRUE(on) << "pixel " << k << " + (" << dx << ", " << dy << ")";
                marked = marked && on;
            }
            for (const auto& [dx, dy] : {std::pair{-6, 0}, std::pair{6, 0}, std::pair{0, -6}, std::pair{0, 6}}) {
                const std::uint32_t seen = Pixel(x + dx, y + dy);
                // Six pixels out lies beyond the marker even when it sits one pixel off. The
                // colour there must not be the sky's either, which shows that terrain surrounds
                // the mark.
                const bool off = seen != kMarkerArgb && seen != kSkyArgb;
                EXPECT_TRUE(off) << "pixel " << k << " + (" << dx << ", " << dy << "): " << std::hex << seen;
                marked = marked && off;
            }
        }
        if (!marked) KeepPicture("picking-marker-level-" + std::to_string(level));
    }
}

}  // namespace
}  // namespace zorel::test
