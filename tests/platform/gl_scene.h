// Scenes drawn by the OpenGL device on SDL's offscreen video driver and read back, beside the
// same scene on the headless device where that one keeps the pixels. A mismatch leaves expected,
// actual and difference pictures in gl-mismatch/ under the test's working folder.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/window.h"

namespace platform::gltest {

using gfx::Ref;

inline constexpr std::uint32_t kSize = 64;

// The surfaces a script makes, per device, so that probes can read them.
struct SceneTargets {
    std::array<Ref<gfx::Surface>, gfx::kMaxRenderTargets> colour;  // colour[0] unused: the back buffer
    Ref<gfx::Surface> depth;
};

// Runs on the device and the headless twin alike.
using SceneScript = void (*)(gfx::Device* device, SceneTargets* targets);

enum class Where : std::uint8_t { Back, Target1, Target2, Target3, Depth, Stencil };

inline constexpr std::uint32_t kFromHeadless = 0xFFFFFFFFu;

struct Probe {
    Where where = Where::Back;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    // A8R8G8B8, a stencil value, or a depth in 1/65535ths; kFromHeadless: what the headless
    // device read at the same place.
    std::uint32_t expected = kFromHeadless;
};

struct SceneCase {
    const char* name;
    SceneScript script;
    std::vector<Probe> probes;
};

class GlSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A windowed device on the offscreen window and the headless device beside it, both with
    // kSize x kSize back buffers (params as given otherwise).
    void MakeDevices(const gfx::PresentParameters& params);
    void MakeDevices() { MakeDevices(gfx::PresentParameters{}); }
    // Runs the script on both devices inside a scene, presents, and checks every probe.
    void RunScene(const SceneCase& scene);

    [[nodiscard]] std::uint32_t BackPixel(std::uint32_t x, std::uint32_t y);
    // The whole back buffer of the OpenGL device, rows from the top.
    [[nodiscard]] std::vector<std::uint32_t> BackPicture();

    std::unique_ptr<Window> window_;
    Ref<gfx::System> system_;
    Ref<gfx::Device> device_;
    Ref<gfx::System> headlessSystem_;
    Ref<gfx::Device> headless_;
};

// Writes <name>-expected.png, -actual.png and -difference.png; returns the folder.
std::string WriteMismatch(const std::string& name, std::uint32_t width, std::uint32_t height,
                          const std::vector<std::uint32_t>& expected, const std::vector<std::uint32_t>& actual);

}  // namespace platform::gltest
