// The program's own shader accessory, "ColorController": an added and a multiplied colour that
// the shaders that ask for it apply to what they draw. The application writes the two colours on
// the accessory it finds by name; the accessory hands them to its two parameters before each draw.
#pragma once

#include "engine/shader/shader_accessory.h"

namespace vhgl {

class CCCRAcc final : public CShaderAccessory {
public:
    // Parameter names as the programs declare them.
    static constexpr const char* kAddedColourName = "ccrACol";
    static constexpr const char* kMultipliedColourName = "ccrMCol";

    const S_PARAMETER_RANGE* ReserveParameters(const S_PARAMETER_RANGE* previous) override;
    // The parameters to (0, 0, 0) and (1, 1, 1), the colours to their defaults.
    bool InitParameters(CShader& shader) override;
    // The colours into the parameters; a parameter whose value is unchanged is not touched.
    void UpdateParameters(CShader& shader) override;

    [[nodiscard]] std::uint32_t FirstParameter() const { return range_.first; }

    float addedColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float multipliedColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

private:
    S_PARAMETER_RANGE range_;
};

class CCCRAccCreator final : public CShaderAccessoryCreator {
public:
    CCCRAccCreator() : CShaderAccessoryCreator("ColorController") {}
    [[nodiscard]] std::uint32_t GetParameterCount(const void* record) const override;
    [[nodiscard]] std::uint32_t GetSize(const void* record) const override;
    // Reads no option and never fails.
    [[nodiscard]] CShaderAccessory* Create(void* memory, const void* record) const override;
};

}  // namespace vhgl

// Registers the graphics library's accessory creators and then the program's own
// ("ColorController", built on first use). Runs once at start-up before any shader is built; a
// second call changes nothing.
void RegisterShaderAccessories();
