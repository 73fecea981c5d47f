// The player's armies inside a rectangle of the screen, for the map screen's drag frame.
#include <cstdint>
#include <vector>

#include "app/screen_settings.h"
#include "engine/system/matrix.h"
#include "march/figures/gunzei_formation.h"
#include "march/figures/gunzei_manager.h"
#include "march/gunzei_func.h"
#include "render/view_set.h"
#include "stage/core/stage_position.h"

namespace {

// The army takes part in a group order of the player: his own army (not a travelling party),
// neither wiped out nor merged, its officers with it, and not bound in a battle.
bool IsRectCandidate(const CGunzeiFunc& army) {
    constexpr std::uint16_t kOutOfAction = static_cast<std::uint16_t>(gunzei_flag::kWipedOut | gunzei_flag::kMerged);
    constexpr int kRectBattleState = 13;
    return army.IsActive() && (army.flags & kOutOfAction) == 0 && !army.IsTravellingParty() &&
           army.IsPlayerControlled() && army.IsPlayerForceArmy() && !army.HasOfficerAway() &&
           army.CurrentState() != kRectBattleState;
}

}  // namespace

int CGunzeiManager::CollectPlayerArmiesInRect(std::vector<std::int32_t>* out, int x, int y, int width, int height) {
    // The main view's projection onto the screen in effect, as the plates over the figures use it.
    const vhgl::CCamera& camera = GetMainView();
    const float halfWidth = static_cast<float>(GetScreenWidth()) * 0.5f;
    const float halfHeight = static_cast<float>(GetScreenHeight()) * 0.5f;
    int count = 0;
    for (std::uint32_t i = 0; i < CGunzeiFunc::kCount; ++i) {
        CGunzeiFunc* army = GetGunzeiFunc(i);
        if (army == nullptr || !IsRectCandidate(*army)) continue;
        const CGunzeiFormation* figure = army->figure;
        if (figure == nullptr || (figure->flags & formation_flag::kHidden) != 0) continue;
        vhgl::S_VECTOR4 world{};
        GridToWorldPosition(&world, SGridPoint{figure->position.x, figure->position.z});
        const vhgl::S_VECTOR4 h = vhgl::Vec4Transform(world, camera.viewProjection);
        const float w = h.w != 0.0f ? h.w : 1.0f;
        const float sx = h.x / w * halfWidth + halfWidth;
        const float sy = -h.y / w * halfHeight + halfHeight;
        if (sx < static_cast<float>(x) || sx > static_cast<float>(x + width) || sy < static_cast<float>(y) ||
            sy > static_cast<float>(y + height))
            continue;
        if (out != nullptr) out->push_back(army->GetIndex());
        ++count;
    }
    return count;
}
