// What stands and burns on a city while it is in view: the workshop fires, the guards on the
// walls and the torches by the city's owner and prosperity, and the damage effect when its
// weakest wall or gate has fallen to a fifth of the ceiling. Each is made only where its slot is
// empty, so a running garrison is left alone and a failed start is tried again next frame. The
// guards are flags of the unit figures on the wall's stands, in the owner's colour with its
// ruler's key.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "battle/figures/unit_model_manager.h"
#include "data/city.h"
#include "data/city_taikyuu.h"
#include "data/force.h"
#include "data/game.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "rules/city_values.h"
#include "stage/core/stage_position.h"
#include "stage/objects/city_object.h"

namespace {

constexpr int kGarrisonLastCity = 59;
constexpr int kLastForce = 59;
constexpr int kLastOfficer = 1299;
constexpr int kWorkshopModel = 224;
constexpr int kTorchEffect = 233;
constexpr int kFireEffect = 241;
constexpr int kDamageEffect = 311;
constexpr int kFirstGuardStand = 25;
constexpr int kFirstTorchPoint = 55;
constexpr int kFirstFirePoint = 103;

// A layout without a stand or point there leaves the matrix at the origin.
bool IsZeroPoint(const vhgl::S_MATRIX& m) { return std::fabs(m.m[3][0]) <= 1.1920929e-05f; }

vhgl::S_VECTOR4 TranslationOf(const vhgl::S_MATRIX& m) { return {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f}; }

// Removes the guard's figure from the manager when it still has it, and empties the slot.
void RemoveGuard(std::int32_t& figure) {
    if (!CCityObject::IsFigureIndex(figure)) return;
    if (figures::CUnitModelManager* manager = figures::GetUnitModelManager()) {
        if (CUnitDataBase* f = manager->GetFigure(figure)) manager->DestroyFigure(f);
    }
    figure = -1;
}

}  // namespace

void CCityObject::UpdateEffects() {
    if (kind > kGarrisonLastCity) return;
    const int prosperity = GetGameData().cities[kind].hanei;
    if (prosperity > 3) return;
    for (int i = 0; i < kParts; ++i) {
        if (lodLevel > 2 && i >= 2) break;
        if (PartModelId(i) == kWorkshopModel) AddWorkshopFires(i);
    }
    UpdateGarrison(kind, prosperity);
}

void CCityObject::AddWorkshopFires(int i) {
    const vhgl::S_MATRIX& part = GetMatrix(i);
    for (int k = 0; k < kFires; ++k) {
        CEffectSlot*& fire = fireEffects[static_cast<std::size_t>(k)];
        if (fire != nullptr) continue;
        const vhgl::S_MATRIX& point = GetMatrix(kFirstFirePoint + k);
        // The workshop's frame with the point's offset; the point's own height.
        vhgl::S_MATRIX at = part;
        at.m[3][0] = part.m[3][0] + point.m[3][0];
        at.m[3][1] = point.m[3][1];
        at.m[3][2] = part.m[3][2] + point.m[3][2];
        at.m[3][3] = 1.0f;
        if (CRenderManager* effects = GetRenderManager()) fire = effects->PlayEffect(kFireEffect, at, &fire, 0);
    }
}

void CCityObject::UpdateGarrison(int cityId, int prosperity) {
    if (cityId < 0 || cityId > kGarrisonLastCity) return;
    const int force = GetCityForceIdById(cityId);
    const bool owned = force >= 0 && force <= kLastForce;
    if (!owned) {
        if (IsFigureIndex(guardFigures[25])) StopEffects();
    } else {
        const int rulerId = GetGameData().forces[static_cast<std::size_t>(force)].GetRulerId();
        const int ruler = rulerId >= 0 && rulerId <= kLastOfficer ? rulerId : -1;
        const float heading = GetSeasonalHeading();
        // Guards on the stands [0, count) where a slot is empty, up to the first stand the
        // layout does not have.
        auto fillGuards = [&](int count) {
            for (int i = 0; i < count; ++i) {
                std::int32_t& figure = guardFigures[static_cast<std::size_t>(i)];
                if (IsFigureIndex(figure)) continue;
                const vhgl::S_MATRIX& stand = GetMatrix(kFirstGuardStand + i);
                if (IsZeroPoint(stand)) break;
                figure = figures::CreateCityFlagFigure(TranslationOf(stand), force, heading, ruler);
            }
        };
        auto lightTorches = [&](int count) {
            for (int i = 0; i < count; ++i) {
                CEffectSlot*& torch = torchEffects[static_cast<std::size_t>(i)];
                if (torch != nullptr) continue;
                const vhgl::S_MATRIX& point = GetMatrix(kFirstTorchPoint + i);
                if (IsZeroPoint(point)) break;
                if (CRenderManager* effects = GetRenderManager()) torch = effects->PlayEffect(kTorchEffect, point, &torch, 0);
            }
        };
        switch (prosperity) {
            case 1:
                if (IsFigureIndex(guardFigures[25])) StopEffects();
                break;
            case 2:
                if (!IsFigureIndex(guardFigures[0])) fillGuards(15);
                if (IsFigureIndex(guardFigures[15])) {
                    for (std::size_t i = 15; i < kGuards; ++i) RemoveGuard(guardFigures[i]);
                }
                if (torchEffects[0] == nullptr) lightTorches(4);
                if (torchEffects[4] != nullptr) {
                    for (std::size_t i = 4; i < kTorches; ++i) ReleaseEffectSlot(torchEffects[i]);
                }
                break;
            case 3:
                if (!IsFigureIndex(guardFigures[15])) fillGuards(kGuards);
                if (torchEffects[4] == nullptr) lightTorches(kTorches);
                break;
            default:
                break;
        }
    }

    // The damage effect: at prosperity 0 always, else while the weakest wall or gate is down to a
    // fifth of the ceiling.
    const CCity* city = &GetGameData().cities[static_cast<std::size_t>(cityId)];
    const int ceiling = GetCityTaikyuuLimit(city);
    const int weakest = GetCityMinTaikyuu(city);
    if (prosperity != 0 && weakest > ceiling / 5) {
        ReleaseEffectSlot(damageEffect);
    } else if (damageEffect == nullptr) {
        if (CRenderManager* effects = GetRenderManager()) damageEffect = effects->PlayEffect(kDamageEffect, GetMatrix(0), &damageEffect, 0);
    }
}

void CCityObject::StopEffects() {
    for (std::int32_t& figure : guardFigures) RemoveGuard(figure);
    for (CEffectSlot*& torch : torchEffects) ReleaseEffectSlot(torch);
    for (CEffectSlot*& fire : fireEffects) ReleaseEffectSlot(fire);
    ReleaseEffectSlot(damageEffect);
}
