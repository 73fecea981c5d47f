/*
 * Matches a parameter block's names with the registers of a shader program, tracks which registers
 * are taken and tells whether a device can run a given profile. A table gets its slot count at
 * creation, is filled by the vertex and pixel binds, and goes back to the allocator that made it.
 * Slot codes and the register map share one layout: the register set in bits 12 to 15 and the
 * index in the low 12 bits.
 */
#include "engine/shader/binding_table.h"

#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/device/shader_object.h"
#include "engine/shader/parameter_block.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/gfx/shader_program.h"

namespace vhgl {

namespace {

namespace gfx = platform::gfx;

constexpr S_ALLOC_TAG kBindingTag{6, 0};

// Slots are packed: a parameter takes one only if its declaration has the stage and its mask bit
// is set. With firstSlot 4, mask 5 and three visible parameters, parameters 0 and 2 land in slots
// 4 and 5. A name the program doesn't know still takes a slot, marked kNoRegisterCode, so the
// numbering depends on the block and mask alone. Returns false when the slots run out, keeping
// those already written.
bool Bind(S_BINDING_TABLE& table, const S_SHADER_PARAMETER_BLOCK& block, std::uint32_t firstSlot, std::uint64_t mask,
          bool pixel) {
    const gfx::ConstantTable* constants = table.program == nullptr ? nullptr : table.program->GetConstantTable();
    std::uint32_t s = firstSlot;
    for (std::uint32_t i = 0; i < block.count; ++i, mask >>= 1) {
        // Parameters past 63 have no mask bit.
        if (i >= 64) mask = 0;
        // Visibility by the declaration, so that the common block binds by the mask it is given
        // whatever mask it holds at the time.
        const S_PARAMETER_DESC* desc = FindParameterDesc(block.declarations, i);
        const std::uint8_t stage = pixel ? kParameterPixelStage : kParameterVertexStage;
        if (desc == nullptr || (desc->stages & stage) == 0 || (mask & 1) == 0) continue;
        if (s >= table.slotCount) return false;
        S_BINDING_SLOT& slot = table.slots[s];
        slot.handle = constants == nullptr || desc->name == nullptr
                          ? 0
                          : constants->GetConstantByName(0, desc->name);
        if (slot.handle != 0) {
            gfx::ConstantDesc d;
            std::uint32_t n = 1;
            std::uint32_t code = kNoRegisterCode;
            if (constants->GetConstantDesc(slot.handle, &d, &n) && n == 1) {
                // Set 2 with index 10 becomes 0x200A. If the query fails or yields several
                // descriptions, the code stays kNoRegisterCode.
                code = (static_cast<std::uint32_t>(d.registerSet) << 12 | d.registerIndex) & 0xFFFF;
            }
            // Our constant tables count a single value as one element; the table keeps 0 for it.
            gfx::ConstantDesc second;
            n = 1;
            std::uint32_t elements = constants->GetConstantDesc(slot.handle, &second, &n) && n == 1 ? second.elements : 0;
            if (elements == 1) elements = 0;
            // The element count goes in the upper half: an array of 8 at 0x200A is stored as
            // 0x0008200A, a single value as 0x0000200A.
            slot.code = code | (elements & 0xFFFF) << 16;
        } else {
            slot.code = kNoRegisterCode;
        }
        ++s;
    }
    return true;
}

// The mask words of a range: (word, bits) pairs, at most two; the count of pairs. Registers
// past the map are reported through `beyond`.
std::uint32_t FloatMasks(std::uint32_t code, std::uint32_t count, std::uint32_t words[2], std::uint64_t bits[2],
                         bool* beyond) {
    // Each map word covers 64 registers, so bits 6 to 11 of the code pick the word and the low 6
    // bits the position in it.
    const std::uint32_t w = (code >> 6) & 63;
    const std::uint32_t b = code & 63;
    // Shifting a 64-bit value by 64 is undefined, so full words are handled apart.
    const auto ones = [](std::uint64_t n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; };
    *beyond = (code & 0xFFF) + std::uint64_t{count} > 1024;
    std::uint32_t pairs = 0;
    if (count == 0) return 0;
    words[pairs] = w;
    bits[pairs++] = ones(count) << b;
    // Bits shifted out of the first word continue in the next. Index 60 with count 8 sets the top
    // four bits of word 0 and the low four of word 1.
    if (b + std::uint64_t{count} > 64) {
        words[pairs] = w + 1;
        bits[pairs++] = ones(b + std::uint64_t{count} - 64);
    }
    return pairs;
}

std::uint32_t SmallMask(std::uint32_t code, std::uint32_t count) {
    // A count of 32 or more is handled apart because a 32-bit shift by 32 is undefined.
    const std::uint32_t ones = count >= 32 ? ~0u : (1u << count) - 1;
    // The set number sits in multiples of 32 and drops out of the remainder, so 0x1003 gives bit
    // 3. Bits past 31 are lost: index 30 with count 4 covers only 30 and 31.
    return ones << (code % 32);
}

}  // namespace

// Table and slots share one zeroed allocation, with the slots right behind the header. The program
// may be null, in which case each bound slot gets kNoRegisterCode. Returns null if no allocator is
// found, the size is too large or the allocation fails.
S_BINDING_TABLE* CreateBindingTable(std::uint32_t slotCount, CDX9ShaderConstTable* program,
                                    IMemoryAllocator* allocator) {
    allocator = ResolveAllocator(allocator);
    if (allocator == nullptr) return nullptr;
    // Computed in 64 bits so that a large slot count can't wrap before the check against the
    // allocator's signed 32-bit size.
    const std::uint64_t bytes = sizeof(S_BINDING_TABLE) + std::uint64_t{slotCount} * sizeof(S_BINDING_SLOT);
    if (bytes > 0x7FFFFFFF) return nullptr;
    void* memory = allocator->AllocZero(static_cast<std::int32_t>(bytes), kBindingTag);
    if (memory == nullptr) return nullptr;
    auto* table = static_cast<S_BINDING_TABLE*>(memory);
    table->program = program;
    table->slotCount = slotCount;
    table->slots = reinterpret_cast<S_BINDING_SLOT*>(static_cast<std::uint8_t*>(memory) + sizeof(S_BINDING_TABLE));
    table->allocator = allocator;
    // The table holds its own reference, taken only once nothing can fail any more, so the early
    // returns have nothing to release.
    if (program != nullptr) program->AddRef();
    return table;
}

// Accepts null. The program is released first because its pointer lives in the memory being freed,
// and freeing the table frees the slots with it.
void DestroyBindingTable(S_BINDING_TABLE* table) {
    if (table == nullptr) return;
    if (table->program != nullptr) table->program->Release();
    table->allocator->Free(table);
}

bool BindVertexConstants(S_BINDING_TABLE& table, const S_SHADER_PARAMETER_BLOCK& block, std::uint32_t firstSlot,
                         std::uint64_t mask) {
    return Bind(table, block, firstSlot, mask, false);
}

bool BindPixelConstants(S_BINDING_TABLE& table, const S_SHADER_PARAMETER_BLOCK& block, std::uint32_t firstSlot,
                        std::uint64_t mask) {
    return Bind(table, block, firstSlot, mask, true);
}

void ClearRegisterMap(S_REGISTER_MAP& map) { std::memset(&map, 0, sizeof map); }

// True if at least one register of the range is taken. Sets other than 0, 1 and 2 are not tracked
// and count as free.
bool IsRegisterRangeUsed(const S_REGISTER_MAP& map, std::uint32_t code, std::uint32_t count) {
    switch ((code >> 12) & 0xF) {
        case 0: return (map.boolRegisters & SmallMask(code, count)) != 0;
        case 1: return (map.intRegisters & SmallMask(code, count)) != 0;
        case 2: {
            std::uint32_t words[2];
            std::uint64_t bits[2];
            bool beyond = false;
            const std::uint32_t pairs = FloatMasks(code, count, words, bits, &beyond);
            // A range running past 1024 registers counts as used. The test must precede the loop,
            // since the word index could otherwise exceed the map.
            if (beyond) return true;
            for (std::uint32_t i = 0; i < pairs; ++i) {
                if ((map.floatRegisters[words[i]] & bits[i]) != 0) return true;
            }
            return false;
        }
        default: return false;
    }
}

void MarkRegisterRange(S_REGISTER_MAP& map, std::uint32_t code, std::uint32_t count) {
    switch ((code >> 12) & 0xF) {
        case 0: map.boolRegisters |= SmallMask(code, count); break;
        case 1: map.intRegisters |= SmallMask(code, count); break;
        case 2: {
            std::uint32_t words[2];
            std::uint64_t bits[2];
            bool beyond = false;
            const std::uint32_t pairs = FloatMasks(code, count, words, bits, &beyond);
            for (std::uint32_t i = 0; i < pairs; ++i) {
                // Only the part inside the map's 16 words is marked. Index 1020 with count 8 marks
                // 1020 to 1023 and drops the rest.
                if (words[i] < 16) map.floatRegisters[words[i]] |= bits[i];
            }
            break;
        }
        default: break;
    }
}

// A code of 0 means that stage needs no check, so two zeros succeed even without a device.
// Otherwise both stages must pass, and an unknown code fails.
bool SupportsProfiles(CDX9GraphicsDevice* device, std::uint32_t vertexCode, std::uint32_t pixelCode) {
    if (vertexCode == 0 && pixelCode == 0) return true;
    gfx::Caps caps;
    if (device == nullptr || device->GetPlatformDevice() == nullptr ||
        !gfx::Succeeded(device->GetPlatformDevice()->GetDeviceCaps(&caps))) {
        return false;
    }
    if (vertexCode != 0) {
        std::uint32_t need = 0;
        bool extras = false;
        switch (vertexCode) {
            case 1: need = gfx::VertexProgramVersion(1, 1); break;
            case 16: need = gfx::VertexProgramVersion(2, 0); break;
            case 17:
            case 18:
            case 19:
                need = gfx::VertexProgramVersion(2, 0);
                extras = true;
                break;
            case 32:
            case 47: need = gfx::VertexProgramVersion(3, 0); break;
            default: return false;
        }
        // These profiles need more than the base 2.0 version: the device must also report some
        // optional 2.0 capability. Which one it reports is not examined.
        if (extras && caps.vertexShader20Caps == 0) return false;
        // A minimum, so a device reporting 3.0 also meets a need of 2.0.
        if (caps.vertexShaderVersion < need) return false;
    }
    if (pixelCode != 0) {
        std::uint32_t need = 0;
        bool extras = false;
        switch (pixelCode) {
            case 0x10001:
            case 0x10002:
            case 0x10003: need = gfx::PixelProgramVersion(1, 1); break;
            case 0x10005: need = gfx::PixelProgramVersion(1, 4); break;
            case 0x10010: need = gfx::PixelProgramVersion(2, 0); break;
            case 0x10011:
            case 0x10012:
            case 0x10013:
            case 0x10014:
                need = gfx::PixelProgramVersion(2, 0);
                extras = true;
                break;
            case 0x10020:
            case 0x1002F: need = gfx::PixelProgramVersion(3, 0); break;
            default: return false;
        }
        // Same rule as for the vertex stage, but read from the pixel capabilities.
        if (extras && caps.pixelShader20Caps == 0) return false;
        if (caps.pixelShaderVersion < need) return false;
    }
    return true;
}

}  // namespace vhgl
