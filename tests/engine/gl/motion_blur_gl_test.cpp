// Motion blur on the OpenGL device: a square drawn by the demo motion-blur library with the
// previous frame's palette moved sideways blends its screen motion over the picture; with no
// motion it leaves the picture as it was. The demo figure drawn through the submesh drawer takes
// its previous palette from the draw state's palette memory the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/io/input_stream.h"
#include "engine/scene/camera.h"
#include "engine/scene/model_object.h"
#include "engine/scene/submesh_drawer.h"
#include "engine/shader/illumination_blur_shaders.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/matrix.h"
#include "engine_gl_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/figure_source.h"
#include "tools/databuild/g1m_writer.h"
#include "tools/databuild/shader_library_source.h"

namespace {

using namespace zorel::gltest;

// In radians. At distance 5 the half width of the view is tan(0.4) x 5 = 2.114, so the square's
// edges lie at clip 1 / 2.114 = 0.473. Both tests work out their expected colour from these two
// constants.
constexpr float kBlurFieldOfView = 0.8f;
constexpr float kBlurDistance = 5.0f;

// Both tests set the previous camera equal to the current one, so the motion they measure comes
// from the bones alone.
class MotionBlurGlTest : public EngineGlTest {
protected:
    void SetUp() override {
        EngineGlTest::SetUp();
        if (HasFatalFailure()) return;
        manager_ = vhgl::GetShaderStateManager(device_, nullptr);
        ASSERT_NE(manager_, nullptr);
        camera_.SetLookAt({0, 0, kBlurDistance, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0.0f, kBlurFieldOfView, 1.0f, 20.0f, 1.0f, 1.0f);
        // Held by address, so a test that points camera_ elsewhere changes what this environment
        // refers to.
        environment_.camera = &camera_;
        manager_->SetPassEnvironment(&environment_);
        file_ = OpenDemoLibrary(databuild::BuildDemoMotionBlurLibrary);
        ASSERT_NE(file_, nullptr);
        blur_ = PlaceShader<vhgl::CMotionBlurShader>();
        vhgl::IMemoryAllocator* allocator = blur_->allocator;
        // One element more than counted, so data() points at real storage even for a count of 0.
        vs_.assign(file_->VsCount() + 1, nullptr);
        ps_.assign(file_->PsCount() + 1, nullptr);
        blocks_.assign(2 * file_->TechniqueBlockSize() + 1, 0);
        ASSERT_TRUE(blur_->Create(device_, allocator, file_, own_, sizeof own_, &vhgl::kMotionBlurDeclaration, 0,
                                  nullptr, vs_.data(), ps_.data(), blocks_.data(), nullptr));
    }

    // Also runs when SetUp stopped early, hence the null tests. The manager lets go of the
    // environment before the fixture that owns it is destroyed.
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
        // Static, so the address given to SetPreviousBones stays valid after this function
        // returns; the rows are filled in afresh on each call.
        static float previous[3][4];
        // Three rows of a matrix with the translation in the last column: x becomes x + shift, y
        // and z stay.
        const float rows[3][4] = {{1, 0, 0, shift}, {0, 1, 0, 0}, {0, 0, 1, 0}};
        std::memcpy(previous, rows, sizeof previous);
        blur_->previousViewProjection = camera_.viewProjection;
        // The matrix above is assigned straight to a field, so its bit in the block's change mask
        // is raised by hand here.
        blur_->GetOwnBlock()->changed |= 1u << vhgl::CMotionBlurShader::kPrevW2P;
        manager_->SetShaderMatrixParameter(0, vhgl::MatrixIdentity());
        ASSERT_TRUE(blur_->SetSkinning(0, 0, 32, 0));
        ASSERT_TRUE(blur_->Activate());
        ASSERT_EQ(blur_->GetPassCount(), 1u);
        ASSERT_TRUE(blur_->BeginPass(0));
        // Goes between BeginPass and Commit, so that the previous bone is in place when the
        // parameters are committed for the draw.
        blur_->SetPreviousBones(previous, 1);
        ASSERT_TRUE(blur_->Commit());
        device_->ApplyRenderTargets();
        const float vertices[6][3] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        DrawPositions(vertices, 6);
        // An assertion that fails inside DrawPositions leaves only that helper. The tests repeat
        // this check after DrawSquare for the same reason.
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
    // Worked out: 0.5 / 2.114 = 0.2365, halved and negated -0.1183.
    const double motion = -0.5 * 0.5 / (std::tan(kBlurFieldOfView * 0.5) * kBlurDistance);
    // Motion from -1 to 1 is stored as 0 to 1, with no motion at the middle: (-0.1183 x 0.5 + 0.5)
    // x 255 = 112.4, so red is 112. Green carries the vertical motion, which is 0 here, and so
    // comes out near 128.
    const auto red = static_cast<int>(std::lround((motion * 0.5 + 0.5) * 255.0));
    const std::uint32_t inside = Pixel(32, 32);
    EXPECT_NEAR(static_cast<int>(inside >> 16 & 0xFF), red, 2);
    EXPECT_NEAR(static_cast<int>(inside >> 8 & 0xFF), 128, 2);
    EXPECT_EQ(inside & 0xFF, 0u);
    // The masks leave alpha out of the comparison.
    EXPECT_EQ(Pixel(2, 2) & 0x00FFFFFFu, kGrey & 0x00FFFFFFu) << "outside the square";
    std::printf("moved: %08X inside the square (red %d expected)\n", inside, red);

    // Not moved: nothing is blended in.
    ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8, Abgr(kGrey), 1.0f, 0));
    // The clear just before this wiped the first draw's colour from the centre, so grey there
    // afterwards shows that this draw added nothing.
    DrawSquare(0.0f);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Pixel(32, 32) & 0x00FFFFFFu, kGrey & 0x00FFFFFFu);
}

// The demo figure in its rest pose, drawn through the submesh drawer with a palette built by the
// figure itself; the previous frame's copies of its blocks are the same palette moved `shift`
// to the right. Doubled: each block's copy right behind it; beside: the whole palette once more
// behind the first.
TEST_F(MotionBlurGlTest, TheDrawerHandsTheFigureItsPreviousPalette) {
    databuild::DemoFigure demo;
    std::string error;
    ASSERT_TRUE(databuild::LoadDemoFigure(zorel::test::DemoFolder(), &demo, &error)) << error;
    const std::string bytes = databuild::WriteG1m(demo.figure);
    vhgl::CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
    vhgl::CModelData* figure = vhgl::ReadModelDataChunks(&stream, device_, nullptr, nullptr);
    ASSERT_NE(figure, nullptr);
    // One identity more than there are nodes; the object gets the address of the second, so index
    // -1 is inside the vector too.
    std::vector<vhgl::S_MATRIX> nodes(figure->skeletonSets[0].nodeCount + 1, vhgl::MatrixIdentity());
    vhgl::CModelObject object;
    object.Attach(figure, nullptr, nullptr, nullptr);
    object.attach.first.nodeMatrices = nodes.data() + 1;
    // The node matrices have to be in place before UpdateSkeleton, and that before
    // BuildMatrixPalette in the loop. No root matrix is passed, so the figure is not turned.
    object.GetModelNodeMatrices();
    object.UpdateSkeleton(nullptr);
    const vhgl::S_MATERIAL_BINDING& binding = figure->meshGroups->groups[0].bindings[0];
    const vhgl::S_SUBMESH_DRAW_ITEM item{0, 0, static_cast<std::uint16_t>(binding.submeshCount), binding.submeshes};
    const std::uint32_t paletteSize = figure->meshGroups->groups[0].paletteSize;
    // Raised to the middle of the figure but at the same distance as for the square, so the same
    // formula gives the expected red.
    camera_.SetLookAt({0, 0.9f, kBlurDistance, 1}, {0, 0.9f, 0, 1}, {0, 1, 0, 0}, 0.0f, kBlurFieldOfView, 1.0f, 20.0f, 1.0f, 1.0f);
    manager_->SetPassEnvironment(&environment_);
    const float shift = 0.5f;
    const double motion = -0.5 * shift / (std::tan(kBlurFieldOfView * 0.5) * kBlurDistance);
    const auto red = static_cast<int>(std::lround((motion * 0.5 + 0.5) * 255.0));

    // Mode 2 looks for the previous block right behind the current one, mode 1 a whole palette
    // further on. The last row has offset 0, which names the current block itself, so the shifted
    // copies that are written for it as well go unused.
    struct Row {
        std::uint8_t mode;
        std::uint8_t offset;
        bool moved;
        const char* what;
    } const rows[] = {
        {2, 1, true, "doubled"},
        {1, 1, true, "beside"},
        {2, 0, false, "no earlier pose"},
    };
    std::uint32_t movedPixels = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Three float4 an entry, the translation last in each: the copy moves along x.
        std::vector<float> memory(12 * std::size_t{2 * paletteSize}, 0.0f);
        // The memory has room for two palettes, enough for either layout. Mode 2 makes the object
        // leave a gap behind each block for its copy; mode 0 packs the blocks together.
        object.paletteMode = row.mode == 2 ? 2 : 0;
        object.paletteTarget = memory.data();
        ASSERT_GT(object.BuildMatrixPalette(), 0u);
        // Positions and counts are in entries of 12 floats. Float 3 ends the first row and is the
        // x translation, so only that one is shifted.
        auto copy = [&](std::size_t from, std::size_t to, std::size_t entries) {
            for (std::size_t e = 0; e < entries; ++e) {
                for (int f = 0; f < 12; ++f) memory[12 * (to + e) + f] = memory[12 * (from + e) + f];
                memory[12 * (to + e) + 3] += shift;
            }
        };
        if (row.mode == 1) {
            copy(0, paletteSize, paletteSize);
        } else {
            // Walks the doubled blocks in the order the submeshes use them. Bone maps of 3 and 5
            // entries have their blocks at 0 and 6 and their copies at 3 and 11, and end at 16.
            std::size_t at = 0;
            // No bone map has this number, so the first submesh always starts a block.
            std::uint32_t last = UINT32_MAX;
            for (std::uint32_t s = 0; s < binding.submeshCount; ++s) {
                const std::uint32_t map = figure->submeshes->records[binding.submeshes[s]].boneMap;
                // Neighbouring submeshes with the same bone map share one block. Only the last map
                // is remembered: maps 0, 0, 1, 0 make three blocks, not two.
                if (map == last) continue;
                const std::uint32_t count = figure->boneMaps->records[map].count;
                copy(at, at + count, count);
                at += 2 * std::size_t{count};
                last = map;
            }
        }
        vhgl::S_SUBMESH_DRAW_STATE state;
        state.paletteMemory = memory.data();
        state.previousMode = row.mode;
        state.previousOffset = row.offset;

        // The first row draws into the scene that is already open; the later ones need a fresh
        // grey picture, or pixels of the row before would be counted again.
        if (&row != rows) {
            ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8, Abgr(kGrey), 1.0f, 0));
        }
        blur_->previousViewProjection = camera_.viewProjection;
        blur_->GetOwnBlock()->changed |= 1u << vhgl::CMotionBlurShader::kPrevW2P;
        ASSERT_TRUE(blur_->Activate());
        ASSERT_EQ(blur_->GetPassCount(), 1u);
        ASSERT_TRUE(blur_->BeginPass(0));
        gfx::Device* d = device_->GetPlatformDevice();
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::CullMode, static_cast<std::uint32_t>(gfx::CullMode::None)),
                  gfx::Result::Ok);
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::DepthEnable, 0), gfx::Result::Ok);
        device_->ApplyRenderTargets();
        // A new drawer for each row, so its draw count starts again and must be 2 every time.
        vhgl::CSubmeshDrawer drawer(device_, manager_);
        drawer.DrawSubmeshes(blur_, object, item, state);
        blur_->EndPass();
        blur_->EndPasses();
        blur_->Deactivate();
        Show();
        EXPECT_EQ(drawer.stats.draws, 2u);

        std::uint32_t drawn = 0;
        std::uint32_t near = 0;
        for (std::uint32_t y = 0; y < kSize; ++y) {
            for (std::uint32_t x = 0; x < kSize; ++x) {
                const std::uint32_t p = Pixel(x, y);
                // A pixel counts as drawn only if its colour changed, so a figure blended in with
                // no motion counts as not drawn at all.
                if ((p & 0x00FFFFFFu) == (kGrey & 0x00FFFFFFu)) continue;
                ++drawn;
                const int r = static_cast<int>(p >> 16 & 0xFF);
                const int g = static_cast<int>(p >> 8 & 0xFF);
                // The slack in red covers parts of the figure in front of or behind z = 0: at
                // distance 4.8 instead of 5 the value is 111.8 instead of 112.4.
                if (std::abs(r - red) <= 4 && std::abs(g - 128) <= 2 && (p & 0xFF) == 0) ++near;
            }
        }
        std::printf("%s: %u figure pixels carry the motion (red %d expected), of %u drawn\n", row.what, near, red,
                    drawn);
        if (row.moved) {
            EXPECT_GT(drawn, 60u) << "the figure shows";
            EXPECT_EQ(near, drawn) << "every pixel of the figure moved by the previous palette";
            // The first moved row sets the count that the second one has to match.
            if (movedPixels == 0) movedPixels = drawn;
            EXPECT_EQ(drawn, movedPixels) << "the whole figure in either layout";
        } else {
            EXPECT_EQ(drawn, 0u) << "the current block as the previous one: nothing moved";
        }
    }
    // The object lets go of the model first, so that the release below is the last one and returns
    // 0.
    object.ReleaseResources();
    EXPECT_EQ(figure->Release(), 0);
}

}  // namespace
