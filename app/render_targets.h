// The render-texture set that the render side shares: nine entries of five texture references.
// Slot 0 of each entry is the entry's render texture, made here at the screen size in effect;
// the render side fills the other four. One set, allocated from the game heap on first use and
// remade after a change of the screen mode.
#pragma once

#include <array>
#include <cstdint>

namespace vhgl {
class CResource;
}

inline constexpr int kRenderTargetEntryCount = 9;
inline constexpr int kRenderTargetSlotCount = 5;

// What each entry's render texture is made with (as the device's texture creation takes them).
struct RenderTargetParams {
    std::uint32_t formatKind;
    std::uint32_t usage;
};

// Entry 1, the scene depth written as a colour, is one 32-bit float: the depth of the far ground
// lies close below 1, where a half float's steps are too coarse for the fog's distances.
inline constexpr std::array<RenderTargetParams, kRenderTargetEntryCount> kRenderTargetParams = {{
    {1, 0},
    {2, 0},
    {3, 0},
    {1, 1},
    {1, 1},
    {1, 1},
    {1, 1},
    {1, 1},
    {1, 1},
}};

struct RenderTargetEntry {
    // Counted references to textures; null for an empty slot.
    std::array<vhgl::CResource*, kRenderTargetSlotCount> textures{};
};

struct RenderTargetSet {
    std::array<RenderTargetEntry, kRenderTargetEntryCount> entries{};
};

// When the set does not exist: allocates it from the game heap, clears its entries and makes
// every entry's render texture. True when the set exists afterwards; false when the heap had no
// room (no set, so no texture; a later call tries again).
[[nodiscard]] bool InitRenderTargetSet();
// The set, null before InitRenderTargetSet succeeded and after DestroyRenderTargetSet.
[[nodiscard]] RenderTargetSet* GetRenderTargetSet();
// Makes the render texture of entries 0 to 8 at the screen size in effect with the parameters of
// the table. True when all nine were made.
[[nodiscard]] bool RecreateRenderTargets(RenderTargetSet& set);
// Releases the entry's five references (last to first), then, under the graphics lock, asks the
// device for a texture of one level and stores it in slot 0. False, with the entry empty, when
// the device cannot make it; the lock is released either way.
[[nodiscard]] bool CreateRenderTarget(RenderTargetEntry& entry, std::uint32_t width, std::uint32_t height,
                                      std::uint32_t formatKind, std::uint32_t usage);
// Releases the five references of each of the nine entries.
void ReleaseRenderTargets(RenderTargetSet& set);
// Shutdown: releases the references, destroys the set and gives it back to the game heap.
void DestroyRenderTargetSet();

// ---------------------------------------------------------------------------------------------
// Drawing into the render textures of the set, on the graphics device's render-target stack

namespace vhgl {
class CDX9Texture;
struct S_DX9_GD_TEX_CTX;
}  // namespace vhgl

// The render texture of entry `texture` (slot 0), null for an entry outside the set, an empty one
// or no set.
[[nodiscard]] vhgl::CDX9Texture* RenderTextureOfSetTexture(int texture);
// Its sampling entry, as sprites and shaders take a texture; null as above.
[[nodiscard]] const vhgl::S_DX9_GD_TEX_CTX* RenderTextureOfSet(int texture);
// Binds the render texture of entry `texture` as the only colour target, with the device's depth
// surface when `withDepth`, its viewport over the whole texture. False, with nothing pushed, when
// there is no such texture, no device or the device refuses (outside a scene, say).
[[nodiscard]] bool PushRenderTextureTarget(int texture, bool withDepth);
// Clears colour, depth and stencil of the bound targets to transparent black, depth 1 and stencil
// 0, when the texture's push is the one in force; nothing otherwise.
void ClearRenderTextureTarget(int texture);
// After a device reset: every render texture of the set is cleared once, each in a scene of its
// own with the texture bound as the target (transparent black, depth 1, stencil 0). Nothing
// without a device or a set, or while the device is in a scene.
void ClearRenderTargetTextures();
// Undoes the last PushRenderTextureTarget: the targets before it come back. A push that failed
// pops nothing, so pushes and pops may be paired whatever the pushes gave.
void PopRenderTextureTarget();
// Pushes still in force (the failed ones counted too), for tests.
[[nodiscard]] int RenderTexturePushDepth();

// The render targets' graphics quality, which the settings switch while the render manager
// exists (the strategy frame marks it).
struct RenderTargetQuality {
    bool managerExists = false;
    int quality = -1;
    int switches = 0;
};
[[nodiscard]] RenderTargetQuality& GetRenderTargetQuality();
