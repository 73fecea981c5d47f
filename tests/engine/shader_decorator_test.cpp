// A shader with accessories: the chain made from the library's records, its parameters in the
// shader's own block, and the accessory slots run by the decorated operations.
#include "engine/shader/shader_decorator.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "tests/engine/shader_fixture.h"

namespace {

using zorel::test::ShaderTest;

// Takes a decorated shader from the records in its library to the calls its accessories receive.
// The order of the steps is fixed: measure the accessories, allocate shader and accessories in one
// piece, create the accessories, link their parameters into a chain, and then call Create, which
// initialises them. Creators have to exist from the measure until the accessories are made. Two
// kinds of accessory act as probes: one owns a parameter and counts its calls, the other writes
// its calls to the shared g_log, where they can be read in order with those of the wrapped class.
const vhgl::S_PARAMETER_DESC kTintParameter[] = {{"gTint", 0x1, vhgl::kParameterFloat4, 0}};

class TintAccessory final : public vhgl::CShaderAccessory {
public:
    const vhgl::S_PARAMETER_RANGE* ReserveParameters(const vhgl::S_PARAMETER_RANGE* previous) override {
        // The range starts where the chain so far ends; with nothing before it, the parameter gets
        // index 0. The returned node is the new head of the chain.
        node_ = {previous, vhgl::ChainParameterCount(previous), 1, kTintParameter};
        return &node_;
    }
    bool InitParameters(vhgl::CShader& shader) override {
        ++inits;
        // Relies on ReserveParameters having run, since node_.first has no value before that, and
        // on the shader's own block being in place.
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
    // A member and not a local, because the chain points at it for as long as the shader uses its
    // parameters.
    vhgl::S_PARAMETER_RANGE node_;
};

class TintCreator final : public vhgl::CShaderAccessoryCreator {
public:
    TintCreator() : CShaderAccessoryCreator("Tint") {}
    // Has to agree with the one parameter that ReserveParameters adds.
    std::uint32_t GetParameterCount(const void*) const override { return 1; }
    // The measure reserves memory by this size, so it has to be the size of the class that Create
    // constructs there.
    std::uint32_t GetSize(const void*) const override { return sizeof(TintAccessory); }
    vhgl::CShaderAccessory* Create(void* memory, const void*) const override { return new (memory) TintAccessory(); }
};

TEST_F(ShaderTest, DecoratedShaderRunsItsAccessories) {
    TintCreator creator;
    databuild::ShaderLibrarySource s;
    s.environments = {vhgl::S_SHADER_ENVIRONMENT{}};
    // "Tint" has a creator. "Unknown" has none but isn't required, so the measure passes over it
    // and counts 1.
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
    // Rounds the shader's size up to a multiple of 16, say 100 to 112, so that the accessories
    // behind it start on an aligned address.
    const std::size_t head = (sizeof(Shader) + 15) & ~std::size_t{15};
    auto* memory = static_cast<std::uint8_t*>(
        allocator->AllocAligned(static_cast<std::int32_t>(head + bytes), 16, vhgl::S_ALLOC_TAG{7, 0}));
    auto* shader = new (memory) Shader();
    // Set before anything that can fail, because Release may be the next call on the shader.
    shader->allocator = allocator;
    ASSERT_TRUE(vhgl::CreateShaderAccessories(memory + head, *file, 0, nullptr, &shader->accessories));
    // The accessory's range ends up in the chain that Create receives, which is how gTint gets a
    // place in the shader's own block.
    const vhgl::S_PARAMETER_RANGE* chain = vhgl::ApplyAccessoryChainSizes(shader->accessories, nullptr);
    alignas(16) static std::uint8_t own[1024];
    vhgl::S_BINDING_TABLE* none[1] = {};
    ASSERT_TRUE(shader->Create(device_, allocator, file, own, sizeof own, chain, 0, nullptr, none, none, nullptr, nullptr));
    auto* tint = static_cast<TintAccessory*>(shader->FindAccessory("Tint"));
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->inits, 1);
    // The 0.5 that InitParameters wrote is found at index 0, the index ReserveParameters worked
    // out.
    EXPECT_EQ(shader->GetOwnBlock()->parameters[0].value[0], 0.5f);
    // The whole name has to match; a leading part of it isn't enough.
    EXPECT_EQ(shader->FindAccessory("Tin"), nullptr);
    ASSERT_TRUE(shader->Activate());
    EXPECT_EQ(tint->activations, 1);
    ASSERT_TRUE(shader->Commit());
    // Activation did not update the accessory; the single update comes from Commit.
    EXPECT_EQ(tint->updates, 1);
    shader->Deactivate();
    // This shader isn't in the fixture's list, so the case releases it itself, before TearDown
    // checks that no shader still holds the manager.
    shader->Release();

    // A required accessory without a creator fails the measure.
    s.accessories = {{"Missing", vhgl::kAccessoryRequired, {}}};
    vhgl::CShaderFile* missing = LoadLibrary(s);
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(vhgl::MeasureShaderAccessories(*missing, &count, &bytes));
}

}  // namespace

namespace {

// Each slot of the chain, logged with the wrapped class's own part: who runs first, and where a
// false answer stops the chain.
std::vector<std::string> g_log;

// Each override logs before it calls the base class, so an entry marks the moment the wrapped
// class's own part begins. The decorator is laid over this class, which puts both sides in one
// log.
class Logged : public vhgl::CShader {
public:
    bool Validate() override {
        g_log.push_back("shader:validate");
        return vhgl::CShader::Validate();
    }
    bool Activate() override {
        g_log.push_back("shader:activate");
        return vhgl::CShader::Activate();
    }
    void Deactivate() override {
        g_log.push_back("shader:deactivate");
        vhgl::CShader::Deactivate();
    }
    bool Commit() override {
        g_log.push_back("shader:commit");
        return vhgl::CShader::Commit();
    }
    void BindTextures(vhgl::S_SAMPLER_REGISTERS& table) override {
        g_log.push_back("shader:bind");
        vhgl::CShader::BindTextures(table);
    }
    void SetTextureParameter(std::uint32_t kind, vhgl::CDX9TexContext* value, void* texture) override {
        g_log.push_back("shader:texture");
        vhgl::CShader::SetTextureParameter(kind, value, texture);
    }
};

class LogAccessory final : public vhgl::CShaderAccessory {
public:
    bool InitParameters(vhgl::CShader&) override { return Say("init", failInit); }
    bool OnActivate(vhgl::CShader&) override { return Say("activate", failActivate); }
    void OnDeactivate(vhgl::CShader&) override { (void)Say("deactivate", false); }
    void UpdateParameters(vhgl::CShader&) override { (void)Say("update", false); }
    void OnBindTextures(vhgl::CShader&) override { (void)Say("bind", false); }
    void SetTexture(std::uint32_t, vhgl::CDX9TexContext*, void*, vhgl::CShader&) override { (void)Say("texture", false); }
    // Logs "name:slot" and returns the slot's answer, true unless told to fail: for record "a",
    // Say("init", true) logs "a:init" and returns false. The slots without an answer ignore the
    // result.
    bool Say(const char* what, bool fail) {
        // The name is read from the record on each call. The creator below doesn't set that
        // pointer, so it has to be set between Create and the first slot.
        g_log.push_back(std::string(vhgl::AccessoryRecordName(record)) + ":" + what);
        return !fail;
    }
    bool failInit = false;
    bool failActivate = false;
};

class LogCreator final : public vhgl::CShaderAccessoryCreator {
public:
    explicit LogCreator(const char* name) : CShaderAccessoryCreator(name) {}
    std::uint32_t GetSize(const void*) const override { return sizeof(LogAccessory); }
    vhgl::CShaderAccessory* Create(void* memory, const void* record) const override {
        auto* a = new (memory) LogAccessory();
        std::int32_t v = 0;
        // An absent option and an option of 0 both mean "don't fail". Because && stops at a failed
        // lookup, the value left in v by the first option can't leak into the second.
        a->failInit = vhgl::FindAccessoryOption(record, "FailInit", &v) && v != 0;
        a->failActivate = vhgl::FindAccessoryOption(record, "FailActivate", &v) && v != 0;
        return a;
    }
};

using LoggedShader = vhgl::CShaderDecorator<Logged>;

class DecoratorSlotTest : public ShaderTest {
protected:
    // A decorated shader over records "a" and "b" with the options given to "a"; null when
    // Create fails.
    LoggedShader* Build(std::vector<std::pair<std::string, std::int32_t>> options) {
        databuild::ShaderLibrarySource s;
        s.environments = {vhgl::S_SHADER_ENVIRONMENT{}};
        s.accessories = {{"a", 0, options}, {"b", 0, {}}};
        s.passes.assign(databuild::ShaderPassEntryCount(s), {-1, -1, -1});
        vhgl::CShaderFile* file = LoadLibrary(s);
        EXPECT_NE(file, nullptr);
        std::uint32_t count = 0;
        std::uint32_t bytes = 0;
        EXPECT_TRUE(vhgl::MeasureShaderAccessories(*file, &count, &bytes));
        vhgl::IMemoryAllocator* allocator = system_->GetCurrentAllocator();
        const std::size_t head = (sizeof(LoggedShader) + 15) & ~std::size_t{15};
        auto* memory = static_cast<std::uint8_t*>(
            allocator->AllocAligned(static_cast<std::int32_t>(head + bytes), 16, vhgl::S_ALLOC_TAG{7, 0}));
        auto* shader = new (memory) LoggedShader();
        shader->allocator = allocator;
        EXPECT_TRUE(vhgl::CreateShaderAccessories(memory + head, *file, 0, nullptr, &shader->accessories));
        vhgl::S_BINDING_TABLE* none[1] = {};
        // Cleared right before Create, so after Build the log holds the slots of the creation and
        // nothing else, whether it succeeded or not.
        g_log.clear();
        if (!shader->Create(device_, allocator, file, own_, sizeof own_, nullptr, 0, nullptr, none, none, nullptr,
                            nullptr)) {
            // A failed shader never reaches the fixture's list, so it is released here.
            shader->Release();
            return nullptr;
        }
        shaders_.push_back(shader);
        return shader;
    }
    // As members, the creators are registered before the case runs and stay until the fixture is
    // destroyed, which is after TearDown has released the shaders.
    LogCreator a_{"a"};
    LogCreator b_{"b"};
    alignas(16) std::uint8_t own_[1024] = {};
};

TEST_F(DecoratorSlotTest, SlotsRunInTheirOrderWithTheirStopRules) {
    LoggedShader* shader = Build({});
    ASSERT_NE(shader, nullptr);
    // Creation validates, then binds the textures of the first pass.
    EXPECT_EQ(g_log, (std::vector<std::string>{"shader:validate", "a:init", "b:init", "shader:bind", "a:bind",
                                                "b:bind"}));
    // Drops the entries of the creation, so the next comparison starts with Activate.
    g_log.clear();
    ASSERT_TRUE(shader->Activate());
    ASSERT_TRUE(shader->Commit());
    shader->BindTextures(shader->samplerRegisters);
    shader->SetTextureParameter(6, nullptr, nullptr);
    shader->Deactivate();
    // The wrapped class goes first when activating, binding and setting a texture. Commit is the
    // other way round, so that what an accessory writes in its update is in place before the
    // shader's own commit begins. Deactivation also starts with the accessories, while the shader
    // is still active. Among themselves the accessories keep the order of the records.
    EXPECT_EQ(g_log, (std::vector<std::string>{"shader:activate", "a:activate", "b:activate", "a:update",
                                                "b:update", "shader:commit", "shader:bind", "a:bind", "b:bind",
                                                "shader:texture", "a:texture", "b:texture", "a:deactivate",
                                                "b:deactivate", "shader:deactivate"}));

    // A false init stops the chain and fails the shader.
    EXPECT_EQ(Build({{"FailInit", 1}}), nullptr);
    // Neither "b:init" nor a bind follows, so creation ends at the accessory that refused.
    EXPECT_EQ(g_log, (std::vector<std::string>{"shader:validate", "a:init"}));

    // A false activation stops the chain and fails the activation.
    LoggedShader* refusing = Build({{"FailActivate", 1}});
    // Creation itself succeeds, because the option touches nothing but the answer to activation.
    ASSERT_NE(refusing, nullptr);
    g_log.clear();
    EXPECT_FALSE(refusing->Activate());
    // The wrapped class had already run when "a" refused; "b" is not asked any more.
    EXPECT_EQ(g_log, (std::vector<std::string>{"shader:activate", "a:activate"}));
}

}  // namespace
