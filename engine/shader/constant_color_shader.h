// The constant-colour shader: surfaces drawn in one flat colour, such as the map's markers and
// outlines. It keeps no parameters of its own; the colour is the material's (SetMaterialFlags), so
// its begin and validation steps are the base shader's.
#pragma once

#include "engine/shader/shader.h"

namespace vhgl {

class CConstantColorShader : public CShader {
public:
    CConstantColorShader() = default;
    ~CConstantColorShader() override;
};

}  // namespace vhgl
