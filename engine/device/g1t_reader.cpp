/*
 * Reads G1T texture packs, from a stream on the device or from a block of memory, into texture
 * entries and their platform textures. On the device, LoadTexture reads the pack header, steps
 * over the offset table and hands the stream to ReadTextures, which for each texture reads its
 * header, creates the platform texture and copies the image data level by level. Creation fits the
 * mip chain and leaves the number of dropped levels in the entry's sampler, where the filling step
 * picks it up, so creation must come before filling. The memory functions find one texture through
 * the offset table and use the same header checks and filling code, but fit nothing and create
 * nothing. The stream position is the shared state throughout: each step must consume exactly its
 * own bytes, or the next header is read from the wrong place.
 */
#include "engine/device/g1t_reader.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "engine/io/input_stream.h"
#include "platform/gfx/device.h"

namespace vhgl {
namespace {

// The words compare in a useful order only because all these versions end in "00": the last digits
// land in the high bytes and are equal, so the second digit decides. "0500" is 0x30303530, "0600"
// is 0x30303630 and "1600" is 0x30303631, so the >= tests for the long and extended headers hold
// for "1600" to "3600" too. A version with other last digits would break that order.
constexpr std::uint32_t kAcceptedVersions[] = {
    G1tVersionWord("0200"), G1tVersionWord("0300"), G1tVersionWord("0400"), G1tVersionWord("0500"),
    G1tVersionWord("0600"), G1tVersionWord("1600"), G1tVersionWord("2600"), G1tVersionWord("3600"),
};

// Reads and skips are asked for in 32-bit counts, so this is the largest single request and also
// the limit for one texture's image data.
constexpr std::uint32_t kLargestStreamCount = std::numeric_limits<std::uint32_t>::max();

// Assembling the word byte by byte gives the same value on any host byte order and needs no
// alignment of p.
std::uint32_t LoadLe32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// A short read counts as failure, though the bytes it did deliver are consumed. A count of 0
// succeeds without touching the stream.
bool ReadExactly(IInputStream* stream, void* buffer, std::uint32_t n) {
    return n == 0 || stream->Read(buffer, 0, n) == n;
}

// Splits a 64-bit distance into 32-bit steps: 5,000,000,000 bytes become one step of 4,294,967,295
// and one of 705,032,705. A step that falls short ends the skip with the stream already moved.
bool SkipExactly(IInputStream* stream, std::uint64_t n) {
    while (n > 0) {
        const auto step = static_cast<std::uint32_t>(std::min<std::uint64_t>(n, kLargestStreamCount));
        if (stream->Skip(step) != step) return false;
        n -= step;
    }
    return true;
}

// Fields of word A.
std::uint32_t TypeOf(std::uint32_t a) { return a & 0xFu; }
// For example 0x10870151 gives type 1, 5 levels, format code 0x01, width 1 << 7 = 128, height 1 <<
// 8 = 256, depth 1 << 0 = 1 and 1 parameter block. Four bits per log2 size limit an edge to 32768,
// and four bits limit the chain to 15 levels.
std::uint32_t LevelsOf(std::uint32_t a) { return (a >> 4) & 0xFu; }
std::uint32_t FormatCodeOf(std::uint32_t a) { return (a >> 8) & 0xFFu; }
std::uint32_t Log2WidthOf(std::uint32_t a) { return (a >> 16) & 0xFu; }
std::uint32_t Log2HeightOf(std::uint32_t a) { return (a >> 20) & 0xFu; }
std::uint32_t Log2DepthOf(std::uint32_t a) { return (a >> 24) & 0xFu; }
std::uint32_t BlockCountOf(std::uint32_t a) { return a >> 28; }

// A mip edge never goes below 1, so a 4 x 1 level is followed by 2 x 1 and 1 x 1.
std::uint32_t Half(std::uint32_t v) { return std::max<std::uint32_t>(v >> 1, 1); }

// Sizes of a texture's top level as word A gives them (cube: the edge twice, depth 1 per face).
struct S_LEVEL_SIZE {
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t depth;
    // Kept apart from depth because halving a level shrinks the depth of a volume but must leave
    // the six faces of a cube alone.
    std::uint32_t faces;
};

// The height bits are ignored for a cube and the depth bits for anything but a volume, so stray
// values there cannot change the computed sizes.
S_LEVEL_SIZE TopLevelOf(std::uint32_t a) {
    const std::uint32_t type = TypeOf(a);
    const std::uint32_t width = 1u << Log2WidthOf(a);
    if (type == kTextureTypeCube) return {width, width, 1, 6};
    const std::uint32_t depth = type == kTextureTypeVolume ? 1u << Log2DepthOf(a) : 1;
    return {width, 1u << Log2HeightOf(a), depth, 1};
}

// Moves to the next smaller level; callers must first use the current size for the level they are
// reading or skipping.
void HalveLevel(S_LEVEL_SIZE* size) {
    size->width = Half(size->width);
    size->height = Half(size->height);
    size->depth = Half(size->depth);
}

// One texture's headers as read.
struct S_G1T_TEXTURE_HEADER {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    // 8, or 20 with the extended header. The offset arithmetic in ReadTextures and the bounds test
    // in OpenPackTexture subtract it to find the room left for image data.
    std::uint32_t bytes = kG1tTextureHeaderSize;  // header bytes read
    // This and the two fields below keep their zeros when the texture has no extended header.
    float lodBias = 0.0f;
    std::uint8_t maxMipLevel = 0;
    std::uint8_t srgb = 0;
};

// On failure the words A and B may already be stored, so the caller must not use the header after
// a false result.
bool ReadTextureHeader(IInputStream* stream, std::uint32_t version, S_G1T_TEXTURE_HEADER* header) {
    std::uint8_t raw[kG1tTextureHeaderSize];
    if (!ReadExactly(stream, raw, sizeof raw)) return false;
    header->a = LoadLe32(raw);
    header->b = LoadLe32(raw + 4);
    // The top four bits of word B announce the extended header, but only from "0600" on. In an
    // older pack they are ignored and the image data follows the 8 bytes directly.
    if ((header->b >> 28) == 0 || version < kG1tVersionExtendedHeaders) return true;
    std::uint8_t extended[kG1tExtendedHeaderSize];
    if (!ReadExactly(stream, extended, sizeof extended)) return false;
    // The extended header states its own size; one of another size would leave the image data
    // misread.
    if (LoadLe32(extended) != kG1tExtendedHeaderSize) return false;
    const std::uint32_t bias = LoadLe32(extended + 4);
    // The four bytes are the bit pattern of a float, so they are copied rather than converted.
    std::memcpy(&header->lodBias, &bias, sizeof bias);
    header->maxMipLevel = extended[8] & 0xFu;
    header->srgb = extended[11];
    header->bytes += kG1tExtendedHeaderSize;
    return true;
}

// A texture of a known type needs a level count the chain of its sizes can hold, and image data
// a 32-bit stream can carry.
bool IsPlausibleTexture(std::uint32_t a) {
    // The longest chain runs from the largest edge down to 1: for 256 x 64 the larger log2 is 8,
    // which allows up to 9 levels.
    const std::uint32_t type = TypeOf(a);
    // An unknown type passes so that one such texture does not fail the whole pack in
    // ReadTextures; OpenPackTexture tests the type again and refuses it.
    if (type > kTextureTypeVolume) return true;  // read as nothing
    std::uint32_t largest = Log2WidthOf(a);
    if (type != kTextureTypeCube) largest = std::max(largest, Log2HeightOf(a));
    if (type == kTextureTypeVolume) largest = std::max(largest, Log2DepthOf(a));
    const std::uint32_t levels = LevelsOf(a);
    if (levels == 0 || levels > largest + 1) return false;
    // The filling code narrows byte counts to 32 bits without further tests and relies on this
    // limit.
    return G1tImageBytes(a) <= kLargestStreamCount;
}

// ---------------------------------------------------------------------------------------------
// Creating a pack texture

bool CreatePackTexture(CDX9GraphicsDevice* device, S_DX9_GD_TEX_CTX* entry, const S_G1T_TEXTURE_HEADER& header,
                       std::uint32_t levelsToSkip, std::uint32_t maxLog2Size) {
    // The fitting works on a copy. header.a must stay as stored, because FillPackTexture needs the
    // original sizes to know how many bytes to skip.
    std::uint32_t a = header.a;
    const std::uint32_t dropped = FitMipLevels(&a, levelsToSkip, maxLog2Size);
    const std::uint32_t levels = LevelsOf(a);
    const std::uint32_t type = TypeOf(header.a);
    const std::uint32_t b = header.b;

    S_DX9_SAMPLER_DESC& sampler = entry->sampler;
    // Hands the count to FillPackTexture, which may run in a later ReadTextures call that only
    // reads data. It fits a byte, since a chain has at most 15 levels.
    sampler.levelsToSkip = static_cast<std::uint8_t>(dropped);
    // Only the low byte comes from the pack; the high byte keeps what the entry already had.
    sampler.address = static_cast<std::uint16_t>((sampler.address & 0xFF00u) | (b & 0xFFu));
    sampler.filter = static_cast<std::uint8_t>((b >> 12) & 0xFFu);
    // Uses the level count after fitting: a chain cut down to a single level gets mip filter 0
    // even if the pack asks for another.
    sampler.mipFilter = static_cast<std::uint8_t>(levels >= 2 ? (b >> 20) & 0xFu : 0u);
    sampler.maxMipLevel = header.maxMipLevel;
    sampler.lodBias = header.lodBias;
    sampler.srgb = header.srgb;
    sampler.anisotropy = static_cast<std::uint8_t>((b >> 24) & 0xFu);

    const S_LEVEL_SIZE top = TopLevelOf(a);
    // The largest edge, 32768, still fits 16 bits. These are the fitted sizes, not the stored
    // ones.
    entry->width = static_cast<std::uint16_t>(top.width);
    entry->height = static_cast<std::uint16_t>(top.height);
    // For a cube the entry's depth holds the face count, 6.
    entry->depth = static_cast<std::uint16_t>(type == kTextureTypeCube ? 6 : top.depth);
    entry->formatWord = MakeFormatWord(FormatCodeOf(a), type, levels);

    // A texture made by an earlier read of the same entry is replaced, not leaked.
    if (entry->platformTexture != nullptr) entry->platformTexture->Release();
    // Cleared at once so that the failure returns below leave the entry without a texture rather
    // than with a released one.
    entry->platformTexture = nullptr;

    const platform::gfx::Format format = FormatOfCode(FormatCodeOf(a));
    platform::gfx::Device* nativeGfx = device->GetPlatformDevice();
    if (format == platform::gfx::Format::Unknown || nativeGfx == nullptr) return false;
    // Direct3D 9Ex has no managed pool, so the texture goes to the default pool there, and it must
    // be dynamic for FillPackTexture to lock it.
    const std::uint32_t usage = device->IsEx() ? platform::gfx::kUsageDynamic : 0u;
    const platform::gfx::Pool pool = device->IsEx() ? platform::gfx::Pool::Default : platform::gfx::Pool::Managed;
    switch (type) {
        case kTextureType2D:
            entry->platformTexture = nativeGfx->CreateTexture(top.width, top.height, levels, usage, format, pool);
            break;
        case kTextureTypeCube:
            entry->platformTexture = nativeGfx->CreateCubeTexture(top.width, levels, usage, format, pool);
            break;
        // ReadTextures calls this only for types up to kTextureTypeVolume, so whatever is neither
        // 2-D nor cube is made as a volume.
        default:
            entry->platformTexture = nativeGfx->CreateVolumeTexture(top.width, top.height, top.depth, levels, usage, format, pool);
            break;
    }
    return entry->platformTexture != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Filling a pack texture

// Reads one stored plane (a 2-D level, a cube face or a volume slice) of `bytes` bytes into
// locked memory of `rows` rows `pitch` bytes apart. A plane of block rows narrower than a block
// lands at the start of its rows.
bool ReadPlane(IInputStream* stream, std::uint8_t* bits, std::uint32_t pitch, std::uint64_t bytes, std::uint32_t rows) {
    // For a 64 x 32 block-compressed level at 8 bits per pixel, 2048 bytes over 8 block rows give
    // 256 bytes a row. `rows` must not be 0; PlaneRows ensures this for heights of at least 1.
    const std::uint64_t row = bytes / rows;
    // A row longer than the pitch would run into the next one and, at the last row, past the
    // locked memory.
    if (row > pitch) return false;
    // Without padding between rows the plane is contiguous and one read fills it.
    if (row == pitch) return ReadExactly(stream, bits, static_cast<std::uint32_t>(bytes));
    // The pack stores rows without padding, so each is read to its own pitch offset and the
    // padding bytes stay untouched.
    for (std::uint32_t r = 0; r < rows; ++r) {
        if (!ReadExactly(stream, bits + std::size_t{r} * pitch, static_cast<std::uint32_t>(row))) return false;
    }
    return true;
}

// Rows of stored data in a plane of that height: block rows for block-compressed formats.
std::uint32_t PlaneRows(std::uint32_t formatCode, std::uint32_t height) {
    return IsBlockCompressedFormatCode(formatCode) ? std::max<std::uint32_t>(height / 4, 1) : height;
}

bool FillLevel2D(IInputStream* stream, platform::gfx::Texture* texture, std::uint32_t level, std::uint32_t code,
                 const S_LEVEL_SIZE& size) {
    // The level must match the computed size and format before anything is written, because the
    // byte counts below come from the pack and not from the texture.
    platform::gfx::SurfaceDesc desc;
    if (!platform::gfx::Succeeded(texture->GetLevelDesc(level, &desc)) || desc.width != size.width ||
        desc.height != size.height || desc.format != FormatOfCode(code)) {
        return false;
    }
    platform::gfx::LockedRect locked;
    if (!platform::gfx::Succeeded(texture->LockRect(level, &locked, nullptr, 0))) return false;
    // The result is kept instead of returned, so that a failed read still reaches the unlock
    // below.
    const bool ok = locked.bits != nullptr && locked.pitch > 0 &&
                    ReadPlane(stream, static_cast<std::uint8_t*>(locked.bits), static_cast<std::uint32_t>(locked.pitch),
                              G1tLevelBytes(code, size.width, size.height, 1), PlaneRows(code, size.height));
    // The unlock stands first in the expression; with `ok` first, a failed read would skip it and
    // leave the level locked.
    return platform::gfx::Succeeded(texture->UnlockRect(level)) && ok;
}

bool FillLevelCube(IInputStream* stream, platform::gfx::CubeTexture* texture, std::uint32_t level, std::uint32_t code,
                   const S_LEVEL_SIZE& size) {
    platform::gfx::SurfaceDesc desc;
    // One description serves the six faces, which share size and format within a level.
    if (!platform::gfx::Succeeded(texture->GetLevelDesc(level, &desc)) || desc.width != size.width ||
        desc.height != size.height || desc.format != FormatOfCode(code)) {
        return false;
    }
    // The faces of one level lie together in the pack, before the first face of the next smaller
    // level, so the face loop sits inside the level loop.
    for (std::uint32_t face = 0; face < 6; ++face) {
        const auto cubeFace = static_cast<platform::gfx::CubeFace>(face);
        platform::gfx::LockedRect locked;
        if (!platform::gfx::Succeeded(texture->LockRect(cubeFace, level, &locked, nullptr, 0))) return false;
        const bool ok =
            locked.bits != nullptr && locked.pitch > 0 &&
            ReadPlane(stream, static_cast<std::uint8_t*>(locked.bits), static_cast<std::uint32_t>(locked.pitch),
                      G1tLevelBytes(code, size.width, size.height, 1), PlaneRows(code, size.height));
        // Each face is unlocked before the next is locked, also when its read failed.
        if (!platform::gfx::Succeeded(texture->UnlockRect(cubeFace, level)) || !ok) return false;
    }
    return true;
}

bool FillLevelVolume(IInputStream* stream, platform::gfx::VolumeTexture* texture, std::uint32_t level,
                     std::uint32_t code, const S_LEVEL_SIZE& size) {
    platform::gfx::VolumeDesc desc;
    if (!platform::gfx::Succeeded(texture->GetLevelDesc(level, &desc)) || desc.width != size.width ||
        desc.height != size.height || desc.depth != size.depth || desc.format != FormatOfCode(code)) {
        return false;
    }
    platform::gfx::LockedBox locked;
    if (!platform::gfx::Succeeded(texture->LockBox(level, &locked, nullptr, 0))) return false;
    // Taken with depth 1, this is the size of one slice; the slices follow each other in the
    // stream.
    const std::uint64_t sliceBytes = G1tLevelBytes(code, size.width, size.height, 1);
    const std::uint32_t rows = PlaneRows(code, size.height);
    bool ok = locked.bits != nullptr && locked.rowPitch > 0 && locked.slicePitch > 0;
    if (ok) {
        auto* bits = static_cast<std::uint8_t*>(locked.bits);
        const auto rowPitch = static_cast<std::uint32_t>(locked.rowPitch);
        const auto slicePitch = static_cast<std::uint32_t>(locked.slicePitch);
        // The last row needs room only for its data, not for a full pitch: 16 rows of 200 bytes at
        // a pitch of 256 need 15 * 256 + 200 = 4040 bytes of slice pitch.
        const std::uint64_t row = sliceBytes / rows;
        // Every slice's rows must lie inside its slice.
        ok = row <= rowPitch && std::uint64_t{rowPitch} * (rows - 1) + row <= slicePitch;
        // With no padding in rows or slices the whole level is one read. The product fits 32 bits
        // because IsPlausibleTexture has limited the whole image.
        if (ok && row == rowPitch && sliceBytes == slicePitch) {
            ok = ReadExactly(stream, bits, static_cast<std::uint32_t>(sliceBytes * size.depth));
        } else {
            // `ok` in the loop condition stops at the first slice that fails, and control still
            // reaches the unlock.
            for (std::uint32_t z = 0; ok && z < size.depth; ++z) {
                ok = ReadPlane(stream, bits + std::size_t{z} * slicePitch, rowPitch, sliceBytes, rows);
            }
        }
    }
    return platform::gfx::Succeeded(texture->UnlockBox(level)) && ok;
}

// Skips the levels the fitting dropped (from the sizes as stored), then reads every kept level
// into the entry's texture, which must have the fitted sizes.
bool FillPackTexture(IInputStream* stream, S_DX9_GD_TEX_CTX* entry, const S_G1T_TEXTURE_HEADER& header) {
    // Word A as stored, before fitting; sizes and level count below follow the pack, not the
    // created texture.
    const std::uint32_t a = header.a;
    const std::uint32_t code = FormatCodeOf(a);
    const std::uint32_t type = TypeOf(a);
    const std::uint32_t dropped = entry->sampler.levelsToSkip;
    // The count is taken once and cleared, so after filling the entry no longer reports levels to
    // skip.
    entry->sampler.levelsToSkip = 0;
    // Keeps the subtraction below from wrapping and ensures at least one level is left to read.
    if (dropped >= LevelsOf(a)) return false;
    const std::uint32_t kept = LevelsOf(a) - dropped;

    S_LEVEL_SIZE size = TopLevelOf(a);
    // With a stored top of 1024 x 512 and two dropped levels, this skips the bytes of 1024 x 512
    // and 512 x 256; reading then starts at 256 x 128, which becomes level 0 of the texture.
    for (std::uint32_t level = 0; level < dropped; ++level) {
        if (!SkipExactly(stream, G1tLevelBytes(code, size.width, size.height, size.depth) * size.faces)) return false;
        HalveLevel(&size);
    }

    platform::gfx::BaseTexture* texture = entry->platformTexture;
    // A texture with more levels than the pack keeps is accepted; its extra levels are not
    // written.
    if (texture == nullptr || texture->LevelCount() < kept) return false;
    const platform::gfx::ResourceType expected = type == kTextureType2D ? platform::gfx::ResourceType::Texture
                                                 : type == kTextureTypeCube
                                                     ? platform::gfx::ResourceType::CubeTexture
                                                     : platform::gfx::ResourceType::VolumeTexture;
    // The static casts below depend on this test.
    if (texture->Type() != expected) return false;
    for (std::uint32_t level = 0; level < kept; ++level) {
        bool ok;
        switch (type) {
            case kTextureType2D:
                ok = FillLevel2D(stream, static_cast<platform::gfx::Texture*>(texture), level, code, size);
                break;
            case kTextureTypeCube:
                ok = FillLevelCube(stream, static_cast<platform::gfx::CubeTexture*>(texture), level, code, size);
                break;
            default:
                ok = FillLevelVolume(stream, static_cast<platform::gfx::VolumeTexture*>(texture), level, code, size);
                break;
        }
        if (!ok) return false;
        HalveLevel(&size);
    }
    return true;
}

// Points the entry at its n blocks and marks the last; false when they do not fit the area.
bool TakeParameterBlocks(S_DX9_GD_TEX_CTX* entry, std::uint32_t count, std::uint8_t** cursor,
                         std::uint32_t* remaining) {
    // Works on local copies, so the caller's cursor and remaining count move only when the
    // texture's whole run of blocks fits. The marks written into earlier blocks stay even on
    // failure.
    std::uint8_t* block = *cursor;
    std::uint32_t left = *remaining;
    for (std::uint32_t k = 0; k < count; ++k) {
        // The header must fit before its size byte may be read.
        if (left < kParameterBlockHeaderSize) return false;
        // Byte 2 counts the 4-byte words after the header: a value of 3 adds 12 bytes.
        const std::uint32_t bytes = kParameterBlockHeaderSize + std::uint32_t{block[2]} * 4;
        if (left < bytes) return false;
        // Overwrites the stored byte; only the last block of the run gets 1, which lets a reader
        // find the end without a count.
        block[3] = k + 1 == count ? 1 : 0;
        block += bytes;
        left -= bytes;
    }
    // The entry points into the list's area and owns no copy, so that area must stay alive as long
    // as the entry's blocks are used.
    entry->parameters = *cursor;
    *cursor = block;
    *remaining = left;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

bool IsG1tVersion(std::uint32_t version) {
    return std::find(std::begin(kAcceptedVersions), std::end(kAcceptedVersions), version) !=
           std::end(kAcceptedVersions);
}

bool ReadTextureFile(IInputStream* stream, S_DX9_G1T_HEADER* header) {
    if (stream == nullptr || header == nullptr) return false;
    // Large enough for the long form, but only 20 bytes are read at first, since the version
    // inside them decides whether 8 more follow.
    std::uint8_t raw[kG1tLongHeaderSize];
    if (!ReadExactly(stream, raw, kG1tShortHeaderSize)) return false;
    // Filled locally and copied out at the end, so a failure leaves the caller's header unchanged.
    S_DX9_G1T_HEADER read;
    read.magic = LoadLe32(raw);
    read.version = LoadLe32(raw + 4);
    read.unused8 = LoadLe32(raw + 8);
    read.headerSize = LoadLe32(raw + 12);
    read.textureCount = LoadLe32(raw + 16);
    if (read.magic != kG1tMagic || !IsG1tVersion(read.version)) return false;
    std::uint32_t fixed = kG1tShortHeaderSize;
    // Must be read before the skip below, which counts from the end of the fixed part: a "0500"
    // pack with header size 32 has 4 bytes left to skip.
    if (read.version >= kG1tVersionLongHeader) {
        if (!ReadExactly(stream, raw + kG1tShortHeaderSize, kG1tLongHeaderSize - kG1tShortHeaderSize)) return false;
        read.unused20 = LoadLe32(raw + 20);
        read.areaSize = LoadLe32(raw + 24);
        fixed = kG1tLongHeaderSize;
    }
    // A header size inside the header itself would send the reader backwards.
    if (read.headerSize < fixed || !SkipExactly(stream, read.headerSize - fixed)) return false;
    *header = read;
    return true;
}

std::uint32_t FitMipLevels(std::uint32_t* wordA, std::uint32_t levelsToSkip, std::uint32_t maxLog2Size) {
    // Example: 2048 x 1024 with 12 levels, levelsToSkip 1 and maxLog2Size 8. The first step gives
    // log2 sizes 10 and 9 with 11 levels; the second takes off 2 more, giving 256 x 128 with 9
    // levels, and the result is 3.
    std::uint32_t a = *wordA;
    std::uint32_t levels = LevelsOf(a);
    std::uint32_t lw = Log2WidthOf(a);
    std::uint32_t lh = Log2HeightOf(a);
    std::uint32_t ld = Log2DepthOf(a);
    std::uint32_t dropped = 0;
    for (std::uint32_t i = 0; i < levelsToSkip && levels > 1; ++i) {
        if (lw > 0) --lw;
        if (lh > 0) --lh;
        if (ld > 0) --ld;
        --levels;
        ++dropped;
    }
    // Depth does not count towards the limit, though it shrinks along with the other sizes.
    const std::uint32_t largest = std::max(lw, lh);
    if (largest > maxLog2Size) {
        std::uint32_t d = largest - maxLog2Size;
        if (levels > d) {
            levels -= d;
        } else {
            // With too few levels the limit is not reached: 2 levels and an excess of 3 drop just
            // one level and keep the last. A level count of 0 stays 0 and drops nothing.
            d = levels > 0 ? levels - 1 : 0;
            levels = levels > 0 ? 1 : 0;
        }
        // Each size stops at log2 0, so a narrow texture does not wrap below an edge of 1.
        lw -= std::min(lw, d);
        lh -= std::min(lh, d);
        ld -= std::min(ld, d);
        dropped += d;
    }
    *wordA = (a & 0xF000FF0Fu) | levels << 4 | lw << 16 | lh << 20 | ld << 24;
    return dropped;
}

std::uint64_t G1tLevelBytes(std::uint32_t formatCode, std::uint32_t width, std::uint32_t height, std::uint32_t depth) {
    const std::uint32_t bits = BitsPerPixelOfCode(formatCode);
    const bool block = IsBlockCompressedFormatCode(formatCode);
    // Bytes of a strip one pixel wide: four pixels high for block formats, one pixel high
    // otherwise. 256 x 128 at 4 bits in blocks is 256 * 2 * 128 / 4 = 16384 bytes; at 32 bits
    // unblocked it is 256 * 4 * 128 = 131072.
    const std::uint64_t column = block ? bits / 2 : bits / 8;
    std::uint64_t plane = std::uint64_t{width} * column * height;
    if (block) plane /= 4;
    return plane * depth;
}

std::uint64_t G1tImageBytes(std::uint32_t wordA) {
    if (TypeOf(wordA) > kTextureTypeVolume) return 0;
    const std::uint32_t code = FormatCodeOf(wordA);
    S_LEVEL_SIZE size = TopLevelOf(wordA);
    std::uint64_t total = 0;
    // An 8 x 8 texture at 32 bits with 4 levels sums to 256 + 64 + 16 + 4 = 340 bytes; as a cube,
    // six times that, 2040.
    for (std::uint32_t level = 0; level < LevelsOf(wordA); ++level) {
        total += G1tLevelBytes(code, size.width, size.height, size.depth) * size.faces;
        HalveLevel(&size);
    }
    return total;
}

namespace {

// Texture n of a pack held in memory: its header read, the stream standing at its image data.
bool OpenPackTexture(const void* pack, std::uint64_t size, std::uint32_t n, CByteArrayInputStream* texture,
                     S_G1T_TEXTURE_HEADER* read) {
    // The memory stream takes 32-bit positions and lengths, so a larger block is refused before
    // the casts below could cut its size.
    if (pack == nullptr || size > kLargestStreamCount) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(pack);
    CByteArrayInputStream stream;
    if (!stream.Open(bytes, 0, static_cast<std::uint32_t>(size))) return false;
    S_DX9_G1T_HEADER header;
    if (!ReadTextureFile(&stream, &header) || n >= header.textureCount) return false;
    // The offset table lies at the header size; offsets count from there.
    const std::uint64_t slot = std::uint64_t{header.headerSize} + std::uint64_t{n} * 4;
    if (slot + 4 > size) return false;
    const std::uint64_t at = std::uint64_t{header.headerSize} + LoadLe32(bytes + slot);
    if (at >= size) return false;
    // The window runs to the end of the pack, not to the next texture, so only the pack's end
    // bounds the image.
    if (!texture->Open(bytes, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(size - at))) return false;
    // The order matters: the header read must succeed first, which proves that read->bytes lies
    // within size - at and keeps the last subtraction from wrapping.
    return ReadTextureHeader(texture, header.version, read) && IsPlausibleTexture(read->a) &&
           TypeOf(read->a) <= kTextureTypeVolume && G1tImageBytes(read->a) <= size - at - read->bytes;
}

}  // namespace

bool ReadG1tPackTextureSize(const void* pack, std::uint64_t size, std::uint32_t n, std::uint32_t* width,
                            std::uint32_t* height, std::uint32_t* formatCode) {
    CByteArrayInputStream texture;
    S_G1T_TEXTURE_HEADER read;
    if (width == nullptr || height == nullptr || formatCode == nullptr || !OpenPackTexture(pack, size, n, &texture, &read) ||
        TypeOf(read.a) != kTextureType2D) {
        return false;
    }
    // The size as stored, with no levels skipped. The outputs are written only on this success
    // path.
    const S_LEVEL_SIZE top = TopLevelOf(read.a);
    *width = top.width;
    *height = top.height;
    *formatCode = FormatCodeOf(read.a);
    return true;
}

bool FillTextureFromG1tPack(const void* pack, std::uint64_t size, std::uint32_t n, S_DX9_GD_TEX_CTX* entry) {
    if (entry == nullptr) return false;
    CByteArrayInputStream texture;
    S_G1T_TEXTURE_HEADER read;
    if (!OpenPackTexture(pack, size, n, &texture, &read)) return false;
    const std::uint32_t type = TypeOf(read.a);
    const S_LEVEL_SIZE top = TopLevelOf(read.a);
    // Copied before the first change so that a failure can put the whole description back. Levels
    // already written into the texture are not undone.
    const S_DX9_GD_TEX_CTX before = *entry;
    entry->width = static_cast<std::uint16_t>(top.width);
    entry->height = static_cast<std::uint16_t>(top.height);
    entry->depth = static_cast<std::uint16_t>(type == kTextureTypeCube ? 6 : top.depth);
    // FillPackTexture would take a leftover count as levels to skip; here the pack's top level
    // must go into level 0.
    entry->sampler.levelsToSkip = 0;
    entry->formatWord = MakeFormatWord(FormatCodeOf(read.a), type, LevelsOf(read.a));
    if (FillPackTexture(&texture, entry, read)) return true;
    // A texture that does not fit keeps the description of what it holds.
    *entry = before;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Reading packs on the device

CDX9TexContext* CDX9GraphicsDevice::LoadTexture(IInputStream* stream, std::uint32_t levelsToSkip,
                                                std::uint32_t maxLog2Size) {
    S_DX9_G1T_HEADER header;
    if (!ReadTextureFile(stream, &header)) return nullptr;
    // The offset table is not kept, and ReadTextures gets none, so the textures must follow each
    // other in order without gaps.
    if (!SkipExactly(stream, std::uint64_t{header.textureCount} * 4)) return nullptr;
    CDX9TexContext* context = CreateTexContextList(header.textureCount, header.textureCount, header.areaSize);
    if (context == nullptr) return nullptr;
    if (ReadTextures(nullptr, stream, levelsToSkip, maxLog2Size, header, kG1tCreateTextures | kG1tReadData, context) ==
        nullptr) {
        // Gives up the context together with the entries finished before the failure.
        context->Release();
        return nullptr;
    }
    return context;
}

CDX9TexContext* CDX9GraphicsDevice::ReadTextures(const std::uint32_t* offsetTable, IInputStream* stream,
                                                 std::uint32_t levelsToSkip, std::uint32_t maxLog2Size,
                                                 const S_DX9_G1T_HEADER& header, std::uint32_t modeBits,
                                                 CDX9TexContext* context) {
    // The stream must stand just behind the offset table. A null result leaves earlier entries as
    // they were filled; releasing the context is up to the caller.
    if (stream == nullptr || context == nullptr) return nullptr;
    const bool create = (modeBits & kG1tCreateTextures) != 0;
    const bool readData = (modeBits & kG1tReadData) != 0;
    const std::uint32_t count = header.textureCount;
    // Every texture of the pack needs an entry of its own.
    if (count > context->GetCount()) return nullptr;
    S_DX9_GD_TEX_CTX_LIST* list = context->GetList();

    // The parameter-block area, into the list behind its entries; the list's area must hold it.
    const bool areaPresent = header.areaSize != 0 && list != nullptr && list->area != nullptr;
    // The area lies before the first texture header, so it must be read or skipped even when
    // nothing uses it.
    if (header.areaSize != 0) {
        if (readData) {
            if (!areaPresent || header.areaSize > list->areaSize) return nullptr;
            if (!ReadExactly(stream, list->area, header.areaSize)) return nullptr;
        } else if (!SkipExactly(stream, header.areaSize)) {
            return nullptr;
        }
    }
    // One cursor runs through the area for the whole pack: each texture takes its blocks where the
    // previous one stopped.
    std::uint8_t* cursor = areaPresent ? list->area : nullptr;
    std::uint32_t remaining = areaPresent ? std::min(header.areaSize, list->areaSize) : 0;

    for (std::uint32_t i = 0; i < count; ++i) {
        S_DX9_GD_TEX_CTX* entry = context->GetEntry(i);
        if (entry == nullptr) return nullptr;
        S_G1T_TEXTURE_HEADER texture;
        if (!ReadTextureHeader(stream, header.version, &texture) || !IsPlausibleTexture(texture.a)) return nullptr;
        // A texture of unknown type is neither created nor filled and counts as having no image
        // data, but its header is consumed and its parameter blocks are still taken, which keeps
        // the cursor in step for later textures.
        const bool known = TypeOf(texture.a) <= kTextureTypeVolume;
        const std::uint64_t imageBytes = known ? G1tImageBytes(texture.a) : 0;
        const bool fill = readData && known;
        // A header alone must not make the device set aside the storage it names: a texture is
        // made only when the stream still holds all of its image data.
        if (known && create && imageBytes > stream->Remaining()) return nullptr;

        // With an offset table the table tells where the next texture starts: what this one
        // does not read is skipped. Without one, data that is not read is skipped so that the
        // next header is read where it lies.
        std::uint64_t skipAfter = 0;
        if (offsetTable != nullptr && i + 1 < count) {
            // Signed 64-bit arithmetic makes a descending table come out negative instead of
            // wrapping. Offsets 64 and 1112 with an 8-byte header leave 1040 bytes; an image of
            // 1024 that is read leaves 16 to skip. The last texture has no next offset, so nothing
            // is skipped after it.
            const std::int64_t extent = std::int64_t{offsetTable[i + 1]} - std::int64_t{offsetTable[i]} - texture.bytes;
            const std::uint64_t used = fill ? imageBytes : 0;
            if (extent < 0 || static_cast<std::uint64_t>(extent) < used) return nullptr;
            skipAfter = static_cast<std::uint64_t>(extent) - used;
        } else if (offsetTable == nullptr && !fill) {
            skipAfter = imageBytes;
        }

        if (known) {
            // Creation sets the texture and the dropped-level count that the fill on the next line
            // needs.
            if (create && !CreatePackTexture(this, entry, texture, levelsToSkip, maxLog2Size)) return nullptr;
            if (fill && !FillPackTexture(stream, entry, texture)) return nullptr;
        }
        // Comes after the fill because the distance counts from the end of the image data that was
        // read.
        if (!SkipExactly(stream, skipAfter)) return nullptr;

        const std::uint32_t blocks = BlockCountOf(texture.a);
        if (areaPresent && blocks != 0 && !TakeParameterBlocks(entry, blocks, &cursor, &remaining)) return nullptr;
    }
    return context;
}

}  // namespace vhgl
