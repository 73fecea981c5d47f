// The territory map: the small texture the terrain shader tints the ground with. Each of the
// road graph's 2500 nodes owns a 5 x 5 texel cell (node n at column (n mod 50) x 5, row
// (n div 50) x 5, bytes blue, green, red, alpha), repainted every land-map frame from the owners
// of the places and the two highlight sets.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "data/force_color.h"
#include "data/game.h"
#include "engine/device/texture.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "rules/city_values.h"
#include "stage/scenery/stage_resource.h"

namespace {

constexpr std::uint32_t kNodeCells = 2500;
constexpr std::uint32_t kCellsPerRow = 50;
constexpr std::uint32_t kCellTexels = 5;
// The node that always shows as a dark mark.
constexpr std::uint32_t kMarkedNode = 500;
constexpr std::uint8_t kMarkedAlpha = 180;
constexpr std::uint8_t kTintAlpha = 216;
// The places of the fourth kind take their owner from their city.
constexpr std::uint32_t kCityOwnedPlaceFirst = 380;
constexpr std::uint32_t kCityOwnedPlaceEnd = 460;
constexpr std::uint8_t kLastForceColor = CForceColor::kCount - 1;

struct Tint {
    UiColor colour{};  // red, green and blue used; the alpha is `alpha`
    std::uint8_t alpha = 0;
};

// A pulse counter moves 2 a frame; 60 counter units are one period from 0 through 216 and back.
// Worked in single precision, so that the quarter period gives 108 exactly.
std::uint8_t PulseAlpha(std::int32_t& counter) {
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 2u);
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    const float phase = kTwoPi * static_cast<float>(static_cast<std::uint32_t>(counter)) / 60.0f;
    const float alpha = 108.0f - 108.0f * std::cos(phase);
    return static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 216.0f));
}

template <typename T>
bool Holds(const std::list<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The owner of a node's place: the place's own owner while it is in play; the places of the
// fourth kind and nodes without a place take the owner of their city. Null without an owner, or
// when the owner's index lies outside the force table.
const CForce* NodeOwner(const CTargetNode& node) {
    const CPlaceFunc* place = node.GetTarget();
    const CForce* owner = nullptr;
    if (place != nullptr && place->IsActive()) owner = GetPlaceForce(place);
    if (place == nullptr || (place->GetIndex() >= kCityOwnedPlaceFirst && place->GetIndex() < kCityOwnedPlaceEnd)) {
        const int id = GetCityForceId(GetNodeCity(&node));
        owner = id >= 0 && id < static_cast<int>(CForce::kCount) ? &GetGameData().forces[static_cast<std::size_t>(id)] : nullptr;
    }
    return owner != nullptr && owner->id < CForce::kCount ? owner : nullptr;
}

void FillCell(std::uint8_t* bits, std::int32_t pitch, std::uint32_t node, const Tint& tint) {
    const std::size_t left = static_cast<std::size_t>(node % kCellsPerRow) * kCellTexels;
    const std::size_t top = static_cast<std::size_t>(node / kCellsPerRow) * kCellTexels;
    const std::uint8_t texel[4] = {tint.colour.b, tint.colour.g, tint.colour.r, tint.alpha};
    for (std::size_t y = top; y < top + kCellTexels; ++y) {
        std::uint8_t* row = bits + y * static_cast<std::size_t>(pitch) + left * 4;
        for (std::size_t x = 0; x < kCellTexels; ++x) std::copy_n(texel, 4, row + x * 4);
    }
}

}  // namespace

void CStageResource::PaintTerritoryMap() {
    if (territoryMap == nullptr) return;
    const std::uint8_t forceAlpha = pulseForceA || pulseForceB ? PulseAlpha(forcePulseCounter) : 0;
    const std::uint8_t cityAlpha = pulseCityA || pulseCityB ? PulseAlpha(cityPulseCounter) : 0;

    CGame& game = GetGameData();
    std::array<UiColor, CForce::kCount> forceColours;
    for (std::size_t f = 0; f < CForce::kCount; ++f) {
        const std::uint8_t colorId = game.forces[f].colorId;
        forceColours[f] = GetForceColor(colorId <= kLastForceColor ? colorId : kLastForceColor, 255);
    }

    void* locked = nullptr;
    const std::int32_t pitch = territoryMap->LockRect(&locked, 0, vhgl::kTextureLockPlain);
    if (locked == nullptr) return;
    if (pitch < static_cast<std::int32_t>(kTerritoryMapSize * 4)) {
        territoryMap->UnlockRect(0);
        return;
    }
    auto* bits = static_cast<std::uint8_t*>(locked);

    const CNodeManager& graph = GetNodeManager();
    for (std::uint32_t n = 0; n < kNodeCells; ++n) {
        const CTargetNode* node = graph.GetTargetNodeAt(n);
        Tint tint;
        if (n == kMarkedNode) {
            tint.alpha = kMarkedAlpha;
        } else if (node != nullptr) {
            const CForce* owner = NodeOwner(*node);
            if (cityHighlight) {
                const CCity* city = GetNodeCity(node);
                const bool inA = city != nullptr && Holds(cityListA, city);
                const bool inB = !inA && city != nullptr && Holds(cityListB, city);
                if (inA || inB) {
                    const bool fixed = inA ? useCityColorA : useCityColorB;
                    const bool pulse = inA ? pulseCityA : pulseCityB;
                    if (fixed) {
                        tint.colour = inA ? cityColorA : cityColorB;
                        tint.alpha = tint.colour.a;
                    } else if (owner != nullptr) {
                        tint.colour = forceColours[owner->id];
                        tint.alpha = pulse ? cityAlpha : kTintAlpha;
                    }
                }
            } else if (owner != nullptr) {
                const UiColor own = forceColours[owner->id];
                if (!forceHighlight) {
                    tint.colour = own;
                    tint.alpha = kTintAlpha;
                } else if (Holds(forceListA, owner)) {
                    tint.colour = useForceColorA ? forceColorA : own;
                    tint.alpha = pulseForceA ? forceAlpha : kTintAlpha;
                } else if (Holds(forceListB, owner)) {
                    tint.colour = useForceColorB ? forceColorB : own;
                    tint.alpha = pulseForceB ? forceAlpha : kTintAlpha;
                }
            }
        }
        // A cell without a tint shows the plain ground and holds no colour.
        if (tint.alpha == 0) tint.colour = UiColor{};
        FillCell(bits, pitch, n, tint);
    }
    territoryMap->UnlockRect(0);
}

void CStageResource::ClearForceHighlight() {
    forceHighlight = false;
    forceListA.clear();
    forceListB.clear();
    forceColorA = UiColor{};
    forceColorB = UiColor{};
    useForceColorA = false;
    useForceColorB = false;
    pulseForceA = false;
    pulseForceB = false;
    forcePulseCounter = 0;
}

void CStageResource::SetCityHighlight(const std::vector<CCity*>& cities) {
    cityHighlight = true;
    cityListA.clear();
    for (CCity* city : cities)
        if (city != nullptr) cityListA.push_back(city);
}

void CStageResource::ClearCityHighlight() {
    cityHighlight = false;
    cityListA.clear();
    cityListB.clear();
    cityColorA = UiColor{};
    cityColorB = UiColor{};
    useCityColorA = false;
    useCityColorB = false;
    pulseCityA = false;
    pulseCityB = false;
    cityPulseCounter = 0;
}
