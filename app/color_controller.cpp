/*
 * Feeds two colours held by a shader accessory into two float3 pixel-stage parameters.
 * ReserveParameters places the pair behind the range of the accessory before it, and the other two
 * methods write at the index it stored, so it has to run before them. The creator builds the
 * accessory in memory that its caller supplies.
 */
#include "app/color_controller.h"

#include <new>

#include "engine/shader/accessory_registry.h"
#include "engine/shader/shader.h"

namespace vhgl {

namespace {

constexpr S_PARAMETER_DESC kColourParameters[2] = {
    {CCCRAcc::kAddedColourName, kParameterPixelStage, kParameterFloat3, 0},
    {CCCRAcc::kMultipliedColourName, kParameterPixelStage, kParameterFloat3, 0},
};

}  // namespace

const S_PARAMETER_RANGE* CCCRAcc::ReserveParameters(const S_PARAMETER_RANGE* previous) {
    range_.previous = previous;
    // Ranges lie end to end: after one with first 4 and count 3 this one takes parameters 7 and 8;
    // without a predecessor it takes 0 and 1.
    range_.first = previous == nullptr ? 0 : previous->first + previous->count;
    range_.count = 2;
    range_.descs = kColourParameters;
    return &range_;
}

bool CCCRAcc::InitParameters(CShader& shader) {
    if (S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock()) {
        SetShaderVector3(*block, range_.first, 0.0f, 0.0f, 0.0f);
        SetShaderVector3(*block, range_.first + 1, 1.0f, 1.0f, 1.0f);
    }
    // Done even without an own block, so the colours start as adding nothing and multiplying by
    // one.
    for (int i = 0; i < 4; ++i) {
        addedColour[i] = 0.0f;
        multipliedColour[i] = 1.0f;
    }
    return true;
}

void CCCRAcc::UpdateParameters(CShader& shader) {
    S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock();
    if (block == nullptr) return;
    SetShaderVector3(*block, range_.first, addedColour[0], addedColour[1], addedColour[2]);
    SetShaderVector3(*block, range_.first + 1, multipliedColour[0], multipliedColour[1], multipliedColour[2]);
}

std::uint32_t CCCRAccCreator::GetParameterCount(const void*) const { return 2; }

std::uint32_t CCCRAccCreator::GetSize(const void*) const { return sizeof(CCCRAcc); }

CShaderAccessory* CCCRAccCreator::Create(void* memory, const void*) const {
    if (memory == nullptr) return nullptr;
    auto* accessory = ::new (memory) CCCRAcc;
    accessory->next = nullptr;
    return accessory;
}

}  // namespace vhgl

void RegisterShaderAccessories() {
    // The library's own creators first, in their order; then the program's.
    vhgl::RegisterLibraryShaderAccessories();
    static vhgl::CCCRAccCreator colourController;
    colourController.Enter();
}
