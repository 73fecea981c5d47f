/*
 * Gives the shader that adds nothing to its base an out-of-line destructor.
 */
#include "engine/shader/standard_shader.h"

namespace vhgl {

CStandardShader::~CStandardShader() = default;

}  // namespace vhgl
