/*
 * Gives the class's virtual destructor its one out-of-line definition; it adds no cleanup.
 */
#include "engine/shader/constant_color_shader.h"

namespace vhgl {

CConstantColorShader::~CConstantColorShader() = default;

}  // namespace vhgl
