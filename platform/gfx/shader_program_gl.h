// The whole OpenGL source of a shader container's program: the prelude, the container's text and
// the epilogue, as platform/gfx/shader_program_gl.md describes them. No OpenGL here: the windowed
// device compiles what this writes and the demo-data builder checks it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/shader_program.h"

namespace platform::gfx {

inline constexpr std::uint32_t kGlVertexFloatRegisters = 1024;
inline constexpr std::uint32_t kGlPixelFloatRegisters = 224;
inline constexpr std::uint32_t kGlIntRegisters = 16;
inline constexpr std::uint32_t kGlBoolRegisters = 16;

// The uniform-buffer binding points of the register files and the system block. Every file is a
// buffer of 16-byte registers (a bool register is one int in its first 4 bytes).
enum class GlFile : std::uint32_t {
    VertexFloat = 0,
    VertexInt = 1,
    VertexBool = 2,
    PixelFloat = 3,
    PixelInt = 4,
    PixelBool = 5,
};
inline constexpr std::uint32_t kGlFileCount = 6;
inline constexpr std::uint32_t kGlSystemBinding = 6;

// Registers of a file.
[[nodiscard]] std::uint32_t GlFileRegisters(GlFile file);

// The uniform blocks a composed program may declare, each with the binding point it takes.
struct GlBlock {
    const char* name;
    std::uint32_t binding;
};
inline constexpr GlBlock kGlBlocks[] = {
    {"ZVertexFloat", 0}, {"ZVertexFloatFile", 0}, {"ZVertexInt", 1}, {"ZVertexIntFile", 1},
    {"ZVertexBool", 2},  {"ZVertexBoolFile", 2},  {"ZPixelFloat", 3}, {"ZPixelFloatFile", 3},
    {"ZPixelInt", 4},    {"ZPixelIntFile", 4},    {"ZPixelBool", 5},  {"ZPixelBoolFile", 5},
    {"ZSystem", kGlSystemBinding},
};

// The system block (std140), shared by every program and the fixed path.
struct GlSystemBlock {
    float viewport[4] = {};           // 1 / width, 1 / height of the viewport
    float clipPlanes[6][4] = {};      // clip space with a vertex program, world space without
    float point[4] = {1, 1, 64, 0};   // size, smallest, largest
    std::int32_t pixel[4] = {};       // alpha function (0: no test), alpha reference, sRGB write,
                                      // point sprites (texture coordinates across each point)
    float fog[4] = {};                // start, end, density, table mode (the fixed path's)
    float fogColor[4] = {};
    std::int32_t fogMode[4] = {};     // enabled, vertex mode, range fog, table fog by the eye's depth
};
static_assert(sizeof(GlSystemBlock) == 192);

// The system block's declaration and the fog formula (zFogFactor(mode, distance)).
[[nodiscard]] std::string GlSystemSource();

// The vertex inputs by location: the input of an element's usage and index (see
// GlAttributeOf), the same in the programs and the fixed path.
inline constexpr std::uint32_t kGlAttribCount = 16;
[[nodiscard]] const char* GlAttributeName(std::uint32_t location);
// False when no input takes the usage and index.
[[nodiscard]] bool GlAttributeOf(ElementUsage usage, std::uint8_t usageIndex, std::uint32_t* location);

// The declarations of what passes between the stages, on the vertex side (outputs) or the pixel
// side (inputs, read through copies); colours flat or not.
[[nodiscard]] std::string GlStageInterface(ShaderStage side, bool flat);
// Statements giving the vertex side's outputs their starting values.
[[nodiscard]] std::string GlStageDefaults();
// The pixel side's switches a draw has on. A pixel side is composed for the set it is drawn
// with and leaves out the work of a switch that is off: on the software rasterizer both sides of
// a test of the system block run for every pixel, and an alpha test left out takes its discard
// with it, so that the depth test can run before the program. A switch on still reads its value
// from the system block, so the default (all on) serves every draw.
struct GlPixelSwitches {
    bool alphaTest = true;    // the alpha test's compare (the system block's pixel.x)
    bool srgb = true;         // the sRGB write (pixel.z)
    bool pointSprite = true;  // the texture coordinates from the point (pixel.w)
    bool fog = true;          // the fixed path's fog (fogMode.x)
    bool operator==(const GlPixelSwitches&) const = default;
    static constexpr std::uint32_t kCount = 16;
    [[nodiscard]] constexpr std::uint32_t Index() const {
        return (alphaTest ? 1u : 0u) | (srgb ? 2u : 0u) | (pointSprite ? 4u : 0u) | (fog ? 8u : 0u);
    }
};

// Parts of a program that add nothing while one of its float constants is zero: the program puts
// such a part between "#ifdef ZSET_<name>" and its "#endif", <name> being the constant's, and it is
// composed in only while some value of the constant is not zero (a value that is not a number
// counts as not zero). The software rasterizer runs a test's both sides, and a loop nobody enters
// once, for every pixel, reads and all; a part left out costs nothing. The names are the
// constants after "ZSET_" in the program's text, in the order they first appear; bit i of a
// composition's constant switches composes the part of name i in. Names past the eighth (and
// names that are no float constant of the program) are always composed in.
inline constexpr std::uint32_t kGlMaxConstantSwitches = 8;
[[nodiscard]] std::vector<std::string> GlConstantSwitchNames(const ShaderProgram& program);

// Statements filling the pixel side's copies of its inputs (point sprites replace the texture
// coordinates, unless the switch is off).
[[nodiscard]] std::string GlPixelInputs(bool pointSprite = true);

// The full source of the program, colours flat or not; a vertex side writes the clip distances
// of the user clip planes only when clipped (the planes cost every vertex their six distances). False, with a reason, when the constant
// table cannot be declared (constants that overlap, run past their file or have a layout GLSL
// cannot hold).
// A pixel side is composed for the switches given (see GlPixelSwitches), and any side for its
// constant switches (see GlConstantSwitchNames; all on by default). A vertex side gives the point
// size only when composed for points (lines and triangles would carry it for nothing).
[[nodiscard]] bool ComposeGlProgram(const ShaderProgram& program, bool flat, std::string* source, std::string* error,
                                    bool clipped = true, const GlPixelSwitches& pixel = {},
                                    std::uint32_t constantSwitches = ~0u, bool points = true);

}  // namespace platform::gfx
