/*
 * Checks how a graphics device creates, describes and locks its resources: textures, cube and
 * volume textures, vertex and index buffers, vertex declarations and shaders. The tests run
 * against a headless backend whose pitch alignment, caps, supported formats and forced failures
 * are set through free functions rather than through the device. Where a test changes the
 * configuration or the caps, it makes a new device before creating the resources that depend on
 * them. Many tests walk a table of cases and print the case's label or format on a mismatch, so a
 * new rule usually means a new row. Lock results are checked as addresses, pitches and stored
 * bytes, which ties the tests to the exact memory layout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gfx/device.h"
#include "platform/gfx/shader_program.h"
#include "platform/headless/gfx_headless.h"
#include "tests/platform/gfx_test_support.h"
#include "tools/databuild/shader_program_writer.h"

namespace {

using namespace platform::gfx;
namespace hl = platform::gfx::headless;

// The fatal assertion in SetUp keeps a test body from running without a device, so the bodies use
// Dev() unchecked.
class GfxResourceTest : public zorel::test::GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        ASSERT_NE(MakeDevice(), nullptr);
    }
    // The order here is format, pool, usage, while CreateTexture takes usage, format, pool. A
    // refused creation gives a Ref that tests false, which the callers check. With the defaults, a
    // texture is managed and has no usage bits.
    Ref<Texture> Make(std::uint32_t w, std::uint32_t h, std::uint32_t levels, Format format,
                      Pool pool = Pool::Managed, std::uint32_t usage = 0) {
        return Ref<Texture>::Adopt(Dev()->CreateTexture(w, h, levels, usage, format, pool));
    }
};

TEST_F(GfxResourceTest, LockPitchesOfPlainAndBlockFormats) {
    struct Case {
        Format format;
        std::uint32_t width;
        std::uint32_t height;
        std::uint32_t alignment;
        std::int32_t pitch;
        std::uint32_t rows;  // rows of texels, or of blocks
    };
    // The pitch is the row's bytes rounded up to the alignment: three R5G6B5 texels take 6 bytes
    // and become 8, and five A16B16G16R16F texels take 40 and become 64. Block formats count
    // blocks of 4 by 4, rounded up: 12 by 6 in BlockRgbaA8 is three blocks by two rows, so the
    // pitch is 48 even with an alignment of 64.
    const Case cases[] = {
        {Format::A8R8G8B8, 3, 3, 4, 12, 3},
        {Format::R5G6B5, 3, 2, 4, 8, 2},
        {Format::A8, 3, 1, 4, 4, 1},
        {Format::A8, 3, 1, 1, 3, 1},
        {Format::A32B32G32R32F, 2, 2, 4, 32, 2},
        {Format::A16B16G16R16F, 5, 1, 64, 64, 1},
        {Format::BlockRgb1, 4, 4, 4, 8, 1},       // one 8-byte block
        {Format::BlockRgbaA8, 4, 4, 4, 16, 1},    // one 16-byte block
        {Format::BlockRgbaA4, 8, 8, 4, 32, 2},
        {Format::BlockRgb1, 2, 2, 4, 8, 1},       // smaller than a block: still one
        {Format::BlockRgbaA8, 12, 6, 64, 48, 2},  // block rows are never padded
    };
    for (const Case& c : cases) {
        // The current configuration is read back and changed in one field, so its other settings
        // survive. The device is then made again before the texture is created.
        hl::Config config = hl::GetConfig();
        config.pitchAlignment = c.alignment;
        hl::SetConfig(config);
        ASSERT_NE(MakeDevice(), nullptr);
        Ref<Texture> texture = Make(c.width, c.height, 1, c.format);
        ASSERT_TRUE(texture) << static_cast<int>(c.format);
        LockedRect locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), Result::Ok);
        EXPECT_EQ(locked.pitch, c.pitch) << static_cast<int>(c.format) << " " << c.width;
        EXPECT_EQ(FormatRowCount(c.format, c.height), c.rows);
        // The whole level is writable (the sanitizer build checks the bounds).
        auto* bytes = static_cast<std::uint8_t*>(locked.bits);
        // Writes the last byte that holds data, leaving out any padding after the final row. For
        // the 12 by 6 block case that is 48 * 1 + 48 - 1 = 95, the end of a 96-byte level.
        bytes[static_cast<std::size_t>(locked.pitch) * (c.rows - 1) + FormatRowBytes(c.format, c.width) - 1] = 0xAB;
        ASSERT_EQ(texture->UnlockRect(0), Result::Ok);
    }
}

TEST_F(GfxResourceTest, MipChainsHalveDownToOne) {
    // Zero levels asks for the full chain. 512 halves nine times to reach 1, which makes ten
    // levels, and the block format does not end the chain at 4 by 4.
    Ref<Texture> full = Make(512, 512, 0, Format::BlockRgb1);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->LevelCount(), 10u);
    Ref<Texture> narrow = Make(8, 2, 0, Format::A8R8G8B8);
    ASSERT_EQ(narrow->LevelCount(), 4u);
    // Each side halves on its own and stops at 1, so the longer side sets the chain's length: the
    // height reaches 1 at level 1 while the width needs two more steps.
    const std::uint32_t sizes[4][2] = {{8, 2}, {4, 1}, {2, 1}, {1, 1}};
    for (std::uint32_t level = 0; level < 4; ++level) {
        SurfaceDesc desc;
        ASSERT_EQ(narrow->GetLevelDesc(level, &desc), Result::Ok);
        EXPECT_EQ(desc.width, sizes[level][0]);
        EXPECT_EQ(desc.height, sizes[level][1]);
        EXPECT_EQ(desc.pool, Pool::Managed);
    }
    EXPECT_EQ(narrow->GetLevelDesc(4, nullptr), Result::InvalidCall);
    EXPECT_FALSE(Make(8, 2, 5, Format::A8R8G8B8));  // more levels than the chain has

    // A level surface shares the texture's memory and count.
    Ref<Surface> level1 = Ref<Surface>::Adopt(narrow->GetSurfaceLevel(1));
    ASSERT_TRUE(level1);
    EXPECT_EQ(level1->Container(), narrow.Get());
    LockedRect locked;
    ASSERT_EQ(narrow->LockRect(1, &locked, nullptr, 0), Result::Ok);
    // The bytes are stored as blue, green, red, alpha, so 01 02 03 FF reads back as the value
    // 0xFF030201.
    std::memcpy(locked.bits, "\x01\x02\x03\xFF", 4);
    EXPECT_EQ(level1->LockRect(&locked, nullptr, 0), Result::InvalidCall);  // the same level, already locked
    ASSERT_EQ(narrow->UnlockRect(1), Result::Ok);
    std::uint32_t argb = 0;
    ASSERT_TRUE(hl::ReadColor(level1.Get(), 0, 0, &argb));
    EXPECT_EQ(argb, 0xFF030201u);
    // Drops the test's own reference to the texture first, so the surface has to answer on its
    // own. Its width of 4 is that of level 1, not the 8 of the top level.
    narrow.Reset();
    SurfaceDesc desc;
    EXPECT_EQ(level1->GetDesc(&desc), Result::Ok);  // the surface keeps the texture alive
    EXPECT_EQ(desc.width, 4u);
}

TEST_F(GfxResourceTest, CubeFacesAndVolumeSlices) {
    Ref<CubeTexture> cube = Ref<CubeTexture>::Adopt(Dev()->CreateCubeTexture(16, 0, 0, Format::BlockRgbaA8, Pool::Managed));
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->LevelCount(), 5u);
    LockedRect px;
    LockedRect nz;
    ASSERT_EQ(cube->LockRect(CubeFace::PositiveX, 0, &px, nullptr, 0), Result::Ok);
    ASSERT_EQ(cube->LockRect(CubeFace::NegativeZ, 0, &nz, nullptr, 0), Result::Ok);  // faces lock apart
    // Both faces are still locked here, so different addresses mean separate memory. The
    // comparison comes before px is passed to the refused lock below.
    EXPECT_NE(px.bits, nz.bits);
    // Sixteen texels are four blocks of 16 bytes, hence 64.
    EXPECT_EQ(px.pitch, 64);
    EXPECT_EQ(cube->LockRect(CubeFace::PositiveX, 0, &px, nullptr, 0), Result::InvalidCall);
    ASSERT_EQ(cube->UnlockRect(CubeFace::PositiveX, 0), Result::Ok);
    ASSERT_EQ(cube->UnlockRect(CubeFace::NegativeZ, 0), Result::Ok);
    EXPECT_EQ(cube->UnlockRect(CubeFace::NegativeZ, 0), Result::InvalidCall);
    // An edge of 12 is not a power of two and is refused even with one level, although a plain 640
    // by 480 texture with one level is accepted under the default caps.
    EXPECT_FALSE(Ref<CubeTexture>::Adopt(Dev()->CreateCubeTexture(12, 1, 0, Format::A8R8G8B8, Pool::Managed)));

    Ref<VolumeTexture> volume =
        Ref<VolumeTexture>::Adopt(Dev()->CreateVolumeTexture(8, 8, 4, 0, 0, Format::BlockRgb1, Pool::Managed));
    ASSERT_TRUE(volume);
    // The longest side, 8, sets the chain: 8, 4, 2, 1.
    EXPECT_EQ(volume->LevelCount(), 4u);
    LockedBox box;
    ASSERT_EQ(volume->LockBox(0, &box, nullptr, 0), Result::Ok);
    // Blocks are flat, covering 4 by 4 texels of a single slice. A row is two blocks of 8 bytes,
    // or 16, and a slice is two such rows, or 32. The four slices take 128 bytes, and the write
    // below touches the last of them.
    EXPECT_EQ(box.rowPitch, 16);
    EXPECT_EQ(box.slicePitch, 32);
    static_cast<std::uint8_t*>(box.bits)[box.slicePitch * 4 - 1] = 1;
    ASSERT_EQ(volume->UnlockBox(0), Result::Ok);
    // Covers 4 to 8 across, 4 to 8 down and slice 2 alone. The end values are exclusive, so 8 is
    // allowed in a volume 8 wide, and the corners lie on block edges.
    const Box slice{4, 4, 8, 8, 2, 3};
    ASSERT_EQ(volume->LockBox(0, &box, &slice, 0), Result::Ok);
    ASSERT_EQ(volume->UnlockBox(0), Result::Ok);
    VolumeDesc desc;
    // At level 3 the depth of 4 has already run out of halvings and is held at 1 rather than
    // falling to 0.
    ASSERT_EQ(volume->GetLevelDesc(3, &desc), Result::Ok);
    EXPECT_EQ(desc.width, 1u);
    EXPECT_EQ(desc.depth, 1u);
}

TEST_F(GfxResourceTest, TextureLockRules) {
    Ref<Texture> managed = Make(16, 16, 1, Format::A8R8G8B8);
    Ref<Texture> staticDefault = Make(16, 16, 1, Format::A8R8G8B8, Pool::Default);
    Ref<Texture> dynamic = Make(16, 16, 1, Format::A8R8G8B8, Pool::Default, kUsageDynamic);
    Ref<Texture> target = Make(16, 16, 1, Format::A8R8G8B8, Pool::Default, kUsageRenderTarget);
    Ref<Texture> block = Make(16, 16, 1, Format::BlockRgb1);
    ASSERT_TRUE(managed && staticDefault && dynamic && target && block);
    // The texture pointers are borrowed from the Refs above, which have to outlive the table. When
    // whole is true, rect is ignored and a null rectangle is passed.
    struct Case {
        const char* what;
        Texture* texture;
        bool whole;
        Rect rect;
        std::uint32_t flags;
        Result expected;
    };
    // Rectangles are left, top, right, bottom with exclusive ends: a right edge of 17 exceeds the
    // width of 16, and equal left and right edges make an empty rectangle. For block formats the
    // edges have to fall on multiples of 4, which a left edge of 2 breaks. Discard needs a dynamic
    // texture, and a default-pool texture without dynamic usage cannot be locked even with no
    // flags.
    const Case cases[] = {
        {"managed", managed.Get(), true, {}, 0, Result::Ok},
        {"managed read-only", managed.Get(), true, {}, kLockReadOnly, Result::Ok},
        {"managed discard", managed.Get(), true, {}, kLockDiscard, Result::InvalidCall},
        {"no-overwrite is for buffers", dynamic.Get(), true, {}, kLockNoOverwrite, Result::InvalidCall},
        {"dynamic discard", dynamic.Get(), true, {}, kLockDiscard, Result::Ok},
        {"discard and read-only", dynamic.Get(), true, {}, kLockDiscard | kLockReadOnly, Result::InvalidCall},
        {"default pool, not dynamic", staticDefault.Get(), true, {}, 0, Result::InvalidCall},
        {"render target", target.Get(), true, {}, 0, Result::InvalidCall},
        {"rectangle inside", managed.Get(), false, {2, 3, 4, 5}, 0, Result::Ok},
        {"rectangle outside", managed.Get(), false, {10, 10, 17, 12}, 0, Result::InvalidCall},
        {"empty rectangle", managed.Get(), false, {4, 4, 4, 8}, 0, Result::InvalidCall},
        {"block rectangle on edges", block.Get(), false, {4, 8, 12, 16}, 0, Result::Ok},
        {"block rectangle off edges", block.Get(), false, {2, 0, 8, 4}, 0, Result::InvalidCall},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a refused lock is not judged by a pointer left over
        // from an earlier row.
        LockedRect locked;
        EXPECT_EQ(c.texture->LockRect(0, &locked, c.whole ? nullptr : &c.rect, c.flags), c.expected) << c.what;
        if (c.expected == Result::Ok) {
            EXPECT_NE(locked.bits, nullptr);
            // Several rows share one texture, and a level left locked would make the next row fail
            // for the wrong reason.
            EXPECT_EQ(c.texture->UnlockRect(0), Result::Ok);
        } else {
            EXPECT_EQ(locked.bits, nullptr) << c.what;
        }
    }

    // A rectangle's pointer starts at its first texel (block).
    LockedRect whole;
    LockedRect part;
    const Rect r{2, 3, 4, 5};
    // This lock only fetches the base address. It is released before the rectangle is locked
    // because a level takes one lock at a time, and the comparison counts on the memory staying in
    // place between the two locks.
    ASSERT_EQ(managed->LockRect(0, &whole, nullptr, 0), Result::Ok);
    ASSERT_EQ(managed->UnlockRect(0), Result::Ok);
    ASSERT_EQ(managed->LockRect(0, &part, &r, 0), Result::Ok);
    // A row is 16 texels of 4 bytes, or 64, so the texel at column 2, row 3 starts at byte 200.
    EXPECT_EQ(static_cast<std::uint8_t*>(part.bits) - static_cast<std::uint8_t*>(whole.bits), 3 * 64 + 2 * 4);
    ASSERT_EQ(managed->UnlockRect(0), Result::Ok);
    const Rect b{4, 8, 12, 16};
    ASSERT_EQ(block->LockRect(0, &whole, nullptr, 0), Result::Ok);
    ASSERT_EQ(block->UnlockRect(0), Result::Ok);
    ASSERT_EQ(block->LockRect(0, &part, &b, 0), Result::Ok);
    // Top 8 is block row 2 and left 4 is block column 1. A block row is four blocks of 8 bytes, or
    // 32, which gives byte 72.
    EXPECT_EQ(static_cast<std::uint8_t*>(part.bits) - static_cast<std::uint8_t*>(whole.bits), 2 * 32 + 8);
    ASSERT_EQ(block->UnlockRect(0), Result::Ok);
    EXPECT_EQ(block->UnlockRect(0), Result::InvalidCall);

    // The same call succeeded earlier in this test, so the error comes from the forced failure. It
    // is reported as Failed, distinct from the InvalidCall given for bad arguments.
    hl::SetFailure(hl::Failure::Lock, true);
    LockedRect locked;
    EXPECT_EQ(managed->LockRect(0, &locked, nullptr, 0), Result::Failed);
}

TEST_F(GfxResourceTest, TextureCreationChecks) {
    struct Case {
        const char* what;
        std::uint32_t width;
        std::uint32_t height;
        std::uint32_t levels;
        std::uint32_t usage;
        Format format;
        Pool pool;
        bool created;
    };
    // The refused rows each pair a size, format, pool or usage that does not fit the rest. Render
    // target and dynamic usage are refused in the managed pool, and kUsageWriteOnly, which the
    // vertex buffer test accepts, is refused for a texture.
    const Case cases[] = {
        {"plain", 640, 480, 1, 0, Format::A8R8G8B8, Pool::Managed, true},
        {"zero width", 0, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, false},
        {"wider than the caps", 8193, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, false},
        {"unknown format", 4, 4, 1, 0, Format::Unknown, Pool::Managed, false},
        {"depth without depth usage", 4, 4, 1, 0, Format::D24S8, Pool::Default, false},
        {"depth texture", 4, 4, 1, kUsageDepthStencil, Format::D24S8, Pool::Default, true},
        {"render target in the managed pool", 4, 4, 1, kUsageRenderTarget, Format::A8R8G8B8, Pool::Managed, false},
        {"block render target", 4, 4, 1, kUsageRenderTarget, Format::BlockRgb1, Pool::Default, false},
        {"dynamic managed", 4, 4, 1, kUsageDynamic, Format::A8R8G8B8, Pool::Managed, false},
        {"unknown usage bit", 4, 4, 1, kUsageWriteOnly, Format::A8R8G8B8, Pool::Managed, false},
        {"scratch with usage", 4, 4, 1, kUsageDynamic, Format::A8R8G8B8, Pool::Scratch, false},
        {"system memory", 4, 4, 1, 0, Format::R16F, Pool::SystemMemory, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<bool>(Make(c.width, c.height, c.levels, c.format, c.pool, c.usage)), c.created) << c.what;
    }

    Caps caps = hl::DefaultCaps();
    // With both bits set, a size that is not a power of two is accepted for a single level but not
    // for a chain. Zero levels asks for a chain, so 640 by 480 fails with 0 and passes with 1,
    // while 512 by 256 may have the full chain.
    caps.textureCaps |= kTexturePow2 | kTextureNonPow2Conditional;
    hl::SetCaps(caps);
    ASSERT_NE(MakeDevice(), nullptr);
    EXPECT_FALSE(Make(640, 480, 0, Format::A8R8G8B8));
    EXPECT_TRUE(Make(640, 480, 1, Format::A8R8G8B8));  // conditional: one level is allowed
    EXPECT_TRUE(Make(512, 256, 0, Format::A8R8G8B8));
    // Clearing the conditional bit leaves the plain power-of-two rule, so the single-level texture
    // accepted above is now refused.
    caps.textureCaps &= ~kTextureNonPow2Conditional;
    hl::SetCaps(caps);
    ASSERT_NE(MakeDevice(), nullptr);
    EXPECT_FALSE(Make(640, 480, 1, Format::A8R8G8B8));

    // No new device is made here, so the format switch and the forced failure below have to act on
    // the existing one. Its caps still demand powers of two, and a size of 4 by 4 meets them, so
    // the size is not what gets refused.
    hl::SetFormatSupported(Format::A16B16G16R16F, false);
    EXPECT_FALSE(Make(4, 4, 1, Format::A16B16G16R16F));
    hl::SetFailure(hl::Failure::CreateResource, true);
    EXPECT_FALSE(Make(4, 4, 1, Format::A8R8G8B8));
}

TEST_F(GfxResourceTest, BufferLocksAndRanges) {
    Ref<VertexBuffer> dynamic =
        Ref<VertexBuffer>::Adopt(Dev()->CreateVertexBuffer(256, kUsageDynamic | kUsageWriteOnly, 0, Pool::Default));
    Ref<IndexBuffer> indices = Ref<IndexBuffer>::Adopt(Dev()->CreateIndexBuffer(64, 0, IndexFormat::Index32, Pool::Managed));
    ASSERT_TRUE(dynamic && indices);
    IndexBufferDesc desc;
    ASSERT_EQ(indices->GetDesc(&desc), Result::Ok);
    EXPECT_EQ(desc.format, IndexFormat::Index32);
    EXPECT_EQ(desc.size, 64u);

    struct Case {
        const char* what;
        std::uint32_t offset;
        std::uint32_t size;
        std::uint32_t flags;
        Result expected;
    };
    // The buffer holds 256 bytes, and a size of 0 means up to the end. 200 + 57 is 257, one byte
    // too many, and an offset of 256 leaves nothing to lock.
    const Case cases[] = {
        {"whole", 0, 0, 0, Result::Ok},
        {"from an offset to the end", 200, 0, kLockNoOverwrite, Result::Ok},
        {"a range", 28, 28, kLockNoOverwrite, Result::Ok},
        {"past the end", 200, 57, 0, Result::InvalidCall},
        {"offset at the end", 256, 0, 0, Result::InvalidCall},
        {"discard with no-overwrite", 0, 0, kLockDiscard | kLockNoOverwrite, Result::InvalidCall},
        {"discard", 0, 0, kLockDiscard, Result::Ok},
    };
    for (const Case& c : cases) {
        void* data = nullptr;
        EXPECT_EQ(dynamic->Lock(c.offset, c.size, &data, c.flags), c.expected) << c.what;
        if (c.expected == Result::Ok) {
            ASSERT_EQ(dynamic->Unlock(), Result::Ok);
        }
    }

    // No-overwrite keeps what was written; a second lock of a locked buffer fails.
    void* data = nullptr;
    ASSERT_EQ(dynamic->Lock(0, 0, &data, kLockDiscard), Result::Ok);
    static_cast<std::uint8_t*>(data)[100] = 0x5A;
    void* again = nullptr;
    // The refused lock writes to its own variable, so data keeps the pointer of the lock that is
    // still held.
    EXPECT_EQ(dynamic->Lock(0, 0, &again, kLockNoOverwrite), Result::InvalidCall);
    ASSERT_EQ(dynamic->Unlock(), Result::Ok);
    EXPECT_EQ(dynamic->Unlock(), Result::InvalidCall);
    // The returned pointer starts at the requested offset, so index 0 here is the byte written at
    // index 100 above.
    ASSERT_EQ(dynamic->Lock(100, 4, &data, kLockNoOverwrite), Result::Ok);
    EXPECT_EQ(static_cast<std::uint8_t*>(data)[0], 0x5A);
    ASSERT_EQ(dynamic->Unlock(), Result::Ok);

    EXPECT_EQ(indices->Lock(0, 0, &data, kLockDiscard), Result::InvalidCall);  // not dynamic
    // Three bytes cannot hold one 32-bit index.
    EXPECT_EQ(Dev()->CreateIndexBuffer(3, 0, IndexFormat::Index32, Pool::Managed), nullptr);
    EXPECT_EQ(Dev()->CreateVertexBuffer(0, 0, 0, Pool::Managed), nullptr);
    EXPECT_EQ(Dev()->CreateVertexBuffer(64, kUsageDynamic, 0, Pool::Managed), nullptr);
    EXPECT_EQ(Dev()->CreateVertexBuffer(64, kUsageSoftwareProcessing, 0, Pool::Managed), nullptr);  // hardware device
}

TEST_F(GfxResourceTest, VertexDeclarationsCheckTheirElements) {
    // The first element fills bytes 0 to 15 of stream 0 and the second 16 to 23, so 24 is the next
    // free offset. Stream 3 follows stream 0 directly, which shows that stream numbers may have
    // gaps.
    const VertexElement good[] = {
        {0, 0, ElementType::Float4, 0, ElementUsage::Position, 0},
        {0, 16, ElementType::Float2, 0, ElementUsage::TexCoord, 0},
        {3, 0, ElementType::UByte4Norm, 0, ElementUsage::Color, 0},
    };
    Ref<VertexDeclaration> declaration = Ref<VertexDeclaration>::Adopt(Dev()->CreateVertexDeclaration(good, 3));
    ASSERT_TRUE(declaration);
    VertexElement read[4];
    // The array has room for four elements, and the result is the number actually present.
    ASSERT_EQ(declaration->GetElements(read, 4), 3u);
    EXPECT_EQ(read[2], good[2]);

    struct Case {
        const char* what;
        VertexElement bad;
    };
    // Each row becomes the third element after two valid ones. Offset 30 is not a multiple of 4.
    // The repeated usage sits in stream 1, yet still clashes with the texture coordinate 0 of
    // stream 0, because the pair of usage and index has to be unique across streams.
    const Case cases[] = {
        {"stream 16", {16, 0, ElementType::Float1, 0, ElementUsage::Normal, 0}},
        {"unaligned offset", {0, 30, ElementType::Float1, 0, ElementUsage::Normal, 0}},
        {"unused type", {0, 24, ElementType::Unused, 0, ElementUsage::Normal, 0}},
        {"a method", {0, 24, ElementType::Float1, 1, ElementUsage::Normal, 0}},
        {"repeated usage", {1, 0, ElementType::Float2, 0, ElementUsage::TexCoord, 0}},
        {"unknown usage", {0, 24, ElementType::Float1, 0, static_cast<ElementUsage>(14), 0}},
    };
    for (const Case& c : cases) {
        const VertexElement elements[] = {good[0], good[1], c.bad};
        EXPECT_EQ(Dev()->CreateVertexDeclaration(elements, 3), nullptr) << c.what;
    }
}

TEST_F(GfxResourceTest, ShadersComeFromContainersOfTheirStage) {
    ShaderProgram program;
    program.stage = ShaderStage::Pixel;
    program.modelMajor = 2;
    program.text = "void main() {}";
    std::string bytes;
    // The shader is written to a byte container that carries its stage and model. The same bytes
    // serve all the creation calls below, so a refusal comes from the stage, the length or the
    // device's caps.
    ASSERT_TRUE(databuild::WriteShaderProgram(program, &bytes));
    Ref<PixelShader> pixel = Ref<PixelShader>::Adopt(Dev()->CreatePixelShader(bytes.data(), bytes.size()));
    ASSERT_TRUE(pixel);
    EXPECT_EQ(pixel->GetDevice(), Dev());
    EXPECT_EQ(Dev()->CreateVertexShader(bytes.data(), bytes.size()), nullptr);
    // One byte short of the full container is enough for it to be refused.
    EXPECT_EQ(Dev()->CreatePixelShader(bytes.data(), bytes.size() - 1), nullptr);
    ASSERT_EQ(Dev()->SetPixelShader(pixel.Get()), Result::Ok);
    // The getter hands back a reference that the caller must release, so it is adopted just like a
    // newly created object.
    Ref<PixelShader> bound = Ref<PixelShader>::Adopt(Dev()->GetPixelShader());
    EXPECT_EQ(bound.Get(), pixel.Get());

    // The program asks for model 2, above the 1.4 limit set here, so bytes that the first device
    // accepted are refused by the new one.
    Caps caps = hl::DefaultCaps();
    caps.pixelShaderVersion = PixelProgramVersion(1, 4);
    hl::SetCaps(caps);
    ASSERT_NE(MakeDevice(), nullptr);
    EXPECT_EQ(Dev()->CreatePixelShader(bytes.data(), bytes.size()), nullptr);  // the device runs up to 1.4
}

}  // namespace
