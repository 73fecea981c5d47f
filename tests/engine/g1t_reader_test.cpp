// The G1T reader: pack headers of every version, mip fitting, the image data of 2-D, cube and
// volume textures, parameter blocks, the offset-table path, and packs that are cut short or lie.
// Every pack is written by the data builder's writer (broken copies are patched by hand) and read
// from a heap block of exactly its size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/device/g1t_reader.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "engine/io/input_stream.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "tests/support/bytes.h"
#include "tools/databuild/g1t_writer.h"

namespace {

namespace gfx = platform::gfx;
using databuild::G1tPack;
using databuild::G1tTexture;
using vhgl::CByteArrayInputStream;
using vhgl::CDX9TexContext;
using vhgl::S_DX9_GD_TEX_CTX;

// Limits are compared with a side's log2, which is a four-bit field in the pack and so at most 15.
// A limit this large therefore drops no level, and its value still fits a signed 32-bit integer.
constexpr std::uint32_t kNoLimit = 0x7FFFFFFF;
constexpr std::uint32_t kArgb = vhgl::kFormatCodeA8R8G8B8;

// A heap block of exactly the bytes given, so that the address checker catches a read past it.
struct ExactBlock {
    // An empty input still gets a one-byte allocation while size stays 0, so the stream is opened
    // on a real pointer with a length of zero. The allocation is sized from bytes and not from
    // size, because size is declared after data and is initialised later.
    explicit ExactBlock(const std::string& bytes)
        : data(new std::uint8_t[bytes.empty() ? 1 : bytes.size()]), size(bytes.size()) {
        std::memcpy(data.get(), bytes.data(), bytes.size());
    }
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size;
};

// Contexts are given back through Release and not through delete. A unique_ptr does not call its
// deleter for null, so the null result of a refused load can be held in a ContextRef as well.
struct ReleaseContext {
    void operator()(CDX9TexContext* context) const { context->Release(); }
};
using ContextRef = std::unique_ptr<CDX9TexContext, ReleaseContext>;

// These two short names give the reader's own view of a format code. The writer takes the bits per
// texel and the block flag as arguments, so the image sizes it computes rest on the same table as
// the reader's.
std::uint32_t Bits(std::uint32_t code) { return vhgl::BitsPerPixelOfCode(code); }
bool Block(std::uint32_t code) { return vhgl::IsBlockCompressedFormatCode(code); }

// A texture with image data of the size the reader takes, patterned from the seed.
G1tTexture MakeTexture(std::uint8_t type, std::uint32_t code, std::uint8_t log2Width, std::uint8_t log2Height,
                       std::uint8_t log2Depth, std::uint8_t levels, std::uint32_t seed) {
    // The order matters here: G1tImageSize works from the type, sides and level count stored in t,
    // so the image can be made only after those are set. Different seeds keep the pictures of one
    // pack apart, so a texture filled from its neighbour's data does not compare equal.
    G1tTexture t;
    t.type = type;
    t.format = static_cast<std::uint8_t>(code);
    t.log2Width = log2Width;
    t.log2Height = log2Height;
    t.log2Depth = log2Depth;
    t.levels = levels;
    t.image =
        databuild::G1tPattern(static_cast<std::size_t>(databuild::G1tImageSize(t, Bits(code), Block(code))), seed);
    return t;
}

G1tTexture Make2D(std::uint32_t code, std::uint8_t log2Width, std::uint8_t log2Height, std::uint8_t levels,
                  std::uint32_t seed) {
    return MakeTexture(databuild::kG1tTexture2D, code, log2Width, log2Height, 0, levels, seed);
}

// The function returns a value, so it uses EXPECT and not ASSERT: a writer failure marks the test
// as failed and the caller goes on with whatever was written. The optional layout receives the
// offsets that the patching tests need to find a texture's header or the parameter area.
std::string Write(const G1tPack& pack, databuild::G1tLayout* layout = nullptr) {
    std::string bytes;
    EXPECT_TRUE(databuild::WriteG1t(pack, &bytes, layout));
    return bytes;
}

// The default version has both the long header and the extended texture headers, so tests that
// name no version can use blocks and extended settings freely.
G1tPack PackOf(std::vector<G1tTexture> textures, const std::string& version = "0600") {
    G1tPack pack;
    pack.version = version;
    pack.textures = std::move(textures);
    return pack;
}

// Overwrites four bytes in place, low byte first: 0x12345678 is stored as 78 56 34 12. The string
// does not grow, so at + 4 must not pass its end.
void PatchU32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Reads back what PatchU32 writes, starting with the highest byte. The cast to an unsigned byte is
// needed where char is signed: a byte of 0xF0 would otherwise be extended with ones and spoil the
// bits gathered above it.
std::uint32_t LoadU32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
}

// Sizes of level `level` of a texture as stored (cube: the edge, depth 1).
struct Size3 {
    std::uint32_t w, h, d;
};
// A cube takes its height from log2Width, because its log2Height is left at 0 by the tests here.
// Sides halve separately and stop at 1, so 8 x 4 becomes 4 x 2, then 2 x 1, then 1 x 1.
Size3 LevelSize(const G1tTexture& t, std::uint32_t level) {
    std::uint32_t w = 1u << t.log2Width;
    std::uint32_t h = 1u << (t.type == databuild::kG1tTextureCube ? t.log2Width : t.log2Height);
    std::uint32_t d = t.type == databuild::kG1tTextureVolume ? 1u << t.log2Depth : 1;
    for (std::uint32_t i = 0; i < level; ++i) {
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        d = d > 1 ? d / 2 : 1;
    }
    return {w, h, d};
}

// The stored bytes of one level of the file (cube: one face of it).
std::string StoredPlane(const G1tTexture& t, std::uint32_t level, std::uint32_t face = 0) {
    // The file stores level after level, and within a cube's level the six faces one after
    // another. For an ARGB cube of edge 4, a face of level 0 takes 64 bytes, so level 1 starts at
    // 6 * 64 = 384 and its face 2 at 384 + 2 * 16 = 416. A level whose formula gives zero bytes
    // yields an empty string.
    const std::uint32_t faces = t.type == databuild::kG1tTextureCube ? 6 : 1;
    std::size_t offset = 0;
    for (std::uint32_t i = 0; i < level; ++i) {
        const Size3 s = LevelSize(t, i);
        offset += vhgl::G1tLevelBytes(t.format, s.w, s.h, s.d) * faces;
    }
    const Size3 s = LevelSize(t, level);
    const std::size_t plane = vhgl::G1tLevelBytes(t.format, s.w, s.h, s.d);
    return t.image.substr(offset + face * plane, plane);
}

// Rows of a stored plane of that height: block rows for block formats.
std::uint32_t Rows(std::uint32_t code, std::uint32_t height) {
    // A block row covers four texel rows. Heights below 4 still count as one row, which also keeps
    // HeldPlane from dividing by zero: a height of 2 gives 1, a height of 8 gives 2.
    return Block(code) ? (height / 4 > 0 ? height / 4 : 1) : height;
}

// What a level (face, volume level) of a texture holds, row by row, as many bytes per row as the
// stored plane has.
std::string HeldPlane(const S_DX9_GD_TEX_CTX& entry, std::uint32_t level, std::uint32_t face = 0) {
    const std::uint32_t code = entry.FormatCode();
    // Depth is taken from the entry for volumes alone, because a cube's entry holds 6 there, its
    // number of faces. Using that as a slice count would read past the locked face.
    std::uint32_t w = entry.width, h = entry.height,
                  d = entry.TextureType() == vhgl::kTextureTypeVolume ? entry.depth : 1;
    for (std::uint32_t i = 0; i < level; ++i) {
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        d = d > 1 ? d / 2 : 1;
    }
    const std::uint32_t rows = Rows(code, h);
    // The row length comes from the stored size and not from the pitch. A DXT1 level of 8 x 8 has
    // 32 bytes in 2 block rows, so 16 bytes a row; one of 2 x 2 has 2 bytes in its single row.
    // Only that many bytes of a block can be compared, since the file holds no more.
    const std::size_t row = vhgl::G1tLevelBytes(code, w, h, 1) / rows;
    std::string out;
    // Copies row by row because the pitch of locked memory may be larger than the row; the padding
    // between rows is left out and the result lines up with StoredPlane. For 2-D textures and cube
    // faces d is 1, so z stays 0 and the slice pitch of 0 they pass has no effect.
    auto take = [&](const void* bits, std::int32_t pitch, std::int32_t slicePitch) {
        const auto* p = static_cast<const char*>(bits);
        for (std::uint32_t z = 0; z < d; ++z) {
            for (std::uint32_t r = 0; r < rows; ++r)
                out.append(p + std::size_t{z} * slicePitch + std::size_t{r} * pitch, row);
        }
    };
    switch (entry.TextureType()) {
        case vhgl::kTextureType2D: {
            auto* texture = static_cast<gfx::Texture*>(entry.platformTexture);
            gfx::LockedRect locked;
            // A failed lock is returned as text in place of the level's bytes, so it shows up in
            // the comparison message of ExpectLevelsFrom. There is nothing to unlock on that path.
            if (!gfx::Succeeded(texture->LockRect(level, &locked, nullptr, gfx::kLockReadOnly))) return "<lock failed>";
            // The bytes are copied into the string before the unlock, since the locked pointer may
            // be used only while the lock is held.
            take(locked.bits, locked.pitch, 0);
            (void)texture->UnlockRect(level);
            break;
        }
        case vhgl::kTextureTypeCube: {
            auto* texture = static_cast<gfx::CubeTexture*>(entry.platformTexture);
            const auto f = static_cast<gfx::CubeFace>(face);
            gfx::LockedRect locked;
            if (!gfx::Succeeded(texture->LockRect(f, level, &locked, nullptr, gfx::kLockReadOnly)))
                return "<lock failed>";
            take(locked.bits, locked.pitch, 0);
            (void)texture->UnlockRect(f, level);
            break;
        }
        // Whatever is neither 2-D nor cube is treated as a volume, and platformTexture is cast on
        // that assumption. An entry without a texture must not get here; ExpectLevelsFrom checks
        // for null first.
        default: {
            auto* texture = static_cast<gfx::VolumeTexture*>(entry.platformTexture);
            gfx::LockedBox locked;
            if (!gfx::Succeeded(texture->LockBox(level, &locked, nullptr, gfx::kLockReadOnly))) return "<lock failed>";
            take(locked.bits, locked.rowPitch, locked.slicePitch);
            (void)texture->UnlockBox(level);
            break;
        }
    }
    return out;
}

// Expects the entry's levels to hold the file's levels from `firstStored` on.
void ExpectLevelsFrom(const S_DX9_GD_TEX_CTX& entry, const G1tTexture& stored, std::uint32_t firstStored) {
    // This assertion leaves only the helper, not the calling test, but it keeps HeldPlane from
    // casting and locking a null pointer.
    ASSERT_NE(entry.platformTexture, nullptr);
    const std::uint32_t faces = entry.TextureType() == vhgl::kTextureTypeCube ? 6 : 1;
    // The loop runs over the levels the entry has, not those the file has. A test that cares how
    // many were kept has to check LevelCount or the format word itself.
    for (std::uint32_t level = 0; level < entry.LevelCount(); ++level) {
        for (std::uint32_t face = 0; face < faces; ++face) {
            // Level 0 of the entry is the first level that survived the fitting. With firstStored
            // 1, the entry's level 0 is compared with level 1 of the file, its level 1 with level
            // 2, and so on.
            EXPECT_EQ(HeldPlane(entry, level, face), StoredPlane(stored, firstStored + level, face))
                << "level " << level << " face " << face;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Fitting the mip chain

struct FitCase {
    const char* name;
    // The sides lw, lh and ld are log2 values as in the pack, so 9 stands for 512 texels.
    std::uint32_t type, levels, lw, lh, ld;
    // skip is a number of levels to drop first; max is the largest log2 allowed for the wider of
    // width and height afterwards.
    std::uint32_t skip, max;
    std::uint32_t levelsAfter, lwAfter, lhAfter, ldAfter, dropped;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of the
// case type. Failure messages then show the case's name and not a dump of the struct's bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitMipLevelsTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitMipLevelsTest, DropsTopLevels) {
    const FitCase& c = GetParam();
    // Format code 0x5A and 7 parameter blocks ride along untouched.
    const std::uint32_t a = c.type | c.levels << 4 | 0x5Au << 8 | c.lw << 16 | c.lh << 20 | c.ld << 24 | 7u << 28;
    std::uint32_t fitted = a;
    EXPECT_EQ(vhgl::FitMipLevels(&fitted, c.skip, c.max), c.dropped);
    // The whole word is compared, so a change to a neighbouring field is caught too. From the low
    // end it holds type, levels, an eight-bit format, three log2 sides and the block count, the
    // rest being four bits each. For nine levels of 512 fitted to 256, 0x70995A90 becomes
    // 0x70885A80 and the result is 1.
    const std::uint32_t expected =
        c.type | c.levelsAfter << 4 | 0x5Au << 8 | c.lwAfter << 16 | c.lhAfter << 20 | c.ldAfter << 24 | 7u << 28;
    EXPECT_EQ(fitted, expected) << std::hex << fitted << " != " << expected;
}

// Skipping comes first, then fitting, and at least one level is kept. "skip_then_fit" goes from
// log2 9 to 8 by the skip and to 6 by the limit, 3 levels in all. "too_few_levels" would need 7
// drops to reach log2 2 but has 3 levels, so it loses 2 and stays at 7. In the volume case the
// depth of log2 5 does not count against the limit of 2, yet it shrinks along with the sides.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitMipLevelsTest,
    ::testing::Values(FitCase{"nothing_to_fit", 0, 10, 9, 9, 0, 0, kNoLimit, 10, 9, 9, 0, 0},
                      FitCase{"nine_levels_of_512_to_256", 0, 9, 9, 9, 0, 0, 8, 8, 8, 8, 0, 1},
                      FitCase{"skip_of_a_one_level_texture_does_nothing", 0, 1, 4, 4, 0, 2, kNoLimit, 1, 4, 4, 0, 0},
                      FitCase{"skip_stops_at_one_level", 0, 3, 2, 2, 0, 5, kNoLimit, 1, 0, 0, 0, 2},
                      FitCase{"skip_keeps_sizes_of_zero", 0, 3, 2, 0, 0, 1, kNoLimit, 2, 1, 0, 0, 1},
                      FitCase{"skip_then_fit", 0, 10, 9, 9, 0, 1, 6, 7, 6, 6, 0, 3},
                      FitCase{"the_larger_side_decides", 0, 10, 9, 3, 0, 0, 5, 6, 5, 0, 0, 4},
                      FitCase{"too_few_levels_keeps_the_smallest", 0, 3, 9, 9, 0, 0, 2, 1, 7, 7, 0, 2},
                      FitCase{"maximum_zero", 0, 4, 3, 3, 0, 0, 0, 1, 0, 0, 0, 3},
                      FitCase{"volume_depth_is_not_considered_but_shrinks", 2, 4, 3, 3, 5, 0, 2, 3, 2, 2, 4, 1},
                      FitCase{"no_levels_drops_nothing", 0, 0, 9, 9, 0, 3, 8, 0, 9, 9, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Stored sizes

struct SizeCase {
    const char* name;
    // Code is the format number as it stands in the pack; w, h and d are in texels here, not log2.
    std::uint32_t code, w, h, d;
    std::uint64_t bytes;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class G1tLevelBytesTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(G1tLevelBytesTest, FollowsTheFormatsSize) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(vhgl::G1tLevelBytes(c.code, c.w, c.h, c.d), c.bytes);
}

// The size is width * height * depth * bits per texel / 8, with no rounding up to whole blocks.
// Code 6 has 4 bits per texel, so 4 x 4 gives 8 bytes, 2 x 2 gives 2 and 1 x 1 gives 4 / 8 = 0. A
// code outside the table also gives 0 bytes.
INSTANTIATE_TEST_SUITE_P(Cases, G1tLevelBytesTest,
                         ::testing::Values(SizeCase{"small_blocks_4x4_is_one_block", 6, 4, 4, 1, 8},
                                           SizeCase{"explicit_alpha_blocks_4x4", 7, 4, 4, 1, 16},
                                           SizeCase{"interpolated_alpha_blocks_4x4", 8, 4, 4, 1, 16},
                                           SizeCase{"small_blocks_16x8", 6, 16, 8, 1, 64},
                                           SizeCase{"small_blocks_2x2_by_the_formula", 6, 2, 2, 1, 2},
                                           SizeCase{"small_blocks_1x1_by_the_formula", 6, 1, 1, 1, 0},
                                           SizeCase{"argb_8x2", 1, 8, 2, 1, 64}, SizeCase{"float4_2x2", 4, 2, 2, 1, 64},
                                           SizeCase{"r5g6b5_4x4", 25, 4, 4, 1, 32},
                                           SizeCase{"a8_volume_4x4x4", 15, 4, 4, 4, 64},
                                           SizeCase{"argb_volume_4x4x4", 1, 4, 4, 4, 256},
                                           SizeCase{"code_outside_the_table", 200, 4, 4, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The pack header

struct HeaderCase {
    const char* name;
    std::string bytes;
    bool ok;
    std::uint32_t position;  // of the stream after a valid header
    std::uint32_t count, areaSize;
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

std::string RawHeader(const char* magic, const char* version, std::uint32_t headerSize, std::uint32_t count,
                      bool longHeader, std::uint32_t areaSize, std::size_t tail) {
    zorel::test::ByteWriter w;
    // Magic, version and three words make the short header of 20 bytes, with the header size at
    // offset 12 and the count at 16. The word after the version is filled with a value that
    // matches no size here; the valid cases must be accepted all the same.
    w.Bytes(magic).Bytes(version).U32(0xDEADBEEF).U32(headerSize).U32(count);
    // Two more words bring the header to 28 bytes, the area size being the second of them, at
    // offset 24.
    if (longHeader) w.U32(0x12345678).U32(areaSize);
    w.Fill(tail, 0xEE);
    return w.Str();
}

std::vector<HeaderCase> HeaderCases() {
    // A header size has to lie between the header's own length and the end of the file. The "0600"
    // case has 28 bytes plus a tail of 12 and is accepted with 40, while the one with 28 + 7 = 35
    // bytes is refused for claiming 36. "0400" still has the short header: its 99 lies within the
    // skipped part and the area size is reported as 0.
    std::vector<HeaderCase> cases = {
        {"v0200", RawHeader("GT1G", "0200", 20, 3, false, 0, 0), true, 20, 3, 0},
        {"v0300", RawHeader("GT1G", "0300", 24, 3, false, 0, 4), true, 24, 3, 0},
        {"v0400_ignores_what_would_be_an_area_size", RawHeader("GT1G", "0400", 28, 2, true, 99, 0), true, 28, 2, 0},
        {"v0500", RawHeader("GT1G", "0500", 28, 1, true, 64, 0), true, 28, 1, 64},
        {"v0600_skips_to_the_header_size", RawHeader("GT1G", "0600", 40, 1, true, 8, 12), true, 40, 1, 8},
        {"v1600", RawHeader("GT1G", "1600", 28, 0, true, 0, 0), true, 28, 0, 0},
        {"v2600", RawHeader("GT1G", "2600", 28, 5, true, 4, 0), true, 28, 5, 4},
        {"v3600", RawHeader("GT1G", "3600", 32, 5, true, 4, 4), true, 32, 5, 4},
        {"v0700_is_refused", RawHeader("GT1G", "0700", 28, 1, true, 0, 0), false, 0, 0, 0},
        {"v0100_is_refused", RawHeader("GT1G", "0100", 20, 1, false, 0, 0), false, 0, 0, 0},
        {"v4600_is_refused", RawHeader("GT1G", "4600", 28, 1, true, 0, 0), false, 0, 0, 0},
        {"other_magic", RawHeader("G1TG", "0600", 28, 1, true, 0, 0), false, 0, 0, 0},
        {"short_header_cut", RawHeader("GT1G", "0400", 20, 1, false, 0, 0).substr(0, 19), false, 0, 0, 0},
        {"long_header_cut", RawHeader("GT1G", "0500", 28, 1, true, 0, 0).substr(0, 27), false, 0, 0, 0},
        {"header_size_beyond_the_file", RawHeader("GT1G", "0600", 36, 1, true, 0, 7), false, 0, 0, 0},
        {"header_size_inside_the_long_header", RawHeader("GT1G", "0500", 27, 1, true, 0, 8), false, 0, 0, 0},
        {"header_size_inside_the_short_header", RawHeader("GT1G", "0400", 19, 1, false, 0, 8), false, 0, 0, 0},
        {"empty", "", false, 0, 0, 0},
    };
    return cases;
}

class ReadTextureFileTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ReadTextureFileTest, ChecksMagicVersionAndSize) {
    const HeaderCase& c = GetParam();
    ExactBlock block(c.bytes);
    CByteArrayInputStream stream;
    // Opening must work for the empty case too, so that the refusal comes from ReadTextureFile and
    // not from the stream.
    ASSERT_TRUE(stream.Open(block.data.get(), 0, static_cast<std::uint32_t>(block.size)));
    vhgl::S_DX9_G1T_HEADER header;
    ASSERT_EQ(vhgl::ReadTextureFile(&stream, &header), c.ok);
    if (!c.ok) return;
    EXPECT_EQ(header.magic, vhgl::kG1tMagic);
    // The stream must stand at the stated header size, not just behind the fields that were read,
    // because the offset table begins there. For the "0600" case that is 40 and not 28.
    EXPECT_EQ(stream.GetPosition(), c.position);
    EXPECT_EQ(header.headerSize, c.position);
    EXPECT_EQ(header.textureCount, c.count);
    EXPECT_EQ(header.areaSize, c.areaSize);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadTextureFileTest, ::testing::ValuesIn(HeaderCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Packs on the device

class G1tDeviceTest : public ::testing::Test {
protected:
    // std::aligned_alloc wants a size that is a multiple of the alignment; 8 MiB is a multiple of
    // 64. Keep that in mind when changing either number.
    static constexpr std::size_t kBlockSize = 8u << 20;

    void SetUp() override {
        // The headless configuration outlives a single test, so it is reset before the device is
        // made and again in TearDown. Otherwise a format switched off by one test would stay off
        // for the next.
        gfx::headless::ResetConfig();
        block_ = static_cast<std::uint8_t*>(std::aligned_alloc(64, kBlockSize));
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kBlockSize, &params);
        // A fatal failure in SetUp skips the test body, but TearDown still runs. That is why the
        // pointers start as null and TearDown tests them before use.
        ASSERT_NE(system_, nullptr);
        const vhgl::S_DX9_GD_CREATE_PARAM create;
        device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
        ASSERT_NE(device_, nullptr);
        ASSERT_TRUE(device_->ApplyDisplayParams(vhgl::S_DX9_GD_DISPLAY_PARAM{}, true));
        // The baselines are taken only once the display parameters are applied, so that what the
        // device holds for itself is part of them. Later differences then come from the textures
        // and contexts of the test.
        baseline_ = DeviceMemory();
        liveBaseline_ = LiveResources();
    }

    void TearDown() override {
        if (device_ != nullptr) {
            // Both measurements need the device and the system, so they come before either is
            // released. Contexts made in a test body are locals and are already gone by now;
            // whatever is still counted above the baseline was left behind by a load.
            EXPECT_EQ(DeviceMemory(), baseline_) << "device memory was not given back";
            EXPECT_EQ(LiveResources(), liveBaseline_) << "a texture was not released";
            device_->Release();
        }
        // The device goes first, then the system, and the block last, because the system was
        // created inside that block.
        if (system_ != nullptr) system_->Release();
        std::free(block_);
        gfx::headless::ResetConfig();
    }

    [[nodiscard]] std::int32_t DeviceMemory() const {
        return system_->GetCurrentAllocator()->GetTaggedSize(vhgl::kAllocCategoryDevice);
    }

    // Loads a pack from a block of exactly its size; *consumed receives how far the stream got.
    ContextRef Load(const std::string& bytes, std::uint32_t skip = 0, std::uint32_t max = kNoLimit,
                    std::uint32_t* consumed = nullptr) {
        // The block and the stream end with this function, while the context is returned. Pixels
        // and parameter blocks that tests read afterwards must therefore be the context's own; a
        // pointer kept into the pack would be caught by the address checker.
        ExactBlock block(bytes);
        CByteArrayInputStream stream;
        EXPECT_TRUE(stream.Open(block.data.get(), 0, static_cast<std::uint32_t>(block.size)));
        ContextRef context(device_->LoadTexture(&stream, skip, max));
        // The position is taken while the stream still exists, and also when the load was refused
        // and the context is null.
        if (consumed != nullptr) *consumed = stream.GetPosition();
        return context;
    }

    // Stand-in objects held (the device's own included).
    [[nodiscard]] std::uint32_t LiveResources() const {
        // Both pools are added up, so a leaked texture is noticed whichever of the two it was made
        // in.
        return gfx::headless::LiveResourceCount(device_->GetPlatformDevice(), gfx::Pool::Managed) +
               gfx::headless::LiveResourceCount(device_->GetPlatformDevice(), gfx::Pool::Default);
    }

    vhgl::CDX9System* system_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    // Holds the memory the system lives in. It belongs to the fixture and is freed with std::free,
    // to match std::aligned_alloc.
    std::uint8_t* block_ = nullptr;
    std::int32_t baseline_ = 0;
    std::uint32_t liveBaseline_ = 0;
};

// Two textures in every accepted version: a 2-D texture with sampler settings (with parameter
// blocks from "0500" on and an extended header from "0600" on) and a block-compressed one.
class G1tVersionTest : public G1tDeviceTest, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(G1tVersionTest, LoadsEveryTextureOfThePack) {
    const std::string version(GetParam());
    G1tTexture first = Make2D(kArgb, 3, 2, 3, 1);
    first.addressU = 0;
    first.addressV = 3;
    first.magFilter = 0;
    first.minFilter = 2;
    first.mipFilter = 1;
    first.anisotropy = 5;
    // Versions with the short header have no parameter area, so blocks are given only where the
    // file can carry them. The same test decides below whether FindParameter is expected to
    // succeed.
    if (databuild::G1tHasLongHeader(version)) first.blocks = {{3, {10, 20}}, {4, {}}};
    if (databuild::G1tHasExtendedHeaders(version)) first.extended = databuild::G1tExtendedHeader{12, -0.5f, 2, 1};
    const G1tTexture second = Make2D(vhgl::kFormatCodeDxt1, 3, 3, 4, 2);
    G1tPack pack = PackOf({first, second}, version);
    // Padding makes the stated header size larger than the header's fields, so a reader that goes
    // straight on to the offset table without skipping it fails here in each version.
    pack.headerPadding = 8;
    const std::string bytes = Write(pack);

    std::uint32_t consumed = 0;
    ContextRef context = Load(bytes, 0, kNoLimit, &consumed);
    ASSERT_NE(context, nullptr);
    // The stream has to end exactly behind the last image. A wrong size for some part of the pack
    // would leave bytes over or run short, even where the pixels happen to be right.
    EXPECT_EQ(consumed, bytes.size());
    ASSERT_EQ(context->GetCount(), 2u);

    const S_DX9_GD_TEX_CTX& a = *context->GetEntry(0);
    EXPECT_EQ(a.width, 8);
    EXPECT_EQ(a.height, 4);
    EXPECT_EQ(a.depth, 1);
    EXPECT_EQ(a.formatWord, vhgl::MakeFormatWord(kArgb, vhgl::kTextureType2D, 3));
    // Two settings share a byte, the first in the low four bits: addressU 0 and addressV 3 give
    // 0x30. In the same way magFilter 0 and minFilter 2 give 0x20 in the filter byte.
    EXPECT_EQ(a.sampler.address, 0x30);
    EXPECT_EQ(a.sampler.filter, 0x20);
    EXPECT_EQ(a.sampler.mipFilter, 1);
    EXPECT_EQ(a.sampler.anisotropy, 5);
    EXPECT_EQ(a.sampler.levelsToSkip, 0) << "consumed by the data reader";
    if (databuild::G1tHasExtendedHeaders(version)) {
        EXPECT_EQ(a.sampler.lodBias, -0.5f);
        EXPECT_EQ(a.sampler.maxMipLevel, 2);
        EXPECT_EQ(a.sampler.srgb, 1);
    } else {
        EXPECT_EQ(a.sampler.lodBias, 0.0f);
        EXPECT_EQ(a.sampler.maxMipLevel, 0);
        EXPECT_EQ(a.sampler.srgb, 0);
    }
    ExpectLevelsFrom(a, first, 0);

    const std::uint32_t* data = nullptr;
    std::uint32_t size = 0;
    // A missing block is an ordinary false result. The data pointer is read only in versions where
    // the block was written; its two words come back as a size of 8 bytes.
    EXPECT_EQ(context->FindParameter(0, device_, 3, &data, &size), databuild::G1tHasLongHeader(version));
    if (databuild::G1tHasLongHeader(version)) {
        ASSERT_EQ(size, 8u);
        EXPECT_EQ(data[0], 10u);
        EXPECT_EQ(data[1], 20u);
    }

    const S_DX9_GD_TEX_CTX& b = *context->GetEntry(1);
    EXPECT_EQ(b.formatWord, vhgl::MakeFormatWord(vhgl::kFormatCodeDxt1, vhgl::kTextureType2D, 4));
    EXPECT_EQ(b.parameters, nullptr);
    ExpectLevelsFrom(b, second, 0);
}

INSTANTIATE_TEST_SUITE_P(Versions, G1tVersionTest, ::testing::ValuesIn(databuild::kG1tVersions),
                         [](const auto& info) { return "v" + std::string(info.param); });

// A pack held in memory refills a texture that already exists: the picture caches and the glyph
// loader keep their textures and load new pictures into them.
TEST_F(G1tDeviceTest, APackInMemoryRefillsAnExistingTexture) {
    const G1tTexture first = Make2D(kArgb, 3, 2, 3, 1);
    const G1tTexture second = Make2D(vhgl::kFormatCodeDxt1, 3, 3, 4, 2);
    ContextRef context = Load(Write(PackOf({first, second})));
    ASSERT_NE(context, nullptr);
    S_DX9_GD_TEX_CTX& entry = *context->GetEntry(1);

    const G1tTexture other = Make2D(vhgl::kFormatCodeDxt1, 3, 3, 4, 9);
    // The replacement pack has another version than the one first loaded, and the wanted texture
    // is its second. The fill thus has to go through this pack's own header and offset table.
    const std::string pack = Write(PackOf({first, other}, "0500"));
    ASSERT_TRUE(vhgl::FillTextureFromG1tPack(pack.data(), pack.size(), 1, &entry));
    EXPECT_EQ(entry.width, 8);
    EXPECT_EQ(entry.height, 8);
    EXPECT_EQ(entry.formatWord, vhgl::MakeFormatWord(vhgl::kFormatCodeDxt1, vhgl::kTextureType2D, 4));
    ExpectLevelsFrom(entry, other, 0);

    struct Case {
        const char* name;
        std::string pack;
        std::uint32_t n;
    };
    const G1tTexture larger = Make2D(vhgl::kFormatCodeDxt1, 4, 3, 4, 3);
    const G1tTexture otherFormat = Make2D(kArgb, 3, 3, 4, 4);
    // A refill needs a complete pack and a texture of the same size and format as the entry. The
    // cut at 30 falls inside the offset table, which runs from 28 to 36 for two textures; the
    // larger texture is 16 x 8 against the entry's 8 x 8.
    const Case refused[] = {
        {"a texture beyond the count", pack, 2},
        {"a pack cut inside the image", pack.substr(0, pack.size() - 1), 1},
        {"a pack cut inside the offset table", pack.substr(0, 30), 1},
        {"sizes the texture does not have", Write(PackOf({first, larger})), 1},
        {"a format the texture does not have", Write(PackOf({first, otherFormat})), 1},
        {"another magic", "XT1G" + pack.substr(4), 1},
    };
    // The same entry is used for the refusals one after another, so its size and format word must
    // come through each of them unchanged.
    for (const Case& c : refused) {
        EXPECT_FALSE(vhgl::FillTextureFromG1tPack(c.pack.data(), c.pack.size(), c.n, &entry)) << c.name;
        EXPECT_EQ(entry.width, 8) << c.name;
        EXPECT_EQ(entry.formatWord, vhgl::MakeFormatWord(vhgl::kFormatCodeDxt1, vhgl::kTextureType2D, 4)) << c.name;
    }
    EXPECT_FALSE(vhgl::FillTextureFromG1tPack(nullptr, 0, 0, &entry));
    EXPECT_FALSE(vhgl::FillTextureFromG1tPack(pack.data(), pack.size(), 0, nullptr));
}

// A pack held in memory tells a texture's size and format, so that a texture of another size can
// be made for it before it is refilled.
TEST(G1tPackTextureSizeTest, TellsTheTopLevelAndFormatOfATexture) {
    const std::string pack = Write(PackOf({Make2D(kArgb, 3, 2, 3, 1), Make2D(vhgl::kFormatCodeDxt1, 4, 3, 4, 3)}));
    struct Case {
        const char* name;
        std::string pack;
        std::uint32_t n;
        bool read;
        std::uint32_t width, height, format;
    };
    // Sides come back in texels, not log2: log2 4 and 3 are reported as 16 and 8. The pack with
    // one byte missing is refused even though the header with the sizes is complete, so a caller
    // does not make a texture for a pack that cannot fill it.
    const Case cases[] = {
        {"the first", pack, 0, true, 8, 4, kArgb},
        {"the second", pack, 1, true, 16, 8, vhgl::kFormatCodeDxt1},
        {"beyond the count", pack, 2, false, 0, 0, 0},
        {"a pack cut inside the image", pack.substr(0, pack.size() - 1), 1, false, 0, 0, 0},
        {"another magic", "XT1G" + pack.substr(4), 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t format = 0;
        EXPECT_EQ(vhgl::ReadG1tPackTextureSize(c.pack.data(), c.pack.size(), c.n, &width, &height, &format), c.read) << c.name;
        // The outputs mean something only after a successful read, so they are not looked at for
        // the refused cases.
        if (!c.read) continue;
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
        EXPECT_EQ(format, c.format) << c.name;
    }
    std::uint32_t w = 0;
    EXPECT_FALSE(vhgl::ReadG1tPackTextureSize(nullptr, 0, 0, &w, &w, &w));
}

TEST_F(G1tDeviceTest, UnknownVersionLeavesNothingBehind) {
    G1tPack pack = PackOf({Make2D(kArgb, 2, 2, 1, 1)}, "0700");
    // The null result alone would not show a leak; the baselines compared in TearDown do that part
    // of the check.
    EXPECT_EQ(Load(Write(pack)), nullptr);
}

// Fitting: the levels dropped are skipped in the file at their own sizes, and the kept ones land
// in a texture of the fitted size.
struct LoadFitCase {
    const char* name;
    std::uint32_t skip, max;
    // The width is in texels and stands for both sides, the picture being square; firstStored is
    // the file's level that becomes level 0 of the texture.
    std::uint32_t width, levels, firstStored;
};

void PrintTo(const LoadFitCase& c, std::ostream* os) { *os << c.name; }

class G1tFitTest : public G1tDeviceTest, public ::testing::WithParamInterface<LoadFitCase> {};

TEST_P(G1tFitTest, KeepsTheLevelsThatFit) {
    const LoadFitCase& c = GetParam();
    const G1tTexture big = Make2D(kArgb, 9, 9, 9, 7);  // 512 x 512 down to 2 x 2
    // A second, small texture follows so that a wrong number of skipped bytes shows up as wrong
    // pixels in it as well as in the final stream position.
    const G1tTexture after = Make2D(kArgb, 1, 1, 1, 8);
    std::uint32_t consumed = 0;
    const std::string bytes = Write(PackOf({big, after}));
    ContextRef context = Load(bytes, c.skip, c.max, &consumed);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(consumed, bytes.size());
    const S_DX9_GD_TEX_CTX& entry = *context->GetEntry(0);
    EXPECT_EQ(entry.width, c.width);
    EXPECT_EQ(entry.height, c.width);
    EXPECT_EQ(entry.LevelCount(), c.levels);
    ExpectLevelsFrom(entry, big, c.firstStored);
    ExpectLevelsFrom(*context->GetEntry(1), after, 0);
}

// "maximum_2" takes log2 9 down to 2, which drops 7 of 9 levels: two are left, of 4 x 4 and 2 x 2,
// starting with stored level 7. With a skip of 2 the picture is already at log2 7, so the maximum
// of 8 drops nothing more.
INSTANTIATE_TEST_SUITE_P(Cases, G1tFitTest,
                         ::testing::Values(LoadFitCase{"whole", 0, kNoLimit, 512, 9, 0},
                                           LoadFitCase{"maximum_8", 0, 8, 256, 8, 1},
                                           LoadFitCase{"skip_1", 1, kNoLimit, 256, 8, 1},
                                           LoadFitCase{"skip_2_under_maximum_8", 2, 8, 128, 7, 2},
                                           LoadFitCase{"maximum_2", 0, 2, 4, 2, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(G1tDeviceTest, MipFilterNeedsTwoKeptLevels) {
    G1tTexture one = Make2D(kArgb, 2, 2, 1, 1);
    G1tTexture fitted = Make2D(kArgb, 3, 3, 4, 2);
    one.mipFilter = fitted.mipFilter = 2;
    // A limit of 0 asks for one texel. The 8 x 8 picture loses three of its four levels and keeps
    // stored level 3; the 4 x 4 one has a single level and stays as it is. Both end with one
    // level, so the mip filter of 2 from the file must become 0.
    ContextRef context = Load(Write(PackOf({one, fitted})), 0, 0);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetEntry(0)->sampler.mipFilter, 0);
    EXPECT_EQ(context->GetEntry(1)->LevelCount(), 1u);
    EXPECT_EQ(context->GetEntry(1)->sampler.mipFilter, 0);
    ExpectLevelsFrom(*context->GetEntry(1), fitted, 3);
}

TEST_F(G1tDeviceTest, CubeLevelsHoldTheirSixFacesInOrder) {
    const G1tTexture cube = MakeTexture(databuild::kG1tTextureCube, kArgb, 2, 0, 0, 3, 3);
    const G1tTexture after = Make2D(vhgl::kFormatCodeA8, 2, 2, 1, 4);
    const std::string bytes = Write(PackOf({cube, after}));
    // With a limit of 1 the edge goes from 4 to 2, and all six faces of level 0 have to be skipped
    // before level 1 is read. The stream must end at the same place with and without dropping.
    for (const std::uint32_t max : {kNoLimit, 1u}) {
        std::uint32_t consumed = 0;
        ContextRef context = Load(bytes, 0, max, &consumed);
        ASSERT_NE(context, nullptr) << max;
        EXPECT_EQ(consumed, bytes.size());
        const S_DX9_GD_TEX_CTX& entry = *context->GetEntry(0);
        EXPECT_EQ(entry.TextureType(), vhgl::kTextureTypeCube);
        EXPECT_EQ(entry.depth, 6);
        EXPECT_EQ(entry.width, max == 1 ? 2 : 4);
        ExpectLevelsFrom(entry, cube, max == 1 ? 1 : 0);
        ExpectLevelsFrom(*context->GetEntry(1), after, 0);
    }
}

// Volume levels are stored at their format's size, like every other texture.
class G1tVolumeTest : public G1tDeviceTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(G1tVolumeTest, ReadsTexelsAtTheFormatsSize) {
    const std::uint32_t code = GetParam();
    const G1tTexture volume = MakeTexture(databuild::kG1tTextureVolume, code, 2, 3, 2, 3, 5);  // 4 x 8 x 4
    const G1tTexture after = Make2D(kArgb, 1, 1, 1, 6);
    const std::string bytes = Write(PackOf({volume, after}));
    // Width 4 and height 8 have log2 2 and 3, so a limit of 2 drops one level because of the
    // height. The depth halves with it, from 4 to 2.
    for (const std::uint32_t max : {kNoLimit, 2u}) {
        std::uint32_t consumed = 0;
        ContextRef context = Load(bytes, 0, max, &consumed);
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(consumed, bytes.size());
        const S_DX9_GD_TEX_CTX& entry = *context->GetEntry(0);
        EXPECT_EQ(entry.TextureType(), vhgl::kTextureTypeVolume);
        EXPECT_EQ(entry.depth, max == 2 ? 2 : 4);
        ExpectLevelsFrom(entry, volume, max == 2 ? 1 : 0);
        ExpectLevelsFrom(*context->GetEntry(1), after, 0);
    }
}

// The formats take 1, 2, 4 and 8 bytes per texel. Level 0 has 4 * 8 * 4 = 128 texels, so its
// stored size runs from 128 to 1024 bytes; a reader with one fixed texel size would fail for at
// least three of them.
INSTANTIATE_TEST_SUITE_P(Formats, G1tVolumeTest,
                         ::testing::Values(vhgl::kFormatCodeA8, vhgl::kFormatCodeR5G6B5, kArgb,
                                           vhgl::kFormatCodeA16B16G16R16F),
                         [](const auto& info) { return "code_" + std::to_string(info.param); });

// Block-compressed chains go below one block; the stored sizes follow the formula all the way,
// and the texture after them is read where it lies.
TEST_F(G1tDeviceTest, BlockCompressedChainsDownToOneTexel) {
    for (const std::uint32_t code : {vhgl::kFormatCodeDxt1, vhgl::kFormatCodeDxt3, vhgl::kFormatCodeDxt5}) {
        // The DXT1 levels take 64, 16, 4, 1 and 0 bytes, 85 in all; DXT3 and DXT5 take 128, 32, 8,
        // 2 and 1, so 171. Rounding the small levels up to whole blocks would move the start of
        // the next texture.
        const G1tTexture chain = Make2D(code, 3, 4, 5, 9);  // 8 x 16 down to 1 x 1
        const G1tTexture after = Make2D(kArgb, 1, 2, 2, 10);
        std::uint32_t consumed = 0;
        const std::string bytes = Write(PackOf({chain, after}));
        ContextRef context = Load(bytes, 0, kNoLimit, &consumed);
        ASSERT_NE(context, nullptr) << code;
        EXPECT_EQ(consumed, bytes.size());
        ExpectLevelsFrom(*context->GetEntry(0), chain, 0);
        ExpectLevelsFrom(*context->GetEntry(1), after, 0);
    }
}

TEST_F(G1tDeviceTest, UnknownTypeLeavesItsEntryEmptyAndReadsNoData) {
    G1tTexture odd;
    // Type 3 is none of the types the reader builds. The header names levels and sides, but no
    // image is given, so reading data for it would eat into the texture behind it.
    odd.type = 3;
    odd.levels = 2;
    odd.log2Width = odd.log2Height = 2;
    odd.blocks = {{9, {99}}};
    const G1tTexture before = Make2D(kArgb, 1, 1, 1, 11);
    G1tTexture after = Make2D(kArgb, 2, 1, 2, 12);
    after.blocks = {{5, {55}}};
    const std::string bytes = Write(PackOf({before, odd, after}));
    std::uint32_t consumed = 0;
    ContextRef context = Load(bytes, 0, kNoLimit, &consumed);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(consumed, bytes.size());
    const S_DX9_GD_TEX_CTX& empty = *context->GetEntry(1);
    EXPECT_EQ(empty.platformTexture, nullptr);
    EXPECT_EQ(empty.formatWord, 0);
    const std::uint32_t* data = nullptr;
    std::uint32_t size = 0;
    EXPECT_TRUE(context->FindParameter(1, device_, 9, &data, &size)) << "its blocks are still its own";
    // The third texture's block lies behind the odd one's in the shared area. It is found only if
    // the odd texture's blocks were counted although no texture was made for it.
    ASSERT_TRUE(context->FindParameter(2, device_, 5, &data, &size));
    EXPECT_EQ(data[0], 55u);
    ExpectLevelsFrom(*context->GetEntry(0), before, 0);
    ExpectLevelsFrom(*context->GetEntry(2), after, 0);
}

// In a "0500" pack the extended-header flag means nothing.
TEST_F(G1tDeviceTest, ExtendedFlagBeforeVersion0600IsIgnored) {
    const G1tTexture texture = Make2D(kArgb, 2, 2, 2, 13);
    databuild::G1tLayout layout;
    std::string bytes = Write(PackOf({texture}, "0500"), &layout);
    // Bit 28 of the header's second word is the flag. If the reader obeyed it here, it would take
    // the first bytes of the image for an extended header and the pixels would be wrong.
    PatchU32(bytes, layout.textures[0] + 4, LoadU32(bytes, layout.textures[0] + 4) | 1u << 28);
    ContextRef context = Load(bytes);
    ASSERT_NE(context, nullptr);
    ExpectLevelsFrom(*context->GetEntry(0), texture, 0);
}

struct FindCase {
    const char* name;
    std::uint32_t entry;
    std::uint16_t key;
    bool found;
    std::vector<std::uint32_t> payload;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class G1tFindParameterTest : public G1tDeviceTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(G1tFindParameterTest, WalksOnlyTheEntrysOwnBlocks) {
    const FindCase& c = GetParam();
    G1tTexture first = Make2D(kArgb, 1, 1, 1, 1);
    // The blocks of the three textures lie in one area, and the middle texture has none. A walk
    // that goes on past its own count would find key 5 from entry 0, or key 7 from entry 1.
    first.blocks = {{7, {1}}, {8, {}}, {11, {0x3F800000u, 2, 3}}};
    const G1tTexture none = Make2D(kArgb, 1, 1, 1, 2);
    G1tTexture last = Make2D(kArgb, 1, 1, 1, 3);
    last.blocks = {{5, {50, 51}}};
    ContextRef context = Load(Write(PackOf({first, none, last})));
    ASSERT_NE(context, nullptr);
    const std::uint32_t* data = nullptr;
    // The starting value matches no payload, so a call that reports success without setting the
    // size is caught, the empty payload with its size of 0 included.
    std::uint32_t size = 12345;
    ASSERT_EQ(context->FindParameter(c.entry, device_, c.key, &data, &size), c.found);
    if (!c.found) return;
    // The reported size is in bytes: a payload of three words gives 12.
    ASSERT_EQ(size, c.payload.size() * 4);
    EXPECT_EQ(std::vector<std::uint32_t>(data, data + c.payload.size()), c.payload);
}

INSTANTIATE_TEST_SUITE_P(Cases, G1tFindParameterTest,
                         ::testing::Values(FindCase{"first_block", 0, 7, true, {1}},
                                           FindCase{"empty_payload", 0, 8, true, {}},
                                           FindCase{"only_the_last_block", 0, 11, true, {0x3F800000u, 2, 3}},
                                           FindCase{"missing_key", 0, 12, false, {}},
                                           FindCase{"next_textures_key_is_not_reached", 0, 5, false, {}},
                                           FindCase{"entry_without_blocks", 1, 7, false, {}},
                                           FindCase{"last_entry", 2, 5, true, {50, 51}},
                                           FindCase{"entry_beyond_the_context", 3, 7, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Packs that are cut short or lie: refused, with everything already built given back.

// A pack with a 2-D texture with blocks and an extended header, a cube texture and a
// block-compressed one.
std::string FullPack(databuild::G1tLayout* layout = nullptr) {
    // The parts are chosen so that the patches below find something to spoil: an extended header
    // on the first texture, a cube with all the levels its edge of 2 allows, and a last texture
    // whose block has no payload and closes the parameter area.
    G1tTexture plain = Make2D(kArgb, 2, 1, 2, 21);
    plain.blocks = {{1, {7, 8}}, {2, {9}}};
    plain.extended = databuild::G1tExtendedHeader{12, 1.0f, 1, 0};
    const G1tTexture cube = MakeTexture(databuild::kG1tTextureCube, kArgb, 1, 0, 0, 2, 22);
    G1tTexture compressed = Make2D(vhgl::kFormatCodeDxt5, 2, 2, 3, 23);
    compressed.blocks = {{3, {}}};
    return Write(PackOf({plain, cube, compressed}), layout);
}

TEST_F(G1tDeviceTest, EveryTruncationIsRefused) {
    const std::string bytes = FullPack();
    ASSERT_NE(Load(bytes), nullptr) << "the whole pack loads";
    // Cuts at each length, so the break falls once inside the header, the offset table, the area,
    // the texture headers and the images. The later cuts come after textures were made, and those
    // must be given back.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_EQ(Load(bytes.substr(0, length)), nullptr) << "cut to " << length << " of " << bytes.size();
        // ASSERT stops at the first length that leaks. Going on would report the same leftover
        // resource again for the lengths that follow.
        ASSERT_EQ(LiveResources(), liveBaseline_) << length;
        ASSERT_EQ(DeviceMemory(), baseline_) << length;
    }
}

struct LieCase {
    const char* name;
    // A plain function pointer is enough, as the lambdas given below capture nothing. The layout
    // describes the very bytes being patched, so a patch finds its place by name and not by a
    // fixed offset.
    void (*patch)(std::string& bytes, const databuild::G1tLayout& layout);
};

void PrintTo(const LieCase& c, std::ostream* os) { *os << c.name; }

class G1tLieTest : public G1tDeviceTest, public ::testing::WithParamInterface<LieCase> {};

TEST_P(G1tLieTest, IsRefused) {
    databuild::G1tLayout layout;
    std::string bytes = FullPack(&layout);
    GetParam().patch(bytes, layout);
    EXPECT_EQ(Load(bytes), nullptr);
    EXPECT_EQ(LiveResources(), liveBaseline_);
}

// Clears and sets bits of word A of texture i.
void PatchA(std::string& bytes, const databuild::G1tLayout& layout, int i, std::uint32_t clear, std::uint32_t set) {
    // The clear mask has to cover the whole field, because the new bits are only added with or.
    // Clearing 0xF0 and setting 3 << 4 makes the level count 3 and leaves the type, format, sides
    // and block count alone.
    PatchU32(bytes, layout.textures[i], (LoadU32(bytes, layout.textures[i]) & ~clear) | set);
}

// Each case spoils one value of a pack that loads otherwise. Offsets 12, 16 and 24 are the header
// size, the count and the area size; values near 4 GiB would wrap around in a 32-bit sum and then
// look small. Three levels are too many for a cube of edge 2, which ends after 2 and 1. Sides of
// 0x88 make the last picture 256 x 256, far more data than its few bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, G1tLieTest,
    ::testing::Values(
        LieCase{"header_size_inside_the_header", [](std::string& b, const auto&) { PatchU32(b, 12, 20); }},
        LieCase{"header_size_beyond_the_file",
                [](std::string& b, const auto&) { PatchU32(b, 12, static_cast<std::uint32_t>(b.size()) + 1); }},
        LieCase{"header_size_near_4_gib", [](std::string& b, const auto&) { PatchU32(b, 12, 0xFFFFFFF0u); }},
        LieCase{"more_textures_than_the_file_holds", [](std::string& b, const auto&) { PatchU32(b, 16, 4); }},
        LieCase{"texture_count_near_4_gib", [](std::string& b, const auto&) { PatchU32(b, 16, 0xFFFFFFFFu); }},
        LieCase{"area_larger_than_the_file",
                [](std::string& b, const auto&) { PatchU32(b, 24, static_cast<std::uint32_t>(b.size())); }},
        LieCase{"area_size_near_4_gib", [](std::string& b, const auto&) { PatchU32(b, 24, 0xFFFFFFF0u); }},
        LieCase{"more_blocks_than_the_area_holds",
                [](std::string& b, const auto& l) { PatchA(b, l, 2, 0xF0000000u, 15u << 28); }},
        LieCase{"block_payload_beyond_the_area",
                [](std::string& b, const auto& l) { b[l.parameterArea + l.parameterAreaSize - 2] = 40; }},
        LieCase{"no_levels", [](std::string& b, const auto& l) { PatchA(b, l, 0, 0xF0u, 0); }},
        LieCase{"more_levels_than_the_sizes_allow",
                [](std::string& b, const auto& l) { PatchA(b, l, 1, 0xF0u, 3u << 4); }},
        LieCase{"level_data_beyond_the_file",
                [](std::string& b, const auto& l) { PatchA(b, l, 2, 0xFF0000u, 0x88u << 16); }},
        LieCase{"extended_header_of_another_size",
                [](std::string& b, const auto& l) { PatchU32(b, l.textures[0] + 8, 16); }},
        LieCase{"format_without_a_texture_format",
                [](std::string& b, const auto& l) { PatchA(b, l, 1, 0xFF00u, 24u << 8); }},
        LieCase{"format_outside_the_table",
                [](std::string& b, const auto& l) { PatchA(b, l, 1, 0xFF00u, 0xF0u << 8); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A texture header names sizes the pack does not hold the image data of: refused before the
// device sets aside the storage (a cube of edge 4096 with its mips is over 500 MB, such a volume
// 2 GiB), and the textures made before it are given back.
TEST_F(G1tDeviceTest, ImageDataThePackDoesNotHoldMakesNoTexture) {
    struct Case {
        const char* name;
        G1tTexture texture;
    };
    // Headers only: no image data at all.
    auto bare = [](std::uint8_t type, std::uint8_t log2Width, std::uint8_t log2Height, std::uint8_t log2Depth,
                   std::uint8_t levels) {
        G1tTexture t;
        t.type = type;
        t.format = static_cast<std::uint8_t>(kArgb);
        t.log2Width = log2Width;
        t.log2Height = log2Height;
        t.log2Depth = log2Depth;
        t.levels = levels;
        return t;
    };
    const G1tTexture cube = bare(databuild::kG1tTextureCube, 12, 0, 0, 4);
    const G1tTexture volume = bare(databuild::kG1tTextureVolume, 10, 10, 9, 1);
    // The whole image takes 256 + 64 + 16 = 336 bytes. With 335 left, the refusal has to come from
    // the exact sum over the levels and not from a rough check of the first one.
    G1tTexture shortByOne = Make2D(vhgl::kFormatCodeDxt5, 4, 4, 3, 43);
    shortByOne.image.pop_back();
    const Case cases[] = {{"cube of edge 4096", cube}, {"volume of 1024 x 1024 x 512", volume},
                          {"image one byte short", shortByOne}};
    const G1tTexture first = Make2D(kArgb, 2, 2, 2, 44);
    for (const Case& c : cases) {
        // The counters are compared as differences, since the device has made resources of its
        // own. They count textures made, not textures alive: the count is one higher afterwards
        // although the live number is back at the baseline.
        const gfx::headless::Stats before = gfx::headless::GetStats(device_->GetPlatformDevice());
        EXPECT_EQ(Load(Write(PackOf({first, c.texture}, "0400"))), nullptr) << c.name;
        const gfx::headless::Stats after = gfx::headless::GetStats(device_->GetPlatformDevice());
        EXPECT_EQ(after.textures, before.textures + 1) << c.name << ": only the first texture is made";
        // The first texture needs 64 + 16 = 80 bytes for its two levels, so a bound of 1024 leaves
        // room for it but not for storage of the refused cube or volume.
        EXPECT_LT(after.textureBytes - before.textureBytes, 1024u) << c.name;
        EXPECT_EQ(LiveResources(), liveBaseline_) << c.name;
    }
}

TEST_F(G1tDeviceTest, FailedCreationReleasesTheTexturesAlreadyMade) {
    // The DXT5 texture is the last one in the pack, so its creation fails with the plain and the
    // cube texture already made. TearDown resets the configuration, which makes the format
    // available again.
    gfx::headless::SetFormatSupported(gfx::Format::BlockRgbaA8, false);
    EXPECT_EQ(Load(FullPack()), nullptr);
    EXPECT_EQ(LiveResources(), liveBaseline_);
}

// ---------------------------------------------------------------------------------------------
// The offset-table path: the table says where each texture starts; bytes between textures are
// skipped, and textures can be made in one pass and filled in another.

struct TablePack {
    std::string bytes;
    std::vector<G1tTexture> textures;  // as the reader sees them (without the padding)
};

TablePack PaddedPack() {
    TablePack p;
    p.textures = {Make2D(kArgb, 2, 2, 2, 31), MakeTexture(databuild::kG1tTextureCube, kArgb, 1, 0, 0, 1, 32),
                  Make2D(vhgl::kFormatCodeA8, 2, 1, 1, 33)};
    // The padding is added to copies, while p.textures keeps the bare images the reader is
    // expected to deliver. It counts as image data for the writer, so the offsets of the following
    // textures move with it. The last texture gets none, which lets a test expect the stream to
    // end at the end of the pack.
    std::vector<G1tTexture> written = p.textures;
    written[0].image += "padding!";
    written[1].image += std::string(12, '\x77');
    p.bytes = Write(PackOf(written));
    return p;
}

// These tests do by hand what comes before the textures, then call ReadTextures with a table and a
// context of their own. The block and the stream must stay alive until that call is over.
class G1tTableTest : public G1tDeviceTest {
protected:
    // Reads the header and the offset table; the stream then stands at the area.
    bool Begin(CByteArrayInputStream* stream, const ExactBlock& block, vhgl::S_DX9_G1T_HEADER* header,
               std::vector<std::uint32_t>* table) {
        if (!stream->Open(block.data.get(), 0, static_cast<std::uint32_t>(block.size))) return false;
        if (!vhgl::ReadTextureFile(stream, header)) return false;
        // The table gets its length from the header before it is filled, four bytes an entry:
        // three textures make a read of 12 bytes. A short read makes Begin fail, so no test goes
        // on with a half-filled table.
        table->resize(header->textureCount);
        const std::uint32_t bytes = header->textureCount * 4;
        if (stream->Read(table->data(), 0, bytes) != bytes) return false;
        return true;
    }
};

TEST_F(G1tTableTest, SkipsWhatLiesBetweenTextures) {
    const TablePack pack = PaddedPack();
    const ExactBlock block(pack.bytes);
    CByteArrayInputStream stream;
    vhgl::S_DX9_G1T_HEADER header;
    std::vector<std::uint32_t> table;
    ASSERT_TRUE(Begin(&stream, block, &header, &table));
    ContextRef context(device_->CreateTexContextList(3, 3, header.areaSize));
    ASSERT_NE(context, nullptr);
    // Success hands back the very context that was passed in. The caller still owns it, so the
    // result is only compared and not put in a second ContextRef, which would release it twice.
    ASSERT_EQ(device_->ReadTextures(table.data(), &stream, 0, kNoLimit, header,
                                    vhgl::kG1tCreateTextures | vhgl::kG1tReadData, context.get()),
              context.get());
    EXPECT_EQ(stream.GetPosition(), block.size);
    for (std::uint32_t i = 0; i < 3; ++i) ExpectLevelsFrom(*context->GetEntry(i), pack.textures[i], 0);
}

TEST_F(G1tTableTest, MakesInOnePassAndFillsInAnother) {
    const TablePack pack = PaddedPack();
    const ExactBlock block(pack.bytes);
    // The context lives outside the loop because the second pass fills the textures the first one
    // made. The stream, header and table are new in each pass, so only the context carries
    // anything over.
    ContextRef context;
    for (const std::uint32_t mode : {vhgl::kG1tCreateTextures, vhgl::kG1tReadData}) {
        CByteArrayInputStream stream;
        vhgl::S_DX9_G1T_HEADER header;
        std::vector<std::uint32_t> table;
        ASSERT_TRUE(Begin(&stream, block, &header, &table));
        if (context == nullptr) context.reset(device_->CreateTexContextList(3, 3, header.areaSize));
        ASSERT_NE(context, nullptr);
        // The limit of log2 1 drops one level of the first picture, which goes from 4 x 4 to 2 x
        // 2. The cube of edge 2 already fits, and the 4 x 2 picture has a single level, so both
        // are kept whole.
        ASSERT_EQ(device_->ReadTextures(table.data(), &stream, 0, 1, header, mode, context.get()), context.get())
            << mode;
        if (mode == vhgl::kG1tCreateTextures) {
            EXPECT_EQ(context->GetEntry(0)->sampler.levelsToSkip, 1) << "kept for the fill";
        }
    }
    // Filling uses up the stored count and sets it back to 0. The file's level 1 in the first
    // texture shows that the count was used before it was cleared.
    EXPECT_EQ(context->GetEntry(0)->sampler.levelsToSkip, 0);
    ExpectLevelsFrom(*context->GetEntry(0), pack.textures[0], 1);
    ExpectLevelsFrom(*context->GetEntry(1), pack.textures[1], 0);
    ExpectLevelsFrom(*context->GetEntry(2), pack.textures[2], 0);
}

TEST_F(G1tTableTest, RefusesATableThatDoesNotFitTheTextures) {
    const TablePack pack = PaddedPack();
    const ExactBlock block(pack.bytes);
    for (const int lie : {0, 1}) {
        CByteArrayInputStream stream;
        vhgl::S_DX9_G1T_HEADER header;
        std::vector<std::uint32_t> table;
        ASSERT_TRUE(Begin(&stream, block, &header, &table));
        // The second entry marks where the first texture has to end. Its header takes 8 bytes, so
        // 4 cannot hold it; 20 leaves 12 bytes for an image that needs 64 + 16 = 80.
        if (lie == 0) table[1] = table[0] + 4;   // shorter than the texture's header
        if (lie == 1) table[1] = table[0] + 20;  // shorter than its image data
        ContextRef context(device_->CreateTexContextList(3, 3, header.areaSize));
        ASSERT_NE(context, nullptr);
        // A refusal returns null but does not release the context. The ContextRef still does that,
        // together with the textures it may hold by then.
        EXPECT_EQ(device_->ReadTextures(table.data(), &stream, 0, kNoLimit, header,
                                        vhgl::kG1tCreateTextures | vhgl::kG1tReadData, context.get()),
                  nullptr)
            << lie;
    }
}

TEST_F(G1tTableTest, RefusesMoreTexturesThanTheContextHolds) {
    const TablePack pack = PaddedPack();
    const ExactBlock block(pack.bytes);
    CByteArrayInputStream stream;
    vhgl::S_DX9_G1T_HEADER header;
    std::vector<std::uint32_t> table;
    ASSERT_TRUE(Begin(&stream, block, &header, &table));
    // The context has room for two textures while the header counts three. Accepting the pack
    // would write an entry behind the last one, so the call has to refuse even when it is asked
    // only to create.
    ContextRef context(device_->CreateTexContextList(2, 2, header.areaSize));
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(
        device_->ReadTextures(table.data(), &stream, 0, kNoLimit, header, vhgl::kG1tCreateTextures, context.get()),
        nullptr);
}

}  // namespace
