// The OpenGL device's programs: the shader pack's texts, registers set through the constant table
// in every class, int and bool registers, pairs with a fixed side, the epilogue's alpha test and
// sRGB write, and programs that do not compile.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "gl_program_fixture.h"
#include "platform/sdl/gfx_sdl.h"

namespace platform::gltest {
namespace {

using gfx::ConstantClass;
using gfx::ShaderStage;

// Draws small rectangles through program texts and compares single back buffer pixels with colours
// worked out by hand. Most tests bind the screen vertex program first, since it also fills the
// vertex registers that place the rectangles, then bind a pixel program and set its registers or
// render states. Cases are drawn side by side, 8 pixels apart and 4 wide, and read back at column
// 8 * i + 1 after a single Show. State changes between those draws, so each draw has to use the
// values current when it was issued, not those left at the end. This text hands the vertex colour
// through, for tests where the program itself does not matter.
constexpr const char* kColourText = "void main() { o_color0 = v_color0; }\n";

// A 4 x 4 texture on a rectangle of 4 x 4 pixels pairs each pixel with one texel, so an error of
// half a pixel in the transform would shift or blend the colours read back.
TEST_F(GlProgramTest, ThePackProgramsDrawTexelsOneToOneAndMoveByRows) {
    UseScreenProgram();
    Ref<gfx::Texture> texture =
        Ref<gfx::Texture>::Adopt(device_->CreateTexture(4, 4, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed));
    ASSERT_TRUE(texture);
    gfx::LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::Ok);
    // Red tells the row and blue the column, so a swapped or shifted texel shows which way it
    // went. Texel (2, 1) is 0xFF600090: red 0x40 + 0x20, blue 2 * 0x40 + 0x10. The largest
    // channel, 0xE0, still fits its byte.
    const auto texel = [](std::uint32_t x, std::uint32_t y) {
        return 0xFF000000u | (y * 0x40u + 0x20u) << 16 | (x * 0x40u + 0x10u);
    };
    for (std::uint32_t y = 0; y < 4; ++y) {
        // The pitch is in bytes and may exceed the 16 bytes of a row, so the offset is added
        // before the cast to texels.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.bits) + y * locked.pitch);
        for (std::uint32_t x = 0; x < 4; ++x) row[x] = texel(x, y);
    }
    ASSERT_EQ(texture->UnlockRect(0), Result::Ok);
    const gfx::ShaderProgram modulate = *databuild::DemoShaderPrograms()[2];
    Ref<gfx::PixelShader> pixel = Pixel(modulate.text, modulate.constants);
    ASSERT_TRUE(pixel);
    ASSERT_EQ(device_->SetPixelShader(pixel.Get()), Result::Ok);
    ASSERT_EQ(device_->SetTexture(0, texture.Get()), Result::Ok);
    // White as vertex colour leaves the texel unchanged by the modulate, which lets the checks
    // compare exactly.
    DrawRect(8, 8, 12, 12, 0xFFFFFFFFu);
    // The translation lies in the matrix's last row: the rectangle drawn again 20 right, 30 down.
    const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 20, 30, 0, 1};
    // Only registers 0 to 3 are replaced. Register 4 keeps the target size from UseScreenProgram,
    // so the rectangle at (8, 8) lands at (28, 38) without being scaled anew.
    ASSERT_EQ(device_->SetVertexShaderConstantF(0, moved, 4), Result::Ok);
    DrawRect(8, 8, 12, 12, 0xFFFFFFFFu);
    Show();
    for (std::uint32_t y = 0; y < 4; ++y) {
        for (std::uint32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(BackPixel(8 + x, 8 + y), texel(x, y)) << x << ", " << y;
            EXPECT_EQ(BackPixel(28 + x, 38 + y), texel(x, y)) << x << ", " << y;
        }
    }
    // The pixels just left of, right of and below the first rectangle must keep the background, so
    // it covers columns and rows 8 to 11 and nothing beyond.
    EXPECT_EQ(BackPixel(7, 8), kGrey);
    EXPECT_EQ(BackPixel(12, 11), kGrey);
    EXPECT_EQ(BackPixel(8, 12), kGrey);
}

// A matrix whose cell (r, c) is 16 (4r + c) / 255, read back cell by cell through both classes.
TEST_F(GlProgramTest, RegistersThroughTheConstantTableInEachClass) {
    // The vertex registers and the pixel registers are separate files, so the matrix written for
    // the pixel program below does not disturb the screen transform.
    UseScreenProgram();
    gfx::Matrix4 m;
    for (int r = 0; r < 4; ++r) {
        // Dividing by 255 makes each cell come back as a whole byte: cell (2, 3) is 16 * 11 =
        // 0xB0. The largest cell is 0xF0, so nothing is clamped and the comparison can be exact.
        for (int c = 0; c < 4; ++c) m.m[r][c] = static_cast<float>(16 * (4 * r + c)) / 255.0f;
    }
    // Cells (0, 1), (1, 0), (2, 3) as red, green and blue (the back buffer keeps no alpha).
    const std::string text =
        "void main() {\n"
        "    o_color0 = vec4(m[1][0], m[0][1], m[3][2], m[2][3]) + vec4(zero, small.x, 0.0, 0.0);\n"
        "}\n";
    struct Case {
        const char* name;
        ConstantClass layout;
        bool transpose;
        std::uint32_t expected;
    };
    // The text indexes column first, so m[1][0] is cell (0, 1), or 0x10. Both layouts must give
    // the same colour, because the table arranges the registers to suit the class. Transposing
    // swaps 0x10 with 0x40 and reads cell (3, 2), 0xE0, in place of 0xB0.
    const Case cases[] = {
        {"rows", ConstantClass::MatrixRows, false, 0xFF1040B0u},
        {"columns", ConstantClass::MatrixColumns, false, 0xFF1040B0u},
        {"rows, transposed", ConstantClass::MatrixRows, true, 0xFF4010E0u},
        {"columns, transposed", ConstantClass::MatrixColumns, true, 0xFF4010E0u},
    };
    std::uint32_t x = 0;
    for (const Case& c : cases) {
        // The matrix takes registers 4 to 7, with undeclared registers on both sides, so the names
        // must resolve to their own indices and not to packed ones.
        const std::vector<gfx::ShaderConstant> constants = {databuild::FloatVectorConstant("zero", 2, 1),
                                                            databuild::MatrixConstant("m", 4, c.layout),
                                                            databuild::FloatVectorConstant("small", 9, 2)};
        Ref<gfx::PixelShader> pixel = Pixel(text, constants);
        // The table comes from the same text and constants as the shader, so its handles name the
        // registers this shader reads. It writes into the device's pixel registers, and the values
        // count for the draw that follows.
        Ref<gfx::ConstantTable> table = Table(ShaderStage::Pixel, text, constants);
        ASSERT_TRUE(pixel && table) << c.name;
        ASSERT_EQ(device_->SetPixelShader(pixel.Get()), Result::Ok);
        const gfx::ConstantHandle handle = table->GetConstantByName(0, "m");
        ASSERT_TRUE(c.transpose ? table->SetMatrixTranspose(device_.Get(), handle, m)
                                : table->SetMatrix(device_.Get(), handle, m));
        // Both constants add nothing to the colour when zero. They are set for each case so that
        // the result depends on the matrix alone.
        ASSERT_TRUE(table->SetFloat(device_.Get(), table->GetConstantByName(0, "zero"), 0.0f));
        ASSERT_TRUE(table->SetVector(device_.Get(), table->GetConstantByName(0, "small"), gfx::Vector4{0, 0, 0, 0}));
        DrawRect(static_cast<float>(x), 0, static_cast<float>(x + 4), 4, 0xFFFFFFFFu);
        x += 8;
    }
    Show();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(BackPixel(static_cast<std::uint32_t>(8 * i + 1), 1), cases[i].expected) << cases[i].name;
    }
}

TEST_F(GlProgramTest, IntRegistersDriveALoopAndBoolsAChoice) {
    UseScreenProgram();
    const std::string text =
        "void main() {\n"
        "    vec4 c = vec4(0.0);\n"
        "    for (int i = loop.y; i < loop.x; i += loop.z) c.r += 0.25;\n"
        "    c.g = flags[1] ? 1.0 : 0.0;\n"
        "    c.b = zB[3] != 0 ? 1.0 : 0.0;\n"
        "    o_color0 = vec4(c.rgb, 1.0);\n"
        "}\n";
    // BoolConstant describes a single register, so both the element count and the register count
    // are raised to 2. The array then covers bool registers 1 and 2, and flags[1] is register 2.
    gfx::ShaderConstant flags = BoolConstant("flags", 1);
    flags.elements = 2;
    flags.registerCount = 2;
    const std::vector<gfx::ShaderConstant> constants = {IntConstant("loop", 2), flags};
    Ref<gfx::PixelShader> pixel = Pixel(text, constants);
    Ref<gfx::ConstantTable> table = Table(ShaderStage::Pixel, text, constants);
    ASSERT_TRUE(pixel && table);
    ASSERT_EQ(device_->SetPixelShader(pixel.Get()), Result::Ok);
    struct Case {
        // The step must stay above zero, since with a zero step a loop whose count exceeds its
        // start would never end.
        std::int32_t loop[4];  // count, start, step
        std::int32_t flags[2];
        std::int32_t third;
        std::uint32_t expected;
    };
    // The last case runs with i at 0 and 2, so red is 2 * 0.25, read as 0x80. Its flag value 7
    // counts as true like 1. The third case sets only flags[0], which the text does not read, so
    // green stays 0.
    const Case cases[] = {
        {{0, 0, 1, 0}, {0, 0}, 0, 0xFF000000u},
        {{1, 0, 1, 0}, {0, 1}, 0, 0xFF40FF00u},
        {{3, 0, 1, 0}, {1, 0}, 1, 0xFFBF00FFu},
        {{4, 0, 2, 0}, {0, 7}, 1, 0xFF80FFFFu},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ASSERT_TRUE(table->SetIntArray(device_.Get(), table->GetConstantByName(0, "loop"), c.loop, 4));
        ASSERT_TRUE(table->SetBoolArray(device_.Get(), table->GetConstantByName(0, "flags"), c.flags, 2));
        // Register 3 lies just past the flags array and has no name in the table, so it is written
        // straight to the device and reaches the program through zB.
        ASSERT_EQ(device_->SetPixelShaderConstantB(3, &c.third, 1), Result::Ok);
        DrawRect(static_cast<float>(8 * i), 0, static_cast<float>(8 * i + 4), 4, 0xFFFFFFFFu);
    }
    Show();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A quarter of 255 is 63.75, so the comparison leaves room for rounding.
        EXPECT_TRUE(Near(BackPixel(static_cast<std::uint32_t>(8 * i + 1), 1), cases[i].expected)) << i;
    }
}

// Writing part of a file between draws leaves the rest as it was.
TEST_F(GlProgramTest, RegistersWrittenBetweenDrawsKeepTheOthers) {
    // The program reads the register file by number and declares no constants, so what is tested
    // is the file itself and not the table.
    UseScreenProgram();
    Ref<gfx::PixelShader> pixel =
        Pixel("void main() { o_color0 = vec4(zF[10].x, zF[11].x, zF[12].x, 1.0); }\n");
    ASSERT_TRUE(pixel);
    ASSERT_EQ(device_->SetPixelShader(pixel.Get()), Result::Ok);
    // Only the x of each register is read: 1, 0.5 and 0.25 become red, green and blue.
    const float three[12] = {1, 0, 0, 0, 0.5f, 0, 0, 0, 0.25f, 0, 0, 0};
    ASSERT_EQ(device_->SetPixelShaderConstantF(10, three, 3), Result::Ok);
    DrawRect(0, 0, 4, 4, 0xFFFFFFFFu);
    const float one[4] = {0, 0, 0, 0};
    // Register 11 alone goes to zero. Registers 10 and 12 must keep 1 and 0.25, so the second
    // rectangle loses its green and nothing else.
    ASSERT_EQ(device_->SetPixelShaderConstantF(11, one, 1), Result::Ok);
    DrawRect(8, 0, 12, 4, 0xFFFFFFFFu);
    Show();
    EXPECT_TRUE(Near(BackPixel(1, 1), 0xFFFF8040u));
    EXPECT_TRUE(Near(BackPixel(9, 1), 0xFFFF0040u));
}

// Registers written again go up only where they differ from what went up last: each draw shows
// the three registers as last written, whichever of them changed, back to an earlier value or not.
TEST_F(GlProgramTest, EachDrawShowsTheRegistersAsLastWritten) {
    UseScreenProgram();
    Ref<gfx::PixelShader> pixel =
        Pixel("void main() { o_color0 = vec4(zF[10].x, zF[11].x, zF[12].x, 1.0); }\n");
    ASSERT_TRUE(pixel);
    ASSERT_EQ(device_->SetPixelShader(pixel.Get()), Result::Ok);
    // A step names only the registers it writes, so its expected colour also depends on the steps
    // before it, and reordering them changes the results.
    struct Step {
        std::uint32_t first;      // the first register written
        std::vector<float> xs;    // the x of each register written from there
        std::uint32_t expected;   // the colour drawn after it
    };
    // The last step writes only register 12. Its red and green are the zeros left in 10 and 11 by
    // the steps before, which gives 0xFF000040.
    const Step steps[] = {
        {10, {1.0f, 0.5f, 0.25f}, 0xFFFF8040u},
        {11, {0.0f}, 0xFFFF0040u},
        {11, {0.5f}, 0xFFFF8040u},               // back to the value up before
        {10, {1.0f, 0.0f, 0.25f}, 0xFFFF0040u},  // only the middle one differs
        {10, {0.0f, 0.0f, 1.0f}, 0xFF0000FFu},   // the first and the last
        {10, {0.0f, 0.0f, 1.0f}, 0xFF0000FFu},   // nothing differs
        {12, {0.25f}, 0xFF000040u},
    };
    std::uint32_t x = 0;
    for (const Step& step : steps) {
        std::vector<float> registers;
        // Each value is padded to a full register of four floats, because the write below counts
        // registers and not floats.
        for (const float v : step.xs) registers.insert(registers.end(), {v, 0.0f, 0.0f, 0.0f});
        ASSERT_EQ(device_->SetPixelShaderConstantF(step.first, registers.data(),
                                                   static_cast<std::uint32_t>(step.xs.size())),
                  Result::Ok);
        DrawRect(static_cast<float>(x), 0, static_cast<float>(x + 4), 4, 0xFFFFFFFFu);
        x += 8;
    }
    Show();
    // The read walks the steps in draw order with the same stride of 8, so x starts again at zero.
    x = 0;
    for (const Step& step : steps) {
        EXPECT_TRUE(Near(BackPixel(x + 1, 1), step.expected)) << x << ": " << std::hex << BackPixel(x + 1, 1);
        x += 8;
    }
}

// A vertex program's side drawn for triangles leaves the point size out; the same program drawing
// points between them gives each point its size.
TEST_F(GlProgramTest, AVertexProgramsPointsKeepTheirSizeBetweenItsTriangles) {
    UseScreenProgram();
    DiffuseOnly();
    // Render states take 32-bit words, so the float's bits are copied. Converting 4.0f to the
    // integer 4 would hand over the bits of a tiny number instead.
    float size = 4.0f;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &size, sizeof bits);
    Set(RenderState::PointSize, bits);
    DrawRect(0, 0, 4, 4, 0xFFFF0000u);
    // The point sits between two rectangles in draw order, so the program has to change to points
    // and back again.
    Draw(gfx::PrimitiveType::PointList, {ScreenVertex{20, 20, 0.5f, 1.0f, 0xFF00FF00u, 0, 0}}, 1);
    DrawRect(40, 0, 44, 4, 0xFF0000FFu);
    Show();
    EXPECT_EQ(BackPixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(BackPixel(41, 1), 0xFF0000FFu);
    // A size of 4 around (20, 20) reaches from 18 to 22, so pixels 18 to 21 are green. The scan
    // takes one pixel more on each side to catch a point that is too large or off centre.
    for (std::uint32_t y = 17; y < 23; ++y) {
        for (std::uint32_t x = 17; x < 23; ++x) {
            const bool inside = x >= 18 && x < 22 && y >= 18 && y < 22;
            EXPECT_EQ(BackPixel(x, y), inside ? 0xFF00FF00u : kGrey) << x << ", " << y;
        }
    }
}

// The first draw relies on no vertex program being bound yet, so it has to come before
// UseScreenProgram.
TEST_F(GlProgramTest, AProgramPairsWithTheFixedPathOnEitherSide) {
    // The fixed vertex path with a pixel program: the vertex colour's channels turned about.
    Ref<gfx::PixelShader> swap = Pixel("void main() { o_color0 = v_color0.bgra; }\n");
    ASSERT_TRUE(swap);
    ASSERT_EQ(device_->SetPixelShader(swap.Get()), Result::Ok);
    // Red 0x10 and blue 0x30 change places while green stays, which gives 0xFF302010.
    DrawRect(0, 0, 4, 4, 0xFF102030u);
    // Unbinding the pixel program hands the pixel side back to the texture stages, which the
    // second half of the test needs.
    ASSERT_EQ(device_->SetPixelShader(nullptr), Result::Ok);
    // A vertex program with stage 0's modulate of a texture by the vertex colour.
    UseScreenProgram();
    Ref<gfx::Texture> texture = SolidTexture(0xFF808080u);
    ASSERT_TRUE(texture);
    ASSERT_EQ(device_->SetTexture(0, texture.Get()), Result::Ok);
    ASSERT_EQ(device_->SetTextureStageState(0, gfx::StageState::ColorOp, gfx::StateValue(gfx::TextureOp::Modulate)),
              Result::Ok);
    // Each channel is multiplied by 0x80 / 255: 0x40 becomes 0x20, 0xFF becomes 0x80 and 0x80
    // becomes 0x40.
    DrawRect(8, 0, 12, 4, 0xFF40FF80u);
    Show();
    EXPECT_EQ(BackPixel(1, 1), 0xFF302010u);
    EXPECT_TRUE(Near(BackPixel(9, 1), 0xFF208040u));
}

// A part under a constant's ZSET_ test is drawn only while some value of the constant is not zero
// (not a number counts), as the registers stand at each draw: a scalar's register beyond its one
// value does not count, and a name that is no float constant of the program is always drawn.
TEST_F(GlProgramTest, APartUnderAConstantsSwitchIsDrawnWhileTheConstantHoldsAValue) {
    // One shader object is drawn with five sets of values, so which parts are in has to be settled
    // at each draw and not when the shader is made.
    UseScreenProgram();
    const std::string text =
        "void main() {\n"
        "    vec4 c = vec4(0.0, 0.0, 0.0, 1.0);\n"
        "#ifdef ZSET_power\n"
        "    c.r = 1.0;\n"
        "#endif\n"
        "#ifdef ZSET_weight\n"
        "    c.g = 1.0;\n"
        "#endif\n"
        "#ifdef ZSET_unknown\n"
        "    c.b = 1.0;\n"
        "#endif\n"
        "    o_color0 = c;\n"
        "}\n";
    // The weight has a single column, so only the x of register 3 belongs to it. The switch for
    // power looks at the whole vector.
    const std::vector<gfx::ShaderConstant> constants = {databuild::FloatVectorConstant("power", 2),
                                                        databuild::FloatVectorConstant("weight", 3, 1)};
    Ref<gfx::PixelShader> pixel = Pixel(text, constants);
    ASSERT_TRUE(pixel);
    ASSERT_EQ(device_->SetPixelShader(pixel.Get()), Result::Ok);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float power[4];
        float weight[4];  // the scalar in x, the rest of its register after it
        std::uint32_t expected;
    };
    // Red shows power, green shows weight, and blue stays full because no constant is called
    // unknown. In the third case the NaN turns red on, while negative zero compares equal to zero
    // and leaves green off. Going back to zero in the fourth case checks that a part once drawn
    // can be left out again.
    const Case cases[] = {
        {"both zero, the scalar's register filled beyond it", {0, 0, 0, 0}, {0, 5, 5, 5}, 0xFF0000FFu},
        {"the vector's third value, the scalar", {0, 0, 0.5f, 0}, {0.25f, 0, 0, 0}, 0xFFFFFFFFu},
        {"not a number, a negative zero", {0, 0, 0, nan}, {-0.0f, 0, 0, 0}, 0xFFFF00FFu},
        {"zero again", {0, 0, 0, 0}, {0, 0, 0, 0}, 0xFF0000FFu},
        {"the vector's last value", {0, 0, 0, -1}, {0, 0, 0, 0}, 0xFFFF00FFu},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Writing the registers directly rather than by name lets the test fill the part of the
        // scalar's register that lies outside the constant.
        ASSERT_EQ(device_->SetPixelShaderConstantF(2, cases[i].power, 1), Result::Ok);
        ASSERT_EQ(device_->SetPixelShaderConstantF(3, cases[i].weight, 1), Result::Ok);
        DrawRect(static_cast<float>(8 * i), 0, static_cast<float>(8 * i + 4), 4, 0xFFFFFFFFu);
    }
    Show();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(BackPixel(static_cast<std::uint32_t>(8 * i + 1), 1), cases[i].expected)
            << cases[i].name << ": " << std::hex << BackPixel(static_cast<std::uint32_t>(8 * i + 1), 1);
    }
}

// The alpha that is tested is the vertex colour's, passed through by the program. A dropped pixel
// shows as the background, a kept one as its colour with full alpha.
TEST_F(GlProgramTest, AlphaTestAndSrgbWriteInTheEpilogue) {
    UseScreenProgram();
    Ref<gfx::PixelShader> pixel = Pixel(kColourText);
    ASSERT_TRUE(pixel);
    ASSERT_EQ(device_->SetPixelShader(pixel.Get()), Result::Ok);
    struct Case {
        const char* name;
        std::uint32_t alphaFunc;  // 0: no test
        std::uint32_t alphaRef;
        bool srgb;
        std::uint32_t color;
        std::uint32_t expected;
    };
    // Alpha 0x80 is greater than 0x7F but not greater than 0x80, which pins the boundary of the
    // test. For sRGB, 0x80 is about 0.502 and encodes to about 0.737, or 0xBC, and 0x40 encodes to
    // 0x89.
    const Case cases[] = {
        {"greater passes", gfx::StateValue(gfx::CompareFunc::Greater), 0x7F, false, 0x80FF0000u, 0xFFFF0000u},
        {"greater drops", gfx::StateValue(gfx::CompareFunc::Greater), 0x80, false, 0x80FF0000u, kGrey},
        {"equal passes", gfx::StateValue(gfx::CompareFunc::Equal), 0x80, false, 0x8000FF00u, 0xFF00FF00u},
        {"never", gfx::StateValue(gfx::CompareFunc::Never), 0, false, 0xFFFFFFFFu, kGrey},
        {"sRGB encodes colour", 0, 0, true, 0x40808040u, 0xFFBCBC89u},
        // After draws without the test and without the write, the same program tests and writes
        // again.
        {"never after no test", gfx::StateValue(gfx::CompareFunc::Never), 0, false, 0xFFFFFFFFu, kGrey},
        {"sRGB after none", 0, 0, false, 0x40808040u, 0xFF808040u},
        {"sRGB again", 0, 0, true, 0x40808040u, 0xFFBCBC89u},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Zero stands for no test here, so a case may only use a compare function whose state
        // value is not zero. The function is left as it was when the test is off, and the enable
        // state alone decides.
        Set(RenderState::AlphaTestEnable, c.alphaFunc != 0 ? 1 : 0);
        if (c.alphaFunc != 0) Set(RenderState::AlphaFunc, c.alphaFunc);
        Set(RenderState::AlphaRef, c.alphaRef);
        Set(RenderState::SrgbWriteEnable, c.srgb ? 1 : 0);
        DrawRect(static_cast<float>(8 * i), 0, static_cast<float>(8 * i + 4), 4, c.color);
    }
    Show();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(Near(BackPixel(static_cast<std::uint32_t>(8 * i + 1), 1), cases[i].expected))
            << cases[i].name << ": " << std::hex << BackPixel(static_cast<std::uint32_t>(8 * i + 1), 1);
    }
}

// One draw writes four different colours, so a mask or an output applied to the wrong target shows
// up in that target's channels.
TEST_F(GlProgramTest, FourTargetsEachWithItsWriteMask) {
    UseScreenProgram();
    std::array<Ref<gfx::Surface>, gfx::kMaxRenderTargets> targets;
    // Target 0 stays the back buffer, so the loop starts at 1 and targets[0] stays empty.
    for (std::uint32_t i = 1; i < gfx::kMaxRenderTargets; ++i) {
        targets[i] = Ref<gfx::Surface>::Adopt(
            device_->CreateRenderTarget(kSize, kSize, gfx::Format::A8R8G8B8, gfx::MultisampleType::None, 0, false));
        ASSERT_TRUE(targets[i]);
        ASSERT_EQ(device_->SetRenderTarget(i, targets[i].Get()), Result::Ok);
    }
    // The clear comes after the targets are bound so that it fills them too. Its channels are
    // neither 0 nor 0xFF, so a channel held back by a mask can be told from a written one.
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, 0x80404040u, 1.0f, 0), Result::Ok);
    Ref<gfx::PixelShader> pixel = Pixel(
        "void main() {\n"
        "    o_color0 = vec4(1.0, 0.0, 0.0, 1.0);\n"
        "    o_color1 = vec4(1.0, 1.0, 0.0, 1.0);\n"
        "    o_color2 = vec4(0.0, 1.0, 1.0, 0.0);\n"
        "    o_color3 = vec4(1.0);\n"
        "}\n");
    ASSERT_TRUE(pixel);
    ASSERT_EQ(device_->SetPixelShader(pixel.Get()), Result::Ok);
    Set(RenderState::ColorWriteEnable, gfx::kColorWriteRed | gfx::kColorWriteGreen | gfx::kColorWriteBlue |
                                           gfx::kColorWriteAlpha);
    // Target 1 takes only red, target 2 green and alpha, and target 3 nothing at all.
    Set(RenderState::ColorWriteEnable1, gfx::kColorWriteRed);
    Set(RenderState::ColorWriteEnable2, gfx::kColorWriteGreen | gfx::kColorWriteAlpha);
    Set(RenderState::ColorWriteEnable3, 0);
    DrawRect(4, 4, 12, 12, 0xFFFFFFFFu);
    Show();
    EXPECT_EQ(BackPixel(5, 5), 0xFFFF0000u);
    // Target 2 is written with (0, 1, 1, 0) but keeps the cleared red and blue, which leaves
    // 0x0040FF40: the alpha goes to 0 and green to 0xFF. The first entry is not read, since the
    // loop starts at 1.
    const std::uint32_t expected[] = {0, 0x80FF4040u, 0x0040FF40u, 0x80404040u};
    for (std::uint32_t i = 1; i < gfx::kMaxRenderTargets; ++i) {
        std::uint32_t argb = 0;
        ASSERT_TRUE(gfx::sdl::ReadSurfaceColor(targets[i].Get(), 5, 5, &argb));
        EXPECT_EQ(argb, expected[i]) << "target " << i;
        // A pixel outside the rectangle still holds the clear colour, so the changes above come
        // from the draw.
        ASSERT_TRUE(gfx::sdl::ReadSurfaceColor(targets[i].Get(), 20, 20, &argb));
        EXPECT_EQ(argb, 0x80404040u) << "target " << i << " outside";
    }
}

// A 10 x 10 grid of quads from one quad and a stream of 100 instances, each with its place and
// colour.
TEST_F(GlProgramTest, AHundredInstancedQuadsInTheirColours) {
    // Stream 0 holds the corners. Stream 1 holds the place at offset 0 and the colour at offset 8,
    // which must match the layout of Instance below. Usage index 1 is what the text reads as
    // a_texcoord1.
    const gfx::VertexElement elements[] = {
        {0, 0, gfx::ElementType::Float2, 0, gfx::ElementUsage::Position, 0},
        {1, 0, gfx::ElementType::Float2, 0, gfx::ElementUsage::TexCoord, 1},
        {1, 8, gfx::ElementType::ColorArgb, 0, gfx::ElementUsage::Color, 0}};
    Ref<gfx::VertexDeclaration> declaration =
        Ref<gfx::VertexDeclaration>::Adopt(device_->CreateVertexDeclaration(elements, 3));
    ASSERT_TRUE(declaration);
    ASSERT_EQ(device_->SetVertexDeclaration(declaration.Get()), Result::Ok);
    // Corners in pixels: the quad covers 4 x 4 pixels at the instance's place.
    Ref<gfx::VertexShader> vertex = Vertex(
        "void main() {\n"
        "    vec2 p = a_position.xy * 4.0 + a_texcoord1.xy - 0.5;\n"
        "    gl_Position = vec4(p.x * 2.0 / 64.0 - 1.0, 1.0 - p.y * 2.0 / 64.0, 0.5, 1.0);\n"
        "    v_color0 = a_color0;\n"
        "}\n");
    Ref<gfx::PixelShader> pixel = Pixel(kColourText);
    ASSERT_TRUE(vertex && pixel);
    ASSERT_EQ(device_->SetVertexShader(vertex.Get()), Result::Ok);
    ASSERT_EQ(device_->SetPixelShader(pixel.Get()), Result::Ok);
    const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    struct Instance {
        float x, y;
        std::uint32_t colour;
    };
    std::vector<Instance> instances;
    // Red rises by 2 with each instance, so no two colours are alike. Instance 50 has red 100,
    // green 155 and blue 200. The largest i, 99, keeps each channel within its byte.
    const auto colour = [](std::uint32_t i) { return 0xFF000000u | (i * 2u) << 16 | (255u - i * 2u) << 8 | (i % 3u) * 100u; };
    for (std::uint32_t i = 0; i < 100; ++i) {
        // Places are 6 pixels apart and quads 4 wide, which leaves a gap of 2 between neighbours.
        // Instance 37 stands at (44, 20).
        instances.push_back({static_cast<float>(i % 10) * 6.0f + 2.0f, static_cast<float>(i / 10) * 6.0f + 2.0f, colour(i)});
    }
    // A lambda that returns a value cannot use ASSERT, so a buffer that was not created is
    // returned as null and caught by the ASSERT after the calls.
    const auto buffer = [this](const void* data, std::uint32_t size) {
        Ref<gfx::VertexBuffer> b = Ref<gfx::VertexBuffer>::Adopt(device_->CreateVertexBuffer(size, 0, 0, gfx::Pool::Managed));
        void* bits = nullptr;
        EXPECT_TRUE(b && b->Lock(0, 0, &bits, 0) == Result::Ok);
        if (!b) return b;
        std::memcpy(bits, data, size);
        EXPECT_EQ(b->Unlock(), Result::Ok);
        return b;
    };
    Ref<gfx::VertexBuffer> quad = buffer(corners, sizeof corners);
    Ref<gfx::VertexBuffer> each = buffer(instances.data(), static_cast<std::uint32_t>(instances.size() * sizeof(Instance)));
    // Twelve bytes hold the six 16-bit indices of the two triangles, which share the edge between
    // corners 1 and 2.
    Ref<gfx::IndexBuffer> indices =
        Ref<gfx::IndexBuffer>::Adopt(device_->CreateIndexBuffer(12, 0, gfx::IndexFormat::Index16, gfx::Pool::Managed));
    ASSERT_TRUE(quad && each && indices);
    void* bits = nullptr;
    ASSERT_EQ(indices->Lock(0, 0, &bits, 0), Result::Ok);
    const std::uint16_t order[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(bits, order, sizeof order);
    ASSERT_EQ(indices->Unlock(), Result::Ok);
    ASSERT_EQ(device_->SetStreamSource(0, quad.Get(), 0, 8), Result::Ok);
    ASSERT_EQ(device_->SetStreamSource(1, each.Get(), 0, sizeof(Instance)), Result::Ok);
    // The indexed stream carries the number of instances, 100. The instance stream moves on by one
    // element for each of them, so the four corners see the same place and colour.
    ASSERT_EQ(device_->SetStreamSourceFreq(0, gfx::kStreamIndexedData | 100), Result::Ok);
    ASSERT_EQ(device_->SetStreamSourceFreq(1, gfx::kStreamInstanceData | 1), Result::Ok);
    ASSERT_EQ(device_->SetIndices(indices.Get()), Result::Ok);
    Set(RenderState::CullMode, gfx::StateValue(gfx::CullMode::None));
    // The counts describe a single quad of 4 vertices and 2 triangles. The repetition comes from
    // the stream frequencies.
    ASSERT_EQ(device_->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, 0, 4, 0, 2), Result::Ok);
    Show();
    for (std::uint32_t i = 0; i < 100; ++i) {
        const std::uint32_t x = (i % 10) * 6 + 2;
        const std::uint32_t y = (i / 10) * 6 + 2;
        // The first and the last pixel on the quad's diagonal must have its colour, and the next
        // one lies in the gap, so both the place and the size are checked.
        EXPECT_EQ(BackPixel(x, y), colour(i)) << i;
        EXPECT_EQ(BackPixel(x + 3, y + 3), colour(i)) << i;
        EXPECT_EQ(BackPixel(x + 4, y + 4), kGrey) << i;
    }
}

// With a vertex program the planes are in clip space: (-1, 0, 0, 0) keeps the left half of the
// target, (0, 1, 0, 0) its upper half. The pair is drawn first with no plane on, which its vertex
// side does without the clip distances; the draws with planes on still clip.
TEST_F(GlProgramTest, ClipPlanesInClipSpace) {
    UseScreenProgram();
    Ref<gfx::PixelShader> pixel = Pixel(kColourText);
    ASSERT_TRUE(pixel);
    ASSERT_EQ(device_->SetPixelShader(pixel.Get()), Result::Ok);
    const float keepLeft[4] = {-1, 0, 0, 0};
    const float keepTop[4] = {0, 1, 0, 0};
    // Setting a plane does not switch it on; the enable mask does. Indices 0 and 3 leave a gap, so
    // the planes in use are not simply the first two.
    ASSERT_EQ(device_->SetClipPlane(0, keepLeft), Result::Ok);
    ASSERT_EQ(device_->SetClipPlane(3, keepTop), Result::Ok);
    Set(RenderState::ClipPlaneEnable, 0);
    DrawRect(0, 0, 4, 4, 0xFF0000FFu);
    Set(RenderState::ClipPlaneEnable, 1u << 0);
    // The rectangle spans the full width, so the plane is what removes the right half: a pixel is
    // kept while -x is at least 0 in clip space.
    DrawRect(0, 0, kSize, kSize / 2, 0xFFFF0000u);
    Set(RenderState::ClipPlaneEnable, (1u << 0) | (1u << 3));
    DrawRect(0, kSize / 2, kSize, kSize, 0xFF00FF00u);
    Set(RenderState::ClipPlaneEnable, 0);
    // With the planes off again the strip reaches the right half as well, which the check at (40,
    // 62) relies on.
    DrawRect(0, 60, kSize, kSize, 0xFF0000FFu);
    Show();
    EXPECT_EQ(BackPixel(10, 10), 0xFFFF0000u);
    EXPECT_EQ(BackPixel(40, 10), kGrey);
    // The lower half lies below the clip-space x axis: the second plane drops it all.
    EXPECT_EQ(BackPixel(10, 40), kGrey);
    EXPECT_EQ(BackPixel(40, 40), kGrey);
    EXPECT_EQ(BackPixel(40, 62), 0xFF0000FFu);
}

// A text that fails to compile gives a null shader when made on the device's own thread, while one
// made elsewhere is only found out when it is drawn.
TEST_F(GlProgramTest, AProgramThatDoesNotCompileIsNull) {
    EXPECT_FALSE(Pixel("void main() { o_color0 = missing; }\n"));
    EXPECT_FALSE(Vertex("void main() { gl_Position = vec4(1.0) }\n"));
    // Overlapping constants cannot be declared.
    EXPECT_FALSE(Pixel(kColourText, {databuild::FloatVectorConstant("a", 0),
                                     databuild::MatrixConstant("b", 0, ConstantClass::MatrixRows)}));
    // The same text with no constants compiles, so the null just above comes from the overlap: the
    // matrix takes registers 0 to 3 and the vector register 0.
    EXPECT_TRUE(Pixel(kColourText));
    // Made on another thread the check waits for the first draw, which then draws nothing.
    const std::string bytes = Container(ShaderStage::Pixel, "void main() { o_color0 = missing; }\n", {});
    gfx::PixelShader* made = nullptr;
    // The join comes before the pointer is read, so the loader's write is finished, and bytes
    // outlives the thread that uses it.
    std::thread loader([&] { made = device_->CreatePixelShader(bytes.data(), bytes.size()); });
    loader.join();
    Ref<gfx::PixelShader> late = Ref<gfx::PixelShader>::Adopt(made);
    // The shader exists although its text cannot compile, and binding it succeeds. The failure
    // shows only in the pixel, which keeps the background instead of turning red.
    ASSERT_TRUE(late);
    ASSERT_EQ(device_->SetPixelShader(late.Get()), Result::Ok);
    DrawRect(0, 0, 4, 4, 0xFFFF0000u);
    Show();
    EXPECT_EQ(BackPixel(1, 1), kGrey);
}

}  // namespace
}  // namespace platform::gltest
