/*
 * Records effect starts in one shared list and answers handle queries from it, drawing nothing. A
 * handle is its entry's position plus one, so the first start gives 1, and erasing a single entry
 * would shift the later handles.
 */
#include "render/provisional_effects.h"

std::vector<SProvisionalEffect>& ProvisionalEffects() {
    static std::vector<SProvisionalEffect> effects;
    return effects;
}

std::int32_t PlayEffectAt(int kind, float /*x*/, float /*y*/, float /*z*/, float /*scale*/) {
    std::vector<SProvisionalEffect>& effects = ProvisionalEffects();
    const std::int32_t handle = static_cast<std::int32_t>(effects.size()) + 1;
    effects.push_back({kind, handle, true});
    return handle;
}

bool IsEffectRunning(std::int32_t handle) {
    const std::vector<SProvisionalEffect>& effects = ProvisionalEffects();
    // The sign is tested before the cast, which would turn a negative handle into a huge index.
    return handle > 0 && static_cast<std::size_t>(handle) <= effects.size() && effects[static_cast<std::size_t>(handle) - 1].running;
}

void StopEffect(std::int32_t handle) {
    std::vector<SProvisionalEffect>& effects = ProvisionalEffects();
    if (handle > 0 && static_cast<std::size_t>(handle) <= effects.size()) effects[static_cast<std::size_t>(handle) - 1].running = false;
}
