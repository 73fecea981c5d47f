// Writes our shader container (platform/gfx/shader_program.h): the header, the constant records,
// the string area with the constant names, the default values and the program text.
#pragma once

#include <string>

#include "platform/gfx/shader_program.h"

namespace databuild {

// Builds the container of the program. False, and nothing written, when the program cannot be
// stored as the reader accepts it: a constant without a name or with a repeated one, rows or
// columns outside 1-4, no elements or registers, a register range past 65535, a sampler that is
// not of the object class (or the other way round), a default value that is not whole 4-byte
// values or is larger than the constant, constants without a constant table, or program text
// holding a NUL.
[[nodiscard]] bool WriteShaderProgram(const platform::gfx::ShaderProgram& program, std::string* out);

// Shorthands for the constants the demo programs use, each with one element unless given.
[[nodiscard]] platform::gfx::ShaderConstant FloatVectorConstant(const std::string& name, std::uint16_t registerIndex,
                                                                std::uint8_t columns = 4, std::uint16_t elements = 1);
// A 4 x 4 (or rows x columns) matrix: MatrixRows takes a register per row, MatrixColumns one
// per column.
[[nodiscard]] platform::gfx::ShaderConstant MatrixConstant(const std::string& name, std::uint16_t registerIndex,
                                                           platform::gfx::ConstantClass layout, std::uint8_t rows = 4,
                                                           std::uint8_t columns = 4, std::uint16_t elements = 1);
[[nodiscard]] platform::gfx::ShaderConstant SamplerConstant(const std::string& name, std::uint16_t samplerIndex);

}  // namespace databuild

namespace databuild {

// Compiles the program as the OpenGL back end would (platform/gfx/shader_program_gl.h), with the
// system's reference GLSL compiler; false, with its messages, when the program does not compile
// or the compiler cannot be run.
// Every text it accepts is kept in the build's folder of compiled texts (CompiledTextFolder), with
// the compiler's size and time of change beside it, so that the other programs of the build (the
// data builder, each test) take the compiler's answer from there rather than running it again on
// the same text; a compiler changed since asks anew.
[[nodiscard]] bool CheckShaderProgram(const platform::gfx::ShaderProgram& program, std::string* error);

// A folder of the texts the compiler has accepted, a file each, named by a hash of the text and
// holding the text whole, so that two texts of one hash never stand for each other. An empty
// folder name, or a folder that cannot be read or written, holds nothing.
class CompiledTextFolder {
public:
    explicit CompiledTextFolder(std::string folder);
    [[nodiscard]] bool Holds(const std::string& text) const;
    // Best effort: a text that cannot be written is compiled again next time.
    void Add(const std::string& text) const;
    // The file that holds the text, or would.
    [[nodiscard]] std::string PathOf(const std::string& text) const;

private:
    std::string folder_;
};

// The build's folder of compiled texts, that CheckShaderProgram keeps.
[[nodiscard]] const char* CheckedShaderFolder();

}  // namespace databuild
