// What the accessory tests share: the library's creators registered afresh, records as the
// shader library stores them, and one accessory made over a plain shader whose own block holds
// just its parameters (every parameter read by the technique unless a test says otherwise).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/shader/accessory_registry.h"
#include "engine/shader/billboard_accessory.h"
#include "engine/shader/shader_accessory.h"
#include "engine/shader/tone_map.h"
#include "tests/engine/shader_fixture.h"

namespace zorel::test {

using Options = std::vector<std::pair<const char*, std::int32_t>>;

// Writes the hash of the name, the flags and the number of options, then a key hash and a value
// for each option, and last the name itself. The numbers take four bytes each, so the name starts
// at 12 plus 8 for each option, at 28 with two.
inline std::string AccessoryRecord(const char* name, const Options& options = {}, std::uint32_t flags = 0) {
    std::string out;
    auto put = [&out](std::uint32_t v) {
        // Puts the low byte first whatever the host's order is: 0x12345678 goes out as 78 56 34
        // 12.
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(vhgl::HashAccessoryName(name));
    put(flags);
    put(static_cast<std::uint32_t>(options.size()));
    for (const auto& [key, value] : options) {
        put(vhgl::HashAccessoryName(key));
        // The cast keeps the bits of a negative value, so -1 is stored as four bytes of FF.
        put(static_cast<std::uint32_t>(value));
    }
    out += name;
    // Appending the name leaves its terminator out, so it is added by hand and becomes part of the
    // record.
    out += '\0';
    return out;
}

class AccessoryTest : public ShaderTest {
protected:
    void SetUp() override {
        ShaderTest::SetUp();
        // Cleared first, so that creators left from earlier use are not mixed with the library's
        // own.
        vhgl::ClearShaderAccessoryCreators();
        vhgl::RegisterLibraryShaderAccessories();
    }
    void TearDown() override {
        for (auto& rig : rigs_) {
            // The accessory was built inside the rig's own array, so its destructor is called by
            // hand and nothing is deleted. This has to come before rigs_.clear(), which frees that
            // array.
            if (rig->accessory != nullptr) rig->accessory->~CShaderAccessory();
        }
        rigs_.clear();
        vhgl::ClearShaderAccessoryCreators();
        vhgl::ResetToneMapChoices();
        vhgl::ResetBillboardSubstituteCamera();
        ShaderTest::TearDown();
    }

    // Keeps together what one accessory points into: its record, its storage and its parameter
    // block. Make checks the accessory's size against the first array and lets the block take the
    // second.
    struct Rig {
        std::string record;
        alignas(16) unsigned char memory[1024];
        alignas(16) unsigned char blockMemory[8192];
        vhgl::CShaderAccessory* accessory = nullptr;
        vhgl::S_SHADER_PARAMETER_BLOCK* block = nullptr;
        // The accessory is alone in its block, so its parameters start at 0. Value and Changed add
        // this to the index they are given.
        std::uint32_t first = 0;
        vhgl::CShader shader;
        [[nodiscard]] const float* Value(std::uint32_t i) const { return block->parameters[first + i].value; }
        [[nodiscard]] bool Changed(std::uint32_t i) const { return (block->changed >> (first + i) & 1u) != 0; }
    };

    // The accessory of a record over a shader with the manager; null when the creator refuses.
    Rig* Make(const char* name, const Options& options = {}) {
        // The rig is stored before anything can fail. A refused one stays in the list with a null
        // accessory, which TearDown skips.
        auto& rig = rigs_.emplace_back(std::make_unique<Rig>());
        rig->record = AccessoryRecord(name, options);
        const vhgl::CShaderAccessoryCreator* creator = vhgl::FindShaderAccessoryCreator(rig->record.data());
        EXPECT_NE(creator, nullptr) << name;
        if (creator == nullptr) return nullptr;
        EXPECT_LE(creator->GetSize(rig->record.data()), sizeof rig->memory);
        rig->accessory = creator->Create(rig->memory, rig->record.data());
        if (rig->accessory == nullptr) return nullptr;
        rig->accessory->record = rig->record.data();
        // The order matters: the reserved parameters give the chain the block is built from, the
        // shader must own the block, and only then can the accessory initialise its parameters.
        const vhgl::S_PARAMETER_RANGE* chain = rig->accessory->ReserveParameters(nullptr);
        rig->block = vhgl::InitParameterBlock(rig->blockMemory, sizeof rig->blockMemory, chain);
        EXPECT_NE(rig->block, nullptr);
        rig->shader.SetOwnBlock(rig->block);
        rig->shader.ResetSamplerRegisters();
        rig->shader.stateManager = vhgl::GetShaderStateManager(device_, nullptr);
        EXPECT_TRUE(rig->accessory->InitParameters(rig->shader));
        rig->block->active = ~std::uint64_t{0};
        return rig.get();
    }

    // Held by pointer, so a growing vector does not move the rigs: the accessory's pointers into a
    // rig, and those Make returned, stay valid.
    std::vector<std::unique_ptr<Rig>> rigs_;
};

}  // namespace zorel::test
