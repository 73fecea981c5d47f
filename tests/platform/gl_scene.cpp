/*
 * Draws the same scripted scene on the OpenGL device and on a headless one, and compares chosen
 * pixels, depths and stencil values. SetUp starts the platform and makes the window, and
 * MakeDevices then creates both devices from one set of parameters. It has to succeed before
 * RunScene or the back buffer readers are used. RunScene plays the script on each device with its
 * own SceneTargets, then holds every probe against a fixed value or against the headless reading.
 * If a back buffer probe differs, it also writes pictures through WriteMismatch.
 */
#include "gl_scene.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/headless/gfx_headless.h"
#include "platform/sdl/gfx_sdl.h"
#include "tools/databuild/png_file.h"

namespace platform::gltest {
namespace {

// Takes the distance of each colour channel by itself and sets alpha to full, so the picture is
// visible whatever the inputs' alpha: 0xFF102030 against 0xFF1F2000 gives 0xFF0F0030.
std::uint32_t Difference(std::uint32_t a, std::uint32_t b) {
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        out |= static_cast<std::uint32_t>(std::abs(ca - cb)) << shift;
    }
    return out;
}

// The returned pointer is borrowed. For the back buffer the reference is kept in *back, which must
// outlive the use of the pointer; the others belong to targets. A surface the script never made
// comes back null, and Read turns that into a failure.
gfx::Surface* Pick(gfx::Device* device, const SceneTargets& targets, Where where, Ref<gfx::Surface>* back) {
    switch (where) {
        case Where::Back:
            *back = Ref<gfx::Surface>::Adopt(device->GetBackBuffer(0));
            return back->Get();
        case Where::Target1: return targets.colour[1].Get();
        case Where::Target2: return targets.colour[2].Get();
        case Where::Target3: return targets.colour[3].Get();
        case Where::Depth:
        case Where::Stencil: return targets.depth.Get();
    }
    return nullptr;
}

// Reads a probe on the OpenGL device (gl true) or the headless one.
bool Read(bool gl, gfx::Surface* surface, const Probe& p, std::uint32_t* value) {
    if (surface == nullptr) return false;
    if (p.where == Where::Depth) {
        // Depth is turned into rounded 1/65535ths, the unit Probe::expected uses: 0.5 becomes
        // 32768.
        float depth = 0.0f;
        const bool ok = gl ? gfx::sdl::ReadSurfaceDepth(surface, p.x, p.y, &depth)
                           : gfx::headless::ReadDepth(surface, p.x, p.y, &depth);
        *value = static_cast<std::uint32_t>(depth * 65535.0f + 0.5f);
        return ok;
    }
    if (p.where == Where::Stencil) {
        return gl ? gfx::sdl::ReadSurfaceStencil(surface, p.x, p.y, value)
                  : gfx::headless::ReadStencil(surface, p.x, p.y, value);
    }
    return gl ? gfx::sdl::ReadSurfaceColor(surface, p.x, p.y, value)
              : gfx::headless::ReadColor(surface, p.x, p.y, value);
}

}  // namespace

std::string WriteMismatch(const std::string& name, std::uint32_t width, std::uint32_t height,
                          const std::vector<std::uint32_t>& expected, const std::vector<std::uint32_t>& actual) {
    // The result of making the folder is ignored because it usually exists from an earlier
    // mismatch. If it can't be made, the checks on WritePng below report it.
    const std::string folder = "gl-mismatch";
    ::mkdir(folder.c_str(), 0755);
    std::vector<std::uint32_t> difference(actual.size());
    for (std::size_t i = 0; i < actual.size() && i < expected.size(); ++i) {
        difference[i] = Difference(expected[i], actual[i]);
    }
    const std::string base = folder + "/" + name;
    EXPECT_TRUE(databuild::WritePng(base + "-expected.png", width, height, expected));
    EXPECT_TRUE(databuild::WritePng(base + "-actual.png", width, height, actual));
    EXPECT_TRUE(databuild::WritePng(base + "-difference.png", width, height, difference));
    return folder;
}

void GlSceneTest::SetUp() {
    // CI runs every test on the offscreen driver; a run by hand may name another.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // SDL picks its video driver when its video part starts, so the variable has to be set before
    // this call.
    ASSERT_TRUE(StartUp());
    WindowDesc desc;
    desc.className = "main";
    desc.title = "scene";
    desc.style = kWindowStylePopup;
    desc.rect = {0, 0, static_cast<std::int32_t>(kSize), static_cast<std::int32_t>(kSize)};
    window_ = Window::Create(desc);
    ASSERT_NE(window_, nullptr) << "the video driver gives no window";
}

// Devices go before the systems that made them, the window after the device that presents to it,
// and the platform last. GoogleTest also calls this when SetUp has failed, so members may still be
// empty.
void GlSceneTest::TearDown() {
    headless_.Reset();
    headlessSystem_.Reset();
    device_.Reset();
    system_.Reset();
    window_.reset();
    ShutDown();
}

void GlSceneTest::MakeDevices(const gfx::PresentParameters& wanted) {
    gfx::PresentParameters params = wanted;
    params.windowed = true;
    params.deviceWindow = window_.get();
    params.backBufferWidth = kSize;
    params.backBufferHeight = kSize;
    if (params.backBufferFormat == gfx::Format::Unknown) params.backBufferFormat = gfx::Format::X8R8G8B8;
    params.presentInterval = gfx::kPresentIntervalImmediate;
    // Copied before the first CreateDevice, which gets a pointer to params and could change them.
    // Both devices thus start from the same request, apart from the window the headless one does
    // without.
    gfx::PresentParameters twin = params;
    system_ = Ref<gfx::System>::Adopt(gfx::CreateSystem());
    ASSERT_TRUE(system_);
    device_ = Ref<gfx::Device>::Adopt(system_->CreateDevice(0, gfx::DeviceType::Hardware, window_.get(),
                                                            gfx::kCreateHardwareVertexProcessing, &params));
    ASSERT_TRUE(device_) << "the video driver gives no OpenGL 3.3 core context";
    headlessSystem_ = Ref<gfx::System>::Adopt(gfx::CreateHeadlessSystem());
    ASSERT_TRUE(headlessSystem_);
    twin.deviceWindow = nullptr;
    headless_ = Ref<gfx::Device>::Adopt(headlessSystem_->CreateDevice(0, gfx::DeviceType::Hardware, nullptr,
                                                                      gfx::kCreateHardwareVertexProcessing, &twin));
    ASSERT_TRUE(headless_);
}

std::uint32_t GlSceneTest::BackPixel(std::uint32_t x, std::uint32_t y) {
    std::uint32_t argb = 0;
    EXPECT_TRUE(gfx::sdl::ReadBackBufferPixel(device_.Get(), x, y, &argb)) << x << ", " << y;
    return argb;
}

std::vector<std::uint32_t> GlSceneTest::BackPicture() {
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(kSize) * kSize);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            // One failed read gives up the whole picture, and the empty vector tells RunScene to
            // write no pictures.
            if (!gfx::sdl::ReadBackBufferPixel(device_.Get(), x, y, &picture[y * kSize + x])) return {};
        }
    }
    return picture;
}

void GlSceneTest::RunScene(const SceneCase& scene) {
    SCOPED_TRACE(scene.name);
    SceneTargets glTargets;
    SceneTargets twinTargets;
    for (auto [device, targets] : {std::pair{device_.Get(), &glTargets}, std::pair{headless_.Get(), &twinTargets}}) {
        ASSERT_EQ(device->BeginScene(), gfx::Result::Ok);
        scene.script(device, targets);
        ASSERT_EQ(device->EndScene(), gfx::Result::Ok);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr), gfx::Result::Ok);
    }
    bool mismatch = false;
    // Starts as a copy of what was drawn, and only pixels whose probe failed are overwritten. The
    // difference picture then shows just those points.
    std::vector<std::uint32_t> expectedPicture = BackPicture();
    const std::vector<std::uint32_t> actualPicture = expectedPicture;
    for (const Probe& p : scene.probes) {
        Ref<gfx::Surface> glBack;
        Ref<gfx::Surface> twinBack;
        std::uint32_t actual = 0;
        ASSERT_TRUE(Read(true, Pick(device_.Get(), glTargets, p.where, &glBack), p, &actual)) << p.x << ", " << p.y;
        std::uint32_t expected = p.expected;
        // The marker has the same bits as opaque white, so a probe that expects 0xFFFFFFFF is
        // checked against the headless device and not against a fixed value.
        if (expected == kFromHeadless) {
            ASSERT_TRUE(Read(false, Pick(headless_.Get(), twinTargets, p.where, &twinBack), p, &expected));
        }
        const bool depth = p.where == Where::Depth;
        // Depths may differ by one step of 1/65535, to allow for rounding; colours and stencil
        // values must match exactly. The larger value comes first because unsigned subtraction
        // would wrap.
        const bool same = depth ? (actual > expected ? actual - expected : expected - actual) <= 1 : actual == expected;
        EXPECT_TRUE(same) << "probe " << static_cast<int>(p.where) << " at " << p.x << ", " << p.y << ": expected 0x"
                          << std::hex << expected << ", got 0x" << actual;
        if (!same && p.where == Where::Back) {
            mismatch = true;
            if (!expectedPicture.empty()) expectedPicture[p.y * kSize + p.x] = expected;
        }
    }
    if (mismatch && !actualPicture.empty()) {
        // Where the headless device keeps the picture, the whole of it is the expectation.
        Ref<gfx::Surface> twinBack = Ref<gfx::Surface>::Adopt(headless_->GetBackBuffer(0));
        std::vector<std::uint32_t> twin(actualPicture.size());
        bool whole = true;
        // Index 130 is pixel (2, 2). The loop stops at the first pixel the headless device can't
        // give, and its picture is then not used.
        for (std::uint32_t i = 0; i < twin.size() && whole; ++i) {
            whole = gfx::headless::ReadColor(twinBack.Get(), i % kSize, i / kSize, &twin[i]);
        }
        // A single probe with a fixed value means the headless picture isn't the full expectation,
        // so the patched copy is written in its place.
        const bool fromTwin = std::all_of(scene.probes.begin(), scene.probes.end(),
                                          [](const Probe& p) { return p.expected == kFromHeadless; });
        ADD_FAILURE() << "pictures in "
                      << WriteMismatch(scene.name, kSize, kSize, whole && fromTwin ? twin : expectedPicture,
                                       actualPicture);
    }
}

}  // namespace platform::gltest
