// The build folder's path is compiled into this one small file alone, so that the builder's other
// objects are the same wherever the build lives and the compiler cache shares them.
#include "tools/databuild/shader_program_writer.h"

#ifndef ZOREL_CHECKED_SHADER_FOLDER
#error "ZOREL_CHECKED_SHADER_FOLDER names the build's folder of the program texts that have compiled"
#endif

namespace databuild {

const char* CheckedShaderFolder() { return ZOREL_CHECKED_SHADER_FOLDER; }

}  // namespace databuild
