// A shader with accessories: the chain made from the library's records, its parameters in the
// shader's own block, and the accessory slots run by the decorated operations.
#include "engine/shader/shader_decorator.h"

#include <gtest/gtest.h>

#include <new>

#include "tests/engine/shader_fixture.h"

namespace {

using zorel::test::ShaderTest;

const vhgl::S_PARAMETER_DESC kTintParameter[] = {{"gTint", 0x1, vhgl::kParameterFloat4, 0}};

class TintAccessory final : public vhgl::CShaderAccessory {
public:
    const vhgl::S_PARAMETER_RANGE* ReserveParameters(const vhgl::S_PARAMETER_RANGE* previous) override {
        node_ = {previous, vhgl::ChainParameterCount(previous), 1, kTintParameter};
        return &node_;
    }
    bool InitParameters(vhgl::CShader& shader) override {
        ++inits;
        return vhgl::SetFloatParameter(*shader.GetOwnBlock(), node_.first, 0.5f);
    }
    bool OnActivate(vhgl::CShader&) override {
        ++activations;
        return true;
    }
    void UpdateParameters(vhgl::CShader&) override { ++updates; }
    int inits = 0;
    int activations = 0;
    int updates = 0;

private:
    vhgl::S_PARAMETER_RANGE node_;
};

class TintCreator final : public vhgl::CShaderAccessoryCreator {
public:
    TintCreator() : CShaderAccessoryCreator("Tint") {}
    std::uint32_t GetParameterCount(const void*) const override { return 1; }
    std::uint32_t GetSize(const void*) const override { return sizeof(TintAccessory); }
    vhgl::CShaderAccessory* Create(void* memory, const void*) const override { return new (memory) TintAccessory(); }
};

TEST_F(ShaderTest, DecoratedShaderRunsItsAccessories) {
    TintCreator creator;
    databuild::ShaderLibrarySource s;
    s.environments = {vhgl::S_SHADER_ENVIRONMENT{}};
    s.accessories = {{"Tint", vhgl::kAccessoryRequired, {}}, {"Unknown", 0, {}}};
    s.passes.assign(databuild::ShaderPassEntryCount(s), {-1, -1, -1});
    vhgl::CShaderFile* file = LoadLibrary(s);
    ASSERT_NE(file, nullptr);
    std::uint32_t count = 0;
    std::uint32_t bytes = 0;
    ASSERT_TRUE(vhgl::MeasureShaderAccessories(*file, &count, &bytes));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(bytes % 16, 0u);

    using Shader = vhgl::CShaderDecorator<vhgl::CShader>;
    vhgl::IMemoryAllocator* allocator = system_->GetCurrentAllocator();
    const std::size_t head = (sizeof(Shader) + 15) & ~std::size_t{15};
    auto* memory = static_cast<std::uint8_t*>(
        allocator->AllocAligned(static_cast<std::int32_t>(head + bytes), 16, vhgl::S_ALLOC_TAG{7, 0}));
    auto* shader = new (memory) Shader();
    shader->allocator = allocator;
    ASSERT_TRUE(vhgl::CreateShaderAccessories(memory + head, *file, 0, nullptr, &shader->accessories));
    const vhgl::S_PARAMETER_RANGE* chain = vhgl::ApplyAccessoryChainSizes(shader->accessories, nullptr);
    alignas(16) static std::uint8_t own[1024];
    vhgl::S_BINDING_TABLE* none[1] = {};
    ASSERT_TRUE(shader->Create(device_, allocator, file, own, sizeof own, chain, 0, nullptr, none, none, nullptr, nullptr));
    auto* tint = static_cast<TintAccessory*>(shader->FindAccessory("Tint"));
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->inits, 1);
    EXPECT_EQ(shader->GetOwnBlock()->parameters[0].value[0], 0.5f);
    EXPECT_EQ(shader->FindAccessory("Tin"), nullptr);
    ASSERT_TRUE(shader->Activate());
    EXPECT_EQ(tint->activations, 1);
    ASSERT_TRUE(shader->Commit());
    EXPECT_EQ(tint->updates, 1);
    shader->Deactivate();
    shader->Release();

    // A required accessory without a creator fails the measure.
    s.accessories = {{"Missing", vhgl::kAccessoryRequired, {}}};
    vhgl::CShaderFile* missing = LoadLibrary(s);
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(vhgl::MeasureShaderAccessories(*missing, &count, &bytes));
}

}  // namespace
