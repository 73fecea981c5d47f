// The shadow-map shader: the shader casters are drawn with into a shadow map. It belongs to one
// shadow mapper but serves whichever mapper's pass is open, handing the state manager that
// mapper's parameter set (`sbias`) while it is activated. It picks its technique from two words
// of its technique block: whether the caster is alpha-tested or blended (word 0) and the format
// class of the colour shadow map being drawn (word 1).
#pragma once

#include <cstdint>

#include "engine/shader/shader.h"

namespace vhgl {

class CShadowMapper;

class CShadowMapShader : public CShader {
public:
    CShadowMapShader();
    // Releases the mapper, then the base.
    void OnLastRelease() override;
    // False outside a shadow pass.
    bool Activate() override;
    // Word 0 from the device's alpha test and blending (blending is switched off); the pass count.
    [[nodiscard]] std::uint32_t GetPassCount() const override;
    bool Commit() override;
    bool Validate() override { return true; }
    bool AcceptTechniqueBlock(const std::uint8_t* candidate, const std::uint8_t* request) override;
    // Called once, right after creation: stores the mapper with a reference.
    void SetShadowMapper(CShadowMapper* mapper);

    // Word i of a technique block (the applied one by default); 0 past the library's block size.
    [[nodiscard]] std::int32_t Word(std::uint32_t i, const std::uint8_t* block = nullptr) const;

    CShadowMapper* shadowMapper = nullptr;
    std::uint8_t forceAlphaKey = 0;

private:
    void SetWord(std::uint32_t i, std::int32_t value);
};

}  // namespace vhgl
