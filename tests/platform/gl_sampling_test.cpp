// Textures sampled by programs: every format in cubes and volumes, a colour per cube face and per
// volume slice, sixteen samplers at once, depth comparison and sRGB reads.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gl_format_cases.h"
#include "gl_program_fixture.h"
#include "platform/sdl/gfx_sdl.h"

namespace platform::gltest {
namespace {

// Fixture for tests that write a short pixel shader, draw small cells with it and read one pixel
// back from each. UsePixel compiles and binds the shader, DrawCell hands it a value through float
// register 0, and CellPixel finds the cell again after Show. DrawCell and CellPixel must agree on
// the grid: cells start 8 pixels apart, which gives 64 of them, numbered 0 to 63, on a target of
// 64 x 64.
class GlSamplingTest : public GlProgramTest {
protected:
    void SetUp() override {
        GlProgramTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure is
        // looked up here before anything touches a device that may not exist.
        if (HasFatalFailure()) return;
        // The sample's colour and alpha alone, into a target that keeps the alpha.
        UseAlphaTarget();
        if (HasFatalFailure()) return;
        UseScreenProgram();
    }

    // The shader text reads the float registers as zF and the integer registers as zI, and a
    // sampler named s0 reads the texture set on stage 0. A failed ASSERT in here leaves only this
    // helper, so the calling test goes on to its next line.
    void UsePixel(const std::string& text, const std::vector<gfx::ShaderConstant>& constants = {}) {
        pixel_ = Pixel(text, constants);
        ASSERT_TRUE(pixel_);
        ASSERT_EQ(device_->SetPixelShader(pixel_.Get()), Result::Ok);
    }
    // Draws the n-th cell of an 8 x 8 grid with pixel register 0 set to the value.
    void DrawCell(std::size_t n, const gfx::Vector4& value) {
        // The pointer to x stands for four floats in a row, and the count of 1 means one register
        // of four, not one float. Setting it right before the draw gives every cell a value of its
        // own.
        ASSERT_EQ(device_->SetPixelShaderConstantF(0, &value.x, 1), Result::Ok);
        // The division by 8 is done on integers inside the cast, so it yields the row. Cell 10 is
        // column 2, row 1, and covers x 16 to 20 and y 8 to 12.
        const float x = static_cast<float>(n % 8) * 8;
        const float y = static_cast<float>(n / 8) * 8;
        DrawRect(x, y, x + 4, y + 4, 0xFFFFFFFFu);
    }
    // Reads inside the 4 x 4 square that DrawCell fills, away from its outer edge: cell 10 gives
    // pixel (17, 10). Change the spacing here and in DrawCell together.
    std::uint32_t CellPixel(std::size_t n) {
        return TargetPixel(static_cast<std::uint32_t>(n % 8) * 8 + 1, static_cast<std::uint32_t>(n / 8) * 8 + 2);
    }

    Ref<gfx::PixelShader> pixel_;
};

// Copies one texel (or block) over a whole level of edge x edge.
void FillLevel(std::uint8_t* bits, std::int32_t pitch, std::uint32_t edge, gfx::Format format,
               const std::vector<std::uint8_t>& texel) {
    // For block formats the texel argument is a whole 4 x 4 block, so the loops count blocks,
    // rounded up: an edge of 4 or of 2 takes one block, an edge of 5 would take two. The level is
    // square, so the same count serves across and down.
    const bool blocks = gfx::IsBlockCompressed(format);
    const std::uint32_t rows = blocks ? (edge + 3) / 4 : edge;
    for (std::uint32_t y = 0; y < rows; ++y) {
        for (std::uint32_t x = 0; x < rows; ++x) {
            // Rows are found through the pitch, which may be larger than the bytes of one row,
            // while the step along a row is the texel's own size. The texel must therefore hold
            // exactly the bytes of one texel or block of the format.
            std::memcpy(bits + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) + x * texel.size(),
                        texel.data(), texel.size());
        }
    }
}

// Each format gets a texture filled with one repeated texel, so the result depends on how the
// format is expanded and not on where it is sampled. The grid limits the list to 64 formats. Cubes
// go first, then volumes over the same cells.
TEST_F(GlSamplingTest, EveryFormatInCubesAndVolumes) {
    const std::vector<FormatCase> cases = FormatCases();
    for (const bool cube : {true, false}) {
        SCOPED_TRACE(cube ? "cube" : "volume");
        // Wipes the whole target at the start of each pass, so a volume draw that went missing
        // can't pass on the colour the cube pass left in the same cell.
        ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, 0, 1.0f, 0), Result::Ok);
        UsePixel(cube ? "uniform samplerCube s0;\nvoid main() { o_color0 = texture(s0, zF[0].xyz); }\n"
                      : "uniform sampler3D s0;\nvoid main() { o_color0 = texture(s0, zF[0].xyz); }\n");
        // These keep a reference to every texture until the pass has been shown and checked, well
        // past the point where the next one takes its place on stage 0.
        std::vector<Ref<gfx::CubeTexture>> cubes;
        std::vector<Ref<gfx::VolumeTexture>> volumes;
        for (std::size_t n = 0; n < cases.size(); ++n) {
            const FormatCase& c = cases[n];
            if (cube) {
                Ref<gfx::CubeTexture> t =
                    Ref<gfx::CubeTexture>::Adopt(device_->CreateCubeTexture(4, 1, 0, c.format, gfx::Pool::Managed));
                ASSERT_TRUE(t) << static_cast<int>(c.format);
                // All six faces are filled although the draw looks at only one, so the sampled
                // colour doesn't hang on which face the direction picks.
                for (std::uint32_t face = 0; face < 6; ++face) {
                    gfx::LockedRect locked;
                    ASSERT_EQ(t->LockRect(static_cast<gfx::CubeFace>(face), 0, &locked, nullptr, 0), Result::Ok);
                    FillLevel(static_cast<std::uint8_t*>(locked.bits), locked.pitch, 4, c.format, c.texel);
                    ASSERT_EQ(t->UnlockRect(static_cast<gfx::CubeFace>(face), 0), Result::Ok);
                }
                ASSERT_EQ(device_->SetTexture(0, t.Get()), Result::Ok);
                cubes.push_back(t);
            } else {
                Ref<gfx::VolumeTexture> t = Ref<gfx::VolumeTexture>::Adopt(
                    device_->CreateVolumeTexture(4, 4, 4, 1, 0, c.format, gfx::Pool::Managed));
                ASSERT_TRUE(t) << static_cast<int>(c.format);
                gfx::LockedBox locked;
                ASSERT_EQ(t->LockBox(0, &locked, nullptr, 0), Result::Ok);
                // Slices lie slicePitch bytes apart and rows within a slice rowPitch bytes apart.
                // Block formats compress each slice by itself, so a 4 x 4 x 4 volume still has
                // four slices, of one block each.
                for (std::uint32_t z = 0; z < 4; ++z) {
                    FillLevel(static_cast<std::uint8_t*>(locked.bits) + static_cast<std::size_t>(z) * locked.slicePitch,
                              locked.rowPitch, 4, c.format, c.texel);
                }
                ASSERT_EQ(t->UnlockBox(0), Result::Ok);
                ASSERT_EQ(device_->SetTexture(0, t.Get()), Result::Ok);
                volumes.push_back(t);
            }
            // The cube direction has its largest part in -y and so lands on that face. The volume
            // coordinate 0.6 over four slices gives 2.4, which is inside slice 2.
            DrawCell(n, cube ? gfx::Vector4{0.3f, -1.0f, 0.2f, 0} : gfx::Vector4{0.5f, 0.5f, 0.6f, 0});
        }
        ASSERT_EQ(device_->SetTexture(0, nullptr), Result::Ok);
        Show();
        for (std::size_t n = 0; n < cases.size(); ++n) {
            EXPECT_TRUE(Near(CellPixel(n), cases[n].expected))
                << "format " << static_cast<int>(cases[n].format) << std::hex << ": expected 0x"
                << cases[n].expected << ", got 0x" << CellPixel(n);
        }
        // Show has finished the pass, so the scene is begun again and target_ bound again before
        // the loop comes round to clear and draw for volumes.
        Begin();
        ASSERT_EQ(device_->SetRenderTarget(0, target_.Get()), Result::Ok);
    }
}

// Face i and slice i share colours[i], so one table checks both: faces are drawn in cells 0 to 5,
// the first row of the grid, and slices in cells 8 to 13, the second. A swapped or mirrored face
// shows up as another face's colour.
TEST_F(GlSamplingTest, AColourPerCubeFaceAndPerVolumeSlice) {
    const std::uint32_t colours[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};
    Ref<gfx::CubeTexture> cube =
        Ref<gfx::CubeTexture>::Adopt(device_->CreateCubeTexture(2, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed));
    Ref<gfx::VolumeTexture> volume = Ref<gfx::VolumeTexture>::Adopt(
        device_->CreateVolumeTexture(1, 1, 8, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed));
    ASSERT_TRUE(cube && volume);
    // The volume stays locked through the whole loop while the cube's faces are locked and
    // unlocked one at a time, because each turn writes one face and one slice.
    gfx::LockedBox box;
    ASSERT_EQ(volume->LockBox(0, &box, nullptr, 0), Result::Ok);
    for (std::uint32_t face = 0; face < 6; ++face) {
        gfx::LockedRect locked;
        ASSERT_EQ(cube->LockRect(static_cast<gfx::CubeFace>(face), 0, &locked, nullptr, 0), Result::Ok);
        // A8R8G8B8 lies in memory as blue, green, red, alpha, so the low byte goes first:
        // 0xFFFF0000 becomes 00 00 FF FF. The copy into the volume below takes the 32-bit value as
        // it is, which gives the same bytes on a little-endian machine.
        const std::vector<std::uint8_t> texel{static_cast<std::uint8_t>(colours[face]),
                                              static_cast<std::uint8_t>(colours[face] >> 8),
                                              static_cast<std::uint8_t>(colours[face] >> 16), 0xFF};
        FillLevel(static_cast<std::uint8_t*>(locked.bits), locked.pitch, 2, gfx::Format::A8R8G8B8, texel);
        ASSERT_EQ(cube->UnlockRect(static_cast<gfx::CubeFace>(face), 0), Result::Ok);
        // One texel per slice, so no row pitch is needed. Only the first six of the eight slices
        // are written, and the draws below sample no others.
        std::memcpy(static_cast<std::uint8_t*>(box.bits) + static_cast<std::size_t>(face) * box.slicePitch,
                    &colours[face], 4);
    }
    ASSERT_EQ(volume->UnlockBox(0), Result::Ok);
    // Faces +x, -x, +y, -y, +z, -z in the device's order, then the slices from front to back.
    const gfx::Vector4 directions[6] = {{1, 0.1f, 0.2f, 0}, {-1, 0.2f, 0.1f, 0}, {0.1f, 1, 0.2f, 0},
                                        {0.2f, -1, 0.1f, 0}, {0.1f, 0.2f, 1, 0}, {0.2f, 0.1f, -1, 0}};
    // In each direction the part of size 1 picks the face, and the 0.1 and 0.2 keep the sample
    // near the middle of it, clear of the edges shared with other faces.
    UsePixel("uniform samplerCube s0;\nvoid main() { o_color0 = texture(s0, zF[0].xyz); }\n");
    ASSERT_EQ(device_->SetTexture(0, cube.Get()), Result::Ok);
    for (std::size_t face = 0; face < 6; ++face) DrawCell(face, directions[face]);
    // The volume goes on stage 2 while the cube stays on stage 0, so this also checks that the
    // number in the sampler's name decides the stage it reads.
    UsePixel("uniform sampler3D s2;\nvoid main() { o_color0 = texture(s2, zF[0].xyz); }\n");
    ASSERT_EQ(device_->SetTexture(2, volume.Get()), Result::Ok);
    for (std::size_t slice = 0; slice < 6; ++slice) {
        // The half aims at the middle of a slice: slice 2 is sampled at 2.5 / 8 = 0.3125. There
        // the neighbouring slices have no weight, even with linear filtering, so the exact
        // comparison holds.
        DrawCell(8 + slice, gfx::Vector4{0.5f, 0.5f, (static_cast<float>(slice) + 0.5f) / 8.0f, 0});
    }
    Show();
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(CellPixel(i), colours[i]) << "face " << i;
        EXPECT_EQ(CellPixel(8 + i), colours[i]) << "slice " << i;
    }
}

TEST_F(GlSamplingTest, SixteenSamplersAtOnce) {
    std::vector<Ref<gfx::Texture>> textures;
    std::string text;
    // The shader declares all sixteen samplers and reads each in a branch chosen by an integer
    // register at run time, so none of them can be dropped as unused when the program is built.
    for (int i = 0; i < 16; ++i) text += "uniform sampler2D s" + std::to_string(i) + ";\n";
    text += "void main() {\n    int k = zI[0].x;\n    vec4 c = vec4(0.0);\n";
    for (int i = 0; i < 16; ++i) {
        // For i = 3 this adds "if (k == 3) c = texture(s3, vec2(0.5));". A k that matches no
        // branch would leave the zero colour, which is none of the expected ones.
        text += "    if (k == " + std::to_string(i) + ") c = texture(s" + std::to_string(i) + ", vec2(0.5));\n";
    }
    text += "    o_color0 = c;\n}\n";
    UsePixel(text);
    // Red rises and green falls with the index, so no two samplers share a colour: sampler 3 gives
    // 0xFF30CF40 and sampler 15 gives 0xFFF00F40. With i up to 15 the products stay at or below
    // 240 and never spill into the next channel.
    const auto colour = [](std::uint32_t i) { return 0xFF000000u | (i * 16u) << 16 | (255u - i * 16u) << 8 | 0x40u; };
    for (std::uint32_t i = 0; i < 16; ++i) {
        textures.push_back(SolidTexture(colour(i)));
        ASSERT_TRUE(textures.back());
        ASSERT_EQ(device_->SetTexture(i, textures.back().Get()), Result::Ok);
    }
    // All sixteen textures are already bound, and only the integer register changes between these
    // draws, so a wrong colour means a sampler reading the wrong stage.
    for (std::uint32_t i = 0; i < 16; ++i) {
        const std::int32_t which[4] = {static_cast<std::int32_t>(i), 0, 0, 0};
        ASSERT_EQ(device_->SetPixelShaderConstantI(0, which, 1), Result::Ok);
        // The same grid as DrawCell, written out because DrawCell sets a float register and this
        // shader is steered by an integer one. CellPixel can still read the result.
        const float x = static_cast<float>(i % 8) * 8;
        const float y = static_cast<float>(i / 8) * 8;
        DrawRect(x, y, x + 4, y + 4, 0xFFFFFFFFu);
    }
    Show();
    for (std::uint32_t i = 0; i < 16; ++i) EXPECT_EQ(CellPixel(i), colour(i)) << "sampler " << i;
}

// A depth texture drawn into at depth 0.5 on its left half, then compared against 0.25 and 0.75.
TEST_F(GlSamplingTest, DepthComparison) {
    Ref<gfx::Texture> depth = Ref<gfx::Texture>::Adopt(
        device_->CreateTexture(kSize, kSize, 1, gfx::kUsageDepthStencil, gfx::Format::D24S8, gfx::Pool::Default));
    ASSERT_TRUE(depth);
    // The texture's own level serves as the depth buffer, so whatever the draw below stores as
    // depth is what the shader later samples.
    Ref<gfx::Surface> level = Ref<gfx::Surface>::Adopt(depth->GetSurfaceLevel(0));
    ASSERT_TRUE(level);
    ASSERT_EQ(device_->SetDepthStencilSurface(level.Get()), Result::Ok);
    // The right half is never drawn over and keeps this 1.0, the second stored depth that the
    // checks rely on.
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearDepth, 0, 1.0f, 0), Result::Ok);
    Set(RenderState::DepthEnable, 1);
    Set(RenderState::DepthWriteEnable, 1);
    UsePixel("void main() { o_color0 = vec4(1.0); }\n");
    DrawRect(0, 0, kSize / 2, kSize, 0xFFFFFFFFu, 0.5f);
    // The texture must stop being the depth buffer before it is sampled, since OpenGL leaves
    // reading a texture that is also attached for drawing undefined. The depth test goes off with
    // it.
    ASSERT_EQ(device_->SetDepthStencilSurface(nullptr), Result::Ok);
    Set(RenderState::DepthEnable, 0);
    // Removes the white the depth draw left on the left half, so any white found at the end comes
    // from the comparison.
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, 0, 1.0f, 0), Result::Ok);
    // A shadow sampler takes the reference depth as the third coordinate and returns the result of
    // the comparison, 1 for a pass and 0 for a fail. Spread over four channels that reads back as
    // 0xFFFFFFFF or 0.
    UsePixel("uniform sampler2DShadow s0;\n"
             "void main() { o_color0 = vec4(texture(s0, vec3(v_texcoord0.xy, zF[0].x))); }\n");
    ASSERT_EQ(device_->SetTexture(0, depth.Get()), Result::Ok);
    Set(RenderState::AlphaBlendEnable, 0);
    // Across the whole texture twice: the reference below the stored depth on the left, then above.
    const gfx::Vector4 near{0.25f, 0, 0, 0};
    const gfx::Vector4 far{0.75f, 0, 0, 0};
    ASSERT_EQ(device_->SetPixelShaderConstantF(0, &near.x, 1), Result::Ok);
    // The whole texture is squeezed into the upper half of the target, so only x tells the stored
    // depths apart: pixel 8 falls in the drawn left half and pixel 48 in the right half, which
    // holds 1.
    DrawRect(0, 0, kSize, kSize / 2, 0xFFFFFFFFu);
    ASSERT_EQ(device_->SetPixelShaderConstantF(0, &far.x, 1), Result::Ok);
    DrawRect(0, kSize / 2, kSize, kSize, 0xFFFFFFFFu);
    ASSERT_EQ(device_->SetTexture(0, nullptr), Result::Ok);
    Show();
    EXPECT_EQ(TargetPixel(8, 8), 0xFFFFFFFFu);        // 0.25 <= 0.5
    EXPECT_EQ(TargetPixel(48, 8), 0xFFFFFFFFu);       // 0.25 <= 1
    EXPECT_EQ(TargetPixel(8, 40), 0x00000000u);       // 0.75 > 0.5
    EXPECT_EQ(TargetPixel(48, 40), 0xFFFFFFFFu);      // 0.75 <= 1
}

// A clear of the depth alone, held while draws go to other targets, is in the texture when a
// draw compares against it: 0.25 passes against the cleared 0.5, 0.75 fails (it would pass
// against the 1 stored before the clear).
TEST_F(GlSamplingTest, DepthComparisonMeetsAHeldClear) {
    Ref<gfx::Texture> depth = Ref<gfx::Texture>::Adopt(
        device_->CreateTexture(kSize, kSize, 1, gfx::kUsageDepthStencil, gfx::Format::D24S8, gfx::Pool::Default));
    ASSERT_TRUE(depth);
    Ref<gfx::Surface> level = Ref<gfx::Surface>::Adopt(depth->GetSurfaceLevel(0));
    ASSERT_TRUE(level);
    ASSERT_EQ(device_->SetDepthStencilSurface(level.Get()), Result::Ok);
    // Gives the texture a known depth of 1 first. The next clear names the depth alone, and no
    // draw uses the surface before it is taken off the device.
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearDepth | gfx::kClearStencil, 0, 1.0f, 0), Result::Ok);
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearDepth, 0, 0.5f, 0), Result::Ok);
    ASSERT_EQ(device_->SetDepthStencilSurface(nullptr), Result::Ok);
    ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, 0, 1.0f, 0), Result::Ok);
    Set(RenderState::AlphaBlendEnable, 0);
    UsePixel("void main() { o_color0 = vec4(0.0); }\n");
    // A draw to the colour target while the depth texture is bound nowhere. It also leaves the
    // target at 0, so white can only come from the comparisons that follow.
    DrawRect(0, 0, kSize, kSize, 0xFFFFFFFFu);
    UsePixel("uniform sampler2DShadow s0;\n"
             "void main() { o_color0 = vec4(texture(s0, vec3(v_texcoord0.xy, zF[0].x))); }\n");
    ASSERT_EQ(device_->SetTexture(0, depth.Get()), Result::Ok);
    const gfx::Vector4 near{0.25f, 0, 0, 0};
    const gfx::Vector4 far{0.75f, 0, 0, 0};
    ASSERT_EQ(device_->SetPixelShaderConstantF(0, &near.x, 1), Result::Ok);
    DrawRect(0, 0, kSize, kSize / 2, 0xFFFFFFFFu);
    ASSERT_EQ(device_->SetPixelShaderConstantF(0, &far.x, 1), Result::Ok);
    DrawRect(0, kSize / 2, kSize, kSize, 0xFFFFFFFFu);
    ASSERT_EQ(device_->SetTexture(0, nullptr), Result::Ok);
    Show();
    EXPECT_EQ(TargetPixel(8, 8), 0xFFFFFFFFu);   // 0.25 <= 0.5
    EXPECT_EQ(TargetPixel(8, 40), 0x00000000u);  // 0.75 > 0.5
}

// sRGB reads decode each texel before filtering: half way between 0x80 and 0 is half of 0x80's
// linear value, not the decode of 0x40. The same for a render-target texture the pair was drawn
// into, whose bytes stay as drawn when read without decoding.
TEST_F(GlSamplingTest, SrgbReadsDecodeBeforeFiltering) {
    Ref<gfx::Texture> pair =
        Ref<gfx::Texture>::Adopt(device_->CreateTexture(2, 1, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed));
    ASSERT_TRUE(pair);
    gfx::LockedRect locked;
    ASSERT_EQ(pair->LockRect(0, &locked, nullptr, 0), Result::Ok);
    const std::uint32_t texels[2] = {0xFF808080u, 0xFF000000u};
    // The texture has a single row of two texels, so eight bytes in one copy fill it and the pitch
    // plays no part.
    std::memcpy(locked.bits, texels, sizeof texels);
    ASSERT_EQ(pair->UnlockRect(0), Result::Ok);
    Ref<gfx::Texture> drawn = Ref<gfx::Texture>::Adopt(
        device_->CreateTexture(2, 1, 1, gfx::kUsageRenderTarget, gfx::Format::A8R8G8B8, gfx::Pool::Default));
    ASSERT_TRUE(drawn);
    {
        // The surface reference lives only in this block, and target_ is bound again before it
        // ends, so the texture is no longer a render target when it is sampled.
        Ref<gfx::Surface> level = Ref<gfx::Surface>::Adopt(drawn->GetSurfaceLevel(0));
        ASSERT_TRUE(level);
        ASSERT_EQ(device_->SetRenderTarget(0, level.Get()), Result::Ok);
        const gfx::Rect left{0, 0, 1, 1};
        const gfx::Rect right{1, 0, 2, 1};
        // Each clear is limited to one rectangle of one texel, which writes the same grey and
        // black pair as the locked texture without needing a shader.
        ASSERT_EQ(device_->Clear(1, &left, gfx::kClearTarget, texels[0], 1.0f, 0), Result::Ok);
        ASSERT_EQ(device_->Clear(1, &right, gfx::kClearTarget, texels[1], 1.0f, 0), Result::Ok);
        ASSERT_EQ(device_->SetRenderTarget(0, target_.Get()), Result::Ok);
    }
    // The coordinate comes from the register and is the same for every pixel of the cell, so the
    // whole cell shows one sample.
    UsePixel("uniform sampler2D s0;\nvoid main() { o_color0 = texture(s0, zF[0].xy); }\n");
    struct Case {
        bool srgb;
        bool linear;
        float u;
        std::uint32_t expected;
    };
    // At u = 0.25 the sample is on the centre of the grey texel, and at 0.5 it is half way between
    // the two. 0x80 decodes to about 0.216, or 0x37, and half of that is 0x1C. Filtering first
    // would give 0x40 and decode to about 0x0D. Without decoding, the half way value is plain
    // 0x40.
    const Case cases[] = {
        {false, false, 0.25f, 0xFF808080u},
        {true, false, 0.25f, 0xFF373737u},
        {true, true, 0.5f, 0xFF1C1C1Cu},
        {false, true, 0.5f, 0xFF404040u},
    };
    gfx::Texture* textures[] = {pair.Get(), drawn.Get()};
    for (std::size_t t = 0; t < 2; ++t) {
        ASSERT_EQ(device_->SetTexture(0, textures[t]), Result::Ok);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            // These states belong to the sampler and not to the texture, so every case sets all of
            // them and inherits nothing from the one before.
            ASSERT_EQ(device_->SetSamplerState(0, gfx::SamplerState::SrgbTexture, c.srgb ? 1 : 0), Result::Ok);
            const auto filter = gfx::StateValue(c.linear ? gfx::TextureFilter::Linear : gfx::TextureFilter::Point);
            ASSERT_EQ(device_->SetSamplerState(0, gfx::SamplerState::MagFilter, filter), Result::Ok);
            ASSERT_EQ(device_->SetSamplerState(0, gfx::SamplerState::MinFilter, filter), Result::Ok);
            // The locked texture's cases fill cells 0 to 3 and the drawn one's cells 8 to 11, a
            // row of the grid for each.
            DrawCell(8 * t + i, gfx::Vector4{c.u, 0.5f, 0, 0});
        }
    }
    ASSERT_EQ(device_->SetTexture(0, nullptr), Result::Ok);
    Show();
    for (std::size_t t = 0; t < 2; ++t) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const std::uint32_t got = CellPixel(8 * t + i);
            EXPECT_TRUE(Near(got, cases[i].expected)) << (t == 0 ? "texture " : "target ") << i << std::hex << ": 0x"
                                                      << got;
        }
    }
    std::uint32_t argb = 0;
    // Read only after the decoding cases have sampled the texture, so it also shows that they left
    // the stored grey as it was.
    Ref<gfx::Surface> level = Ref<gfx::Surface>::Adopt(drawn->GetSurfaceLevel(0));
    EXPECT_TRUE(gfx::sdl::ReadSurfaceColor(level.Get(), 0, 0, &argb));
    EXPECT_EQ(argb, texels[0]);
}

}  // namespace
}  // namespace platform::gltest
