// The demo's effects drawn: each played by the headless player for sixty frames of 1/30 s from
// seed 1 (the mesh effect given the demo's effect meshes on the headless device), then culled
// into a display list by the game's camera and built; its draw records and vertices against the
// effect's golden file.
#include <cstring>
#include <set>
#include <string>
#include <vector>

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
            for (std::uint32_t i = 0; i < buffer.records.front; ++i) chosen.insert(vhgl::RecordMesh(&buffer.records, &buffer.records.records[i]));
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

// The vertices of a demo effect after thirty frames from seed 1, placed at `at` and looked at from
// a camera as far from it as the identity's camera is from the origin. The rain is made in the battle
// field's units, falling from 700 above its place: the camera looks at it from as far off.
struct SPlacementView {
    float lift;
    float distance;
    float farClip;
};
SPlacementView PlacementViewOf(const std::string& name) {
    return name == "rain" ? SPlacementView{400.0f, 2000.0f, 5000.0f} : SPlacementView{1.0f, 8.0f, 100.0f};
}

class DemoPlacementTest : public DemoDrawTest {
protected:
    std::vector<vhgl::S_EFFECT_VERTEX> VerticesAt(const std::string& source, const vhgl::S_VECTOR4& at) {
        std::vector<vhgl::S_EFFECT_VERTEX> out;
        fxsim::FxPlayer player;
        std::string error;
        EXPECT_TRUE(player.Load(source, 0, &error)) << error;
        if (!player.Start(1)) return out;
        const float placed[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, at.x, at.y, at.z, 1};
        player.Place(placed);
        for (int frame = 0; frame < 30; ++frame) (void)player.Step(1.0f / 30, false);
        const SPlacementView v = PlacementViewOf(GetParam());
        vhgl::CCamera camera;
        camera.SetLookAt({at.x, at.y + v.lift, at.z - v.distance, 1}, {at.x, at.y + v.lift, at.z, 1}, {0, 1, 0, 0}, 0.0f, 0.7853982f, 1.0f,
                         v.farClip, 1.0f, 1.0f);
        const vhgl::S_CAMERA view = camera;
        EXPECT_TRUE(effects_->BeginDisplayList(list_, &view, nullptr, nullptr));
        player.Draw(list_->Register(), list_->Camera());
        effects_->EndDisplayList();
        const vhgl::S_EFFECT_LIST_BUFFER& buffer = *list_->CurrentBuffer();
        out.resize(buffer.vertexCount);
        if (!out.empty()) std::memcpy(out.data(), buffer.vertices, out.size() * sizeof out[0]);
        player.Stop();
        return out;
    }
};

// A playing effect's particles are born where the game places it, not at the world's origin: the
// emitters' frames (and a volume test's) follow the container they play in.
TEST_P(DemoPlacementTest, ParticlesAreBornWhereTheEffectIsPlaced) {
    std::string source;
    ASSERT_TRUE(platform::ReadWholeFile(platform::JoinPath(DemoFolder(), "effects/" + std::string(GetParam()) + ".txt"), source));
    const vhgl::S_VECTOR4 at{300.0f, 20.0f, -150.0f, 1.0f};
    const std::vector<vhgl::S_EFFECT_VERTEX> home = VerticesAt(source, {0, 0, 0, 1});
    const std::vector<vhgl::S_EFFECT_VERTEX> placed = VerticesAt(source, at);
    ASSERT_FALSE(home.empty()) << "something is drawn";
    ASSERT_EQ(placed.size(), home.size());
    for (std::size_t v = 0; v < home.size(); ++v) {
        EXPECT_NEAR(placed[v].x - home[v].x, at.x, 0.01f) << "vertex " << v;
        EXPECT_NEAR(placed[v].y - home[v].y, at.y, 0.01f) << "vertex " << v;
        EXPECT_NEAR(placed[v].z - home[v].z, at.z, 0.01f) << "vertex " << v;
    }
}

// The effects whose vertices are drawn at world positions, at the scale of this camera (the quads'
// and meshes' corners are offsets from their centres).
INSTANTIATE_TEST_SUITE_P(Demo, DemoPlacementTest,
                         ::testing::Values("sparks", "dust", "swirl", "rain", "comet", "arc", "rope", "fountain", "wake",
                                           "ground_dust"));

}  // namespace
}  // namespace zorel::test
