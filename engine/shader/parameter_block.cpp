#include "engine/shader/parameter_block.h"

#include <cstring>
#include <new>

namespace vhgl {

namespace {

// Whether a stored component equals a new one; NaN is never equal.
bool Same(float stored, float value) { return stored == value; }

// The declaration of parameter `index`, or null.
const S_PARAMETER_DESC* DescOf(const S_PARAMETER_RANGE* head, std::uint32_t index) {
    for (const S_PARAMETER_RANGE* node = head; node != nullptr; node = node->previous) {
        if (index >= node->first && index - node->first < node->count) return &node->descs[index - node->first];
    }
    return nullptr;
}

}  // namespace

std::uint32_t ChainParameterCount(const S_PARAMETER_RANGE* head) {
    return head == nullptr ? 0 : head->first + head->count;
}

int FindParameter(const S_PARAMETER_RANGE* head, const char* name) {
    if (name == nullptr) return -1;
    for (const S_PARAMETER_RANGE* node = head; node != nullptr; node = node->previous) {
        for (std::uint32_t i = 0; i < node->count; ++i) {
            const char* declared = node->descs[i].name;
            if (declared != nullptr && std::strcmp(declared, name) == 0) return static_cast<int>(node->first + i);
        }
    }
    return -1;
}

std::size_t ParameterBlockBytes(std::uint32_t count) {
    return sizeof(S_SHADER_PARAMETER_BLOCK) + std::size_t{count} * sizeof(S_SHADER_PARAMETER);
}

S_SHADER_PARAMETER_BLOCK* InitParameterBlock(void* memory, std::size_t size, const S_PARAMETER_RANGE* head) {
    const std::uint32_t count = ChainParameterCount(head);
    if (memory == nullptr || size < ParameterBlockBytes(count) ||
        reinterpret_cast<std::uintptr_t>(memory) % alignof(S_SHADER_PARAMETER_BLOCK) != 0) {
        return nullptr;
    }
    auto* block = ::new (memory) S_SHADER_PARAMETER_BLOCK;
    block->declarations = head;
    block->count = count;
    auto* records = reinterpret_cast<S_SHADER_PARAMETER*>(static_cast<std::uint8_t*>(memory) +
                                                          sizeof(S_SHADER_PARAMETER_BLOCK));
    for (std::uint32_t i = 0; i < count; ++i) ::new (records + i) S_SHADER_PARAMETER;
    block->parameters = records;
    for (std::uint32_t i = 0; i < count; ++i) {
        S_SHADER_PARAMETER& p = block->parameters[i];
        const S_PARAMETER_DESC* desc = DescOf(head, i);
        if (desc == nullptr) continue;
        p.kind = desc->kind;
        p.elements = desc->count;
        const bool single = desc->count == 0 && desc->kind >= kParameterFloat && desc->kind <= kParameterFloat4;
        const bool smallArray = (desc->kind == kParameterInt || desc->kind == kParameterBool) && desc->count <= 4;
        p.storage = single || smallArray ? kParameterInline : kParameterNoValue;
    }
    return block;
}

void MarkParameterChanged(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index) {
    if (index < 64) block.changed |= std::uint64_t{1} << index;
}

bool SetShaderVector3(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, float x, float y, float z) {
    if (block.parameters == nullptr || index >= block.count) return false;
    S_SHADER_PARAMETER& p = block.parameters[index];
    if (p.storage == kParameterInline && Same(p.value[0], x) && Same(p.value[1], y) && Same(p.value[2], z)) {
        return true;
    }
    p.value[0] = x;
    p.value[1] = y;
    p.value[2] = z;
    p.storage = kParameterInline;
    MarkParameterChanged(block, index);
    return true;
}

}  // namespace vhgl
