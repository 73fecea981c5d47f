#include "rules/provisional_rules.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/record_ids.h"
#include "text/big5_text.h"
#include "text/text_getters.h"

namespace {

constexpr int kNoBond = -1;
constexpr int kSkillMax = 9;
constexpr int kOwnSkillCount = 20;
constexpr int kItemSkillCount = 30;
constexpr std::uint8_t kLastTitleCode = 42;

}  // namespace

int GetBushouKizunaId(const CBushou* a, const CBushou* b) {
    const int idA = ReadOwnBushouId(a);
    const int idB = ReadOwnBushouId(b);
    if (idA < 0 || idB < 0) return kNoBond;
    for (std::size_t slot = 0; slot < a->kizunaId.size(); ++slot) {
        if (ReadBushouId(a->kizunaPartnerId[slot]) == idB && a->kizunaId[slot] < CKizuna::kCount)
            return a->kizunaId[slot];
    }
    const CPlayer& player = GetGameData().player;
    if (IsPlayerBushou(static_cast<std::uint32_t>(idB))) return player.GetKizunaWithPlayer(static_cast<unsigned>(idA));
    if (IsPlayerBushou(static_cast<std::uint32_t>(idA))) return player.GetKizunaWithPlayer(static_cast<unsigned>(idB));
    return kNoBond;
}

int GetBushouKizunaIdById(std::uint32_t a, std::uint32_t b) {
    if (a >= CBushou::kCount || b >= CBushou::kCount) return kNoBond;
    return GetBushouKizunaId(FindBushou(static_cast<int>(a)), FindBushou(static_cast<int>(b)));
}

bool FindBushouInGunzei(const CGunzei* army, int officerId) {
    if (army == nullptr || static_cast<unsigned>(officerId) >= CBushou::kCount) return false;
    for (std::uint16_t unitId : army->butaiId) {
        const CButai* unit = FindButai(ReadGunzeiId(unitId));
        if (unit == nullptr) continue;
        for (std::int16_t member : unit->bushouId)
            if (ReadBushouId(member) == officerId) return true;
    }
    return false;
}

int GetBushouSkillValue(const CBushou* officer, int skill, bool raw) {
    const int id = ReadOwnBushouId(officer);
    if (id < 0 || skill < 0 || skill >= kItemSkillCount) return 0;
    int sum = 0;
    for (const CItem& item : GetGameData().items)
        if (item.GetOwnerId() == id && item.skillId == skill) sum += std::min<int>(item.skillLevel, kSkillMax);
    const int own =
        skill < kOwnSkillCount ? std::min<int>(officer->skillLevel[static_cast<std::size_t>(skill)], kSkillMax) : 0;
    int total = sum + own;
    if (total != 0) {
        const std::uint32_t city = static_cast<std::uint32_t>(ReadCityId(officer->cityId));
        if (skill == 0 && ProvisionalHasCityFacilityKindById(city, 7)) ++total;
        if (skill == 1 && ProvisionalHasCityFacilityKindById(city, 6)) ++total;
    }
    return raw ? total : std::clamp(total, 0, kSkillMax);
}

bool ProvisionalHasCityFacilityKindById(std::uint32_t cityId, int kind) {
    const CCity* city = cityId < CCity::kCount ? FindCity(static_cast<int>(cityId)) : nullptr;
    if (city == nullptr || kind < 0 || kind >= CHouse::kCount) return false;
    for (unsigned n = 0; n < CCity::kHouseSlots; ++n) {
        if ((city->GetShougyouHouseId(n) == kind && city->GetShougyouHouseLevel(n) != 0) ||
            (city->GetNougyouHouseId(n) == kind && city->GetNougyouHouseLevel(n) != 0) ||
            (city->GetBunkaHouseId(n) == kind && city->GetBunkaHouseLevel(n) != 0) ||
            (city->GetExtraHouseId(n) == kind && city->GetExtraHouseLevel(n) != 0))
            return true;
    }
    return false;
}

int ProvisionalGetGunzeiCurrentPlace(int armyId) {
    const CGunzei* army = FindGunzei(armyId);
    return army == nullptr ? -1 : army->GetPlaceIndex();
}

int ProvisionalGetRouteLengthFromArmyToCity(int /*armyId*/, int /*cityId*/) { return 0; }
int ProvisionalGetRouteLengthBetweenCities(int /*cityA*/, int /*cityB*/) { return 0; }

void GetForceName(char* buffer, std::size_t size, const CForce* force) {
    if (buffer == nullptr || size == 0) return;
    std::memset(buffer, 0, size);
    if (force == nullptr) return;
    const char* name = nullptr;
    if (force->titleCode <= kLastTitleCode) {
        name = GetKokugouName(force->titleCode);
    } else {
        const int ruler = ReadBushouId(force->rulerId);
        if (ruler >= 0) name = GetBushouName(ruler);
    }
    (void)CopyBig5Text(buffer, size, name, size - 1);
}

void GetForceNameById(char* buffer, std::size_t size, int forceId) {
    if (buffer != nullptr && size != 0) std::memset(buffer, 0, size);
    if (static_cast<unsigned>(forceId) >= CForce::kCount) return;
    GetForceName(buffer, size, FindForce(forceId));
}
