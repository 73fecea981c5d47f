// The shader library: a small library of two real programs and every kind of table, the same cut
// short, and with its pass table's sampler offset past the end.
#include <string>

#include "fuzz/seed_writer.h"
#include "tools/databuild/shader_library_source.h"
#include "tools/databuild/shader_library_writer.h"
#include "tools/databuild/shader_program_writer.h"

namespace {

namespace gfx = platform::gfx;

// To GLSL the //@ lines are plain comments. They name mW2P and cDiff, which main() uses without
// declaring them in this string, so a rename has to touch both places.
constexpr const char* kVertex = "//@ matrix mW2P\n//@ float4 cDiff\n"
                                "void main() { gl_Position = vec4(a_position.xyz, 1.0) * mW2P; v_color0 = cDiff; }\n";
// Reads the v_color0 that kVertex writes, so the two texts have to agree on that name.
constexpr const char* kPixel = "//@ sampler sStage0 0\nuniform sampler2D sStage0;\n"
                               "void main() { o_color0 = texture(sStage0, v_texcoord0.xy) * v_color0; }\n";

bool Write(zorel::fuzz::SeedSink& sink) {
    databuild::ShaderLibrarySource s;
    s.vsProfile = 32;
    s.psProfile = 0x10020;
    vhgl::S_SHADER_ENVIRONMENT fogged{};
    fogged.fogKind = 1;
    s.environments = {vhgl::S_SHADER_ENVIRONMENT{}, fogged};
    s.features = {0x10};
    s.skinnings = {{1, 0, 0, 0}, {0, 3, 64, 0}};
    s.materials = {{0xF, 0x11}};
    s.textures = {vhgl::S_SHADER_TEXTURE_LAYOUT{0x2, 2, {{0, 0}, {1, 1}}}};
    s.codes = {{{'a', 'b', 'c'}, 0}};
    s.techniqueBlockSize = 8;
    // Each block is exactly techniqueBlockSize bytes, 8 here, and the two differ in content, all 0
    // against all 1.
    s.techniqueBlocks = {std::vector<std::uint8_t>(8, 0), std::vector<std::uint8_t>(8, 1)};
    s.samplerTables = {{1, {{1, 0, 0, 0, "sStage0"}, {2, 3, 1, 1, "sStage1"}}}};
    s.accessories = {{"Rim", 0, {{"power", 4}, {"scale", -2}}}};
    gfx::ShaderProgram vertex;
    gfx::ShaderProgram pixel;
    std::string error;
    std::string bytes;
    if (!databuild::MakeLibraryProgram(kVertex, gfx::ShaderStage::Vertex, {}, &vertex, &error) ||
        !databuild::MakeLibraryProgram(kPixel, gfx::ShaderStage::Pixel, {}, &pixel, &error) ||
        !databuild::WriteShaderProgram(vertex, &bytes)) {
        return false;
    }
    // Copied before the next call, because bytes is reused there for the pixel program.
    s.vertexPrograms = {bytes};
    if (!databuild::WriteShaderProgram(pixel, &bytes)) return false;
    s.pixelPrograms = {bytes};
    // The entry count is worked out from s itself, so the tables and programs above have to be in
    // place first; filling them later could leave passes with the wrong length.
    s.passes.assign(databuild::ShaderPassEntryCount(s), {0, 0, 0});
    std::string library;
    if (!databuild::WriteShaderLibrary(s, &library, &error)) return false;
    sink.Add("built", library.data(), library.size());
    sink.Add("main-part-only", library.data(), library.size() - s.vertexPrograms[0].size());
    sink.Add("header-only", library.data(), vhgl::kShaderLibraryHeaderSize);
    std::string past = library;
    // Changes one byte in a copy, so the table keeps its real length while the count claims more,
    // and the seeds taken from library stay as built.
    past[vhgl::vshl::kPassCount] = 100;
    sink.Add("pass-count-past-the-table", past.data(), past.size());
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(shader_library, Write)
