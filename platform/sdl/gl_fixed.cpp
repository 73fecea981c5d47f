#include "platform/sdl/gl_fixed.h"

#include "platform/gfx/shader_program_gl.h"
#include "platform/gfx/types.h"

namespace platform::gfx::sdl {
namespace {

// The stage-0 argument as a GLSL expression.
std::string Argument(std::uint8_t arg, bool alpha) {
    std::string value;
    switch (arg & 0x0F) {
        case kStageArgTexture: value = "tex"; break;
        case kStageArgFactor: value = "zFactor"; break;
        case kStageArgSpecular: value = "v_color1"; break;
        default: value = "diffuse"; break;  // diffuse, and the current value at stage 0
    }
    if ((arg & kStageArgAlphaReplicate) != 0) value = "vec4(" + value + ".a)";
    if ((arg & kStageArgComplement) != 0) value = "(vec4(1.0) - " + value + ")";
    return alpha ? value + ".a" : value + ".rgb";
}

// One operation of stage 0; a disabled colour operation passes the diffuse colour and alpha on.
std::string Operation(std::uint8_t op, std::uint8_t arg1, std::uint8_t arg2, std::uint8_t arg0, bool alpha) {
    const std::string a = Argument(arg1, alpha);
    const std::string b = Argument(arg2, alpha);
    const std::string c = Argument(arg0, alpha);
    const std::string one = alpha ? "1.0" : "vec3(1.0)";
    switch (static_cast<TextureOp>(op)) {
        case TextureOp::SelectArg1: return a;
        case TextureOp::SelectArg2: return b;
        case TextureOp::Modulate: return a + " * " + b;
        case TextureOp::Modulate2x: return "min(" + a + " * " + b + " * 2.0, " + one + ")";
        case TextureOp::Modulate4x: return "min(" + a + " * " + b + " * 4.0, " + one + ")";
        case TextureOp::Add: return "min(" + a + " + " + b + ", " + one + ")";
        case TextureOp::AddSigned: return "clamp(" + a + " + " + b + " - 0.5, 0.0, 1.0)";
        case TextureOp::Subtract: return "max(" + a + " - " + b + ", 0.0)";
        case TextureOp::BlendDiffuseAlpha: return "mix(" + b + ", " + a + ", diffuse.a)";
        case TextureOp::BlendTextureAlpha: return "mix(" + b + ", " + a + ", tex.a)";
        case TextureOp::BlendFactorAlpha: return "mix(" + b + ", " + a + ", zFactor.a)";
        // arg0 x arg1 + (1 - arg0) x arg2, and arg0 + arg1 x arg2.
        case TextureOp::Lerp: return "mix(" + b + ", " + a + ", " + c + ")";
        case TextureOp::MultiplyAdd: return "min(" + c + " + " + a + " * " + b + ", " + one + ")";
        default: return alpha ? "diffuse.a" : "diffuse.rgb";
    }
}

std::string Comparison(std::uint8_t func) {
    switch (static_cast<CompareFunc>(func)) {
        case CompareFunc::Never: return "false";
        case CompareFunc::Less: return "alpha < zAlphaRef";
        case CompareFunc::Equal: return "alpha == zAlphaRef";
        case CompareFunc::LessEqual: return "alpha <= zAlphaRef";
        case CompareFunc::Greater: return "alpha > zAlphaRef";
        case CompareFunc::NotEqual: return "alpha != zAlphaRef";
        case CompareFunc::GreaterEqual: return "alpha >= zAlphaRef";
        default: return "true";
    }
}

}  // namespace

bool AttributeOf(std::uint8_t usage, std::uint8_t usageIndex, GLuint* location) {
    std::uint32_t at = 0;
    if (!GlAttributeOf(static_cast<ElementUsage>(usage), usageIndex, &at)) return false;
    *location = at;
    return true;
}

std::string FixedVertexSource(const FixedVertexKey& key) {
    std::string s = "#version 330 core\n";
    s += "layout(location = 0) in vec4 zPosition;\n";
    s += "layout(location = 4) in vec4 zPointSize;\n";
    s += "layout(location = 5) in vec4 zColor0;\n";
    s += "layout(location = 6) in vec4 zColor1;\n";
    s += "layout(location = 7) in vec4 zTexCoord0;\n";
    s += "uniform mat4 zTransform;\n";
    s += "uniform mat4 zWorld;\n";
    s += "uniform mat4 zWorldView;\n";
    s += GlSystemSource();
    s += "out float gl_ClipDistance[6];\n";
    // Pre-transformed: (2 / width, 2 / height, x, y) of the viewport. Transformed: (1 / width,
    // 1 / height) of the viewport, the half pixel that puts pixel centres on integers.
    s += "uniform vec4 zScreen;\n";
    // Point scale of untransformed points: (A, B, C, the viewport height), w 0 when off.
    s += "uniform vec4 zPointScale;\n";
    // The outputs every program shares, so that this path links with any pixel program.
    s += GlStageInterface(ShaderStage::Vertex, key.flat);
    s += "void main() {\n";
    s += GlStageDefaults();
    if (key.pretransformed) {
        // Screen positions with the pixel centres on integers, in the targets' row order; w
        // holds the reciprocal of the depth for perspective.
        s += "    float w = zPosition.w > 0.0 ? 1.0 / zPosition.w : 1.0;\n";
        s += "    vec2 xy = (zPosition.xy + 0.5 - zScreen.zw) * zScreen.xy - 1.0;\n";
        s += "    gl_Position = vec4(xy * w, (zPosition.z * 2.0 - 1.0) * w, w);\n";
    } else {
        // Clip space turned over for the targets' row order, half a pixel up and left, depth
        // 0..1 made -1..1.
        s += "    vec4 p = zTransform * vec4(zPosition.xyz, 1.0);\n";
        s += "    gl_Position = vec4(p.x + p.w * zScreen.x, -p.y + p.w * zScreen.y, p.z * 2.0 - p.w, p.w);\n";
    }
    if (key.pretransformed) {
        // Screen positions are neither clipped by the planes nor fogged but by their specular alpha.
        s += "    for (int i = 0; i < 6; ++i) gl_ClipDistance[i] = 1.0;\n";
        s += "    v_fog = zColor1.a;\n";
    } else {
        // The planes are in world space; vertex fog by the depth (or distance) from the eye.
        s += "    vec4 world = zWorld * vec4(zPosition.xyz, 1.0);\n";
        s += "    for (int i = 0; i < 6; ++i) gl_ClipDistance[i] = dot(world, zClipPlane[i]);\n";
        s += "    vec4 eye = zWorldView * vec4(zPosition.xyz, 1.0);\n";
        s += "    float d = zFogMode.z != 0 ? length(eye.xyz) : eye.z;\n";
        s += "    v_fog = zFogMode.y != 0 ? zFogFactor(zFogMode.y, d) : zColor1.a;\n";
    }
    s += "    v_color0 = zColor0;\n";
    s += "    v_color1 = zColor1;\n";
    s += "    v_texcoord0 = zTexCoord0;\n";
    if (key.points) {
        // Only points carry a size.
        s += std::string("    float size = ") + (key.pointSize ? "zPointSize.x" : "zPoint.x") + ";\n";
        if (!key.pretransformed) {
            // Scaled by the eye distance: height x size x sqrt(1 / (A + B d + C d^2)).
            s += "    if (zPointScale.w > 0.0) {\n"
                 "        float de = length(eye.xyz);\n"
                 "        float q = zPointScale.x + zPointScale.y * de + zPointScale.z * de * de;\n"
                 "        size = q > 0.0 ? zPointScale.w * size * sqrt(1.0 / q) : zPoint.z;\n"
                 "    }\n";
        }
        s += "    gl_PointSize = clamp(size, zPoint.y, zPoint.z);\n";
    }
    s += "}\n";
    return s;
}

std::string FixedPixelSource(const FixedPixelKey& key) {
    std::string s = "#version 330 core\n";
    s += GlSystemSource();
    s += GlStageInterface(ShaderStage::Pixel, key.flat);
    s += "uniform sampler2D zSampler0;\n";
    s += "uniform vec4 zFactor;\n";
    s += "uniform float zAlphaRef;\n";
    s += "layout(location = 0) out vec4 zColor;\n";
    s += "void main() {\n";
    s += GlPixelInputs(key.pointSprite);
    s += "    vec4 diffuse = v_color0;\n";
    s += "    vec4 tex = texture(zSampler0, v_texcoord0.xy);\n";
    const bool disabled = key.colorOp == static_cast<std::uint8_t>(TextureOp::Disable);
    s += "    vec3 rgb = " + (disabled ? std::string("diffuse.rgb") : Operation(key.colorOp, key.colorArg1, key.colorArg2, key.colorArg0, false)) + ";\n";
    s += "    float a = " + (disabled ? std::string("diffuse.a") : Operation(key.alphaOp, key.alphaArg1, key.alphaArg2, key.alphaArg0, true)) + ";\n";
    if (key.alphaFunc != 0) {
        // The test compares the alpha as the 0-255 value the target would hold.
        s += "    float alpha = floor(clamp(a, 0.0, 1.0) * 255.0 + 0.5);\n";
        s += "    if (!(" + Comparison(key.alphaFunc) + ")) discard;\n";
    }
    // Fog from the table by depth (the eye's depth under a perspective projection), or the
    // vertex's; then the sRGB write.
    if (key.fog) {
        s += "    if (zFogMode.x != 0) {\n";
        s += "        float depth = zFogMode.w != 0 ? 1.0 / gl_FragCoord.w : gl_FragCoord.z;\n";
        s += "        float f = zFog.w != 0.0 ? zFogFactor(int(zFog.w), depth) : v_fog;\n";
        s += "        rgb = mix(zFogColor.rgb, rgb, clamp(f, 0.0, 1.0));\n";
        s += "    }\n";
    }
    if (key.srgb) s += "    if (zPixel.z != 0) rgb = zEncodeSrgb(rgb);\n";
    s += "    zColor = vec4(rgb, a);\n";
    s += "}\n";
    return s;
}

GLuint CompileShader(GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkShaders(GLuint vertex, GLuint pixel) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, pixel);
    glLinkProgram(program);
    glDetachShader(program, vertex);
    glDetachShader(program, pixel);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GLuint LinkProgram(const std::string& vertex, const std::string& pixel) {
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex);
    const GLuint fs = vs != 0 ? CompileShader(GL_FRAGMENT_SHADER, pixel) : 0;
    const GLuint program = fs != 0 ? LinkShaders(vs, fs) : 0;
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    return program;
}

}  // namespace platform::gfx::sdl
