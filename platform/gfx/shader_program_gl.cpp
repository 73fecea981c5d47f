/*
 * Turns a shader program into one complete GLSL 3.30 source string. ComposeGlProgram joins the
 * parts in order: system block, uniform blocks for the three register files, stage inputs and
 * outputs, switch defines, the program's own text with its main renamed, and an epilogue holding
 * the real main. That main presets the v_ and o_ names, calls the renamed one, then applies the
 * fixed steps such as clipping or the alpha test. The parts meet only through the names they
 * spell, so a renamed uniform, varying or global must change in every string that uses it. No
 * state is kept between calls.
 */
#include "platform/gfx/shader_program_gl.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace platform::gfx {
namespace {

// The index is the attribute location, and GlAttributeOf returns the same numbers: colors from 5,
// texture coordinates from 7, tangent at 15. Reordering one without the other feeds vertex data to
// the wrong input.
constexpr const char* kAttributeNames[kGlAttribCount] = {
    "a_position",   "a_blendweight", "a_blendindices", "a_normal",     "a_psize",      "a_color0",
    "a_color1",     "a_texcoord0",   "a_texcoord1",    "a_texcoord2",  "a_texcoord3",  "a_texcoord4",
    "a_texcoord5",  "a_texcoord6",   "a_texcoord7",    "a_tangent"};

// Every member is a 16-byte vector, so std140 adds no padding: zClipPlane starts at byte 16,
// zPoint at 112, zPixel at 128, zFog at 144, zFogColor at 160, zFogMode at 176, and the block ends
// at 192. Code filling the buffer must match this. Linear fog with start 10, end 30 and distance
// 15 gives 15 / 20 = 0.75; equal start and end give 1 instead of a division by zero. zEncodeSrgb
// clamps first because pow of a negative number is undefined; 0.5 becomes about 0.735.
constexpr const char* kSystemBlock =
    "layout(std140) uniform ZSystem {\n"
    "    vec4 zViewport;\n"
    "    vec4 zClipPlane[6];\n"
    "    vec4 zPoint;\n"
    "    ivec4 zPixel;\n"
    "    vec4 zFog;\n"
    "    vec4 zFogColor;\n"
    "    ivec4 zFogMode;\n"
    "};\n"
    "float zFogFactor(int mode, float d) {\n"
    "    if (mode == 1) return exp(-zFog.z * d);\n"
    "    if (mode == 2) return exp(-(zFog.z * d) * (zFog.z * d));\n"
    "    if (mode == 3) return zFog.y != zFog.x ? (zFog.y - d) / (zFog.y - zFog.x) : 1.0;\n"
    "    return 1.0;\n"
    "}\n"
    "vec3 zEncodeSrgb(vec3 c) {\n"
    "    c = clamp(c, 0.0, 1.0);\n"
    "    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));\n"
    "}\n";

// The two colors must stay first: GlStageInterface applies flat shading to indices 0 and 1.
constexpr const char* kVaryings[] = {"color0",    "color1",    "texcoord0", "texcoord1", "texcoord2",
                                     "texcoord3", "texcoord4", "texcoord5", "texcoord6", "texcoord7"};

bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

struct FileNames {
    const char* block;     // the block of the named constants
    const char* rawBlock;  // the block of the whole file
    const char* raw;       // the whole file's member
    const char* alias;     // the stage-neutral name of the whole file
    // Bool registers are declared as int. In a std140 array each int still takes 16 bytes, so one
    // bool register fills a whole slot just as a vec4 does.
    const char* registerType;
    std::uint32_t registers;
};

FileNames NamesOf(ShaderStage stage, RegisterSet set) {
    const bool vertex = stage == ShaderStage::Vertex;
    switch (set) {
        case RegisterSet::Int4:
            return vertex ? FileNames{"ZVertexInt", "ZVertexIntFile", "zVI", "zI", "ivec4", kGlIntRegisters}
                          : FileNames{"ZPixelInt", "ZPixelIntFile", "zPI", "zI", "ivec4", kGlIntRegisters};
        case RegisterSet::Bool:
            return vertex ? FileNames{"ZVertexBool", "ZVertexBoolFile", "zVB", "zB", "int", kGlBoolRegisters}
                          : FileNames{"ZPixelBool", "ZPixelBoolFile", "zPB", "zB", "int", kGlBoolRegisters};
        default:
            return vertex ? FileNames{"ZVertexFloat", "ZVertexFloatFile", "zVF", "zF", "vec4", kGlVertexFloatRegisters}
                          : FileNames{"ZPixelFloat", "ZPixelFloatFile", "zPF", "zF", "vec4", kGlPixelFloatRegisters};
    }
}

// GLSL has no vec1, so a single component takes the scalar's name.
std::string Vector(const char* scalar, const char* vector, std::uint32_t n) {
    return n == 1 ? std::string(scalar) : std::string(vector) + std::to_string(n);
}

// One constant as a block member: its declaration, the registers it takes and the scalars that
// follow it inside its last register. False when GLSL cannot hold its layout.
struct Member {
    std::string declaration;
    std::uint32_t registers = 0;
};

// Maps the constant's shape to a GLSL type whose std140 size equals the registers it takes. Shapes
// that would put their components elsewhere are refused, not approximated.
bool MemberOf(const ShaderConstant& c, Member* member) {
    const bool array = c.elements > 1;
    const std::string suffix = array ? "[" + std::to_string(c.elements) + "]" : "";
    const bool boolean = c.type == ConstantType::Bool;
    std::uint32_t components = 0;
    std::string type;
    std::uint32_t perElement = 1;
    const bool matrix = c.constantClass == ConstantClass::MatrixRows || c.constantClass == ConstantClass::MatrixColumns;
    if (matrix && c.rows >= 2 && c.columns >= 2) {
        // GLSL 3.30 has only floating-point matrices, so int and bool ones cannot be declared.
        if (c.registerSet != RegisterSet::Float4 || boolean) return false;
        const bool rows = c.constantClass == ConstantClass::MatrixRows;
        // GLSL writes matCxR, columns first. A MatrixRows constant of 3 rows and 4 columns becomes
        // "layout(row_major) mat4x3" and takes 3 registers, one per row; the same shape as
        // MatrixColumns takes 4.
        type = std::string(rows ? "layout(row_major) " : "layout(column_major) ") + "mat" + std::to_string(c.columns) +
               (c.rows == c.columns ? "" : "x" + std::to_string(c.rows));
        perElement = rows ? c.rows : c.columns;
        // Set to 4 whatever the real width, which suppresses the padding below: std140 already
        // rounds a matrix up to whole registers.
        components = 4;
    } else {
        // Scalars, vectors, and matrices of one row (by rows) or one column (by columns).
        std::uint32_t n = c.columns;
        if (matrix) {
            const bool rows = c.constantClass == ConstantClass::MatrixRows;
            // Only a matrix that fits one register can pass as a vector. One row of 4 by rows is a
            // vec4, but 4 rows of one column by rows spreads over 4 registers, which no vector
            // does.
            if ((rows && c.rows != 1) || (!rows && c.columns != 1)) return false;
            n = rows ? c.columns : c.rows;
        } else if (c.constantClass != ConstantClass::Scalar && c.constantClass != ConstantClass::Vector) {
            return false;
        }
        if (c.constantClass == ConstantClass::Scalar) n = 1;
        if (n < 1 || n > 4) return false;
        // A bool register holds one value, so a bool vector has no single register to live in.
        if (c.registerSet == RegisterSet::Bool && n != 1) return false;
        if (boolean || c.registerSet == RegisterSet::Bool) {
            type = Vector("bool", "bvec", n);
        } else if (c.registerSet == RegisterSet::Int4) {
            type = Vector("int", "ivec", n);
        } else {
            type = Vector("float", "vec", n);
        }
        components = n;
    }
    member->registers = perElement * c.elements;
    member->declaration = "    " + type + " " + c.name + suffix + ";\n";
    // Without padding std140 would pack the next member into the free components: a vec2 at
    // register 5 followed by a vec2 at register 6 would put the second in z and w of register 5.
    // Arrays need none, as each element already takes a full register.
    if (!array && components < 4) {
        // A single scalar or short vector ends its register with padding of its own.
        const char* pad = c.registerSet == RegisterSet::Float4 && !boolean ? "float" : "int";
        // A lone float k is followed by zPad_k_1, zPad_k_2 and zPad_k_3. The constant's name keeps
        // the pads unique within the block.
        for (std::uint32_t i = components; i < 4; ++i) {
            member->declaration += "    " + std::string(pad) + " zPad_" + c.name + "_" + std::to_string(i) + ";\n";
        }
    }
    return true;
}

// The blocks of one register file: the named constants over their registers, and the whole file.
bool FileBlocks(const ShaderProgram& program, RegisterSet set, std::string* out, std::string* error) {
    // Both blocks describe the same registers, one by index and one by name, but GLSL does not
    // link them. They show the same values only when both are bound to the same buffer data. The
    // alias lets program text index zF, zI or zB in either stage.
    const FileNames names = NamesOf(program.stage, set);
    *out += "layout(std140) uniform " + std::string(names.rawBlock) + " {\n    " + names.registerType + " " +
            names.raw + "[" + std::to_string(names.registers) + "];\n};\n";
    *out += "#define " + std::string(names.alias) + " " + names.raw + "\n";
    std::vector<const ShaderConstant*> constants;
    for (const ShaderConstant& c : program.constants) {
        if (c.registerSet == set) constants.push_back(&c);
    }
    if (constants.empty()) return true;
    // The walk below compares each constant only with the end of the previous one, which is enough
    // to find overlaps only in register order.
    std::sort(constants.begin(), constants.end(),
              [](const ShaderConstant* a, const ShaderConstant* b) { return a->registerIndex < b->registerIndex; });
    std::string block = "layout(std140) uniform " + std::string(names.block) + " {\n";
    std::uint32_t next = 0;
    for (const ShaderConstant* c : constants) {
        Member member;
        if (!MemberOf(*c, &member)) {
            *error = "constant " + c->name + " has a layout the program text cannot declare";
            return false;
        }
        if (c->registerIndex < next) {
            *error = "constant " + c->name + " overlaps the one before it";
            return false;
        }
        if (c->registerIndex + member.registers > names.registers) {
            *error = "constant " + c->name + " runs past its register file";
            return false;
        }
        // Unused registers need a filler so that later members keep their offsets. In a vertex
        // program, a 4-register matrix at 0 and a vector at 6 get "vec4 zVFGap4[2];" between them.
        // The start register in the name keeps fillers distinct.
        if (c->registerIndex > next) {
            block += "    " + std::string(names.registerType) + " " + names.raw + "Gap" + std::to_string(next) + "[" +
                     std::to_string(c->registerIndex - next) + "];\n";
        }
        block += member.declaration;
        // The extent comes from the declared GLSL shape, not from registerCount, since std140
        // places the next member by that shape.
        next = c->registerIndex + member.registers;
    }
    *out += block + "};\n";
    return true;
}

// The order matters: inputs are copied and outputs zeroed before the program runs, so a target it
// does not write comes out as 0. The alpha test then sees the color before sRGB encoding, and the
// real targets are written last.
void PixelEpilogue(std::string* s, const GlPixelSwitches& pixel) {
    *s += "#undef main\n";
    *s += "void main() {\n";
    *s += GlPixelInputs(pixel.pointSprite);
    *s += "    o_color0 = vec4(0.0); o_color1 = vec4(0.0); o_color2 = vec4(0.0); o_color3 = vec4(0.0);\n"
          "    zProgramMain();\n";
    // The switch decides whether the test is compiled in; zPixel.x still picks the comparison at
    // draw time, 0 meaning no test. Alpha is rounded to 0-255 before it meets the reference: 0.5
    // becomes 128, so against a reference of 128 "equal" passes and "less" discards.
    if (pixel.alphaTest) {
        *s += "    if (zPixel.x != 0) {\n"
              "        float alpha = floor(clamp(o_color0.a, 0.0, 1.0) * 255.0 + 0.5);\n"
              "        float ref = float(zPixel.y);\n"
              "        bool pass = true;\n"
              "        switch (zPixel.x) {\n"
              "            case 1: pass = false; break;\n"
              "            case 2: pass = alpha < ref; break;\n"
              "            case 3: pass = alpha == ref; break;\n"
              "            case 4: pass = alpha <= ref; break;\n"
              "            case 5: pass = alpha > ref; break;\n"
              "            case 6: pass = alpha != ref; break;\n"
              "            case 7: pass = alpha >= ref; break;\n"
              "            default: break;\n"
              "        }\n"
              "        if (!pass) discard;\n"
              "    }\n";
    }
    if (pixel.srgb) {
        *s += "    if (zPixel.z != 0) {\n"
              "        o_color0.rgb = zEncodeSrgb(o_color0.rgb); o_color1.rgb = zEncodeSrgb(o_color1.rgb);\n"
              "        o_color2.rgb = zEncodeSrgb(o_color2.rgb); o_color3.rgb = zEncodeSrgb(o_color3.rgb);\n"
              "    }\n";
    }
    *s += "    zTarget0 = o_color0; zTarget1 = o_color1; zTarget2 = o_color2; zTarget3 = o_color3;\n"
          "}\n";
}

// Clip distances use the position as the program wrote it, so they must come before gl_Position is
// rewritten. The rewrite flips y, adds a viewport offset scaled by w so that it survives the
// perspective divide, and maps depth from 0..w to -w..w: z = 0 gives -w and z = w gives w.
void VertexEpilogue(std::string* s, bool clipped, bool points) {
    *s += "#undef main\n";
    *s += "void main() {\n";
    *s += GlStageDefaults();
    *s += "    v_psize = zPoint.x;\n"
          "    zProgramMain();\n"
          "    vec4 p = gl_Position;\n";
    if (clipped) *s += "    for (int i = 0; i < 6; ++i) gl_ClipDistance[i] = dot(p, zClipPlane[i]);\n";
    *s += "    gl_Position = vec4(p.x + p.w * zViewport.x, -p.y + p.w * zViewport.y, p.z * 2.0 - p.w, p.w);\n";
    if (points) *s += "    gl_PointSize = clamp(v_psize, zPoint.y, zPoint.z);\n";
    *s += "}\n";
}

}  // namespace

std::uint32_t GlFileRegisters(GlFile file) {
    switch (file) {
        case GlFile::VertexFloat: return kGlVertexFloatRegisters;
        case GlFile::PixelFloat: return kGlPixelFloatRegisters;
        case GlFile::VertexInt:
        case GlFile::PixelInt: return kGlIntRegisters;
        default: return kGlBoolRegisters;
    }
}

const char* GlAttributeName(std::uint32_t location) {
    return location < kGlAttribCount ? kAttributeNames[location] : nullptr;
}

// Returns false, leaving location unwritten, for a usage or index that has no attribute. Color 1
// maps to 6 and TexCoord 7 to 14; usages outside those two accept index 0 only.
bool GlAttributeOf(ElementUsage usage, std::uint8_t usageIndex, std::uint32_t* location) {
    std::uint32_t at = 0;
    switch (usage) {
        case ElementUsage::Position:
        case ElementUsage::PositionTransformed: at = 0; break;
        case ElementUsage::BlendWeight: at = 1; break;
        case ElementUsage::BlendIndices: at = 2; break;
        case ElementUsage::Normal: at = 3; break;
        case ElementUsage::PointSize: at = 4; break;
        case ElementUsage::Color:
            if (usageIndex > 1) return false;
            *location = 5 + usageIndex;
            return true;
        case ElementUsage::TexCoord:
            if (usageIndex > 7) return false;
            *location = 7 + usageIndex;
            return true;
        case ElementUsage::Tangent: at = 15; break;
        default: return false;
    }
    if (usageIndex != 0) return false;
    *location = at;
    return true;
}

std::string GlSystemSource() { return kSystemBlock; }

// Both stages must be composed with the same flat value, because GLSL 3.30 wants matching
// interpolation qualifiers on each side. The pixel side needs real variables rather than defines:
// stage inputs are read-only, and GlPixelInputs fills the copies.
std::string GlStageInterface(ShaderStage side, bool flat) {
    // The stages meet at zVary_ names; the vertex side writes them as v_ names, the pixel side
    // reads copies under the v_ names.
    const bool vertex = side == ShaderStage::Vertex;
    const std::string dir = vertex ? "out" : "in";
    std::string s;
    for (std::size_t i = 0; i < std::size(kVaryings); ++i) {
        const std::string name = kVaryings[i];
        s += (flat && i < 2 ? "flat " : "") + dir + " vec4 zVary_" + name + ";\n";
        s += vertex ? "#define v_" + name + " zVary_" + name + "\n" : "vec4 v_" + name + ";\n";
    }
    s += dir + " float zVary_fog;\n";
    s += vertex ? "#define v_fog zVary_fog\n" : "float v_fog;\n";
    return s;
}

// With pointSprite set, zPixel.w still chooses at draw time between the point's own coordinates
// and the interpolated ones, for all eight sets.
std::string GlPixelInputs(bool pointSprite) {
    std::string s = "    v_color0 = zVary_color0; v_color1 = zVary_color1; v_fog = zVary_fog;\n";
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        s += "    v_texcoord" + n + " = " +
             (pointSprite ? "zPixel.w != 0 ? vec4(gl_PointCoord, 0.0, 1.0) : zVary_texcoord" + n : "zVary_texcoord" + n) +
             ";\n";
    }
    return s;
}

// An output the program never writes would be undefined in GLSL, so the vertex epilogue gives each
// one a value before calling the program.
std::string GlStageDefaults() {
    std::string s = "    v_color0 = vec4(1.0); v_color1 = vec4(0.0); v_fog = 0.0;\n";
    for (int i = 0; i < 8; ++i) s += "    v_texcoord" + std::to_string(i) + " = vec4(0.0, 0.0, 0.0, 1.0);\n";
    return s;
}

// A name's position in the result is its bit in constantSwitches, so the order of first appearance
// matters. Text using ZSET_a, ZSET_b, then ZSET_a again gives a, b. The search is purely textual
// and also finds names in comments.
std::vector<std::string> GlConstantSwitchNames(const ShaderProgram& program) {
    constexpr std::string_view kMark = "ZSET_";
    const std::string& text = program.text;
    std::vector<std::string> names;
    for (std::size_t at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at + 1)) {
        // Only a whole word: the mark's first letter starts it.
        if (at > 0 && IsWordCharacter(text[at - 1])) continue;
        std::size_t end = at + kMark.size();
        while (end < text.size() && IsWordCharacter(text[end])) ++end;
        std::string name = text.substr(at + kMark.size(), end - at - kMark.size());
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}

// On failure error names the constant at fault and source is left as it was, since the text grows
// in a local string. The clipped flag drives both the gl_ClipDistance declaration and the loop
// that fills it.
bool ComposeGlProgram(const ShaderProgram& program, bool flat, std::string* source, std::string* error, bool clipped,
                      const GlPixelSwitches& pixel, std::uint32_t constantSwitches, bool points) {
    std::string s = "#version 330 core\n";
    s += kSystemBlock;
    // Sampler constants are not in this list, so they get no block member.
    for (const RegisterSet set : {RegisterSet::Float4, RegisterSet::Int4, RegisterSet::Bool}) {
        if (!FileBlocks(program, set, &s, error)) return false;
    }
    const bool vertex = program.stage == ShaderStage::Vertex;
    if (vertex) {
        for (std::uint32_t i = 0; i < kGlAttribCount; ++i) {
            s += "layout(location = " + std::to_string(i) + ") in vec4 " + kAttributeNames[i] + ";\n";
        }
        s += GlStageInterface(ShaderStage::Vertex, flat);
        // The explicit size is required because the epilogue indexes the array with a loop
        // variable.
        if (clipped) s += "out float gl_ClipDistance[6];\n";
        s += "float v_psize;\n";
    } else {
        s += GlStageInterface(ShaderStage::Pixel, flat);
        // gl_FragCoord lies at pixel centers, so subtracting half gives whole pixel positions: 3.5
        // becomes 3.
        s += "#define v_vpos (gl_FragCoord.xy - 0.5)\n";
        // The program writes these plain globals, not the real outputs, so that the epilogue can
        // test and encode the colors first.
        s += "vec4 o_color0;\nvec4 o_color1;\nvec4 o_color2;\nvec4 o_color3;\n";
        for (int i = 0; i < 4; ++i) {
            s += "layout(location = " + std::to_string(i) + ") out vec4 zTarget" + std::to_string(i) + ";\n";
        }
    }
    const std::vector<std::string> switched = GlConstantSwitchNames(program);
    for (std::size_t i = 0; i < switched.size(); ++i) {
        // A mask of 2 defines only the second name. Names past the limit have no bit and are
        // always defined; testing the limit first keeps them away from the shift.
        if (i >= kGlMaxConstantSwitches || (constantSwitches & (1u << i)) != 0) s += "#define ZSET_" + switched[i] + "\n";
    }
    // The rename frees main for the epilogue, which undefines it again before declaring its own.
    // The line reset makes compile messages count from the start of the program's own text.
    s += "#define main zProgramMain\n#line 1\n";
    s += program.text;
    // Ends a last line that lacks a newline; otherwise the epilogue's #undef would join it and not
    // be read as a directive.
    s += "\n";
    if (vertex) {
        VertexEpilogue(&s, clipped, points);
    } else {
        PixelEpilogue(&s, pixel);
    }
    *source = std::move(s);
    return true;
}

}  // namespace platform::gfx
