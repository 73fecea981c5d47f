#include "tools/databuild/shader_pack_writer.h"

#include "tools/databuild/shader_program_writer.h"

namespace databuild {

namespace gfx = platform::gfx;

namespace {

void PutWord(std::string* out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) (*out)[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The programs follow the OpenGL back end's contract (platform/gfx/shader_program_gl.md): the
// constants of the table and the inputs and outputs come from its prelude; the texts declare their
// samplers.

// The 2-D vertex: screen position, colour and texture coordinates; "mat" moves it and carries the
// alpha scale in its last cell, "ScreenSize" maps it to clip space.
constexpr const char* kTransformText = R"(void main() {
    vec4 p = vec4(a_position.xyz, 1.0) * mat;
    gl_Position = vec4(p.x * ScreenSize.x + ScreenSize.z, p.y * ScreenSize.y + ScreenSize.w, a_position.z, 1.0);
    v_color0 = vec4(a_color0.rgb, a_color0.a * mat[3][3]);
    v_texcoord0 = a_texcoord0;
}
)";

constexpr const char* kSecondVertexText = R"(void main() {
    gl_Position = vec4(a_position.xyz, 1.0) * mat;
    v_color0 = a_color0;
    v_texcoord0 = a_texcoord0;
}
)";

constexpr const char* kModulateText = R"(uniform sampler2D s0;
void main() {
    o_color0 = texture(s0, v_texcoord0.xy) * v_color0;
}
)";

// The mask's alpha is its texture on stage 2 raised towards the parameters: x and y scale the
// mask and the picture (1 - p0, 1 - p1), z and w offset them.
constexpr const char* kAlphaMaskText = R"(uniform sampler2D s0;
uniform sampler2D s1;
uniform sampler2D s2;
uniform sampler2D s3;
void main() {
    vec2 uv = v_texcoord0.xy;
    vec4 picture = texture(s1, uv);
    float mask = texture(s2, uv).a;
    float edge = texture(s3, uv).a;
    float a = clamp(mask * alpha_mask_param.x + edge * alpha_mask_param.y + alpha_mask_param.z, 0.0, 1.0);
    o_color0 = vec4(picture.rgb, picture.a * a * alpha_mask_param.w) * v_color0;
}
)";

// A nine-tap Gaussian along the directions whose flags are set, spread by the coefficient in
// texels, gathered in five reads: each read off the centre stands for a pair of neighbouring
// taps, at the point between them their weights give and with their summed weight (the linear
// filter then blends the pair as the nine taps would; exactly so where a step is one texel).
constexpr const char* kBlurText = R"(uniform sampler2D s0;
void main() {
    vec2 uv = v_texcoord0.xy;
    vec2 d = vec2(0.0);
    if (gauss_blur_dir[0]) d.x += 1.0 / 512.0;
    if (gauss_blur_dir[1]) d.y += 1.0 / 512.0;
    if (gauss_blur_dir[2]) d += vec2(1.0, 1.0) / 724.0;
    if (gauss_blur_dir[3]) d += vec2(1.0, -1.0) / 724.0;
    d *= gauss_blur_keisuu / 4.0;
    vec4 sum = texture(s0, uv) * 0.2270270;
    sum += (texture(s0, uv + 1.3846154 * d) + texture(s0, uv - 1.3846154 * d)) * 0.3162162;
    sum += (texture(s0, uv + 3.2307692 * d) + texture(s0, uv - 3.2307692 * d)) * 0.0702703;
    o_color0 = sum * v_color0;
}
)";

gfx::ShaderProgram Program(gfx::ShaderStage stage, const char* text) {
    gfx::ShaderProgram p;
    p.stage = stage;
    p.text = text;
    return p;
}

gfx::ShaderConstant BoolArrayConstant(const std::string& name, std::uint16_t index, std::uint16_t elements) {
    gfx::ShaderConstant c;
    c.name = name;
    c.registerSet = gfx::RegisterSet::Bool;
    c.registerIndex = index;
    c.registerCount = elements;
    c.constantClass = gfx::ConstantClass::Scalar;
    c.type = gfx::ConstantType::Bool;
    c.rows = 1;
    c.columns = 1;
    c.elements = elements;
    return c;
}

}  // namespace

bool WriteShaderPack(const std::array<std::optional<gfx::ShaderProgram>, kShaderPackSlots>& programs,
                     std::string* out) {
    std::string pack(kShaderPackSlots * 8, '\0');
    for (std::size_t k = 0; k < kShaderPackSlots; ++k) {
        PutWord(&pack, k * 8, static_cast<std::uint32_t>(k));
        if (!programs[k]) continue;
        std::string bytes;
        if (!WriteShaderProgram(*programs[k], &bytes)) return false;
        while (pack.size() % 16 != 0) pack.push_back('\0');
        PutWord(&pack, k * 8 + 4, static_cast<std::uint32_t>(pack.size()));
        pack += bytes;
    }
    *out = std::move(pack);
    return true;
}

std::array<std::optional<gfx::ShaderProgram>, kShaderPackSlots> DemoShaderPrograms() {
    std::array<std::optional<gfx::ShaderProgram>, kShaderPackSlots> programs;
    gfx::ShaderProgram transform = Program(gfx::ShaderStage::Vertex, kTransformText);
    transform.constants.push_back(MatrixConstant("mat", 0, gfx::ConstantClass::MatrixRows));
    transform.constants.push_back(FloatVectorConstant("ScreenSize", 4));
    programs[0] = transform;
    gfx::ShaderProgram second = Program(gfx::ShaderStage::Vertex, kSecondVertexText);
    second.constants.push_back(MatrixConstant("mat", 0, gfx::ConstantClass::MatrixRows));
    programs[1] = second;
    for (std::size_t i = 0; i < 9; ++i) {
        gfx::ShaderProgram pixel = Program(gfx::ShaderStage::Pixel, kModulateText);
        pixel.constants.push_back(SamplerConstant("s0", 0));
        if (i == 4) {
            pixel.text = kAlphaMaskText;
            for (std::uint16_t s = 1; s <= 3; ++s) pixel.constants.push_back(SamplerConstant("s" + std::to_string(s), s));
            pixel.constants.push_back(FloatVectorConstant("alpha_mask_param", 0));
        } else if (i == 6) {
            pixel.text = kBlurText;
            pixel.constants.push_back(BoolArrayConstant("gauss_blur_dir", 0, 4));
            pixel.constants.push_back(FloatVectorConstant("gauss_blur_keisuu", 0, 1));
        }
        programs[2 + i] = pixel;
    }
    return programs;
}

bool BuildShaderPack(const std::string& /*demoFolder*/, const std::vector<std::string>& args, std::string* bytes,
                     std::string* error) {
    if (!args.empty()) {
        *error = "shader_pack takes no arguments";
        return false;
    }
    const auto programs = DemoShaderPrograms();
    for (std::size_t k = 0; k < kShaderPackSlots; ++k) {
        if (programs[k] && !CheckShaderProgram(*programs[k], error)) {
            *error = "shader pack program " + std::to_string(k) + ": " + *error;
            return false;
        }
    }
    if (WriteShaderPack(programs, bytes)) return true;
    *error = "cannot build the shader pack";
    return false;
}

}  // namespace databuild
