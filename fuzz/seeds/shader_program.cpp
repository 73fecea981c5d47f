// Shader program containers as the demo-data builder's writer makes them: vertex and pixel
// programs with every register set and constant class, arrays, default values, samplers, a
// program without a constant table and one of a model the device does not run.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/seed_writer.h"
#include "platform/gfx/shader_program.h"
#include "tools/databuild/shader_program_writer.h"

namespace {

namespace gfx = platform::gfx;

// Packs the floats back to back, four bytes each in the host's byte order, as defaultValue holds
// raw bytes. On a little-endian machine {0.25f} becomes 00 00 80 3E.
std::vector<std::uint8_t> Floats(std::initializer_list<float> values) {
    std::vector<std::uint8_t> bytes(values.size() * 4);
    std::size_t at = 0;
    for (const float v : values) {
        std::memcpy(bytes.data() + at, &v, 4);
        at += 4;
    }
    return bytes;
}

// Gives each element one register, so g_flags with 3 elements from index 0 takes registers 0 to 2.
// Any set other than Bool gets the Int type.
gfx::ShaderConstant IntConstant(const std::string& name, gfx::RegisterSet set, std::uint16_t index,
                                std::uint16_t elements) {
    gfx::ShaderConstant c;
    c.name = name;
    c.registerSet = set;
    c.registerIndex = index;
    c.registerCount = elements;
    c.constantClass = gfx::ConstantClass::Scalar;
    c.type = set == gfx::RegisterSet::Bool ? gfx::ConstantType::Bool : gfx::ConstantType::Int;
    c.columns = 1;
    c.elements = elements;
    return c;
}

gfx::ShaderProgram VertexProgram() {
    gfx::ShaderProgram p;
    p.stage = gfx::ShaderStage::Vertex;
    p.constants.push_back(databuild::MatrixConstant("g_worldViewProj", 0, gfx::ConstantClass::MatrixRows));
    p.constants.push_back(databuild::MatrixConstant("g_bones", 4, gfx::ConstantClass::MatrixColumns, 3, 4, 2));
    // Two elements of four floats need the eight defaults given below and take registers 12 and
    // 13, which is why g_fog starts at 14.
    gfx::ShaderConstant light = databuild::FloatVectorConstant("g_light", 12, 4, 2);
    light.defaultValue = Floats({0.0f, 1.0f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f});
    p.constants.push_back(light);
    gfx::ShaderConstant fog = databuild::FloatVectorConstant("g_fog", 14, 1);
    fog.defaultValue = Floats({0.25f});
    p.constants.push_back(fog);
    // g_loops and g_flags can both start at 0, as they sit in different register sets from each
    // other and from the float constants.
    p.constants.push_back(IntConstant("g_loops", gfx::RegisterSet::Int4, 0, 1));
    p.constants.push_back(IntConstant("g_flags", gfx::RegisterSet::Bool, 0, 3));
    p.text = "uniform mat4 g_worldViewProj; void main() { gl_Position = g_worldViewProj * vec4(1.0); }";
    return p;
}

gfx::ShaderProgram PixelProgram() {
    gfx::ShaderProgram p;
    p.stage = gfx::ShaderStage::Pixel;
    // Sampler indices are counted apart from float registers, so s_diffuse and g_tint can both be
    // 0. The gap up to 3 gives a table whose sampler indices are not consecutive.
    p.constants.push_back(databuild::SamplerConstant("s_diffuse", 0));
    p.constants.push_back(databuild::SamplerConstant("s_mask", 3));
    gfx::ShaderConstant tint = databuild::FloatVectorConstant("g_tint", 0, 3);
    tint.defaultValue = Floats({1.0f, 0.5f, 0.25f});
    p.constants.push_back(tint);
    p.constants.push_back(databuild::MatrixConstant("g_colorMatrix", 1, gfx::ConstantClass::MatrixRows, 3, 3));
    p.text = "uniform sampler2D s_diffuse; void main() { o_color0 = texture(s_diffuse, vec2(0.0)); }";
    return p;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    // VertexProgram() and PixelProgram() return by value, so each variant below edits its own copy
    // and the plain programs in the list stay whole.
    gfx::ShaderProgram bare = PixelProgram();
    bare.hasConstantTable = false;
    // Cleared together with the flag, so that no constants remain in a program that says it has no
    // table.
    bare.constants.clear();
    gfx::ShaderProgram oldModel = VertexProgram();
    oldModel.modelMajor = 2;
    // Keeps the first two constants, the matrices g_worldViewProj and g_bones, so the order of the
    // push_back calls in VertexProgram() matters here.
    oldModel.constants.resize(2);
    gfx::ShaderProgram newModel = PixelProgram();
    newModel.modelMajor = 4;
    // Differs from bare: only the stage is set, and hasConstantTable keeps its default while the
    // constant list is empty.
    gfx::ShaderProgram empty;
    empty.stage = gfx::ShaderStage::Vertex;
    // Registers past what the device has: the write is refused, the shader is still made.
    gfx::ShaderProgram farRegisters = VertexProgram();
    // Leaves g_worldViewProj alone, so the index of 300 is the only thing placed out of range.
    farRegisters.constants.resize(1);
    farRegisters.constants[0].registerIndex = 300;
    const struct {
        const char* label;
        gfx::ShaderProgram program;
    } programs[] = {
        {"vertex", VertexProgram()},
        {"pixel", PixelProgram()},
        {"pixel-without-constant-table", bare},
        {"vertex-model-2", oldModel},
        {"pixel-model-4", newModel},
        {"vertex-no-constants-no-text", empty},
        {"vertex-registers-past-the-device", farRegisters},
    };
    // A program the writer refuses ends the run with false, although the seeds before it have
    // already gone to the sink.
    for (const auto& entry : programs) {
        std::string bytes;
        if (!databuild::WriteShaderProgram(entry.program, &bytes)) return false;
        sink.Add(entry.label, bytes.data(), bytes.size());
    }
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(shader_program, Write)
