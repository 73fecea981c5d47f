// Writes post-effect shader files ("_SPV", versions "4100" and "3100"): the header, the table
// block (strings, parameters, default values, textures, target descriptions, samplers,
// techniques, usage masks, passes, pass descriptions, pass states) and the code records. The
// reader is engine/shader/post_effect_shader.h; the post effect reads the code records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct PostEffectParamSource {
    std::string name;
    std::string semantic;          // empty: none
    std::uint32_t type = 25;       // type code
    std::uint8_t elementCount = 0; // 0: not an array
    bool exposed = false;
    std::uint32_t size = 0;        // 0: element size x count
    std::vector<std::uint8_t> defaultValue;  // at most size bytes; the rest is 0
};

struct PostEffectTargetSource {
    std::uint32_t format = 1;
    std::int32_t width = 0;
    std::int32_t height = 0;
    float widthScale = 0.0f;
    float heightScale = 0.0f;
    std::uint8_t renderTarget = 1;
    std::uint8_t plain = 0;
    std::uint8_t linear = 1;
};

struct PostEffectTextureSource {
    std::string name;
    std::string semantic;
    std::uint32_t kind = 3;
    int target = -1;  // index of its target description, -1 none
};

struct PostEffectSamplerSource {
    std::string name;
    std::uint32_t texture = 0;
    std::uint32_t minFilter = 1, magFilter = 1, addressU = 1, addressV = 1;
};

struct PostEffectDescriptionSource {
    std::string typeName;  // empty: no functor
    float arguments[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int targetKey = -1;
    int sourceKey = -1;
    std::uint32_t clearColor = 0;
    bool clear = false;
    bool clearOnce = false;
    std::int16_t destInset[2] = {0, 0};
    std::int16_t sourceInset[2] = {0, 0};
    int offsetsParam = -1;
    std::uint8_t options[4] = {255, 255, 255, 255};
};

struct PostEffectPassSource {
    std::uint32_t vertexProgram = 0;
    std::uint32_t pixelProgram = 0;
    int link = -1;  // pass description, -1 none
    std::uint8_t alphaBlend = 0, alphaTest = 0, alphaRef = 0;
    std::uint32_t blendWord = 0x554400;
    std::int32_t alphaFunc = 7;
    std::vector<std::uint32_t> params;    // parameters the pass uses
    std::vector<std::uint32_t> samplers;  // samplers the pass uses
};

struct PostEffectTechniqueSource {
    std::string name;
    std::vector<PostEffectPassSource> passes;
};

struct PostEffectVertexCode {
    std::int32_t profile = 3;
    std::int32_t kind = 0;
    std::string code;
};

struct PostEffectSource {
    std::vector<PostEffectParamSource> params;
    std::vector<PostEffectTextureSource> textures;
    std::vector<PostEffectTargetSource> targets;
    std::vector<PostEffectSamplerSource> samplers;
    std::vector<PostEffectTechniqueSource> techniques;
    std::vector<PostEffectDescriptionSource> descriptions;
    std::vector<std::string> pixelCodes;
    std::vector<PostEffectVertexCode> vertexCodes;
};

// False, with the reason, for a source the reader would refuse: an index out of its table, a
// default value larger than its parameter, an offsets parameter above 256 bytes, more than 96
// passes in a technique (32 for "3100"), counts beyond 65535.
[[nodiscard]] bool WritePostEffect(const PostEffectSource& source, bool old, std::string* out, std::string* error);

}  // namespace databuild
