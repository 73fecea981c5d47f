#include <cstdint>
#include <vector>

#include "march/figures/gunzei_manager.h"

int CGunzeiManager::CollectPlayerArmiesInRect(std::vector<std::int32_t>* out, int x, int y, int width, int height) {
    // Every visible formation has a node of the visible list, so the list bounds the count.
    std::vector<std::int32_t> found(visible.capacity);
    const int count = SelectArmiesInRect(found.data(), x, y, width, height);
    if (out != nullptr) out->insert(out->end(), found.begin(), found.begin() + count);
    return count;
}
