// Writes the shader pack of the 2-D prims (archive entry 1): 11 pairs of 32-bit little-endian
// words, the second of pair k the offset of program k from the start of the pack (0 the transform
// vertex shader, 1 the second vertex shader, 2-10 pixel shaders 0-8), then the programs, each one
// of our shader containers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/shader_program.h"

namespace databuild {

inline constexpr std::size_t kShaderPackSlots = 11;

// A slot without a program gets offset 0 (which the reader takes as empty). False when a program
// cannot be written.
[[nodiscard]] bool WriteShaderPack(const std::array<std::optional<platform::gfx::ShaderProgram>, kShaderPackSlots>& programs,
                                   std::string* out);

// The game's programs: the transform vertex shader ("mat", "ScreenSize"), the second vertex shader
// ("mat"), pixel shader 4 (the alpha mask, "alpha_mask_param"), pixel shader 6 (the blur,
// "gauss_blur_dir", "gauss_blur_keisuu"); pixel shaders 0-3, 5 (the glass), 7 and 8 draw texture
// x vertex colour.
[[nodiscard]] std::array<std::optional<platform::gfx::ShaderProgram>, kShaderPackSlots> DemoShaderPrograms();

// shader_pack (no arguments): the builder kind of demo/archive.txt.
[[nodiscard]] bool BuildShaderPack(const std::string& demoFolder, const std::vector<std::string>& args,
                                   std::string* bytes, std::string* error);

}  // namespace databuild
