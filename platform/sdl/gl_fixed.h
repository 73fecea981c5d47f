// Inside the windowed back end: the programs that stand in for the fixed vertex and pixel paths,
// as far as the 2-D drawing uses them: pre-transformed or transformed positions, a diffuse colour,
// one texture coordinate, stage 0's colour and alpha operations (with the texture factor and the
// specular colour as arguments), the alpha test and fog.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sdl/gl.h"

namespace platform::gfx::sdl {

// The vertex inputs by usage and index, shared by every program so that any vertex program links
// with any pixel program or fixed path.
inline constexpr GLuint kAttribPosition = 0;  // also the pre-transformed position
inline constexpr GLuint kAttribBlendWeight = 1;
inline constexpr GLuint kAttribBlendIndices = 2;
inline constexpr GLuint kAttribNormal = 3;
inline constexpr GLuint kAttribPointSize = 4;
inline constexpr GLuint kAttribColor0 = 5;
inline constexpr GLuint kAttribColor1 = 6;
inline constexpr GLuint kAttribTexCoord0 = 7;  // 7-14: texture coordinates 0-7
inline constexpr GLuint kAttribTangent = 15;
inline constexpr GLuint kAttribCount = 16;

// The attribute of an element's usage and index; false when none takes it.
[[nodiscard]] bool AttributeOf(std::uint8_t usage, std::uint8_t usageIndex, GLuint* location);

struct FixedVertexKey {
    bool pretransformed = false;
    bool pointSize = false;  // the vertices carry their point size
    bool flat = false;  // flat shading: the first vertex's colour
    bool points = false;  // drawn as points: the side gives their size
    bool operator==(const FixedVertexKey&) const = default;
};

struct FixedPixelKey {
    std::uint8_t colorOp = 1;  // TextureOp of stage 0
    std::uint8_t colorArg1 = 2;
    std::uint8_t colorArg2 = 0;
    std::uint8_t alphaOp = 1;
    std::uint8_t alphaArg1 = 2;
    std::uint8_t alphaArg2 = 0;
    std::uint8_t colorArg0 = 1;  // the third argument of Lerp and MultiplyAdd
    std::uint8_t alphaArg0 = 1;
    std::uint8_t alphaFunc = 0;  // CompareFunc with the alpha test on; 0 off
    bool flat = false;
    // The switches of GlPixelSwitches: off, their work is left out.
    bool fog = true;
    bool srgb = true;
    bool pointSprite = true;
    bool operator==(const FixedPixelKey&) const = default;
};

[[nodiscard]] std::string FixedVertexSource(const FixedVertexKey& key);
[[nodiscard]] std::string FixedPixelSource(const FixedPixelKey& key);

// The uniforms of the fixed path, at the same names in both stages.
inline constexpr const char* kUniformTransform = "zTransform";  // world x view x projection
inline constexpr const char* kUniformWorld = "zWorld";
inline constexpr const char* kUniformWorldView = "zWorldView";
inline constexpr const char* kUniformScreen = "zScreen";        // see FixedVertexSource
inline constexpr const char* kUniformPointScale = "zPointScale";
inline constexpr const char* kUniformAlphaRef = "zAlphaRef";
inline constexpr const char* kUniformFactor = "zFactor";
inline constexpr const char* kUniformSampler0 = "zSampler0";

// One stage compiled; 0 when it does not compile.
[[nodiscard]] GLuint CompileShader(GLenum stage, const std::string& source);
// The two stages linked (they stay the caller's); 0 when they do not link.
[[nodiscard]] GLuint LinkShaders(GLuint vertex, GLuint pixel);
// Compiles and links; 0 when either stage fails.
[[nodiscard]] GLuint LinkProgram(const std::string& vertex, const std::string& pixel);

}  // namespace platform::gfx::sdl
