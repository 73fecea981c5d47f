// The shader as its accessories see it: the shader's own parameter block, which the accessories'
// parameters join. The shader object itself (its programs, passes, textures and the decorated
// forms over the library's entries) grows around this.
#pragma once

#include "engine/shader/parameter_block.h"

namespace vhgl {

class CShader {
public:
    CShader() = default;
    virtual ~CShader() = default;
    CShader(const CShader&) = delete;
    CShader& operator=(const CShader&) = delete;

    // Null until the shader's parameter block is built.
    [[nodiscard]] S_SHADER_PARAMETER_BLOCK* GetOwnBlock() const { return ownBlock_; }
    void SetOwnBlock(S_SHADER_PARAMETER_BLOCK* block) { ownBlock_ = block; }

private:
    S_SHADER_PARAMETER_BLOCK* ownBlock_ = nullptr;
};

}  // namespace vhgl
