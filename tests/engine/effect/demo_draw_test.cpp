// The demo's effects drawn: each played by the headless player for sixty frames of 1/30 s from
// seed 1 (the mesh effect given the demo's effect meshes on the headless device), then culled
// into a display list by the game's camera and built; its draw records and vertices against the
// effect's golden file.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/device/graphics_device.h"
#include "engine/effect/effect_display_list.h"
#include "engine/effect/effect_mesh.h"
#include "engine/effect/effect_system.h"
#include "engine/io/input_stream.h"
#include "engine/scene/camera.h"
#include "platform/file.h"
#include "platform/gfx/device.h"
#include "tests/engine/effect/effect_fixture.h"
#include "tests/engine/effect/list_dump.h"
#include "tests/engine/graphics_device_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/effect_meshes.h"
#include "tools/fxsim/fx_player.h"

namespace zorel::test {
namespace {

class DemoDrawTest : public EffectArenaTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        EffectArenaTest::SetUp();
        nativeGfx_ = platform::gfx::CreateHeadlessSystem();
        ASSERT_NE(nativeGfx_, nullptr);
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = nativeGfx_;
        device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
        ASSERT_NE(device_, nullptr);
        ASSERT_TRUE(device_->ApplyDisplayParams(GameDisplayParams(), true));
        const vhgl::S_EFFECT_SYSTEM_SETTINGS settings{1u << 16};
        effects_ = vhgl::CreateEffectSystem(device_, &settings, nullptr);
        ASSERT_NE(effects_, nullptr);
        list_ = effects_->CreateDisplayList(256, 64, 1, nullptr, 2048, 0);
        ASSERT_NE(list_, nullptr);
    }
    void TearDown() override {
        if (list_ != nullptr) list_->Release();
        if (effects_ != nullptr) effects_->Release();
        if (device_ != nullptr) device_->Release();
        if (nativeGfx_ != nullptr) nativeGfx_->Release();
        EffectArenaTest::TearDown();
    }

    platform::gfx::System* nativeGfx_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    vhgl::CEffectSystem* effects_ = nullptr;
    vhgl::CDX9EffectDisplayList* list_ = nullptr;
};

TEST_P(DemoDrawTest, SixtyFramesMatchTheGoldenDrawRecordsAndVertices) {
    const std::string name = GetParam();
    std::string source;
    ASSERT_TRUE(platform::ReadWholeFile(platform::JoinPath(DemoFolder(), "effects/" + name + ".txt"), source));
    std::string dump;
    {
        fxsim::FxPlayer player;
        std::string error;
        ASSERT_TRUE(player.Load(source, 0, &error)) << error;
        ASSERT_TRUE(player.Start(1));
        vhgl::CEffectMeshContainer* meshes = nullptr;
        if (name == "debris") {
            std::string bytes;
            ASSERT_TRUE(databuild::WriteG1em(databuild::DemoEffectMeshes(), &bytes));
            vhgl::CByteArrayInputStream in;
            ASSERT_TRUE(in.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
            meshes = vhgl::ReadEffectMeshFile(device_, &in, nullptr, nullptr);
            ASSERT_NE(meshes, nullptr);
            player.SetMeshes(meshes);
        }
        for (int frame = 0; frame < 60; ++frame) (void)player.Step(1.0f / 30, false);
        vhgl::CCamera camera;
        camera.SetLookAt({0, 1, -8, 1}, {0, 1, 0, 1}, {0, 1, 0, 0}, 0.0f, 0.7853982f, 1.0f, 100.0f, 1.0f, 1.0f);
        const vhgl::S_CAMERA view = camera;
        ASSERT_TRUE(effects_->BeginDisplayList(list_, &view, nullptr, nullptr));
        player.Draw(list_->Register(), list_->Camera());
        effects_->EndDisplayList();
        const vhgl::S_EFFECT_LIST_BUFFER& buffer = *list_->CurrentBuffer();
        dump = DumpListBuffer(buffer);
        if (meshes != nullptr) {
            // Near and far debris are drawn with different meshes.
            std::set<const void*> chosen;
            for (std::uint32_t i = 0; i < buffer.records.front; ++i) chosen.insert(buffer.records.records[i].meshRecord);
            EXPECT_GT(chosen.size(), 1u);
        }
        player.Stop();
        if (meshes != nullptr) {
            EXPECT_EQ(meshes->Release(), 0) << "the instance gave its references back";
        }
    }
    EXPECT_NE(dump.find("\nv00 "), std::string::npos) << "something is drawn";
    ExpectGolden(dump, DemoFolder() + "/../tests/engine/effect/demo_" + name + ".golden");
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoDrawTest, ::testing::Values("comet", "arc", "debris", "rope", "fountain"));

}  // namespace
}  // namespace zorel::test
