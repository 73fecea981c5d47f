/*
 * Creates, locks and destroys textures, and the surfaces that give access to the levels of
 * render-target textures. A plain texture has just its platform texture; a render-target texture
 * also carries one surface object per level in the same memory block and is linked into a device
 * list. That shared block shapes the lifetime rules: an owned surface never frees itself, and the
 * texture's last release tears down its surfaces before freeing the whole block. List changes here
 * happen under the device lock.
 */
#include "engine/device/texture.h"

#include <cassert>
#include <cstddef>
#include <limits>
#include <new>

#include "engine/device/graphics_device.h"
#include "platform/gfx/device.h"

namespace vhgl {
namespace {

// Serves the surface list and both texture lists. An object missing from the given list is passed
// over silently, so the caller must pick the list the object was linked into, and must hold the
// device lock.
template <class Object>
void UnlinkTexture(Object*& head, Object* object) {
    for (Object** link = &head; *link != nullptr; link = &(*link)->next) {
        if (*link == object) {
            *link = object->next;
            object->next = nullptr;
            return;
        }
    }
}

// Levels of a whole chain down to 1 x 1.
std::uint32_t FullChain(std::uint32_t width, std::uint32_t height) {
    // The larger side decides: 256 x 64 is halved 8 times to reach 1, which gives 9 levels. Odd
    // sizes round down, so 300 x 200 also gives 9. A size of 0 x 0 still counts as one level.
    std::uint32_t largest = width > height ? width : height;
    std::uint32_t levels = 1;
    while (largest > 1) {
        largest >>= 1;
        ++levels;
    }
    return levels;
}

// Only a write lock depends on listed: it asks for no-overwrite on a listed texture and for no
// flags otherwise. Unknown modes fall back to no flags.
std::uint32_t LockFlagsOfMode(std::uint32_t mode, bool listed) {
    switch (mode) {
        case kTextureLockReadOnly:
            return platform::gfx::kLockReadOnly;
        case kTextureLockWrite:
            return listed ? platform::gfx::kLockNoOverwrite : 0u;
        default:
            return 0u;
    }
}

// The type is checked before the downcast, so a cube texture yields null instead of a wrongly
// typed pointer.
platform::gfx::Texture* AsTexture2D(platform::gfx::BaseTexture* texture) {
    if (texture == nullptr || texture->Type() != platform::gfx::ResourceType::Texture) return nullptr;
    return static_cast<platform::gfx::Texture*>(texture);
}

}  // namespace

// Resets the whole sampler but leaves platformTexture alone. Callers may therefore set the
// platform texture first, but must make sampler changes of their own afterwards.
void InitTextureEntry(S_DX9_GD_TEX_CTX* entry, std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                      std::uint32_t formatCode) {
    entry->parameters = nullptr;
    entry->sampler = S_DX9_SAMPLER_DESC{};
    // The same code goes into two adjacent 4-bit fields; the filter below is packed the same way.
    entry->sampler.address = static_cast<std::uint16_t>(kAddressCodeClamp | kAddressCodeClamp << 4);
    entry->sampler.filter = static_cast<std::uint8_t>(kFilterCodeLinear | kFilterCodeLinear << 4);
    // A single level has nothing to blend between, so mip filtering is turned on only from two
    // levels up.
    entry->sampler.mipFilter = static_cast<std::uint8_t>(levels > 1 ? kMipFilterCodeLinear : kMipFilterCodeNone);
    entry->width = static_cast<std::uint16_t>(width);
    entry->height = static_cast<std::uint16_t>(height);
    entry->depth = 1;
    entry->formatWord = MakeFormatWord(formatCode, kTextureType2D, levels);
}

// ---------------------------------------------------------------------------------------------
// Surfaces

CDX9Surface::~CDX9Surface() = default;

// The scissor follows the viewport, so a separate scissor has to be set after this call. The
// change flag is raised even when the rectangle is the same as before.
void CDX9Surface::SetViewport(const S_DX9_VIEWPORT& rect) {
    viewport = S_DX9_SURFACE_RECT{rect.x, rect.y, rect.width, rect.height};
    scissor = viewport;
    viewportChanged = 1;
}

void CDX9Surface::ResetViewport() {
    viewport = S_DX9_SURFACE_RECT{0, 0, width, height};
    scissor = viewport;
    viewportChanged = 1;
}

void CDX9Surface::OnLastRelease() {
    // An owned surface lies inside its texture's memory block and must not be freed alone. Its
    // count goes back to 1, so it stays usable until the texture destroys it.
    if (ownedByTexture != 0) {
        SetRefCount(1);
        return;
    }
    CDX9GraphicsDevice* device = GetGraphicsDevice();
    assert(device != nullptr && "a surface outlived its device");
    if (listed != 0) {
        device->LockDevice();
        UnlinkTexture(device->RenderTargetSurfaces(), this);
        device->UnlockDevice();
    }
    if (platformSurface != nullptr) platformSurface->Release();
    platformSurface = nullptr;
    IMemoryAllocator* allocator = device->GetAllocator();
    this->~CDX9Surface();
    allocator->Free(this);
}

// ---------------------------------------------------------------------------------------------
// Textures

CDX9Texture::~CDX9Texture() = default;

// Textures made without surface objects have no levels array and report 0. A cube has six faces
// per level, so 3 levels give 18 surfaces.
std::uint32_t CDX9Texture::SurfaceCount() const {
    if (levels == nullptr) return 0;
    const std::uint32_t perLevel = entry.TextureType() == kTextureTypeCube ? 6 : 1;
    return entry.LevelCount() * perLevel;
}

// Returns the row pitch, with 0 meaning failure. The caller's pointer is cleared first, so it
// never keeps an old address after a failed lock. Only 2D textures can be locked here.
std::int32_t CDX9Texture::LockRect(void** bits, std::uint32_t level, std::uint32_t mode) {
    if (bits != nullptr) *bits = nullptr;
    platform::gfx::Texture* texture = AsTexture2D(entry.platformTexture);
    if (texture == nullptr || bits == nullptr) return 0;
    platform::gfx::LockedRect locked;
    if (!platform::gfx::Succeeded(texture->LockRect(level, &locked, nullptr, LockFlagsOfMode(mode, listed != 0)))) {
        return 0;
    }
    *bits = locked.bits;
    return locked.pitch;
}

void CDX9Texture::UnlockRect(std::uint32_t level) {
    platform::gfx::Texture* texture = AsTexture2D(entry.platformTexture);
    if (texture != nullptr) (void)texture->UnlockRect(level);
}

// The index runs over all surfaces, cube faces included. The pointer comes without an added
// reference and is valid only while the texture lives.
CDX9Surface* CDX9Texture::GetSurface(std::uint32_t level) const {
    if (levels == nullptr || level >= SurfaceCount()) return nullptr;
    return &levels[level];
}

void CDX9Texture::OnLastRelease() {
    CDX9GraphicsDevice* device = GetGraphicsDevice();
    assert(device != nullptr && "a texture outlived its device");
    if (listed != 0) {
        device->LockDevice();
        // Cube and 2D render targets are kept in separate lists, so the texture type selects the
        // one to search.
        if (entry.TextureType() == kTextureTypeCube) {
            UnlinkTexture(device->RenderTargetCubeTextures(), this);
        } else {
            UnlinkTexture(device->RenderTargetTextures(), this);
        }
        device->UnlockDevice();
    }
    // Counted while the entry and the levels array are still intact; the result is 0 for a texture
    // without surfaces.
    const std::uint32_t surfaces = SurfaceCount();
    for (std::uint32_t i = 0; i < surfaces; ++i) {
        CDX9Surface& surface = levels[i];
        // Released directly, because going through the surface's own last release would only set
        // its count back to 1. The destructor is called by hand since the surfaces were built in
        // place, and the single Free below returns their memory with the texture's.
        if (surface.platformSurface != nullptr) surface.platformSurface->Release();
        surface.platformSurface = nullptr;
        surface.~CDX9Surface();
    }
    if (entry.platformTexture != nullptr) entry.platformTexture->Release();
    entry.platformTexture = nullptr;
    IMemoryAllocator* allocator = device->GetAllocator();
    this->~CDX9Texture();
    allocator->Free(this);
}

// ---------------------------------------------------------------------------------------------
// Creation on the device

CDX9Texture* CDX9GraphicsDevice::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                               std::uint32_t formatCode, std::uintptr_t extra) {
    if (platformDevice_ == nullptr) return nullptr;
    void* memory = allocator_->AllocZero(static_cast<std::int32_t>(sizeof(CDX9Texture)), kDeviceTag);
    if (memory == nullptr) return nullptr;

    const S_DX9_HOOK_TEXTURE params{platformDevice_, width, height, levels, formatCode, extra};
    void* out = nullptr;
    // The texture object is constructed only after the hook succeeds, so a failure has just raw
    // memory to give back.
    if (CallCreationHook(kCreateTextureHook, &out, &params) < 0 || out == nullptr) {
        allocator_->Free(memory);
        return nullptr;
    }
    auto* platformTexture = static_cast<platform::gfx::Texture*>(out);
    auto* texture = new (memory) CDX9Texture();
    texture->entry.platformTexture = platformTexture;
    // Levels 0 asks for the whole chain: the entry counts the levels the texture has.
    InitTextureEntry(&texture->entry, width, height, levels != 0 ? levels : platformTexture->LevelCount(), formatCode);
    texture->SetRefCount(1);
    return texture;
}

// Returns a listed texture with one reference, or null. The texture and its surfaces share one
// allocation, so all of them are freed together.
CDX9Texture* CDX9GraphicsDevice::CreateTextureWithSurfaces(std::uint32_t width, std::uint32_t height,
                                                           std::uint32_t levels, std::uint32_t formatCode,
                                                           std::uint32_t multisampleCode, std::uint32_t srgb) {
    if (platformDevice_ == nullptr) return nullptr;
    // Levels 0 asks for the whole chain; each level needs its surface object.
    if (levels == 0) levels = FullChain(width, height);
    // Summed in 64 bits so that a huge level count cannot wrap around, then checked against the
    // signed 32-bit size the allocator takes.
    const std::uint64_t bytes = sizeof(CDX9Texture) + std::uint64_t{levels} * sizeof(CDX9Surface);
    if (bytes > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return nullptr;
    void* memory = allocator_->AllocZero(static_cast<std::int32_t>(bytes), kDeviceTag);
    if (memory == nullptr) return nullptr;

    const S_DX9_HOOK_RT_TEXTURE params{platformDevice_, width, height, levels, formatCode, multisampleCode, srgb};
    void* out = nullptr;
    if (CallCreationHook(kCreateRenderTargetTextureHook, &out, &params) < 0 || out == nullptr) {
        allocator_->Free(memory);
        return nullptr;
    }
    auto* platformTexture = static_cast<platform::gfx::Texture*>(out);
    auto* texture = new (memory) CDX9Texture();
    texture->entry.platformTexture = platformTexture;
    InitTextureEntry(&texture->entry, width, height, levels, formatCode);
    // Must follow InitTextureEntry, which resets the sampler. Only the value 1 switches this on,
    // while the surfaces below store the low byte of whatever was passed.
    if (srgb == 1) texture->entry.sampler.srgb = 1;
    texture->listed = 1;
    texture->SetRefCount(1);

    // The surfaces start right behind the texture object, so its size must be a multiple of their
    // alignment.
    static_assert(sizeof(CDX9Texture) % alignof(CDX9Surface) == 0);
    texture->levels = reinterpret_cast<CDX9Surface*>(static_cast<std::byte*>(memory) + sizeof(CDX9Texture));
    for (std::uint32_t level = 0; level < levels; ++level) {
        auto* surface = new (&texture->levels[level]) CDX9Surface();
        surface->ownedByTexture = 1;
        // The surface keeps this platform reference until the texture's last release gives it
        // back.
        surface->platformSurface = platformTexture->GetSurfaceLevel(level);
        surface->formatCode = formatCode;
        surface->multisampleCode = multisampleCode;
        surface->srgb = static_cast<std::uint8_t>(srgb);
        platform::gfx::SurfaceDesc desc;
        // The size is read from the platform surface, since each level has its own dimensions.
        if (surface->platformSurface != nullptr && platform::gfx::Succeeded(surface->platformSurface->GetDesc(&desc))) {
            surface->width = desc.width;
            surface->height = desc.height;
        }
        // Starts out covering the whole level, as ResetViewport would set it, but without raising
        // the change flag.
        surface->viewport = S_DX9_SURFACE_RECT{0, 0, surface->width, surface->height};
        surface->scissor = surface->viewport;
        surface->SetRefCount(1);
    }

    // Linked once all surfaces are built, so code walking the list under the lock finds a complete
    // texture.
    LockDevice();
    texture->next = renderTargetTextures_;
    renderTargetTextures_ = texture;
    UnlockDevice();
    return texture;
}

}  // namespace vhgl
