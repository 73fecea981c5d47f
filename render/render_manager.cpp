#include "render/render_manager.h"

namespace {

std::vector<std::uint32_t>& Masks() {
    static std::vector<std::uint32_t> masks;
    return masks;
}

}  // namespace

// The game draws layers every frame for hours: only the latest masks are kept.
constexpr std::size_t kKeptMasks = 256;

void CRenderManager::DrawEffectLayers(std::uint32_t mask, int /*pass*/) {
    std::vector<std::uint32_t>& masks = Masks();
    if (masks.size() >= kKeptMasks) masks.erase(masks.begin());
    masks.push_back(mask & 0x3FFFu);
}

const std::vector<std::uint32_t>& CRenderManager::DrawnLayerMasks() { return Masks(); }

void CRenderManager::ClearDrawnLayerMasks() { Masks().clear(); }
