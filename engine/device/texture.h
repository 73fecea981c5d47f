// Textures and surfaces of the device: the texture context entry that a sampler stage binds, the
// texture object (plain textures to be filled by the caller, and render-target textures whose
// levels are surface objects), and the surface object of render targets and depth buffers.
//
// Every object here lives in the device's allocator (category 5) and is given back through its
// OnLastRelease; destructors free nothing.
#pragma once

#include <cstdint>

#include "engine/device/graphics_device.h"
#include "engine/system/resource.h"

namespace platform::gfx {
class BaseTexture;
class Surface;
}  // namespace platform::gfx

namespace vhgl {

// Texture types of the format word.
inline constexpr std::uint32_t kTextureType2D = 0;
inline constexpr std::uint32_t kTextureTypeCube = 1;
inline constexpr std::uint32_t kTextureTypeVolume = 2;

// Sampler codes a new texture starts with (the state cache's code tables).
inline constexpr std::uint32_t kAddressCodeClamp = 1;
inline constexpr std::uint32_t kFilterCodeLinear = 1;
inline constexpr std::uint32_t kMipFilterCodeNone = 0;
inline constexpr std::uint32_t kMipFilterCodeLinear = 2;

// The format word of an entry: bits 0-7 format code, 8-10 texture type, 11-15 level count.
[[nodiscard]] constexpr std::uint16_t MakeFormatWord(std::uint32_t formatCode, std::uint32_t type,
                                                     std::uint32_t levels) {
    return static_cast<std::uint16_t>((formatCode & 0xFFu) | (type & 0x7u) << 8 | (levels & 0x1Fu) << 11);
}

// A texture context entry: one texture with its sampler settings, directly bindable to a sampler
// stage (CDX9GraphicsDevice::SetTexture).
struct S_DX9_GD_TEX_CTX {
    // 2-D, cube or volume texture with one reference; null when creation failed.
    platform::gfx::BaseTexture* platformTexture = nullptr;
    // The texture's first tagged parameter block inside its pack's parameter area; null when it
    // has none. A block: 16-bit key, 8-bit payload size in 32-bit words, 8-bit last flag, payload.
    std::uint8_t* parameters = nullptr;
    S_DX9_SAMPLER_DESC sampler;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t depth = 0;  // 1 for 2-D, 6 for cube textures
    std::uint16_t formatWord = 0;

    [[nodiscard]] std::uint32_t FormatCode() const { return formatWord & 0xFFu; }
    [[nodiscard]] std::uint32_t TextureType() const { return (formatWord >> 8) & 0x7u; }
    [[nodiscard]] std::uint32_t LevelCount() const { return (formatWord >> 11) & 0x1Fu; }
};

// A render target, a depth buffer, a back buffer or a level of a render-target texture.
class CDX9Surface final : public CResource {
public:
    CDX9Surface() = default;
    ~CDX9Surface() override;

    // Viewport (and scissor rectangle, the same) as given, or both over the whole surface; both
    // mark the viewport changed.
    void SetViewport(const S_DX9_VIEWPORT& viewport);
    void ResetViewport();

    // A level of a texture only takes its count back to 1 (it dies with its texture). Any other
    // surface leaves the render-target surface list (when listed) under the device lock,
    // releases its stand-in surface and gives its memory back.
    void OnLastRelease() override;

    platform::gfx::Surface* platformSurface = nullptr;  // one reference
    CDX9Surface* next = nullptr;                   // render-target surface list
    std::uint32_t formatCode = 0;
    std::uint32_t multisampleCode = 0;
    std::uint32_t width = 0;  // from the surface description
    std::uint32_t height = 0;
    std::uint8_t listed = 0;
    std::uint8_t ownedByTexture = 0;
    std::uint8_t srgb = 0;
    std::uint8_t viewportChanged = 0;
    S_DX9_SURFACE_RECT viewport;
    S_DX9_SURFACE_RECT scissor;

private:
    friend class CDX9GraphicsDevice;
};

// Lock modes of CDX9Texture::LockRect.
inline constexpr std::uint32_t kTextureLockReadOnly = 0;
inline constexpr std::uint32_t kTextureLockWrite = 1;  // no-overwrite for listed textures
inline constexpr std::uint32_t kTextureLockPlain = 2;

class CDX9Texture final : public CResource {
public:
    CDX9Texture() = default;
    ~CDX9Texture() override;

    // Locks a level of a 2-D texture; returns the row pitch and writes the first byte to *bits
    // (null and 0 without a texture, for another type, or when the lock fails).
    [[nodiscard]] std::int32_t LockRect(void** bits, std::uint32_t level, std::uint32_t mode);
    void UnlockRect(std::uint32_t level);
    // The surface object of a level (render-target textures), or null.
    [[nodiscard]] CDX9Surface* GetSurface(std::uint32_t level) const;
    // Level surfaces behind the texture: one per level, six per level for cube textures.
    [[nodiscard]] std::uint32_t SurfaceCount() const;

    // A listed texture leaves its render-target list under the device lock; every level
    // surface's stand-in surface and the stand-in texture are released; the memory is given back.
    void OnLastRelease() override;

    S_DX9_GD_TEX_CTX entry;
    std::uint8_t listed = 0;  // in a render-target texture list, re-created after a reset
    CDX9Texture* next = nullptr;
    CDX9Surface* levels = nullptr;  // levels[level] (cube: levels[level * 6 + face]); null for plain textures

private:
    friend class CDX9GraphicsDevice;
};

// Fills an entry with what a new texture starts with: clamp addressing, linear filters, linear
// mip filter with more than one level (none otherwise), no anisotropy, top mip level, no sRGB,
// no LOD bias, depth 1, type 2-D.
void InitTextureEntry(S_DX9_GD_TEX_CTX* entry, std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                      std::uint32_t formatCode);

}  // namespace vhgl
