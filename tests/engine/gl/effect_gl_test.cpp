// The programmable effect shader over the demo effect library on the OpenGL device: a red
// billboard in the middle of the picture, drawn opaque with the default white texture, and
// nothing drawn elsewhere.
#include <string>

#include "engine/effect/effect_display_list.h"
#include "engine/effect/effect_primitive.h"
#include "engine/effect/effect_shader.h"
#include "engine/effect/effect_system.h"
#include "engine/shader/shader_decorator.h"
#include "engine/shader/shader_file.h"
#include "engine/io/input_stream.h"
#include "tests/engine/gl/engine_gl_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/shader_library_source.h"

namespace zorel::gltest {
namespace {

// Builds the demo effect library in memory, makes an effect shader from it, and draws a display
// list holding one billboard into the scene that SetUp left open. The list is begun with the
// camera, filled and ended before DrawDisplayList takes it, and Show must come before the pixels
// are read. The objects made here are released before TearDown lets go of the device and the
// system.
TEST_F(EngineGlTest, TheProgrammableEffectShaderDrawsABillboard) {
    std::string bytes;
    std::string error;
    ASSERT_TRUE(databuild::BuildDemoEffectLibrary(zorel::test::DemoFolder(), &bytes, &error)) << error;
    vhgl::CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
    vhgl::CShaderFile* file = vhgl::CreateShaderFile(&stream, nullptr, nullptr);
    ASSERT_NE(file, nullptr);
    auto* shader = vhgl::CreateEffectShader(device_, file, system_->GetCurrentAllocator());
    file->Release();
    ASSERT_NE(shader, nullptr);
    const vhgl::S_EFFECT_SYSTEM_SETTINGS settings{0};
    vhgl::CEffectSystem* effects = vhgl::CreateEffectSystem(device_, &settings, nullptr);
    ASSERT_NE(effects, nullptr);
    vhgl::CDX9EffectDisplayList* list = effects->CreateDisplayList(16, 16, 1, nullptr, 0, 0);
    ASSERT_NE(list, nullptr);

    vhgl::S_PRIM_BILLBOARD b{};
    b.head.kind = 0;
    b.head.drawType = 0;
    b.head.blendIndex = 6;  // opaque
    b.head.intensity = 255;
    b.colour = 0xFFFF0000u;
    b.width = 4.0f;
    b.height = 4.0f;
    b.uv[2] = b.uv[3] = 1.0f;
    b.centre = {0, 0, 0, 1};
    vhgl::CCamera camera;
    // From 10 units away, a field of view of 60 degrees (1.0471976) shows 2 * 10 * tan(30 degrees)
    // = 11.5 units, so the 4-unit billboard covers about 22 of the 64 pixels. The centre is well
    // inside it, and the probes near two opposite corners are well outside.
    camera.SetLookAt({0, 0, -10, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0.0f, 1.0471976f, 1.0f, 100.0f, 1.0f, 1.0f);
    ASSERT_TRUE(effects->BeginDisplayList(list, &camera, nullptr, nullptr));
    list->RegisterItem(&b, 0.1f, nullptr);
    effects->EndDisplayList();
    EXPECT_TRUE(effects->DrawDisplayList(list, shader, nullptr, 0, nullptr));
    Show();
    EXPECT_EQ(Pixel(kSize / 2, kSize / 2), 0xFFFF0000u);
    EXPECT_EQ(Pixel(2, 2), kGrey);
    EXPECT_EQ(Pixel(kSize - 3, kSize - 3), kGrey);

    list->Release();
    effects->Release();
    shader->Release();
}

}  // namespace
}  // namespace zorel::gltest
