// The demo post effect run through the post-effect system on the OpenGL device: the technique's
// result texture shown on the back buffer texel for texel and read back after Present. The plain
// copy, brightness and contrast over a grey ramp, and the glare of one bright pixel.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/io/input_stream.h"
#include "engine/shader/post_effect.h"
#include "engine/shader/post_effect_shader.h"
#include "engine/shader/post_effect_textures.h"
#include "engine_gl_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/png_file.h"
#include "platform/file.h"
#include "tools/databuild/post_effect_source.h"
#include "tools/databuild/post_effect_writer.h"

namespace {

using namespace zorel::gltest;

enum DemoTechnique : std::uint32_t { kCopy, kBrightness, kGlare };
constexpr std::int32_t kResultKey = 2;  // texResult, the third texture of the demo file

int Channel(std::uint32_t argb, int shift) { return static_cast<int>(argb >> shift & 0xFFu); }

class PostEffectGlTest : public EngineGlTest {
protected:
    void SetUp() override {
        EngineGlTest::SetUp();
        if (HasFatalFailure()) return;
        system = vhgl::CreatePostEffectSystem(nullptr, device_);
        ASSERT_NE(system, nullptr);
        creator = vhgl::CreatePostEffectTextureCreator(nullptr, device_, 32);
        ASSERT_NE(creator, nullptr);
        system->SetTextureCreator(creator);
        scene = device_->CreateTexture(kSize, kSize, 1, vhgl::kFormatCodeA8R8G8B8, 0);
        ASSERT_NE(scene, nullptr);
        creator->SetSlotTexture(scene, 0);
        depth = device_->CreateTextureWithSurfaces(kSize, kSize, 1, vhgl::kFormatCodeR32F, 0, 0);
        ASSERT_NE(depth, nullptr);
        creator->SetSlotTexture(depth, 1);
        std::string bytes;
        std::string error;
        ASSERT_TRUE(databuild::BuildDemoPostEffect(zorel::test::DemoFolder(), false, &bytes, &error)) << error;
        Load(bytes);
    }

    // The post effect of the file in place of the one before, with a new container.
    void Load(const std::string& bytes) {
        if (container != nullptr) container->Release();
        if (effect != nullptr) effect->Release();
        container = nullptr;
        vhgl::CByteArrayInputStream stream;
        ASSERT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
        effect = system->CreatePostEffect(&stream, nullptr);
        ASSERT_NE(effect, nullptr);
        container = effect->CreateParamContainer(0);
        ASSERT_NE(container, nullptr);
    }

    void TearDown() override {
        if (container != nullptr) container->Release();
        if (effect != nullptr) effect->Release();
        if (scene != nullptr) scene->Release();
        if (depth != nullptr) depth->Release();
        if (creator != nullptr) creator->Release();
        if (system != nullptr) {
            EXPECT_EQ(system->Release(), 0);
        }
        EngineGlTest::TearDown();
    }

    // The scene texture from a picture of ARGB words, rows from the top.
    void FillScene(const std::vector<std::uint32_t>& picture) {
        void* bits = nullptr;
        const std::int32_t pitch = scene->LockRect(&bits, 0, vhgl::kTextureLockPlain);
        ASSERT_NE(bits, nullptr);
        for (std::uint32_t y = 0; y < kSize; ++y) {
            std::memcpy(static_cast<std::uint8_t*>(bits) + static_cast<std::size_t>(y) * pitch, &picture[y * kSize],
                        kSize * 4);
        }
        scene->UnlockRect(0);
    }

    // Runs the technique over the scene, puts its result on the back buffer one texel a pixel
    // and reads it back after Present. Values a functor derives reach its pass at the next run:
    // a warm-up run first.
    std::vector<std::uint32_t> Run(std::uint32_t technique, bool warmUp = false) {
        if (warmUp) {
            EXPECT_TRUE(effect->Render(scene, technique, container));
        }
        EXPECT_TRUE(effect->Render(scene, technique, container));
        vhgl::CDX9Texture* result = effect->TextureList()->Find(kResultKey);
        EXPECT_NE(result, nullptr);
        if (result == nullptr) return {};
        EXPECT_EQ(result->entry.width, kSize);
        shown_ = result->entry;
        shown_.sampler.filter = 0;  // point sampling: each pixel its texel
        EXPECT_TRUE(device_->Begin2D());
        device_->SetTextureStageMode(1, nullptr);  // texture times the white vertex colour
        device_->SetTexture(0, &shown_);
        device_->DrawRect2D({0, 0, static_cast<float>(kSize), static_cast<float>(kSize)}, {0, 0, 1, 1}, 0xFFFFFFFFu,
                            0.5f);
        device_->End2D();
        Show();
        return Picture();
    }

    void SetFloats(const char* name, std::initializer_list<float> values) {
        std::vector<float> v(values);
        ASSERT_TRUE(container->SetValueByName(name, v.data(), static_cast<std::uint32_t>(v.size() * 4))) << name;
    }

    static void WriteMismatch(const std::string& name, const std::vector<std::uint32_t>& expected,
                              const std::vector<std::uint32_t>& actual) {
        ::mkdir("gl-mismatch", 0755);
        std::vector<std::uint32_t> difference(actual.size(), 0xFF000000u);
        for (std::size_t i = 0; i < actual.size() && i < expected.size(); ++i) {
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = std::abs(Channel(expected[i], shift) - Channel(actual[i], shift));
                difference[i] |= static_cast<std::uint32_t>(std::min(255, d * 16)) << shift;
            }
        }
        const std::string base = "gl-mismatch/" + name;
        EXPECT_TRUE(databuild::WritePng(base + "-expected.png", kSize, kSize, expected));
        EXPECT_TRUE(databuild::WritePng(base + "-actual.png", kSize, kSize, actual));
        EXPECT_TRUE(databuild::WritePng(base + "-difference.png", kSize, kSize, difference));
    }

    vhgl::CPostEffectSystem* system = nullptr;
    vhgl::CPostEffectTextureCreator* creator = nullptr;
    vhgl::CDX9Texture* scene = nullptr;
    vhgl::CDX9Texture* depth = nullptr;
    vhgl::CPostEffect* effect = nullptr;
    vhgl::CPostEffectParamContainer* container = nullptr;
    vhgl::S_DX9_GD_TEX_CTX shown_{};
};

TEST_F(PostEffectGlTest, ThePlainCopyReproducesTheSceneTexelForTexel) {
    // Every texel its own colour: any shift, flip or blend between neighbours shows.
    std::vector<std::uint32_t> picture(kSize * kSize);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            picture[y * kSize + x] = 0xFF000000u | (x * 4 + 1) << 16 | (y * 4 + 2) << 8 | ((x * 7 + y * 13) & 0xFFu);
        }
    }
    FillScene(picture);
    const std::vector<std::uint32_t> actual = Run(kCopy);
    ASSERT_EQ(actual.size(), picture.size());
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) wrong += actual[i] != picture[i] ? 1 : 0;
    EXPECT_EQ(wrong, 0u) << "first at " << std::distance(actual.begin(), std::mismatch(actual.begin(), actual.end(),
                                                                                         picture.begin()).first);
    if (wrong != 0) WriteMismatch("post-effect-copy", picture, actual);
}

TEST_F(PostEffectGlTest, BrightnessAndContrastFollowTheFormulaOverAGreyRamp) {
    // A grey ramp from left to right; the colour correction after it is left plain (white tint).
    std::vector<std::uint32_t> picture(kSize * kSize);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            const std::uint32_t g = x * 255 / (kSize - 1);
            picture[y * kSize + x] = 0xFF000000u | g << 16 | g << 8 | g;
        }
    }
    FillScene(picture);
    SetFloats("cTint", {1, 1, 1, 1});
    struct Case {
        const char* what;
        float brightness;
        float contrast;
    };
    const Case cases[] = {
        {"plain", 0.0f, 0.0f},
        {"brighter", 0.2f, 0.0f},
        {"more contrast", 0.0f, 0.5f},
        {"less contrast and darker", -0.1f, -0.4f},
    };
    for (const Case& k : cases) {
        SetFloats("cBrightness", {k.brightness, k.brightness, k.brightness});
        SetFloats("cContrast", {k.contrast, k.contrast, k.contrast});
        const float average = 0.5f;
        const float scale = k.contrast > 0.0f ? 1.0f / (1.0f - k.contrast) : 1.0f - k.contrast;
        const float offset = k.contrast > 0.0f ? (k.brightness - k.contrast * average) / (1.0f - k.contrast)
                                               : average * k.contrast + k.brightness;
        const std::vector<std::uint32_t> actual = Run(kBrightness, true);
        ASSERT_EQ(actual.size(), picture.size());
        int worst = 0;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            const float grey = static_cast<float>(picture[i] & 0xFFu) / 255.0f;
            const float want = std::clamp(grey * scale + offset, 0.0f, 1.0f) * 255.0f;
            for (int shift = 0; shift < 24; shift += 8) {
                worst = std::max(worst, static_cast<int>(std::ceil(std::fabs(Channel(actual[i], shift) - want))));
            }
        }
        EXPECT_LE(worst, 2) << k.what;
        ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8, Abgr(kGrey), 1.0f, 0));
    }
}

// One white pixel on black through the glare with everything above black bright: its light
// spread over the five levels and added back, strong enough to read in bytes.
TEST_F(PostEffectGlTest, TheGlareOfOneBrightPixelIsSymmetricAndFallsOff) {
    // The demo's source with the glare's work targets in half floats: in bytes a single pixel's
    // light is lost to rounding once the blur has spread it.
    std::string text;
    const std::string folder = platform::JoinPath(zorel::test::DemoFolder(), "posteffect");
    ASSERT_TRUE(platform::ReadWholeFile(platform::JoinPath(folder, "posteffect.txt"), text));
    for (const char* name : {"target half 1 ", "target glare 1 ", "target quarter 1 "}) {
        const std::size_t at = text.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        text[at + std::strlen(name) - 2] = '3';
    }
    databuild::PostEffectSource source;
    std::string error;
    ASSERT_TRUE(databuild::ParsePostEffectSource(text, folder, &source, &error)) << error;
    std::string bytes;
    ASSERT_TRUE(databuild::WritePostEffect(source, false, &bytes, &error)) << error;
    Load(bytes);
    constexpr std::uint32_t kSpot = kSize / 2;
    std::vector<std::uint32_t> picture(kSize * kSize, 0xFF000000u);
    picture[kSpot * kSize + kSpot] = 0xFFFFFFFFu;
    FillScene(picture);
    SetFloats("cThreshold", {0.0f});
    SetFloats("cLayerScale", {64.0f});
    const std::vector<std::uint32_t> actual = Run(kGlare);
    ASSERT_EQ(actual.size(), picture.size());
    auto red = [&](std::uint32_t x, std::uint32_t y) { return Channel(actual[y * kSize + x], 16); };
    EXPECT_EQ(red(kSpot, kSpot), 255);
    // Mirrored about the pixel (row and column 0 have no mirror inside the picture).
    int worstX = 0;
    int worstY = 0;
    for (std::uint32_t y = 1; y < kSize; ++y) {
        for (std::uint32_t x = 1; x < kSize; ++x) {
            if (x == kSpot && y == kSpot) continue;
            const std::uint32_t mx = 2 * kSpot - x;
            const std::uint32_t my = 2 * kSpot - y;
            if (!(mx == kSpot && y == kSpot)) worstX = std::max(worstX, std::abs(red(x, y) - red(mx, y)));
            if (!(x == kSpot && my == kSpot)) worstY = std::max(worstY, std::abs(red(x, y) - red(x, my)));
        }
    }
    EXPECT_LE(worstX, 2) << "left-right";
    EXPECT_LE(worstY, 2) << "up-down";
    // Never brighter further out along the row, the column and the diagonal, and well down at
    // the edge.
    struct Ray {
        const char* what;
        int dx;
        int dy;
    };
    for (const Ray& ray : {Ray{"right", 1, 0}, Ray{"down", 0, 1}, Ray{"left", -1, 0}, Ray{"up", 0, -1},
                           Ray{"diagonal", 1, 1}}) {
        int previous = 255;
        std::uint32_t x = kSpot + ray.dx;
        std::uint32_t y = kSpot + ray.dy;
        const int near = red(x, y);
        int last = near;
        for (; x < kSize && y < kSize; x += ray.dx, y += ray.dy) {
            last = red(x, y);
            EXPECT_LE(last, previous) << ray.what << " at " << x << ", " << y;
            previous = last;
        }
        EXPECT_GE(near, 16) << ray.what;
        EXPECT_GE(near - last, 10) << ray.what;
    }
    // Only the red channel was read: the glare of white is grey.
    EXPECT_EQ(Channel(actual[kSpot * kSize + kSpot + 3], 0), red(kSpot + 3, kSpot));
}

}  // namespace
