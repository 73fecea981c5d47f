// The map stage's eighteen shaders made over the demo link file on the OpenGL device, which
// compiles each program when it is created: every kind gets its shader, and each shader's
// programs all compile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/shader/shader.h"
#include "render/view_set.h"
#include "stage/scenery/stage_shaders.h"
#include "tests/engine/gl/engine_gl_fixture.h"
#include "tools/databuild/shader_link_writer.h"

namespace zorel::gltest {
namespace {

using StageShadersGlTest = EngineGlTest;

TEST_F(StageShadersGlTest, EveryKindCompilesOnTheDevice) {
    // The demo archive's kinds (demo/archive.txt, entry 505).
    const std::vector<std::string> kinds = {"terrain",       "terrain_highlight", "terrain_far", "terrain_far_highlight",
                                            "terrain",       "terrain_road",      "stream_water", "terrain_river",
                                            "grass",         "constant_color",    "calm_water",  "cloud",
                                            "constant_color", "effect",           "effect",      "effect",
                                            "effect",        "effect"};
    std::string link;
    std::string error;
    ASSERT_TRUE(databuild::BuildStageShadersEntry(zorel::test::DemoFolder(), kinds, &link, &error)) << error;
    ReleaseTechniqueShaders();
    StageShaderSlots slots;
    slots.fill(kNoStageShader);
    EXPECT_TRUE(CreateStageShadersFrom(reinterpret_cast<const std::uint8_t*>(link.data()),
                                       static_cast<std::uint32_t>(link.size()), slots, nullptr));
    for (int i = 0; i < kStageShaderKinds; ++i) {
        vhgl::CShader* shader = StageShaderOf(slots[static_cast<std::size_t>(i)]);
        ASSERT_NE(shader, nullptr) << "kind " << i << " (" << kinds[static_cast<std::size_t>(i)] << ")";
        EXPECT_TRUE(shader->LoadAllPrograms()) << "kind " << i << " (" << kinds[static_cast<std::size_t>(i)] << ")";
    }
    ReleaseStageShaders(slots);
    ReleaseTechniqueShaders();
}

}  // namespace
}  // namespace zorel::gltest
