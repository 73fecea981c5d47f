// The program's "ColorController" accessory: registered by name, its two parameters after the
// shader's own, defaults once, and only changed colours written before a draw.
#include "app/color_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/shader/accessory_registry.h"
#include "engine/shader/shader.h"

namespace {

// Lays out the record that the creator functions take here: the name's hash with its low byte
// first, two zero words, then the name and its closing zero. The name therefore starts at byte 12,
// and "ColorController" makes a record of 28 bytes.
std::string Record(const char* name) {
    std::string out;
    const std::uint32_t hash = vhgl::HashAccessoryName(name);
    for (std::uint32_t word : {hash, 0u, 0u}) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((word >> (8 * i)) & 0xFF);
    }
    out += name;
    out += '\0';
    return out;
}

TEST(ColorController, RegisteredAndBuiltInTheShadersMemory) {
    RegisterShaderAccessories();
    RegisterShaderAccessories();
    const std::string record = Record("ColorController");
    const vhgl::CShaderAccessoryCreator* creator = vhgl::FindShaderAccessoryCreator(record.data());
    ASSERT_NE(creator, nullptr);
    int found = 0;
    // The lookup above gives one creator even if two share the name, so the whole list is walked
    // to show that the second registration added nothing.
    for (const auto* c = vhgl::FirstShaderAccessoryCreator(); c != nullptr; c = c->Next()) {
        found += std::string(c->Name()) == "ColorController";
    }
    EXPECT_EQ(found, 1) << "registered once";
    EXPECT_EQ(creator->GetParameterCount(record.data()), 2u);

    // The accessory is built in memory that the caller provides, so the array must have the size
    // the creator reports and enough alignment for the type.
    alignas(16) unsigned char memory[sizeof(vhgl::CCCRAcc)];
    ASSERT_EQ(creator->GetSize(record.data()), sizeof memory);
    vhgl::CShaderAccessory* accessory = creator->Create(memory, record.data());
    ASSERT_NE(accessory, nullptr);
    EXPECT_EQ(accessory->next, nullptr);
    // Only the destructor is run: the memory is a local array, so deleting the object would be
    // wrong.
    accessory->~CShaderAccessory();
}

TEST(ColorController, WritesOnlyWhatChanged) {
    // The shader's own two parameters take indices 0 and 1, which is why the accessory's range
    // must start at 2.
    static constexpr vhgl::S_PARAMETER_DESC kOwn[] = {{"world", 1, vhgl::kParameterFloat4, 0},
                                                      {"tint", 2, vhgl::kParameterFloat4, 0}};
    const vhgl::S_PARAMETER_RANGE own{nullptr, 0, 2, kOwn};
    vhgl::CCCRAcc accessory;
    const vhgl::S_PARAMETER_RANGE* chain = accessory.ReserveParameters(&own);
    ASSERT_EQ(chain->first, 2u);
    ASSERT_EQ(chain->count, 2u);
    EXPECT_EQ(vhgl::FindParameter(chain, "ccrACol"), 2);
    EXPECT_EQ(vhgl::FindParameter(chain, "ccrMCol"), 3);

    alignas(8) unsigned char memory[512];
    vhgl::S_SHADER_PARAMETER_BLOCK* block = vhgl::InitParameterBlock(memory, sizeof memory, chain);
    ASSERT_NE(block, nullptr);
    vhgl::CShader shader;
    shader.SetOwnBlock(block);

    // Made different from the default first, so that the zero found after InitParameters shows a
    // reset and not an untouched value.
    accessory.addedColour[0] = 0.25f;
    ASSERT_TRUE(accessory.InitParameters(shader));
    EXPECT_EQ(accessory.addedColour[0], 0.0f) << "back to the default";
    EXPECT_EQ(block->parameters[3].value[2], 1.0f);
    // Bit n of the mask stands for parameter n. Index 3 goes from the block's zeros to ones and
    // sets 0b1000; index 2 stays zero and sets nothing.
    EXPECT_EQ(block->changed, 0b1000u) << "the added colour already held its default zeros";

    block->changed = 0;
    accessory.UpdateParameters(shader);
    EXPECT_EQ(block->changed, 0u) << "an unchanged accessory writes nothing";

    accessory.addedColour[1] = 0.5f;
    accessory.UpdateParameters(shader);
    EXPECT_EQ(block->changed, 0b100u);
    EXPECT_EQ(block->parameters[2].value[1], 0.5f);
    block->changed = 0;
    accessory.multipliedColour[0] = 0.0f;
    accessory.UpdateParameters(shader);
    EXPECT_EQ(block->changed, 0b1000u);

    // A shader without its block yet: nothing is written, nothing fails.
    vhgl::CShader bare;
    EXPECT_TRUE(accessory.InitParameters(bare));
    accessory.UpdateParameters(bare);
}

// The library's creators go first, in their order, and the program's "ColorController" last.
TEST(ColorController, RegisteredAfterTheLibrarysCreators) {
    // Numbers can only be compared within one round of registration, so creators left by an
    // earlier test are cleared first.
    vhgl::ClearShaderAccessoryCreators();
    RegisterShaderAccessories();
    std::uint32_t last = 0;
    for (std::uint32_t i = 0; i < vhgl::kLibraryAccessoryCount; ++i) {
        const std::string record = Record(vhgl::LibraryAccessoryName(i));
        const vhgl::CShaderAccessoryCreator* c = vhgl::FindShaderAccessoryCreator(record.data());
        ASSERT_NE(c, nullptr) << vhgl::LibraryAccessoryName(i);
        // Each number must exceed the one before; as the count starts from 0, the first must be at
        // least 1.
        EXPECT_GT(c->RegistrationNumber(), last) << vhgl::LibraryAccessoryName(i);
        last = c->RegistrationNumber();
    }
    EXPECT_NE(last, 0u);
    const std::string record = Record("ColorController");
    const vhgl::CShaderAccessoryCreator* colour = vhgl::FindShaderAccessoryCreator(record.data());
    ASSERT_NE(colour, nullptr);
    EXPECT_GT(colour->RegistrationNumber(), last);
}

}  // namespace
