// The standard shader: a library's passes drawn as they are written, with no parameters of its
// own; its begin and validation steps are the base shader's. Decorated, its accessories' blocks
// are its only parameters.
#pragma once

#include "engine/shader/shader.h"

namespace vhgl {

class CStandardShader : public CShader {
public:
    CStandardShader() = default;
    ~CStandardShader() override;
};

}  // namespace vhgl
