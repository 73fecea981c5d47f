// Motion blur on the OpenGL device: a square drawn by the demo motion-blur library with the
// previous frame's palette moved sideways blends its screen motion over the picture; with no
// motion it leaves the picture as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/io/input_stream.h"
#include "engine/scene/camera.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/illumination_blur_shaders.h"
#include "engine/system/matrix.h"
#include "engine_gl_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/shader_library_source.h"

namespace {

using namespace zorel::gltest;

constexpr float kFieldOfView = 0.8f;
constexpr float kDistance = 5.0f;

class MotionBlurGlTest : public EngineGlTest {
protected:
    void SetUp() override {
        EngineGlTest::SetUp();
        if (HasFatalFailure()) return;
        manager_ = vhgl::GetShaderStateManager(device_, nullptr);
        ASSERT_NE(manager_, nullptr);
        camera_.SetLookAt({0, 0, kDistance, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0.0f, kFieldOfView, 1.0f, 20.0f, 1.0f, 1.0f);
        environment_.camera = &camera_;
        manager_->SetPassEnvironment(&environment_);
        file_ = OpenDemoLibrary(databuild::BuildDemoMotionBlurLibrary);
        ASSERT_NE(file_, nullptr);
        blur_ = PlaceShader<vhgl::CMotionBlurShader>();
        vhgl::IMemoryAllocator* allocator = blur_->allocator;
        vs_.assign(file_->VsCount() + 1, nullptr);
        ps_.assign(file_->PsCount() + 1, nullptr);
        blocks_.assign(2 * file_->TechniqueBlockSize() + 1, 0);
        ASSERT_TRUE(blur_->Create(device_, allocator, file_, own_, sizeof own_, &vhgl::kMotionBlurDeclaration, 0,
                                  nullptr, vs_.data(), ps_.data(), blocks_.data(), nullptr));
    }

    void TearDown() override {
        if (blur_ != nullptr) blur_->Release();
        if (file_ != nullptr) file_->Release();
        if (manager_ != nullptr) {
            manager_->SetPassEnvironment(nullptr);
            manager_->Release();
        }
        vhgl::ResetShaderStateManager();
        EngineGlTest::TearDown();
    }

    // The square from (-1, -1) to (1, 1) at the origin, this frame unmoved, in the previous frame
    // moved by `shift` along x; the same camera both frames.
    void DrawSquare(float shift) {
        static float previous[3][4];
        const float rows[3][4] = {{1, 0, 0, shift}, {0, 1, 0, 0}, {0, 0, 1, 0}};
        std::memcpy(previous, rows, sizeof previous);
        blur_->previousViewProjection = camera_.viewProjection;
        blur_->GetOwnBlock()->changed |= 1u << vhgl::CMotionBlurShader::kPrevW2P;
        manager_->SetShaderMatrixParameter(0, vhgl::MatrixIdentity());
        ASSERT_TRUE(blur_->SetSkinning(0, 0, 32, 0));
        ASSERT_TRUE(blur_->Activate());
        ASSERT_EQ(blur_->GetPassCount(), 1u);
        ASSERT_TRUE(blur_->BeginPass(0));
        blur_->SetPreviousBones(previous, 1);
        ASSERT_TRUE(blur_->Commit());
        device_->ApplyRenderTargets();
        const float vertices[6][3] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        DrawPositions(vertices, 6);
        ASSERT_FALSE(HasFatalFailure());
        blur_->EndPass();
        blur_->EndPasses();
        blur_->Deactivate();
        Show();
    }

    vhgl::CShaderStateManager* manager_ = nullptr;
    vhgl::CCamera camera_;
    vhgl::S_PASS_ENVIRONMENT environment_;
    vhgl::CShaderFile* file_ = nullptr;
    vhgl::CMotionBlurShader* blur_ = nullptr;
    alignas(16) std::uint8_t own_[4096];
    std::vector<vhgl::S_BINDING_TABLE*> vs_;
    std::vector<vhgl::S_BINDING_TABLE*> ps_;
    std::vector<std::uint8_t> blocks_;
};

TEST_F(MotionBlurGlTest, TheScreenMotionBlendsOverThePicture) {
    // Moved 0.5 to the right in the previous frame: a move to the left of 0.5 / (tan(0.4) x 5) in
    // clip space, half that on the screen, weighted fully.
    DrawSquare(0.5f);
    ASSERT_FALSE(HasFatalFailure());
    const double motion = -0.5 * 0.5 / (std::tan(kFieldOfView * 0.5) * kDistance);
    const auto red = static_cast<int>(std::lround((motion * 0.5 + 0.5) * 255.0));
    const std::uint32_t inside = Pixel(32, 32);
    EXPECT_NEAR(static_cast<int>(inside >> 16 & 0xFF), red, 2);
    EXPECT_NEAR(static_cast<int>(inside >> 8 & 0xFF), 128, 2);
    EXPECT_EQ(inside & 0xFF, 0u);
    EXPECT_EQ(Pixel(2, 2) & 0x00FFFFFFu, kGrey & 0x00FFFFFFu) << "outside the square";
    std::printf("moved: %08X inside the square (red %d expected)\n", inside, red);

    // Not moved: nothing is blended in.
    ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8, Abgr(kGrey), 1.0f, 0));
    DrawSquare(0.0f);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Pixel(32, 32) & 0x00FFFFFFu, kGrey & 0x00FFFFFFu);
}

}  // namespace
