// The builder's compile check: the programs it writes compile as the OpenGL back end compiles them,
// and a program that would not is refused with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "tests/support/demo_folder.h"
#include "tests/support/test_env.h"
#include "tools/databuild/shader_library_source.h"
#include "tools/databuild/shader_pack_writer.h"
#include "tools/databuild/shader_program_writer.h"

namespace {

namespace gfx = platform::gfx;

// Passes shader programs, each a stage, a text and a table of constants, to the builder's check
// and expects either acceptance or a refusal with a reason. The programs come from the demo pack,
// from small texts written here, and from a material library built once from intact sources and
// once from a damaged copy. The last test covers the folder that remembers texts by file,
// overwriting a stored file directly to see that its content is compared and not just its name.
TEST(ShaderProgramCheck, EveryProgramOfTheShaderPackCompiles) {
    const auto programs = databuild::DemoShaderPrograms();
    for (std::size_t k = 0; k < programs.size(); ++k) {
        // A slot may be empty; it is skipped but still counted, so k in the failure message is the
        // slot's real number.
        if (!programs[k]) continue;
        std::string error;
        EXPECT_TRUE(databuild::CheckShaderProgram(*programs[k], &error)) << "slot " << k << ": " << error;
    }
}

// The text goes in without declarations for o_color0 or its constants, so the check has to supply
// them; a case that needs constants pushes them afterwards.
gfx::ShaderProgram Pixel(const std::string& text) {
    gfx::ShaderProgram p;
    p.stage = gfx::ShaderStage::Pixel;
    p.text = text;
    return p;
}

TEST(ShaderProgramCheck, ProgramsThatCannotBeBuiltAreRefused) {
    using gfx::ConstantClass;
    const struct {
        const char* name;
        gfx::ShaderProgram program;
        bool compiles;
    } cases[] = {
        {"every kind of constant in place",
         [] {
             gfx::ShaderProgram p = Pixel(
                 "uniform sampler2DShadow s1;\n"
                 "void main() {\n"
                 "    vec4 v = vec4(gain, 0.0, 0.0, 1.0) * rows + columns * tint[1] + vec4(rows3[2][1]);\n"
                 "    if (on && count.x > 0) v += zF[0];\n"
                 "    o_color0 = v * texture(s1, v_texcoord0.xyz);\n"
                 "}\n");
             // Registers are taken without gaps at first: gain holds 0, rows 1 to 4, columns 5 to
             // 8, and rows3 starts at 9.
             p.constants.push_back(databuild::FloatVectorConstant("gain", 0, 1));
             p.constants.push_back(databuild::MatrixConstant("rows", 1, ConstantClass::MatrixRows));
             p.constants.push_back(databuild::MatrixConstant("columns", 5, ConstantClass::MatrixColumns));
             p.constants.push_back(databuild::MatrixConstant("rows3", 9, ConstantClass::MatrixRows, 4, 3));
             p.constants.push_back(databuild::FloatVectorConstant("tint", 20, 4, 2));
             gfx::ShaderConstant count = databuild::FloatVectorConstant("count", 3);
             // Int register 3 and, below, bool register 2 have numbers that rows also covers in
             // the float file. The program must still compile, so overlap counts only within one
             // register set.
             count.registerSet = gfx::RegisterSet::Int4;
             count.type = gfx::ConstantType::Int;
             p.constants.push_back(count);
             gfx::ShaderConstant on = databuild::FloatVectorConstant("on", 2, 1);
             on.registerSet = gfx::RegisterSet::Bool;
             on.type = gfx::ConstantType::Bool;
             on.constantClass = ConstantClass::Scalar;
             p.constants.push_back(on);
             p.constants.push_back(databuild::SamplerConstant("s1", 1));
             return p;
         }(),
         true},
        {"a syntax error", Pixel("void main() { o_color0 = vec4(1.0) }\n"), false},
        {"an undeclared name", Pixel("void main() { o_color0 = missing; }\n"), false},
        {"constants that overlap",
         [] {
             // The text itself is sound, so the refusal must come from the registers: b is a
             // four-register matrix at 2, covering 2 to 5, and a sits at 4.
             gfx::ShaderProgram p = Pixel("void main() { o_color0 = a + b[0]; }\n");
             p.constants.push_back(databuild::FloatVectorConstant("a", 4));
             p.constants.push_back(databuild::MatrixConstant("b", 2, ConstantClass::MatrixRows));
             return p;
         }(),
         false},
        {"a constant past the pixel float file",
         [] {
             gfx::ShaderProgram p = Pixel("void main() { o_color0 = far; }\n");
             // The pixel float file ends at register 223, so a constant at 224 is the first one
             // outside it.
             p.constants.push_back(databuild::FloatVectorConstant("far", 224));
             return p;
         }(),
         false},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(databuild::CheckShaderProgram(c.program, &error), c.compiles) << c.name << ": " << error;
        // A refusal without a reason also fails, since the builder would have nothing to report.
        if (!c.compiles) {
            EXPECT_FALSE(error.empty()) << c.name;
        }
    }
}

TEST(ShaderProgramCheck, AVertexProgramWithAPaletteAtTheTopOfItsFile) {
    gfx::ShaderProgram p;
    p.stage = gfx::ShaderStage::Vertex;
    p.text =
        "void main() {\n"
        "    int bone = int(a_blendindices.x);\n"
        "    vec4 q = vec4(a_position.xyz, 1.0);\n"
        "    vec3 moved = vec3(dot(q, zF[640 + 3 * bone]), dot(q, zF[641 + 3 * bone]), dot(q, zF[642 + 3 * bone]));\n"
        "    gl_Position = vec4(moved, 1.0) * viewProjection;\n"
        "    v_texcoord0 = a_texcoord0;\n"
        "}\n";
    p.constants.push_back(databuild::MatrixConstant("viewProjection", 0, gfx::ConstantClass::MatrixColumns));
    // 384 registers from 640 end at 1023, the last of the vertex file. At three registers a bone
    // that is 128 bones: bone 127 reads zF[1021] to zF[1023].
    p.constants.push_back(databuild::FloatVectorConstant("palette", 640, 4, 384));
    std::string error;
    EXPECT_TRUE(databuild::CheckShaderProgram(p, &error)) << error;
    // back() is the palette because it was pushed last. Moved up by one, it would end at 1024, one
    // past the file.
    p.constants.back().registerIndex = 641;
    EXPECT_FALSE(databuild::CheckShaderProgram(p, &error));
}

// The demo material library is only built when each of its programs compiles: a copy of its
// sources whose pixel program calls a function that does not exist is refused, naming the program.
TEST(ShaderProgramCheck, TheMaterialLibraryIsRefusedWhenAProgramDoesNotCompile) {
    std::string bytes;
    std::string error;
    // The intact sources must build first; otherwise the refusal below could have a cause other
    // than the added function.
    ASSERT_TRUE(databuild::BuildDemoMaterialLibrary(zorel::test::DemoFolder(), &bytes, &error)) << error;
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's copy.
    const fs::path copy = fs::temp_directory_path() / ("zorel_material_" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::create_directories(copy);
    fs::copy(fs::path(zorel::test::DemoFolder()) / "shaders", copy / "shaders");
    {
        // The inner block closes the stream, so the added lines are on disk before the build reads
        // them.
        std::ofstream frag(copy / "shaders" / "material.frag", std::ios::app);
        // Only programs that define TWO see the broken function, which is why the error must name
        // one particular program. Nothing calls Broken, but an undefined call in its body is
        // already a compile error.
        frag << "#ifdef TWO\nvoid Broken() { undefinedCall(); }\n#endif\n";
    }
    error.clear();
    EXPECT_FALSE(databuild::BuildDemoMaterialLibrary(copy.string(), &bytes, &error));
    EXPECT_NE(error.find("pixel program 2"), std::string::npos) << error;
    fs::remove_all(copy);
}

// The folder of compiled texts that the build's programs share: a text is held once added and
// only as the very text, so a file of its name holding another text (two texts of one hash) or cut
// short stands for nothing, and a folder that cannot be made holds nothing.
TEST(CompiledTextFolder, HoldsATextOnlyOnceAddedAndOnlyAsItself) {
    const databuild::CompiledTextFolder folder(zorel::test::TestPath("checked"));
    const std::string text = "frag\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    EXPECT_FALSE(folder.Holds(text));
    folder.Add(text);
    EXPECT_TRUE(folder.Holds(text));
    // A single extra space makes it another text.
    EXPECT_FALSE(folder.Holds(text + " "));
    struct Case {
        const char* name;
        std::string stored;
    };
    const Case cases[] = {
        {"another text of the same name", "vert\nvoid main() {}\n"},
        {"the text cut short", text.substr(0, text.size() / 2)},
        {"an empty file", ""},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so Holds reads the finished
        // file. Each case replaces the whole file, so none depends on the one before.
        std::ofstream(folder.PathOf(text), std::ios::binary | std::ios::trunc) << c.stored;
        EXPECT_FALSE(folder.Holds(text)) << c.name;
    }
    // Added again, the text is whole in its file once more.
    folder.Add(text);
    EXPECT_TRUE(folder.Holds(text));
    // Any file with another extension would be a partial write that Add left behind.
    for (const auto& entry : std::filesystem::directory_iterator(zorel::test::TestPath("checked"))) {
        EXPECT_EQ(entry.path().extension(), ".glsl") << "a part written and left: " << entry.path();
    }

    // A plain file stands where the parent folder would have to be, so "checked" cannot be created
    // beneath it.
    const std::string blocker = zorel::test::WriteTestFile("a file", "not a folder");
    for (const databuild::CompiledTextFolder& none : {databuild::CompiledTextFolder(""),
                                                      databuild::CompiledTextFolder(blocker + "/checked")}) {
        // Add must come back quietly even though it can store nothing; an exception here would
        // fail the test.
        none.Add(text);
        EXPECT_FALSE(none.Holds(text));
    }
}

}  // namespace
