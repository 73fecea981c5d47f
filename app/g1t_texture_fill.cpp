/*
 * Copies one texture of a G1T pack in memory into a texture that already exists, creating nothing.
 * The pack header, the offset table and the texture's own header are checked first, then type,
 * format, size and level count against the target, and last the bytes of all levels to be copied.
 * After that the levels are locked and written from the largest down, and the sampler codes are
 * taken over once all have succeeded.
 */
#include "app/g1t_texture_fill.h"

#include <algorithm>
#include <cstring>

#include "engine/device/g1t_reader.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "platform/gfx/device.h"

namespace {

// Built byte by byte, so the address needs no alignment and the host's byte order does not matter.
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

}  // namespace

bool CreateTextureFromG1tImage(const void* image, std::size_t size, vhgl::CDX9Texture* texture, std::uint32_t n) {
    if (image == nullptr || texture == nullptr) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(image);
    if (size < vhgl::kG1tShortHeaderSize || Le32(bytes) != vhgl::kG1tMagic) return false;
    const std::uint32_t version = Le32(bytes + 4);
    if (!vhgl::IsG1tVersion(version)) return false;
    // Kept in 64 bits so that the bounds sums cannot wrap: a count of 0x40000000 times 4 would be
    // 0 in 32 bits and pass the check.
    const std::uint64_t table = Le32(bytes + 12);
    const std::uint32_t count = Le32(bytes + 16);
    const std::uint32_t fixed =
        version >= vhgl::kG1tVersionLongHeader ? vhgl::kG1tLongHeaderSize : vhgl::kG1tShortHeaderSize;
    if (table < fixed || n >= count || table + std::uint64_t{count} * 4 > size) return false;

    // The stored offset counts from the start of the table, not of the image: a table at 32 and an
    // offset of 8 give 40.
    const std::uint64_t at = table + Le32(bytes + table + std::uint64_t{n} * 4);
    if (at + vhgl::kG1tTextureHeaderSize > size) return false;
    const std::uint32_t a = Le32(bytes + at);
    const std::uint32_t b = Le32(bytes + at + 4);
    std::uint64_t data = at + vhgl::kG1tTextureHeaderSize;
    if ((b >> 28) != 0 && version >= vhgl::kG1tVersionExtendedHeaders) data += vhgl::kG1tExtendedHeaderSize;

    const std::uint32_t type = a & 0xFu;
    const std::uint32_t levels = (a >> 4) & 0xFu;
    const std::uint32_t code = (a >> 8) & 0xFFu;
    // Sizes are stored as powers of two in four bits each: 9 means 512, and the range is 1 to
    // 32768.
    const std::uint32_t width = 1u << ((a >> 16) & 0xFu);
    const std::uint32_t height = 1u << ((a >> 20) & 0xFu);
    vhgl::S_DX9_GD_TEX_CTX& entry = texture->entry;
    platform::gfx::BaseTexture* base = entry.platformTexture;
    auto* target = base != nullptr && base->Type() == platform::gfx::ResourceType::Texture
                       ? static_cast<platform::gfx::Texture*>(base)
                       : nullptr;
    if (target == nullptr || type != vhgl::kTextureType2D || code != entry.FormatCode() || width != entry.width ||
        height != entry.height) {
        return false;
    }
    const std::uint32_t kept = target->LevelCount();
    // Surplus levels in the image are ignored: of 10 stored levels, a texture with 8 takes the
    // first 8.
    if (levels < kept || kept == 0) return false;

    // Every level the texture takes must lie inside the image before anything is written.
    std::uint64_t total = 0;
    for (std::uint32_t level = 0, w = width, h = height; level < kept; ++level) {
        total += vhgl::G1tLevelBytes(code, w, h, 1);
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
    }
    if (data + total > size) return false;

    const bool block = vhgl::IsBlockCompressedFormatCode(code);
    for (std::uint32_t level = 0, w = width, h = height; level < kept; ++level) {
        const std::uint64_t levelBytes = vhgl::G1tLevelBytes(code, w, h, 1);
        // A block-compressed level is copied by rows of 4x4 blocks: height 64 gives 16 rows, so
        // 2048 bytes make 128 a row. Heights 2 and 1 still fill one row.
        const std::uint32_t rows = block ? std::max(h / 4, 1u) : h;
        const std::uint64_t row = levelBytes / rows;
        platform::gfx::LockedRect locked;
        if (!platform::gfx::Succeeded(target->LockRect(level, &locked, nullptr, 0))) return false;
        const bool fits = locked.bits != nullptr && locked.pitch > 0 && row <= static_cast<std::uint64_t>(locked.pitch);
        if (fits) {
            auto* out = static_cast<std::uint8_t*>(locked.bits);
            if (row == static_cast<std::uint64_t>(locked.pitch)) {
                std::memcpy(out, bytes + data, static_cast<std::size_t>(levelBytes));
            } else {
                for (std::uint32_t r = 0; r < rows; ++r) {
                    std::memcpy(out + std::size_t{r} * static_cast<std::size_t>(locked.pitch),
                                bytes + data + std::uint64_t{r} * row, static_cast<std::size_t>(row));
                }
            }
        }
        // Unlocks before looking at the fit, so a refused level does not stay locked. A failure
        // here leaves the earlier levels replaced and the sampler codes as they were.
        if (!platform::gfx::Succeeded(target->UnlockRect(level)) || !fits) return false;
        data += levelBytes;
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
    }
    // Only the low byte changes: 0x1234 with a low byte of 0x56 in the header word becomes 0x1256.
    entry.sampler.address = static_cast<std::uint16_t>((entry.sampler.address & 0xFF00u) | (b & 0xFFu));
    entry.sampler.filter = static_cast<std::uint8_t>((b >> 12) & 0xFFu);
    return true;
}
