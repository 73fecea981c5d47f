// Accessors that the map side uses on the game data: the army record of an army map object,
// place index ranges, the battle base named by an id, and a squared length. The battlefield
// manager (GetBattlefieldManager) comes with the march headers included here.
#pragma once

#include <cstdint>

#include "march/battlefield.h"
#include "march/target_func.h"

class CBattleBase;
class CGunzei;

// The army record at the index of the army map object; null for a null object or one outside
// the army array.
[[nodiscard]] CGunzei* GunzeiFuncToGunzei(const CGunzeiFunc* army);

// The battle base named by an id (taken unsigned): null unless it is below 500.
[[nodiscard]] CBattleBase* GetBattleBaseOf(std::int16_t battleBaseId);

// The kind of a place by its index in the map's place array: cities 0-59, towns 60-359,
// gates 360-379, the extra places 380-459. Gate g is place kFirstGatePlaceIndex + g.
inline constexpr int kFirstGatePlaceIndex = 360;
[[nodiscard]] bool IsCityPlace(int placeIndex);
[[nodiscard]] bool IsTownPlace(int placeIndex);
[[nodiscard]] bool IsGatePlace(int placeIndex);
[[nodiscard]] bool IsExtraPlace(int placeIndex);
// The same for a place map object, by its index.
[[nodiscard]] bool IsCityPlace(const CTargetFunc& place);
[[nodiscard]] bool IsTownPlace(const CTargetFunc& place);
[[nodiscard]] bool IsGatePlace(const CTargetFunc& place);
[[nodiscard]] bool IsExtraPlace(const CTargetFunc& place);

// x * x + y * y; the one sum past the 64-bit range (both at the 32-bit minimum) saturates.
[[nodiscard]] std::int64_t GetSquaredLength2D(std::int32_t x, std::int32_t y);
