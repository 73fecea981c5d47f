// The special shader classes made over a library with the accessories its records name: a plain
// class without records, the decorator with its chain with them, the library's reference taken
// over, and the refusals leaving nothing behind.
#include <gtest/gtest.h>

#include <string>

#include "engine/nature/cloud_plane.h"
#include "engine/nature/grass_shader.h"
#include "engine/shader/accessory_registry.h"
#include "engine/shader/constant_color_shader.h"
#include "engine/shader/decorated_shader.h"
#include "engine/shader/illumination_blur_shaders.h"
#include "engine/shader/shader_decorator.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/water_shader.h"
#include "platform/file.h"
#include "tests/engine/shader_fixture.h"

namespace zorel::test {
namespace {

// Starts each test with just the library's accessory creators registered, and offers a way to
// build a demo library in memory and to measure what shader libraries occupy.
class DecoratedShaderTest : public ShaderTest {
protected:
    void SetUp() override {
        ShaderTest::SetUp();
        // The creators are registered through free functions and so outlive a fixture object.
        // Clearing first gives a known start whatever ran before, and clearing in the tear-down
        // leaves nothing to later tests.
        vhgl::ClearShaderAccessoryCreators();
        vhgl::RegisterLibraryShaderAccessories();
    }
    void TearDown() override {
        vhgl::ClearShaderAccessoryCreators();
        ShaderTest::TearDown();
    }

    // A library of demo/shaders/ that the test owns (not released by the fixture), with the
    // pattern map's accessory record added when asked.
    vhgl::CShaderFile* Library(const char* name, bool patternMap = false) {
        // Both branches end in the same library bytes. A plain library is built in one call. For
        // the pattern map the text is parsed first, because the accessory record has to be added
        // to the source before it is written.
        std::string bytes;
        std::string error;
        if (patternMap) {
            std::string text;
            EXPECT_TRUE(platform::ReadWholeFile(DemoFolder() + "/shaders/" + name, text));
            databuild::ShaderLibrarySource source;
            EXPECT_TRUE(databuild::ParseShaderLibrarySource(text, DemoFolder() + "/shaders", &source, &error)) << error;
            source.accessories.push_back({"PatternMap", 0, {{"MapType", 0}}});
            EXPECT_TRUE(databuild::WriteShaderLibrary(source, &bytes, &error)) << error;
        } else {
            EXPECT_TRUE(databuild::BuildDemoShaderLibrary(DemoFolder(), name, &bytes, &error)) << error;
        }
        vhgl::CByteArrayInputStream stream;
        EXPECT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
        // The caller gets the reference and has to pass it on or release it.
        return vhgl::CreateShaderFile(&stream, nullptr, nullptr);
    }
    [[nodiscard]] std::int32_t ShaderMemory() const {
        return system_->GetCurrentAllocator()->GetTaggedSize(vhgl::kShaderLibraryCategory);
    }

    // Builds a shader of class T over the named library, releases it, and expects the shader
    // memory to return to its starting value. The decorated flag both adds the accessory record to
    // the library and says that the decorator class is expected.
    template <class T>
    void ExpectMadeAndFreed(const char* library, bool decorated) {
        // Taken before the library is made, so the last comparison covers the library as well as
        // the shader.
        const std::int32_t before = ShaderMemory();
        vhgl::CShaderFile* file = Library(library, decorated);
        ASSERT_NE(file, nullptr) << library;
        vhgl::CShader* shader = vhgl::CreateDecoratedShader<T>(device_, file, system_->GetCurrentAllocator());
        ASSERT_NE(shader, nullptr) << library;
        EXPECT_NE(dynamic_cast<T*>(shader), nullptr) << library;
        // The decorator derives from T, so the cast to T above succeeds with and without a chain.
        // Only this second cast tells the two apart.
        auto* chained = dynamic_cast<vhgl::CShaderDecorator<T>*>(shader);
        EXPECT_EQ(chained != nullptr, decorated) << library;
        if (chained != nullptr) {
            EXPECT_NE(chained->accessories, nullptr) << library;
        }
        EXPECT_EQ(shader->file, file) << "the shader holds the library";
        (void)shader->Release();
        EXPECT_EQ(ShaderMemory(), before) << library << ": the library's reference was not taken over";
    }
};

TEST_F(DecoratedShaderTest, EachClassOverItsLibrary) {
    ExpectMadeAndFreed<vhgl::CStaticIlluminationShader>("terrain.txt", false);
    ExpectMadeAndFreed<vhgl::CConstantColorShader>("constant_color.txt", false);
    ExpectMadeAndFreed<vhgl::CCloudPlaneShader>("cloud.txt", false);
    // Two water classes are made over the same library, so the class is chosen by the template
    // argument and not by the file.
    ExpectMadeAndFreed<vhgl::CStreamWaterShader>("water.txt", false);
    ExpectMadeAndFreed<vhgl::CCalmWaterShader2>("water.txt", false);
    ExpectMadeAndFreed<vhgl::CGrassShader>("grass.txt", false);
    // A library with accessory records gets the chain behind the class.
    ExpectMadeAndFreed<vhgl::CStaticIlluminationShader>("terrain.txt", true);
    ExpectMadeAndFreed<vhgl::CConstantColorShader>("constant_color.txt", true);
}

TEST_F(DecoratedShaderTest, TheClassDeclarationsHeadTheOwnBlock) {
    vhgl::CShader* lit = vhgl::CreateDecoratedShader<vhgl::CStaticIlluminationShader>(device_, Library("terrain.txt"),
                                                                                       system_->GetCurrentAllocator());
    ASSERT_NE(lit, nullptr);
    ASSERT_NE(lit->GetOwnBlock(), nullptr);
    // Index 0 means the class's own declarations come first in the block, so code that relies on
    // their positions finds them there.
    EXPECT_EQ(vhgl::FindParameter(lit->GetOwnBlock()->declarations, "cstAm"), 0);
    vhgl::CShader* flat = vhgl::CreateDecoratedShader<vhgl::CConstantColorShader>(
        device_, Library("constant_color.txt"), system_->GetCurrentAllocator());
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->GetOwnBlock(), nullptr) << "the constant colour keeps no parameters of its own";
    (void)lit->Release();
    (void)flat->Release();
}

// A refused creation still consumes the library reference. A caller must therefore not release or
// use the file after the call, whether it got a shader or null.
TEST_F(DecoratedShaderTest, RefusalsDropTheLibrary) {
    const std::int32_t before = ShaderMemory();
    // The five entries are all null. The case is about the number of extra blocks, which is
    // refused.
    vhgl::S_SHADER_PARAMETER_BLOCK* extras[5] = {};
    struct Case {
        const char* name;
        bool noAllocator;
        std::uint32_t extraCount;
    };
    for (const Case& c : {Case{"no allocator", true, 0}, Case{"five extra blocks", false, 5}}) {
        vhgl::CShaderFile* file = Library("terrain.txt");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(vhgl::CreateDecoratedShader<vhgl::CStaticIlluminationShader>(
                      device_, file, c.noAllocator ? nullptr : system_->GetCurrentAllocator(), c.extraCount, extras),
                  nullptr)
            << c.name;
        // The memory is back although the test released nothing, so the refusal itself dropped the
        // library.
        EXPECT_EQ(ShaderMemory(), before) << c.name;
    }
    // A missing library is refused as well, and here there is no reference to drop.
    EXPECT_EQ(vhgl::CreateDecoratedShader<vhgl::CGrassShader>(device_, nullptr, system_->GetCurrentAllocator()), nullptr);
}

}  // namespace
}  // namespace zorel::test
