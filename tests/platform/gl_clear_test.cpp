// The OpenGL device's clears, targets, presents, resets and losses, read back after Present.
#include <gtest/gtest.h>

#include <cstring>

#include "gl_scene.h"
#include "platform/headless/gfx_headless.h"
#include "platform/sdl/gfx_sdl.h"
#include "platform/sdl/test_events.h"
#include "platform/sdl/video_driver.h"

namespace platform::gltest {
namespace {

using gfx::Rect;
using gfx::Result;

// Colours are 0xAARRGGBB, the order Clear takes and the pixel readers give back, so a cleared
// value can be compared with the one read.
constexpr std::uint32_t kClearGrey = 0xFF404040u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

// Gives the area a scene leaves alone a known colour, so a probe beside a later clear does not
// read whatever the target held before. It reaches as far as the current viewport, so scenes call
// it before they narrow that. A failed ASSERT returns from this helper, not from the scene that
// called it.
void ClearGrey(gfx::Device* d) { ASSERT_EQ(d->Clear(0, nullptr, gfx::kClearTarget, kClearGrey, 1.0f, 0), Result::Ok); }

// Starts at slot 1, since slot 0 keeps the back buffer. The surfaces are stored in t and not in a
// local, so they live on after the scene's function returns and its probes can still read them.
void MakeTargets(gfx::Device* d, SceneTargets* t, gfx::Format format) {
    for (std::uint32_t i = 1; i < gfx::kMaxRenderTargets; ++i) {
        t->colour[i] = Ref<gfx::Surface>::Adopt(
            d->CreateRenderTarget(kSize, kSize, format, gfx::MultisampleType::None, 0, false));
        ASSERT_TRUE(t->colour[i]);
        ASSERT_EQ(d->SetRenderTarget(i, t->colour[i].Get()), Result::Ok);
    }
}

// Binds a depth and stencil surface and keeps it in t, where it outlives the scene's function for
// the depth and stencil probes.
void MakeDepth(gfx::Device* d, SceneTargets* t) {
    t->depth = Ref<gfx::Surface>::Adopt(
        d->CreateDepthStencilSurface(kSize, kSize, gfx::Format::D24S8, gfx::MultisampleType::None, 0, false));
    ASSERT_TRUE(t->depth);
    ASSERT_EQ(d->SetDepthStencilSurface(t->depth.Get()), Result::Ok);
}

// Adopt takes over the reference that GetBackBuffer hands out, so the surface is released with the
// Ref. As a temporary in a call's arguments it lasts until that call has returned.
Ref<gfx::Surface> BackBuffer(gfx::Device* d) { return Ref<gfx::Surface>::Adopt(d->GetBackBuffer(0)); }

// A plain surface of 8 x 8 in four quadrants: red, green above; blue, white below.
Ref<gfx::Surface> Quadrants(gfx::Device* d) {
    Ref<gfx::Surface> plain =
        Ref<gfx::Surface>::Adopt(d->CreateOffscreenPlainSurface(8, 8, gfx::Format::A8R8G8B8, gfx::Pool::Default));
    EXPECT_TRUE(plain);
    // An early return of the empty Ref stands in for ASSERT, which a function with a return value
    // can't use; the scene asserts on the result.
    if (!plain) return plain;
    gfx::LockedRect locked;
    EXPECT_EQ(plain->LockRect(&locked, nullptr, 0), Result::Ok);
    for (std::uint32_t y = 0; y < 8; ++y) {
        // The pitch counts bytes, so the row is found on a byte pointer and cast afterwards. Rows
        // may be longer than their eight texels.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch);
        for (std::uint32_t x = 0; x < 8; ++x) row[x] = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : 0xFFFFFFFFu);
    }
    EXPECT_EQ(plain->UnlockRect(), Result::Ok);
    return plain;
}

// Takes a half-open rectangle and picks up to eight points: four just inside its corners and one
// beyond each side, where the target goes on. For 8, 4, 24, 24 the inner points run from (8, 4) to
// (23, 23) and the outer ones are (7, 4), (8, 3), (24, 23) and (23, 24). For the whole target just
// the four corners are left. An edge that is off by one pixel puts one of these points in the
// wrong colour.
std::vector<Probe> Corners(Where where, std::uint32_t left, std::uint32_t top, std::uint32_t right,
                           std::uint32_t bottom) {
    // Inside each corner of [left, right) x [top, bottom) and just outside it.
    std::vector<Probe> probes{{where, left, top}, {where, right - 1, top}, {where, left, bottom - 1},
                              {where, right - 1, bottom - 1}};
    if (left > 0) probes.push_back({where, left - 1, top});
    if (top > 0) probes.push_back({where, left, top - 1});
    if (right < kSize) probes.push_back({where, right, bottom - 1});
    if (bottom < kSize) probes.push_back({where, right - 1, bottom});
    return probes;
}

// An entry holds a name, the calls to make on a device and the pixels to look at after them. The
// name also becomes part of the test's name. Where a probe has a fourth number, that is the value
// expected there.
const SceneCase kClearScenes[] = {
    {"whole", [](gfx::Device* d, SceneTargets*) { ClearGrey(d); }, Corners(Where::Back, 0, 0, kSize, kSize)},
    {"viewport",
     [](gfx::Device* d, SceneTargets*) {
         ClearGrey(d);
         // A Clear without rectangles stops at the viewport: x 8 and width 16 end at column 24, y
         // 4 and height 20 at row 24.
         ASSERT_EQ(d->SetViewport(gfx::Viewport{8, 4, 16, 20, 0.0f, 1.0f}), Result::Ok);
         ASSERT_EQ(d->Clear(0, nullptr, gfx::kClearTarget, kRed, 1.0f, 0), Result::Ok);
     },
     Corners(Where::Back, 8, 4, 24, 24)},
    {"rectangles cut by the viewport",
     [](gfx::Device* d, SceneTargets*) {
         ClearGrey(d);
         ASSERT_EQ(d->SetViewport(gfx::Viewport{10, 10, 40, 40, 0.0f, 1.0f}), Result::Ok);
         // The viewport spans 10 to 50 both ways. It cuts the first rectangle to 10..20 and the
         // second, which runs to 60 and 64, to columns 30..50 and rows 40..50.
         const Rect rects[] = {{0, 0, 20, 20}, {30, 40, 60, 64}};
         ASSERT_EQ(d->Clear(2, rects, gfx::kClearTarget, kGreen, 1.0f, 0), Result::Ok);
     },
     [] {
         std::vector<Probe> p = Corners(Where::Back, 10, 10, 20, 20);
         const std::vector<Probe> second = Corners(Where::Back, 30, 40, 50, 50);
         p.insert(p.end(), second.begin(), second.end());
         return p;
     }()},
    {"scissor on",
     [](gfx::Device* d, SceneTargets*) {
         ClearGrey(d);
         // The viewport is still the whole target, so the scissor rectangle alone bounds the blue
         // area: 20 columns by 6 rows.
         ASSERT_EQ(d->SetScissorRect(Rect{20, 30, 40, 36}), Result::Ok);
         ASSERT_EQ(d->SetRenderState(gfx::RenderState::ScissorTestEnable, 1), Result::Ok);
         ASSERT_EQ(d->Clear(0, nullptr, gfx::kClearTarget, kBlue, 1.0f, 0), Result::Ok);
         ASSERT_EQ(d->SetRenderState(gfx::RenderState::ScissorTestEnable, 0), Result::Ok);
     },
     Corners(Where::Back, 20, 30, 40, 36)},
    {"scissor off",
     [](gfx::Device* d, SceneTargets*) {
         ClearGrey(d);
         // The rectangle is set while the scissor test stays off, so it must have no effect and
         // blue reaches the target's corners.
         ASSERT_EQ(d->SetScissorRect(Rect{20, 30, 40, 36}), Result::Ok);
         ASSERT_EQ(d->Clear(0, nullptr, gfx::kClearTarget, kBlue, 1.0f, 0), Result::Ok);
     },
     Corners(Where::Back, 0, 0, kSize, kSize)},
    {"scissor and viewport",
     [](gfx::Device* d, SceneTargets*) {
         ClearGrey(d);
         // Both limits hold at once: the viewport ends at 32 and the scissor starts at 16, which
         // leaves 16..32 both ways.
         ASSERT_EQ(d->SetViewport(gfx::Viewport{0, 0, 32, 32, 0.0f, 1.0f}), Result::Ok);
         ASSERT_EQ(d->SetScissorRect(Rect{16, 16, 48, 48}), Result::Ok);
         ASSERT_EQ(d->SetRenderState(gfx::RenderState::ScissorTestEnable, 1), Result::Ok);
         ASSERT_EQ(d->Clear(0, nullptr, gfx::kClearTarget, 0x80FF8000u, 1.0f, 0), Result::Ok);
     },
     Corners(Where::Back, 16, 16, 32, 32)},
    {"four targets",
     [](gfx::Device* d, SceneTargets* t) {
         MakeTargets(d, t, gfx::Format::A8R8G8B8);
         const Rect area{4, 4, 12, 12};
         // One Clear goes to the four bound targets, with the same rectangle in each.
         ASSERT_EQ(d->Clear(1, &area, gfx::kClearTarget, 0x7F102030u, 1.0f, 0), Result::Ok);
     },
     [] {
         std::vector<Probe> p;
         // The same points are probed in each target, so a clear that reached just the first would
         // show.
         for (Where w : {Where::Back, Where::Target1, Where::Target2, Where::Target3}) {
             const std::vector<Probe> c = Corners(w, 4, 4, 12, 12);
             p.insert(p.end(), c.begin(), c.end());
         }
         return p;
     }()},
    {"target formats",
     [](gfx::Device* d, SceneTargets* t) {
         // Indexed with i - 1, as slot 0 is the back buffer: the list needs one format for each
         // further slot.
         const gfx::Format formats[] = {gfx::Format::X8R8G8B8, gfx::Format::A8B8G8R8, gfx::Format::A2R10G10B10};
         for (std::uint32_t i = 1; i < gfx::kMaxRenderTargets; ++i) {
             t->colour[i] = Ref<gfx::Surface>::Adopt(
                 d->CreateRenderTarget(kSize, kSize, formats[i - 1], gfx::MultisampleType::None, 0, false));
             ASSERT_TRUE(t->colour[i]);
             ASSERT_EQ(d->SetRenderTarget(i, t->colour[i].Get()), Result::Ok);
         }
         // The alpha of 0 separates the formats: X8R8G8B8 stores none and reads back as 0xFF,
         // while the other two keep 0. The colour also shows the channel order: with red and blue
         // swapped, A8B8G8R8 would read as 0x0000FFFF.
         ASSERT_EQ(d->Clear(0, nullptr, gfx::kClearTarget, 0x00FFFF00u, 1.0f, 0), Result::Ok);
     },
     {{Where::Back, 3, 3}, {Where::Target1, 3, 3, 0xFFFFFF00u}, {Where::Target2, 3, 3, 0x00FFFF00u},
      {Where::Target3, 3, 3, 0x00FFFF00u}}},
    {"stretched from a plain surface",
     [](gfx::Device* d, SceneTargets*) {
         ClearGrey(d);
         Ref<gfx::Surface> plain = Quadrants(d);
         ASSERT_TRUE(plain);
         // Eight texels spread over 32 pixels make each texel 4 x 4, so the quadrants meet between
         // pixels 23 and 24 both ways (8 + 4 x 4 = 24).
         const Rect to{8, 8, 40, 40};
         ASSERT_EQ(d->StretchRect(plain.Get(), nullptr, BackBuffer(d).Get(), &to, gfx::TextureFilter::Point),
                   Result::Ok);
         // A second lock of part of the surface keeps the rest of it.
         gfx::LockedRect locked;
         // Locks a single texel, which turns from red to grey below.
         const Rect corner{0, 0, 1, 1};
         ASSERT_EQ(plain->LockRect(&locked, &corner, 0), Result::Ok);
         *static_cast<std::uint32_t*>(locked.bits) = kClearGrey;
         ASSERT_EQ(plain->UnlockRect(), Result::Ok);
         // As large as the surface itself, so texels map one to one: (48, 48) is the changed grey
         // texel, (49, 48) is still red, (52, 48) is the first green one and (55, 55) is the last
         // white one.
         const Rect again{48, 48, 56, 56};
         ASSERT_EQ(d->StretchRect(plain.Get(), nullptr, BackBuffer(d).Get(), &again, gfx::TextureFilter::Point),
                   Result::Ok);
     },
     [] {
         std::vector<Probe> p = Corners(Where::Back, 8, 8, 40, 40);
         // The first four points surround the spot where the quadrants meet; the other four read
         // the second copy.
         for (const auto& [x, y] : {std::pair{23u, 23u}, {24u, 23u}, {23u, 24u}, {24u, 24u}, {48u, 48u}, {49u, 48u},
                                    {55u, 55u}, {52u, 48u}}) {
             p.push_back({Where::Back, x, y});
         }
         return p;
     }()},
    {"stretched between targets",
     [](gfx::Device* d, SceneTargets* t) {
         MakeTargets(d, t, gfx::Format::A8R8G8B8);
         const Rect left{0, 0, 16, 16};
         const Rect right{16, 0, 32, 16};
         // The four targets are bound, so the red and blue clears also colour the back buffer.
         ASSERT_EQ(d->Clear(1, &left, gfx::kClearTarget, kRed, 1.0f, 0), Result::Ok);
         ASSERT_EQ(d->Clear(1, &right, gfx::kClearTarget, kBlue, 1.0f, 0), Result::Ok);
         // The extra targets are unbound before the grey clear, which would otherwise wipe the red
         // and blue that target 1 is to supply. Only the back buffer turns grey.
         for (std::uint32_t i = 1; i < gfx::kMaxRenderTargets; ++i) ASSERT_EQ(d->SetRenderTarget(i, nullptr), Result::Ok);
         ClearGrey(d);
         const Rect from{0, 0, 32, 16};
         // 32 x 16 becomes 64 x 32, doubled both ways, and the line between red and blue moves
         // from column 16 to column 32.
         const Rect to{0, 32, 64, 64};
         ASSERT_EQ(d->StretchRect(t->colour[1].Get(), &from, BackBuffer(d).Get(), &to, gfx::TextureFilter::Point),
                   Result::Ok);
     },
     [] {
         std::vector<Probe> p = Corners(Where::Back, 0, 32, 32, 64);
         const std::vector<Probe> second = Corners(Where::Back, 32, 32, 64, 64);
         p.insert(p.end(), second.begin(), second.end());
         // The last red pixel of the source, read after the copy: the grey clear and the stretch
         // must have left target 1 alone.
         p.push_back({Where::Target1, 15, 15});
         return p;
     }()},
    {"depth and stencil",
     [](gfx::Device* d, SceneTargets* t) {
         MakeDepth(d, t);
         // Puts known values everywhere first, depth 1.0 and stencil 0, for the two partial clears
         // to stand out against.
         ASSERT_EQ(d->Clear(0, nullptr, gfx::kClearDepth | gfx::kClearStencil, 0, 1.0f, 0), Result::Ok);
         const Rect area{8, 8, 24, 24};
         // Depth reads back on a 16-bit scale: 0.25 x 65535 is 16383.75, rounded to 16384, and 1.0
         // is 65535.
         ASSERT_EQ(d->Clear(1, &area, gfx::kClearDepth, 0, 0.25f, 0), Result::Ok);
         const Rect other{16, 16, 40, 40};
         // Just the stencil flag is given, so the depth argument of 0.0 must be ignored: (24, 24)
         // lies in this rectangle and keeps depth 65535. The two rectangles overlap from 16 to 24,
         // where both values must hold.
         ASSERT_EQ(d->Clear(1, &other, gfx::kClearStencil, 0, 0.0f, 7), Result::Ok);
     },
     {{Where::Depth, 8, 8, 16384}, {Where::Depth, 23, 23, 16384}, {Where::Depth, 24, 24, 65535},
      {Where::Depth, 8, 8}, {Where::Depth, 30, 30}, {Where::Stencil, 16, 16, 7}, {Where::Stencil, 39, 39, 7},
      {Where::Stencil, 15, 15, 0}, {Where::Stencil, 40, 40}}},
};

class GlClearTest : public GlSceneTest, public ::testing::WithParamInterface<SceneCase> {};

// MakeDevices has to come first, as the scene runs on the devices it creates.
TEST_P(GlClearTest, ReadsBackAsDrawn) {
    MakeDevices();
    RunScene(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scenes, GlClearTest, ::testing::ValuesIn(kClearScenes),
                         [](const ::testing::TestParamInfo<SceneCase>& info) {
                             // gtest takes letters, digits and underscores in a test name, so
                             // "scissor on" becomes scissor_on. Two scenes whose names become
                             // equal this way would clash.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // The cast is needed because isalnum is undefined for a negative
                                 // char.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

using GlDeviceTest = GlSceneTest;

TEST_F(GlDeviceTest, SampledTargetsResolve) {
    MakeDevices();
    for (gfx::MultisampleType samples : {gfx::MultisampleType::Samples2, gfx::MultisampleType::Samples4}) {
        SCOPED_TRACE(static_cast<int>(samples));
        Ref<gfx::Surface> target =
            Ref<gfx::Surface>::Adopt(device_->CreateRenderTarget(16, 16, gfx::Format::A8R8G8B8, samples, 0, false));
        ASSERT_TRUE(target);
        ASSERT_EQ(device_->SetRenderTarget(0, target.Get()), Result::Ok);
        ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, 0xFF123456u, 1.0f, 0), Result::Ok);
        std::uint32_t argb = 0;
        // A multisampled target has several samples for a pixel, so reading one colour back
        // depends on the resolve. The point is the last of the 16 x 16.
        ASSERT_TRUE(gfx::sdl::ReadSurfaceColor(target.Get(), 15, 15, &argb));
        EXPECT_EQ(argb, 0xFF123456u);
    }
}

// The back buffer into a system-memory surface: its rows as the device keeps them.
TEST_F(GlDeviceTest, TargetDataReadsBackIntoSystemMemory) {
    MakeDevices();
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, kClearGrey, 1.0f, 0), Result::Ok);
    // Half-open, so it covers columns 2 to 8 and rows 3 to 6.
    const Rect area{2, 3, 9, 7};
    ASSERT_EQ(device_->Clear(1, &area, gfx::kClearTarget, kRed, 1.0f, 0), Result::Ok);
    Ref<gfx::Surface> back = BackBuffer(device_.Get());
    gfx::SurfaceDesc desc;
    ASSERT_EQ(back->GetDesc(&desc), Result::Ok);
    // Made from the back buffer's own description, so the size and format of both surfaces match
    // for the copy.
    Ref<gfx::Surface> copy = Ref<gfx::Surface>::Adopt(
        device_->CreateOffscreenPlainSurface(desc.width, desc.height, desc.format, gfx::Pool::SystemMemory));
    ASSERT_TRUE(copy);
    ASSERT_EQ(device_->GetRenderTargetData(back.Get(), copy.Get()), Result::Ok);
    gfx::LockedRect locked;
    ASSERT_EQ(copy->LockRect(&locked, nullptr, gfx::kLockReadOnly), Result::Ok);
    // After the grey corner come two opposite corners inside the red area, then one point past its
    // right side, one below it, and the far corner of the surface.
    for (const auto& [x, y] : {std::pair{0u, 0u}, {2u, 3u}, {8u, 6u}, {9u, 6u}, {8u, 7u}, {kSize - 1, kSize - 1}}) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(locked.bits) +
                                                                 static_cast<std::size_t>(y) * locked.pitch);
        const bool inside = x >= 2 && x < 9 && y >= 3 && y < 7;
        // The top byte is left out of the comparison: the rows are in the back buffer's own
        // format, where that byte need not hold alpha.
        EXPECT_EQ(row[x] & 0x00FFFFFFu, (inside ? kRed : kClearGrey) & 0x00FFFFFFu) << x << ", " << y;
    }
    ASSERT_EQ(copy->UnlockRect(), Result::Ok);
}

// The count of a frame's passes: a new pass at each switch of targets (the back buffer's second
// pass a pass of its own, under the same name), each with its clears and copies and their
// pixels, the present's copy into the window last; the next frame counts from nothing.
TEST_F(GlDeviceTest, ThePassCountFollowsTheFramesTargets) {
    MakeDevices();
    // The headless device has no such count and says so with false.
    EXPECT_FALSE(gfx::sdl::CountPasses(headless_.Get(), true));
    ASSERT_TRUE(gfx::sdl::CountPasses(device_.Get(), true));
    Ref<gfx::Surface> back = BackBuffer(device_.Get());
    Ref<gfx::Surface> target = Ref<gfx::Surface>::Adopt(
        device_->CreateRenderTarget(16, 16, gfx::Format::A8R8G8B8, gfx::MultisampleType::None, 0, false));
    ASSERT_TRUE(target);
    ClearGrey(device_.Get());
    ASSERT_EQ(device_->SetRenderTarget(0, target.Get()), Result::Ok);
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, kRed, 1.0f, 0), Result::Ok);
    // Returning to the back buffer opens a third pass and does not add to the first.
    ASSERT_EQ(device_->SetRenderTarget(0, back.Get()), Result::Ok);
    const Rect area{2, 3, 9, 7};
    ASSERT_EQ(device_->Clear(1, &area, gfx::kClearTarget, kBlue, 1.0f, 0), Result::Ok);
    const Rect to{0, 0, 16, 8};
    // The copy goes into the back buffer while that is the bound target, so it belongs to the
    // third pass. It counts the pixels at its destination, 16 x 8 = 128, not the 256 of its
    // source.
    ASSERT_EQ(device_->StretchRect(target.Get(), nullptr, back.Get(), &to, gfx::TextureFilter::Point), Result::Ok);
    // The counts become readable at Present; before it there is no finished frame to report.
    EXPECT_TRUE(gfx::sdl::LastFramePasses(device_.Get()).empty());
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr), Result::Ok);
    EXPECT_EQ(BackPixel(15, 7), kRed);

    const std::vector<gfx::sdl::PassCounts> passes = gfx::sdl::LastFramePasses(device_.Get());
    ASSERT_EQ(passes.size(), 4u);
    struct Expected {
        std::uint32_t width;
        bool backBuffer;
        bool window;
        std::uint32_t clears;
        std::uint64_t clearedPixels;
        std::uint32_t copies;
        std::uint64_t copiedPixels;
    };
    // In order: the back buffer cleared whole, the small target, the back buffer again with 7 x 4
    // = 28 pixels cleared and the copy, and the window, which receives the whole back buffer as a
    // copy.
    const Expected expected[] = {{kSize, true, false, 1, kSize * kSize, 0, 0},
                                 {16, false, false, 1, 16 * 16, 0, 0},
                                 {kSize, true, false, 1, 7 * 4, 1, 16 * 8},
                                 {kSize, false, true, 0, 0, 1, kSize * kSize}};
    for (std::size_t i = 0; i < passes.size(); ++i) {
        SCOPED_TRACE(i);
        const gfx::sdl::PassCounts& p = passes[i];
        EXPECT_EQ(p.width, expected[i].width);
        // The height is compared with the expected width because these targets are square.
        EXPECT_EQ(p.height, expected[i].width);
        EXPECT_EQ(p.backBuffer, expected[i].backBuffer);
        EXPECT_EQ(p.window, expected[i].window);
        EXPECT_EQ(p.draws, 0u);
        EXPECT_EQ(p.clears, expected[i].clears);
        EXPECT_EQ(p.clearedPixels, expected[i].clearedPixels);
        EXPECT_EQ(p.copies, expected[i].copies);
        EXPECT_EQ(p.copiedPixels, expected[i].copiedPixels);
    }
    // The target value tells surfaces apart: the two back buffer passes share it and the small
    // target has another.
    EXPECT_EQ(passes[0].target, passes[2].target);
    EXPECT_NE(passes[0].target, passes[1].target);

    // A frame with no clears or draws still has the pass that copies into the window.
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr), Result::Ok);
    const std::vector<gfx::sdl::PassCounts> next = gfx::sdl::LastFramePasses(device_.Get());
    ASSERT_EQ(next.size(), 1u);
    EXPECT_TRUE(next[0].window);
    // Turning the count off also drops the counts of the last frame.
    ASSERT_TRUE(gfx::sdl::CountPasses(device_.Get(), false));
    EXPECT_TRUE(gfx::sdl::LastFramePasses(device_.Get()).empty());
}

TEST_F(GlDeviceTest, SampledBackBufferShows) {
    gfx::PresentParameters params;
    // With four samples a pixel, the back buffer has to be resolved before its picture can be
    // shown or read.
    params.multisample = gfx::MultisampleType::Samples4;
    MakeDevices(params);
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, 0xFF654321u, 1.0f, 0), Result::Ok);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr), Result::Ok);
    EXPECT_EQ(BackPixel(kSize - 1, 0), 0xFF654321u);
}

// The device draws with the back buffer's new size after a reset, and a frame drawn after a
// provoked loss and its reset equals the frame before it.
TEST_F(GlDeviceTest, ResetAndLossRedrawTheFrame) {
    MakeDevices();
    // Draws the same picture from the same calls each time, so two runs can be compared. A failed
    // ASSERT inside ends the lambda, not the test.
    const auto frame = [this] {
        ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, kClearGrey, 1.0f, 0), Result::Ok);
        const Rect area{2, 3, 9, 7};
        ASSERT_EQ(device_->Clear(1, &area, gfx::kClearTarget, kRed, 1.0f, 0), Result::Ok);
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr), Result::Ok);
    };
    frame();
    const std::vector<std::uint32_t> before = BackPicture();
    ASSERT_FALSE(before.empty());

    // The states have to come in this order: Present reports the loss, the level stays DeviceLost
    // until a reset is possible, then it becomes DeviceNotReset, and Reset succeeds from there.
    gfx::headless::LoseDevice(device_.Get());
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr), Result::DeviceLost);
    EXPECT_EQ(device_->TestCooperativeLevel(), Result::DeviceLost);
    gfx::headless::MakeResettable(device_.Get());
    ASSERT_EQ(device_->TestCooperativeLevel(), Result::DeviceNotReset);
    gfx::PresentParameters params;
    // The reset uses the device's current parameters, so the size and format stay the same and the
    // two pictures can be compared.
    ASSERT_EQ(device_->GetPresentParameters(&params), Result::Ok);
    ASSERT_EQ(device_->Reset(&params), Result::Ok);
    frame();
    const std::vector<std::uint32_t> after = BackPicture();
    EXPECT_EQ(after, before);
    // Writes both pictures out when they differ; the expectation above has already failed the test
    // by then.
    if (after != before) WriteMismatch("loss", kSize, kSize, before, after);

    // The new size differs in both directions. The last pixel is now (39, 23), and column 40 is
    // the first one outside.
    params.backBufferWidth = 40;
    params.backBufferHeight = 24;
    ASSERT_EQ(device_->Reset(&params), Result::Ok);
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, kBlue, 1.0f, 0), Result::Ok);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr), Result::Ok);
    EXPECT_EQ(BackPixel(39, 23), kBlue);
    std::uint32_t argb = 0;
    EXPECT_FALSE(gfx::sdl::ReadBackBufferPixel(device_.Get(), 40, 0, &argb));
}

// A full-screen back buffer is the window's whole drawable: a reset from 1280 x 720 to 1024 x 768
// resizes it, and the new back buffer reads back to its last pixel.
TEST_F(GlDeviceTest, AFullScreenResetResizesTheDrawable) {
    // Builds its own system and device in place of MakeDevices, since it asks for a full-screen
    // mode on the fixture's window.
    system_ = Ref<gfx::System>::Adopt(gfx::CreateSystem());
    ASSERT_TRUE(system_);
    gfx::PresentParameters params;
    params.windowed = false;
    params.backBufferWidth = 1280;
    params.backBufferHeight = 720;
    params.backBufferFormat = gfx::Format::X8R8G8B8;
    params.deviceWindow = window_.get();
    device_ = Ref<gfx::Device>::Adopt(system_->CreateDevice(0, gfx::DeviceType::Hardware, window_.get(),
                                                            gfx::kCreateHardwareVertexProcessing, &params));
    ASSERT_TRUE(device_);
    const auto show = [this](std::uint32_t colour) {
        ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, colour, 1.0f, 0), Result::Ok);
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr), Result::Ok);
    };
    // The offscreen driver's drawing surface keeps the size it was made with, though the drawable
    // follows the window: its pixels are looked at only on a driver with a screen.
    const bool screen = sdl::CurrentVideoDriver() != "offscreen";
    std::uint32_t argb = 0;
    show(kRed);
    EXPECT_EQ(BackPixel(1279, 719), kRed);
    // This read has to succeed with any driver, as it shows how far the drawable reaches; just the
    // colour depends on a real screen.
    EXPECT_TRUE(gfx::sdl::ReadWindowPixel(device_.Get(), 1279, 719, &argb));
    if (screen) {
        EXPECT_EQ(argb, kRed);
    }
    EXPECT_FALSE(gfx::sdl::ReadWindowPixel(device_.Get(), 1280, 0, &argb));

    // Narrower but taller than before, so a size kept from the first mode would be wrong both
    // ways: column 1024 must be gone and row 767 must exist.
    params.backBufferWidth = 1024;
    params.backBufferHeight = 768;
    ASSERT_EQ(device_->Reset(&params), Result::Ok);
    show(kBlue);
    EXPECT_EQ(BackPixel(1023, 767), kBlue);
    EXPECT_FALSE(gfx::sdl::ReadBackBufferPixel(device_.Get(), 1024, 0, &argb));
    EXPECT_TRUE(gfx::sdl::ReadWindowPixel(device_.Get(), 1023, 767, &argb));
    if (screen) {
        EXPECT_EQ(argb, kBlue);
    }
    EXPECT_FALSE(gfx::sdl::ReadWindowPixel(device_.Get(), 1024, 0, &argb));
    EXPECT_FALSE(gfx::sdl::ReadWindowPixel(device_.Get(), 0, 768, &argb));
}

// The device's colour cursor reaches the window it draws into: the image and hot spot as set,
// withdrawn by ShowCursor(false) and by a reset, back with ShowCursor(true).
TEST_F(GlDeviceTest, TheCursorImageReachesTheWindow) {
    MakeDevices();
    Ref<gfx::Surface> image = Ref<gfx::Surface>::Adopt(
        device_->CreateOffscreenPlainSurface(2, 2, gfx::Format::A8R8G8B8, gfx::Pool::SystemMemory));
    ASSERT_TRUE(image);
    gfx::LockedRect locked;
    ASSERT_EQ(image->LockRect(&locked, nullptr, 0), Result::Ok);
    // Two opaque texels, a clear one and a half-clear one, so the comparison further down covers
    // alpha as well as colour.
    const std::uint32_t texels[4] = {kRed, 0x00000000u, kBlue, 0x80FFFFFFu};
    for (std::uint32_t y = 0; y < 2; ++y) {
        // Copies two texels, 8 bytes, for each row and steps by the surface's pitch, which may be
        // larger.
        std::memcpy(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch, texels + 2 * y, 8);
    }
    ASSERT_EQ(image->UnlockRect(), Result::Ok);
    EXPECT_EQ(window_->GetCursorImage(), nullptr);
    // A width of 2 allows the hot spots 0 and 1. The refused call must also leave the window
    // without a cursor.
    EXPECT_EQ(device_->SetCursorProperties(2, 0, image.Get()), Result::InvalidCall);  // the hot spot outside
    EXPECT_EQ(window_->GetCursorImage(), nullptr);
    ASSERT_EQ(device_->SetCursorProperties(1, 0, image.Get()), Result::Ok);
    // The image is at the window as soon as it is set, with no ShowCursor call before.
    const CursorImage* shown = window_->GetCursorImage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 2u);
    EXPECT_EQ(shown->height, 2u);
    EXPECT_EQ(shown->hotX, 1u);
    EXPECT_EQ(shown->hotY, 0u);
    // The window's pixels are packed, four texels in a row, whatever the pitch of the surface was.
    EXPECT_EQ(shown->pixels, std::vector<std::uint32_t>(texels, texels + 4));

    (void)device_->ShowCursor(false);
    EXPECT_EQ(window_->GetCursorImage(), nullptr);
    (void)device_->ShowCursor(true);
    ASSERT_NE(window_->GetCursorImage(), nullptr);
    gfx::PresentParameters params;
    ASSERT_EQ(device_->GetPresentParameters(&params), Result::Ok);
    ASSERT_EQ(device_->Reset(&params), Result::Ok);
    EXPECT_EQ(window_->GetCursorImage(), nullptr);
}

// The display's modes where it lists some; the offscreen driver lists none a back buffer can take,
// so the game finds the configuration's there, as before.
TEST_F(GlDeviceTest, DisplayModesComeFromTheDisplay) {
    system_ = Ref<gfx::System>::Adopt(gfx::CreateSystem());
    ASSERT_TRUE(system_);
    gfx::DisplayMode desktop;
    ASSERT_EQ(system_->GetAdapterDisplayMode(0, &desktop), Result::Ok);
    const std::uint32_t count = system_->AdapterModeCount(0, gfx::Format::X8R8G8B8);
    std::vector<gfx::DisplayMode> modes(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        ASSERT_EQ(system_->EnumAdapterMode(0, gfx::Format::X8R8G8B8, i, &modes[i]), Result::Ok);
    }
    gfx::DisplayMode past;
    // Valid indexes run from 0 to count - 1, so count itself is the first one refused.
    EXPECT_EQ(system_->EnumAdapterMode(0, gfx::Format::X8R8G8B8, count, &past), Result::InvalidCall);
    if (sdl::CurrentVideoDriver() != "offscreen") {
        EXPECT_GT(count, 0u);
        // The modes of a real display can't be known in advance, so they are just checked for a
        // size above zero.
        for (const gfx::DisplayMode& m : modes) EXPECT_TRUE(m.width > 0 && m.height > 0);
        return;
    }
    // A fresh Config holds the default modes. After the filter for X8R8G8B8 the system's list must
    // match them in number and in order.
    const gfx::headless::Config config;
    EXPECT_EQ(desktop, config.desktopMode);
    std::vector<gfx::DisplayMode> expected;
    for (const gfx::DisplayMode& m : config.modes) {
        if (m.format == gfx::Format::X8R8G8B8) expected.push_back(m);
    }
    EXPECT_EQ(modes, expected);
}

// A device made while the offscreen display stands for a test's desktop takes that desktop's one
// mode as the display's; once the back end is shut down, the next start-up finds the modes the
// display answered with before, not the last desktop's.
TEST_F(GlDeviceTest, AShutDownPutsBackTheModesADeviceTookFromTheDisplay) {
    if (sdl::CurrentVideoDriver() != "offscreen") GTEST_SKIP() << "only the offscreen display stands for a desktop";
    // Makes a system of its own and lets it go on return, so the answer does not come from a
    // system made earlier.
    const auto modesNow = [] {
        auto system = Ref<gfx::System>::Adopt(gfx::CreateSystem());
        std::vector<gfx::DisplayMode> modes(system->AdapterModeCount(0, gfx::Format::X8R8G8B8));
        for (std::uint32_t i = 0; i < modes.size(); ++i)
            EXPECT_EQ(system->EnumAdapterMode(0, gfx::Format::X8R8G8B8, i, &modes[i]), Result::Ok);
        return modes;
    };
    const std::vector<gfx::DisplayMode> before = modesNow();
    // The desktop stands while the device is made, and 0 by 0 then takes it away. A mode of 1280 x
    // 720 seen after that was remembered from the device.
    sdl::SetOffscreenDesktop(1280, 720);
    MakeDevices();
    sdl::SetOffscreenDesktop(0, 0);
    // What uses the back end has to go before ShutDown: the devices and their systems first, the
    // window last.
    headless_.Reset();
    headlessSystem_.Reset();
    device_.Reset();
    system_.Reset();
    window_.reset();
    // The mode outlives the device and the system that took it; it goes at the shutdown below.
    const std::vector<gfx::DisplayMode> taken = modesNow();
    ASSERT_EQ(taken.size(), 1u) << "the device took the desktop's one mode";
    EXPECT_EQ(taken[0].width, 1280u);
    ShutDown();
    EXPECT_EQ(modesNow(), before);
}

// The caps come from the driver, and a render-target format passes the check exactly when a target
// of it can be made and drawn into.
TEST_F(GlDeviceTest, CapsAndChecksFollowTheDriver) {
    MakeDevices();
    gfx::Caps fromSystem;
    gfx::Caps fromDevice;
    // The system and the device are asked separately and have to agree.
    ASSERT_EQ(system_->GetDeviceCaps(0, gfx::DeviceType::Hardware, &fromSystem), Result::Ok);
    ASSERT_EQ(device_->GetDeviceCaps(&fromDevice), Result::Ok);
    EXPECT_EQ(fromSystem.maxTextureWidth, fromDevice.maxTextureWidth);
    EXPECT_EQ(fromSystem.numSimultaneousRenderTargets, fromDevice.numSimultaneousRenderTargets);
    EXPECT_GE(fromDevice.maxTextureWidth, 2048u);
    EXPECT_EQ(fromDevice.numSimultaneousRenderTargets, 4u);  // every OpenGL 3.3 driver draws into 8
    EXPECT_EQ(fromDevice.vertexShaderVersion, gfx::VertexProgramVersion(3, 0));
    EXPECT_EQ(fromDevice.pixelShaderVersion, gfx::PixelProgramVersion(3, 0));
    EXPECT_NE(fromDevice.primitiveMiscCaps & gfx::kMiscIndependentWriteMasks, 0u);
    EXPECT_NE(fromDevice.primitiveMiscCaps & gfx::kMiscSeparateAlphaBlend, 0u);

    // Walks the format numbers from 1 up to BlockRgbaA8, so a format placed after that one would
    // not be covered. Depth formats are passed over, as they can't be colour targets.
    for (std::uint32_t n = 1; n <= static_cast<std::uint32_t>(gfx::Format::BlockRgbaA8); ++n) {
        const auto format = static_cast<gfx::Format>(n);
        if (gfx::IsDepthFormat(format)) continue;
        SCOPED_TRACE(n);
        const bool offered = system_->CheckDeviceFormat(0, gfx::DeviceType::Hardware, gfx::Format::X8R8G8B8,
                                                        gfx::kUsageRenderTarget, gfx::ResourceType::Surface,
                                                        format) == Result::Ok;
        Ref<gfx::Surface> target = Ref<gfx::Surface>::Adopt(
            device_->CreateRenderTarget(2, 2, format, gfx::MultisampleType::None, 0, false));
        // Becomes true when the target is made, is accepted in slot 0, is cleared to white and
        // reads back with some colour. Alpha is masked out, as it may read as opaque for a format
        // that stores no colour.
        bool drawn = false;
        if (target && device_->SetRenderTarget(0, target.Get()) == Result::Ok &&
            device_->Clear(0, nullptr, gfx::kClearTarget, 0xFFFFFFFFu, 1.0f, 0) == Result::Ok) {
            std::uint32_t argb = 0;
            drawn = gfx::sdl::ReadSurfaceColor(target.Get(), 1, 1, &argb) && (argb & 0x00FFFFFFu) != 0;
        }
        // Works both ways: a format that is offered but can't be drawn fails, and so does one that
        // can be drawn but is not offered.
        EXPECT_EQ(offered, drawn);
    }
    for (gfx::MultisampleType samples : {gfx::MultisampleType::Samples2, gfx::MultisampleType::Samples4}) {
        EXPECT_EQ(system_->CheckDeviceMultisampleType(0, gfx::DeviceType::Hardware, gfx::Format::A8R8G8B8, true,
                                                      samples, nullptr),
                  Result::Ok);
    }
}

// Reads the picture in the window, where BackPixel reads the back buffer. If the read fails, the
// expectation names the point and 0 is returned.
std::uint32_t WindowPixel(gfx::Device* device, std::uint32_t x, std::uint32_t y) {
    std::uint32_t argb = 0;
    EXPECT_TRUE(gfx::sdl::ReadWindowPixel(device, x, y, &argb)) << x << ", " << y;
    return argb;
}

// The whole back buffer fills the window; a source and a destination rectangle show that part
// there, top row on top, and leave the rest of the window as it was.
TEST_F(GlDeviceTest, PresentShowsTheRectanglesAsked) {
    gfx::PresentParameters params;
    params.swapEffect = gfx::SwapEffect::Copy;
    MakeDevices(params);
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, kClearGrey, 1.0f, 0), Result::Ok);
    // A band at the top alone tells up from down: OpenGL counts rows from the bottom, so a picture
    // shown upside down would be grey at row 2.
    const Rect top{0, 0, kSize, 8};
    ASSERT_EQ(device_->Clear(1, &top, gfx::kClearTarget, kRed, 1.0f, 0), Result::Ok);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr), Result::Ok);
    EXPECT_EQ(WindowPixel(device_.Get(), 5, 2), kRed);
    EXPECT_EQ(WindowPixel(device_.Get(), 5, 20), kClearGrey);

    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, kBlue, 1.0f, 0), Result::Ok);
    const Rect corner{0, 0, 16, 16};
    ASSERT_EQ(device_->Clear(1, &corner, gfx::kClearTarget, kGreen, 1.0f, 0), Result::Ok);
    // The green corner is shown 40 pixels further right and down. If the whole back buffer were
    // presented instead, (40, 40) would be blue.
    const Rect source{0, 0, 16, 16};
    const Rect dest{40, 40, 56, 56};
    ASSERT_EQ(device_->Present(&source, &dest, nullptr), Result::Ok);
    EXPECT_EQ(WindowPixel(device_.Get(), 40, 40), kGreen);
    EXPECT_EQ(WindowPixel(device_.Get(), 55, 55), kGreen);
    // These two points lie diagonally just outside the destination, past its last corner and
    // before its first.
    EXPECT_NE(WindowPixel(device_.Get(), 56, 56), kGreen);
    EXPECT_NE(WindowPixel(device_.Get(), 39, 39), kGreen);
}

// A frame presented while a test has the screen's draws dropped holds no picture: the window keeps
// the last frame shown, and the next frame presented with the draws back shows again.
TEST_F(GlDeviceTest, APresentOfADroppedFrameLeavesTheWindowAsItWas) {
    gfx::PresentParameters params;
    params.swapEffect = gfx::SwapEffect::Copy;
    MakeDevices(params);
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, kRed, 1.0f, 0), Result::Ok);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr), Result::Ok);
    platform::sdl::SetScreenDrawsDropped(true);
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, kBlue, 1.0f, 0), Result::Ok);
    // The result is kept and asserted after the setting is put back. An ASSERT here could return
    // early and leave the draws dropped for the tests that follow.
    const Result dropped = device_->Present(nullptr, nullptr, nullptr);
    platform::sdl::SetScreenDrawsDropped(false);
    // Present reports success even though the window does not change.
    ASSERT_EQ(dropped, Result::Ok);
    EXPECT_EQ(WindowPixel(device_.Get(), 5, 5), kRed);
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, kGreen, 1.0f, 0), Result::Ok);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr), Result::Ok);
    EXPECT_EQ(WindowPixel(device_.Get(), 5, 5), kGreen);
}

// Frames keep neither a call log nor host copies of the targets they clear.
TEST_F(GlDeviceTest, FramesKeepNoLogAndNoHostPixels) {
    MakeDevices();
    Ref<gfx::Surface> target = Ref<gfx::Surface>::Adopt(
        device_->CreateRenderTarget(kSize, kSize, gfx::Format::A8R8G8B8, gfx::MultisampleType::None, 0, false));
    ASSERT_TRUE(target);
    Ref<gfx::Surface> back = Ref<gfx::Surface>::Adopt(device_->GetBackBuffer(0));
    const Rect part{1, 1, 5, 5};
    // Goes through an offscreen target and the back buffer each frame, so anything kept per call
    // would pile up over 10000 frames.
    for (int i = 0; i < 10000; ++i) {
        ASSERT_EQ(device_->SetRenderTarget(0, target.Get()), Result::Ok);
        // The frame number sits in the low bits, so the colour changes from frame to frame. The
        // last one, 9999, is 0x270F and leaves the opaque alpha untouched.
        ASSERT_EQ(device_->Clear(1, &part, gfx::kClearTarget, 0xFF000000u | static_cast<std::uint32_t>(i), 1.0f, 0),
                  Result::Ok);
        ASSERT_EQ(device_->SetRenderTarget(0, back.Get()), Result::Ok);
        ASSERT_EQ(device_->BeginScene(), Result::Ok);
        ASSERT_EQ(device_->Clear(1, &part, gfx::kClearTarget, kGreen, 1.0f, 0), Result::Ok);
        ASSERT_EQ(device_->EndScene(), Result::Ok);
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr), Result::Ok);
    }
    EXPECT_TRUE(gfx::headless::Calls(device_.Get()).empty());
    EXPECT_EQ(gfx::headless::HostPixelBytes(device_.Get(), gfx::Pool::Default), 0u);
    // The count of presents shows that the frames really ran, so the empty log above does not come
    // from a device that did nothing.
    EXPECT_EQ(gfx::headless::GetStats(device_.Get()).presents, 10000u);
    EXPECT_EQ(BackPixel(1, 1), kGreen);
}

}  // namespace
}  // namespace platform::gltest
