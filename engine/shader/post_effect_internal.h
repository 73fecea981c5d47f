// Small helpers the post-effect sources share.
#pragma once

#include <cstdint>

#include "engine/device/texture.h"

namespace vhgl::pe {

// A functor argument truncated toward zero; 0 when it does not fit.
[[nodiscard]] inline std::int32_t Truncate(float value) {
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
    return static_cast<std::int32_t>(value);
}

// The slot takes the texture (a reference added) and drops its old one.
inline void Hold(CDX9Texture*& slot, CDX9Texture* texture) {
    if (texture != nullptr) texture->AddRef();
    if (slot != nullptr) slot->Release();
    slot = texture;
}

// The sRGB flag of a texture's first surface (0 for plain textures).
[[nodiscard]] inline std::uint8_t FirstSurfaceSrgb(const CDX9Texture* texture) {
    const CDX9Surface* surface = texture->GetSurface(0);
    return surface != nullptr ? surface->srgb : 0;
}

}  // namespace vhgl::pe
