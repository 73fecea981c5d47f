/*
 * Turns raw indices and ids into game data records and place kinds. The place tests all go through
 * InRange on one numbering, so an index below kPlaceCount has exactly one kind, and the overloads
 * for map objects only pass their index on. The record lookups return pointers into the shared
 * game data, which stays the owner.
 */
#include "data/map_side.h"

#include <cstdint>

#include "data/game.h"

namespace {

constexpr unsigned kFirstTownPlace = CCity::kCount;
constexpr unsigned kFirstGatePlace = kFirstGatePlaceIndex;
constexpr unsigned kFirstExtraPlace = kFirstGatePlace + CGate::kCount;
// Ties the literal 360 in the header to the city and town counts, so changing either count alone
// stops the build.
static_assert(kFirstGatePlace == kFirstTownPlace + CTown::kCount);
constexpr unsigned kExtraPlaceCount = 80;
constexpr unsigned kPlaceCount = kFirstExtraPlace + kExtraPlaceCount;

bool InRange(int index, unsigned first, unsigned end) {
    // A negative index turns into a huge unsigned value and fails the upper bound: -1 becomes
    // 4294967295.
    const auto value = static_cast<unsigned>(index);
    return value >= first && value < end;
}

}  // namespace

CGunzei* GunzeiFuncToGunzei(const CGunzeiFunc* army) {
    if (army == nullptr || army->GetIndex() >= CGunzei::kCount) return nullptr;
    return &GetGameData().gunzeis[army->GetIndex()];
}

CBattleBase* GetBattleBaseOf(std::int16_t battleBaseId) {
    // Id -1 becomes 65535, so the single upper bound also rejects negative ids.
    const auto id = static_cast<std::uint16_t>(battleBaseId);
    if (id >= CBattleBase::kCount) return nullptr;
    return &GetGameData().battleBases[id];
}

bool IsCityPlace(int placeIndex) { return InRange(placeIndex, 0, kFirstTownPlace); }

bool IsTownPlace(int placeIndex) { return InRange(placeIndex, kFirstTownPlace, kFirstGatePlace); }

bool IsGatePlace(int placeIndex) { return InRange(placeIndex, kFirstGatePlace, kFirstExtraPlace); }

bool IsExtraPlace(int placeIndex) { return InRange(placeIndex, kFirstExtraPlace, kPlaceCount); }

bool IsCityPlace(const CTargetFunc& place) { return IsCityPlace(place.GetIndex()); }

bool IsTownPlace(const CTargetFunc& place) { return IsTownPlace(place.GetIndex()); }

bool IsGatePlace(const CTargetFunc& place) { return IsGatePlace(place.GetIndex()); }

bool IsExtraPlace(const CTargetFunc& place) { return IsExtraPlace(place.GetIndex()); }

std::int64_t GetSquaredLength2D(std::int32_t x, std::int32_t y) {
    // Widened before multiplying: 46341 squared is 2147488281, already past 32 bits signed.
    const std::int64_t xx = static_cast<std::int64_t>(x) * x;
    const std::int64_t yy = static_cast<std::int64_t>(y) * y;
    // Each square is at most 2^62, so only the sum can pass the range: it then saturates.
    if (xx > INT64_MAX - yy) return INT64_MAX;
    return xx + yy;
}
