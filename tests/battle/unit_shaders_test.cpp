// The figures' shaders of the cloth draw section on the headless device: the demo pack's items
// registered under techniques 0-17 with the replace-colour shader at item 16, damaged packs and
// items, the release, the sprites' side colours and the highlight's rim colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "battle/figures/billboard_shader.h"
#include "battle/figures/figure_draw.h"
#include "engine/shader/accessory_registry.h"
#include "engine/shader/parameter_block.h"
#include "engine/shader/shader_accessory.h"
#include "engine/shader/shader_decorator.h"
#include "engine/shader/shader_file.h"
#include "render/view_set.h"
#include "tests/engine/shader_fixture.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/shader_link_writer.h"
#include "tools/databuild/shader_library_source.h"
#include "tools/databuild/shader_library_writer.h"
#include "platform/file.h"

namespace zorel::test {
namespace {

// The demo's pack as demo/archive.txt names its libraries; built once for the program.
const std::string& DemoUnitShaderPack() {
    static std::string bytes;
    if (!bytes.empty()) return bytes;
    std::vector<std::string> names(18, "unit_model");
    for (int i = 12; i < 16; ++i) names[static_cast<std::size_t>(i)] = "stage_model_inst";
    names[16] = "unit_replace";
    std::string error;
    EXPECT_TRUE(databuild::BuildUnitShadersEntry(DemoFolder(), names, &bytes, &error)) << error;
    return bytes;
}

class FigureDrawShadersTest : public ShaderTest {
protected:
    void SetUp() override {
        ShaderTest::SetUp();
        // The game enters the creators at start; the "Rim" accessory is the library's.
        vhgl::ClearShaderAccessoryCreators();
        vhgl::RegisterLibraryShaderAccessories();
        ReleaseTechniqueShaders();
        cloth_ = std::make_unique<CClothDrawSection>();
        cloth_->InitClothDrawSection();
    }
    void TearDown() override {
        cloth_.reset();
        ReleaseTechniqueShaders();
        vhgl::ClearShaderAccessoryCreators();
        ShaderTest::TearDown();
    }

    bool Load(const std::string& bytes) { return cloth_->LoadUnitShadersFrom(bytes.data(), static_cast<std::uint32_t>(bytes.size())); }
    [[nodiscard]] vhgl::CShader* ShaderOfItem(int item) const {
        const std::int32_t slot = cloth_->UnitShaderSlot(item);
        return slot >= 0 && slot < 64 ? GetTechniqueShaderTable().shader[static_cast<std::size_t>(slot)] : nullptr;
    }
    // The own-block value of the shader's parameter, null when it has none.
    static const float* Value(vhgl::CShader* shader, const char* name) {
        const vhgl::S_SHADER_PARAMETER_BLOCK* own = shader != nullptr ? shader->GetOwnBlock() : nullptr;
        const int index = own != nullptr ? vhgl::FindParameter(own->declarations, name) : -1;
        return index >= 0 ? own->parameters[index].value : nullptr;
    }
    [[nodiscard]] std::int32_t LibraryMemory() const {
        return system_->GetCurrentAllocator()->GetTaggedSize(vhgl::kShaderLibraryCategory);
    }

    std::unique_ptr<CClothDrawSection> cloth_;
};

TEST_F(FigureDrawShadersTest, EveryItemOfThePackIsRegisteredUnderItsTechniqueAndGivenBack) {
    const std::int32_t before = LibraryMemory();
    ASSERT_TRUE(Load(DemoUnitShaderPack()));
    const TechniqueShaderTable& table = GetTechniqueShaderTable();
    for (int item = 0; item < kUnitShaderCount; ++item) {
        const std::int32_t slot = cloth_->UnitShaderSlot(item);
        ASSERT_GE(slot, 0) << item;
        ASSERT_LT(slot, 64) << "item " << item << " has no shader";
        EXPECT_EQ(table.techniqueIndex[static_cast<std::size_t>(slot)], item) << item;
        // The figures' model shaders carry the highlight's rim; the instanced ones do not.
        EXPECT_EQ(ShaderOfItem(item)->FindAccessory("Rim") != nullptr, item < 12 || item == 17) << item;
    }
    // Only the replace-colour shader has the side's colour.
    EXPECT_GE(cloth_->ReplaceColourConstant(), 0);
    EXPECT_NE(Value(ShaderOfItem(kUnitReplaceColourItem), "vReplaceColor"), nullptr);
    EXPECT_EQ(Value(ShaderOfItem(0), "vReplaceColor"), nullptr);
    // A second load keeps the shaders there are.
    const std::int32_t first = cloth_->UnitShaderSlot(5);
    ASSERT_TRUE(Load(DemoUnitShaderPack()));
    EXPECT_EQ(cloth_->UnitShaderSlot(5), first);

    cloth_->ReleaseUnitShaders();
    for (int item = 0; item < kUnitShaderCount; ++item) EXPECT_EQ(cloth_->UnitShaderSlot(item), kNoUnitShaderSlot) << item;
    for (const vhgl::CShader* shader : table.shader) EXPECT_EQ(shader, nullptr);
    EXPECT_EQ(cloth_->ReplaceColourConstant(), -1);
    EXPECT_EQ(LibraryMemory(), before) << "a library outlived its shader";
}

TEST_F(FigureDrawShadersTest, ItemsThatGiveNoShaderKeepSlot64) {
    const std::string demo = DemoUnitShaderPack();
    std::string notLibrary = demo;
    // Item 3's bytes lose the library's magic.
    const std::uint32_t at3 = static_cast<std::uint8_t>(demo[4 + 8 * 3]) | static_cast<std::uint8_t>(demo[5 + 8 * 3]) << 8 |
                              static_cast<std::uint8_t>(demo[6 + 8 * 3]) << 16 | static_cast<std::uint8_t>(demo[7 + 8 * 3]) << 24;
    notLibrary[at3] = 'X';
    std::string two = databuild::PackImage({demo.substr(at3), demo.substr(at3)});
    struct Case {
        const char* name;
        std::string bytes;
        bool read;
        std::vector<int> missing;  // items without a shader
    };
    std::vector<int> beyondTwo;
    for (int i = 2; i < kUnitShaderCount; ++i) beyondTwo.push_back(i);
    std::vector<int> all;
    for (int i = 0; i < kUnitShaderCount; ++i) all.push_back(i);
    const Case cases[] = {
        {"item 3 no library", notLibrary, true, {3}},
        {"a pack of two", two, true, beyondTwo},
        {"no pack", std::string(12, '\0'), false, all},
        {"cut inside its index", demo.substr(0, 4 + 8 * 5), false, all},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.bytes), c.read) << c.name;
        for (int item = 0; item < kUnitShaderCount; ++item) {
            const bool missing = std::find(c.missing.begin(), c.missing.end(), item) != c.missing.end();
            EXPECT_EQ(cloth_->UnitShaderSlot(item) == kNoUnitShaderSlot, missing) << c.name << " item " << item;
        }
        // Without item 16 there is no side colour to set, and setting it does nothing.
        if (cloth_->UnitShaderSlot(kUnitReplaceColourItem) == kNoUnitShaderSlot) {
            EXPECT_EQ(cloth_->ReplaceColourConstant(), -1) << c.name;
            cloth_->SetReplaceColour(1);
        }
        cloth_->ReleaseUnitShaders();
    }
}

TEST_F(FigureDrawShadersTest, TheSpritesSidesTakeBlueAndRed) {
    ASSERT_TRUE(Load(DemoUnitShaderPack()));
    vhgl::CShader* replace = ShaderOfItem(kUnitReplaceColourItem);
    struct Case {
        int side;
        float colour[4];
    };
    const Case cases[] = {{0, {0.0f, 0.0f, 1.0f, 1.0f}}, {1, {1.0f, 0.0f, 0.0f, 1.0f}}, {0, {0.0f, 0.0f, 1.0f, 1.0f}}};
    for (const Case& c : cases) {
        cloth_->SetReplaceColour(c.side);
        const float* value = Value(replace, "vReplaceColor");
        ASSERT_NE(value, nullptr);
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(value[k], c.colour[k]) << "side " << c.side << " channel " << k;
    }
}

TEST_F(FigureDrawShadersTest, TheRimTakesTheObjectsHighlightOfTheBuffer) {
    ASSERT_TRUE(Load(DemoUnitShaderPack()));
    vhgl::CShader* model = ShaderOfItem(0);
    ASSERT_NE(Value(model, "cRim"), nullptr);
    const std::array<float, 4> gold = {1.0f, 0.8f, 0.2f, 0.6f};
    const std::array<float, 4> white = {1.0f, 1.0f, 1.0f, 0.5f};
    (void)cloth_->AddRimColour(1, white);
    const int entry = cloth_->AddRimColour(1, gold);
    CUnitMainModelObject object;
    object.rimSlots[1] = static_cast<std::uint16_t>(entry);

    // Buffer 0 holds no entry for the object: the rim stays as it was.
    const std::vector<float> before(Value(model, "cRim"), Value(model, "cRim") + 4);
    cloth_->ApplyRimColour(*model, object, 0);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(Value(model, "cRim")[k], before[static_cast<std::size_t>(k)]) << k;
    cloth_->ApplyRimColour(*model, object, 1);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(Value(model, "cRim")[k], gold[static_cast<std::size_t>(k)]) << k;
    // A shader without the accessory is left alone.
    vhgl::CShader* crowd = ShaderOfItem(12);
    ASSERT_EQ(crowd->FindAccessory("Rim"), nullptr);
    cloth_->ApplyRimColour(*crowd, object, 1);
    EXPECT_EQ(Value(crowd, "cRim"), nullptr);
}

// As the figures are drawn one after another, each takes its own rim: one without a colour in the
// buffer drawn after a highlighted one shows none rather than the other's.
TEST_F(FigureDrawShadersTest, AFigureDrawnAfterAHighlightedOneKeepsNoRimOfIt) {
    ASSERT_TRUE(Load(DemoUnitShaderPack()));
    vhgl::CShader* model = ShaderOfItem(0);
    ASSERT_NE(Value(model, "cRim"), nullptr);
    const std::array<float, 4> gold = {1.0f, 0.8f, 0.2f, 0.6f};
    CUnitMainModelObject lit;
    lit.rimSlots[2] = static_cast<std::uint16_t>(cloth_->AddRimColour(2, gold));
    CUnitMainModelObject plain;
    // An entry past what the buffer holds counts as none.
    CUnitMainModelObject stale;
    stale.rimSlots[2] = 7;
    struct Case {
        const CUnitMainModelObject* object;
        std::array<float, 4> rim;
    };
    const Case cases[] = {{&lit, gold}, {&plain, {}}, {&lit, gold}, {&stale, {}}};
    for (const Case& c : cases) {
        cloth_->DrawRimColour(*model, *c.object, 2);
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(Value(model, "cRim")[k], c.rim[static_cast<std::size_t>(k)]) << k;
    }
    vhgl::CShader* crowd = ShaderOfItem(12);
    cloth_->DrawRimColour(*crowd, plain, 2);
    EXPECT_EQ(Value(crowd, "cRim"), nullptr);
}

// An accessory that asks its shader to hold one extra parameter block of its own.
const vhgl::S_PARAMETER_DESC kSpareParameter[] = {{"gSpare", 0x1, vhgl::kParameterFloat4, 0}};
const vhgl::S_PARAMETER_RANGE kSpareDeclaration{nullptr, 0, 1, kSpareParameter};

class SpareBlockAccessory final : public vhgl::CShaderAccessory {
public:
    vhgl::S_SHADER_PARAMETER_BLOCK* CreateExtraParameterBlock(vhgl::IMemoryAllocator* allocator) override {
        return vhgl::CreateParameterBlock(allocator, &kSpareDeclaration, 0);
    }
};

class SpareBlockCreator final : public vhgl::CShaderAccessoryCreator {
public:
    SpareBlockCreator() : CShaderAccessoryCreator("SpareBlock") {}
    std::uint32_t GetParameterCount(const void*) const override { return 0; }
    std::uint32_t GetSize(const void*) const override { return sizeof(SpareBlockAccessory); }
    vhgl::CShaderAccessory* Create(void* memory, const void*) const override { return new (memory) SpareBlockAccessory(); }
};

// The sprites' shader over the demo's replace-colour library: plain without accessories,
// decorated with them, none when its accessories make five blocks or the bytes are no library;
// the library's memory is back after each.
TEST_F(FigureDrawShadersTest, TheSpriteShaderIsMadeOnlyFromALibraryWithAtMostFourExtraBlocks) {
    SpareBlockCreator creator;
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile(DemoFolder() + "/shaders/unit_replace.txt", text));
    auto library = [&](int spares) {
        databuild::ShaderLibrarySource source;
        std::string error;
        EXPECT_TRUE(databuild::ParseShaderLibrarySource(text, DemoFolder() + "/shaders", &source, &error)) << error;
        for (int i = 0; i < spares; ++i) source.accessories.push_back({"SpareBlock", 0, {}});
        std::string bytes;
        EXPECT_TRUE(databuild::WriteShaderLibrary(source, &bytes, &error)) << error;
        return bytes;
    };
    std::string notLibrary = library(0);
    notLibrary[0] = 'X';
    struct Case {
        const char* name;
        std::string bytes;
        bool made;
        bool decorated;
    };
    const Case cases[] = {
        {"no accessories", library(0), true, false},
        {"four blocks", library(4), true, true},
        {"five blocks", library(5), false, false},
        {"six blocks", library(6), false, false},
        {"not a library", notLibrary, false, false},
    };
    for (const Case& c : cases) {
        const std::int32_t before = LibraryMemory();
        vhgl::CShader* shader = CreateBillboardShader(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        EXPECT_EQ(shader != nullptr, c.made) << c.name;
        if (shader != nullptr) {
            EXPECT_NE(dynamic_cast<CBillboardStandardShader*>(shader), nullptr) << c.name;
            EXPECT_EQ(dynamic_cast<vhgl::CShaderDecorator<CBillboardStandardShader>*>(shader) != nullptr, c.decorated)
                << c.name;
            EXPECT_NE(Value(shader, "vReplaceColor"), nullptr) << c.name;
            (void)shader->Release();
        }
        EXPECT_EQ(LibraryMemory(), before) << c.name << ": the library outlived the attempt";
    }
}

}  // namespace
}  // namespace zorel::test
