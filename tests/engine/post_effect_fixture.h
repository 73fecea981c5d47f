// What the post-effect tests share: the headless device with the post-effect system, its texture
// creator and a scene texture; programs built like the demo's; small sources for the writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/device/texture.h"
#include "engine/io/input_stream.h"
#include "engine/shader/post_effect.h"
#include "engine/shader/post_effect_functors.h"
#include "engine/shader/post_effect_shader.h"
#include "engine/shader/post_effect_textures.h"
#include "platform/file.h"
#include "tests/engine/graphics_device_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/post_effect_source.h"
#include "tools/databuild/post_effect_writer.h"
#include "tools/databuild/shader_library_source.h"
#include "tools/databuild/shader_program_writer.h"

namespace zorel::test {

// A float given by its bits.
inline float FloatFromBits(std::uint32_t bits) {
    // Copying the bytes keeps the bit pattern, so 0x3F800000 gives 1.0f, where a conversion would
    // give 1065353216.0f. A pointer cast instead would break the aliasing rules.
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// A source over the demo's declarations (everything before its first technique) and the test's
// techniques.
inline databuild::PostEffectSource ParseOverDemoDeclarations(const std::string& text) {
    databuild::PostEffectSource source;
    std::string error;
    std::string demo;
    EXPECT_TRUE(platform::ReadWholeFile(platform::JoinPath(DemoFolder(), "posteffect/posteffect.txt"), demo));
    // The + 1 keeps the line break before the first technique, so the test's text starts on a line
    // of its own. Were there no such line, npos + 1 would wrap to 0 and drop all the declarations.
    demo.resize(demo.find("\ntechnique ") + 1);
    // A failed parse marks the test as failed but does not stop it; the source is returned as far
    // as it was filled.
    EXPECT_TRUE(databuild::ParsePostEffectSource(demo + text, platform::JoinPath(DemoFolder(), "posteffect"),
                                                 &source, &error))
        << error;
    return source;
}


// A pixel program of the "//@" form; fails the test when it does not build.
inline std::string PePixelProgram(const std::string& body) {
    platform::gfx::ShaderProgram program;
    std::string error;
    std::string bytes;
    // EXPECT is used because gtest's ASSERT macros return without a value and so do not compile in
    // a function that returns one. After a failure the caller still gets a string.
    EXPECT_TRUE(databuild::MakeLibraryProgram(body, platform::gfx::ShaderStage::Pixel, {}, &program, &error)) << error;
    EXPECT_TRUE(databuild::WriteShaderProgram(program, &bytes));
    return bytes;
}

// The demo's pass vertex program of a kind.
inline databuild::PostEffectVertexCode PeVertexProgram(std::int32_t kind, std::int32_t profile = 3) {
    std::string body;
    EXPECT_TRUE(platform::ReadWholeFile(platform::JoinPath(DemoFolder(), "posteffect/pass.vert"), body));
    platform::gfx::ShaderProgram program;
    std::string error;
    databuild::PostEffectVertexCode code;
    EXPECT_TRUE(databuild::MakePostEffectVertexProgram(body, kind, &program, &error)) << error;
    EXPECT_TRUE(databuild::WriteShaderProgram(program, &code.code));
    // The profile goes only into the record and has no part in building the program, while the
    // kind goes into both.
    code.profile = profile;
    code.kind = kind;
    return code;
}

// Writes a source that must be valid; old selects the "3100" layout instead of "4100". A test that
// expects the writer to refuse calls WritePostEffect itself.
inline std::string WritePe(const databuild::PostEffectSource& source, bool old = false) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(databuild::WritePostEffect(source, old, &bytes, &error)) << error;
    return bytes;
}

inline std::string DemoPostEffect(bool old = false) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(databuild::BuildDemoPostEffect(DemoFolder(), old, &bytes, &error)) << error;
    return bytes;
}

// Owns what the tests load. LoadShader, Load and Container note each object they return, and
// TearDown releases it, so a test must not release such an object itself.
class PostEffectTest : public GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        // The device has to exist first, because the system, the creator and both textures are
        // made from device_.
        MakeDevice();
        system = vhgl::CreatePostEffectSystem(nullptr, device_);
        ASSERT_NE(system, nullptr);
        creator = vhgl::CreatePostEffectTextureCreator(nullptr, device_, 32);
        ASSERT_NE(creator, nullptr);
        system->SetTextureCreator(creator);
        scene = device_->CreateTextureWithSurfaces(1280, 720, 1, vhgl::kFormatCodeA8R8G8B8, 0, 0);
        ASSERT_NE(scene, nullptr);
        // Slot 0 holds the scene and slot 1 the depth texture, both 1280 x 720.
        creator->SetSlotTexture(scene, 0);
        depth = device_->CreateTextureWithSurfaces(1280, 720, 1, vhgl::kFormatCodeR32F, 0, 0);
        ASSERT_NE(depth, nullptr);
        creator->SetSlotTexture(depth, 1);
        // Passes draw inside a scene.
        ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
        // Drops the calls recorded during setup, so a test sees only those it causes.
        hl::ClearCalls(PlatformDevice());
    }

    void TearDown() override {
        // gtest runs TearDown even when an ASSERT in SetUp failed, so the device may be missing or
        // the scene not begun. The null checks below are there for the same reason.
        if (device_ != nullptr && device_->IsInScene()) device_->EndScene();
        // Released in the reverse of the order they depend on each other: containers come from
        // effects, and the system goes last.
        for (vhgl::CPostEffectParamContainer* c : containers) c->Release();
        for (vhgl::CPostEffect* e : effects) e->Release();
        for (vhgl::CPostEffectShader* s : shaders) s->Release();
        if (scene != nullptr) scene->Release();
        if (depth != nullptr) depth->Release();
        if (creator != nullptr) creator->Release();
        if (system != nullptr) {
            // A result of 0 means that nothing still holds the system; an effect left unreleased
            // could show up here.
            EXPECT_EQ(system->Release(), 0);
        }
        EXPECT_EQ(vhgl::GetPostEffectSystem(), nullptr);
        GraphicsDeviceTest::TearDown();
    }

    vhgl::CPostEffectShader* LoadShader(const std::string& bytes) {
        vhgl::CByteArrayInputStream stream;
        // The stream is local and bytes belongs to the caller, so even a temporary string outlives
        // the stream.
        EXPECT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
        vhgl::CPostEffectShader* shader = vhgl::LoadPostEffectShader(nullptr, device_, &stream);
        // A refused file gives null, which is returned for the test to check but not noted for
        // release.
        if (shader != nullptr) shaders.push_back(shader);
        return shader;
    }

    vhgl::CPostEffect* Load(const std::string& bytes, const std::uint32_t* fixedSize = nullptr) {
        vhgl::CByteArrayInputStream stream;
        EXPECT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
        vhgl::CPostEffect* effect = system->CreatePostEffect(&stream, fixedSize);
        if (effect != nullptr) effects.push_back(effect);
        return effect;
    }

    vhgl::CPostEffectParamContainer* Container(vhgl::CPostEffect* effect) {
        // effect is used unchecked, so a test has to make sure that its load succeeded first.
        vhgl::CPostEffectParamContainer* c = effect->CreateParamContainer(0);
        if (c != nullptr) containers.push_back(c);
        return c;
    }

    [[nodiscard]] std::int32_t PostEffectBytes() const {
        // Tests compare two readings instead of expecting 0, so whatever setup allocated in this
        // category cancels out.
        return system_->GetCurrentAllocator()->GetTaggedSize(vhgl::kAllocCategoryPostEffect);
    }

    // The pointers start as null so that TearDown can tell how far SetUp got.
    vhgl::CPostEffectSystem* system = nullptr;
    vhgl::CPostEffectTextureCreator* creator = nullptr;
    vhgl::CDX9Texture* scene = nullptr;
    vhgl::CDX9Texture* depth = nullptr;
    std::vector<vhgl::CPostEffectShader*> shaders;
    std::vector<vhgl::CPostEffect*> effects;
    std::vector<vhgl::CPostEffectParamContainer*> containers;
};

}  // namespace zorel::test
