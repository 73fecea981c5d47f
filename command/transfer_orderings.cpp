/*
 * Builds the sort keys of the transfer plan and compares elements by them, the smallest key first.
 * A value that should bring an element forward when high is therefore stored negated, and a yes/no
 * criterion becomes 0 or 1. The city and governor keys also read the reference id from the shared
 * sort context, so it has to be set before a sort and stay unchanged until the sort ends.
 */
#include "command/transfer_orderings.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "command/force_sort_context.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_values.h"
#include "rules/bushou_work.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/list_sort.h"
#include "rules/record_ids.h"

namespace {

constexpr int kLowRankClasses = 7;
constexpr int kMeritCap = 60000;
// The preferred kind of key-retainer skill by ability 1, 2, 3.
constexpr std::array<int, 4> kPreferredSkill = {-1, 2, 0, 1};

int IdOf(const CCity* c) { return c != nullptr ? c->GetId() : -1; }
int IdOf(const CBushou* o) { return o != nullptr ? ReadOwnBushouId(o) : -1; }

bool HasServing(const CCity* c) {
    const CityIdList* serving = GetCityBushouList(c);
    return serving != nullptr && !serving->Empty();
}

// Rulers and officers without a force give -1, which is below kLowRankClasses, so RetainerKey
// groups them with the low classes. Merit over the cap counts as the cap: 70000 is looked up as
// 60000.
int RankClass(const CBushou* o) {
    if (o == nullptr || GetBushouForceId(o) < 0 || IsBushouRuler(o)) return -1;
    return GetKaikyuuByKouseki(std::min<int>(o->GetMerit(), kMeritCap));
}

}  // namespace

int GetBushouJuushinSkillType(const CBushou* officer) {
    if (officer == nullptr || officer->juushinSkillId >= CJuushinSkill::kCount) return -1;
    const std::uint8_t type = GetGameData().juushinSkills[officer->juushinSkillId].value;
    return type == kNoId8 ? -1 : type;
}

SOrderKey TransferCityKey(const CCity* c) {
    const int ref = GetSortContext().transferReferenceId;
    // The ref >= 0 test keeps a null city, whose id is -1, from matching a negative reference.
    // Negative front levels count as 0. Troops of 5000 and 3000 become -5000 and -3000, so the
    // stronger city sorts first.
    return {ref >= 0 && IdOf(c) == ref ? 1 : 0, std::max(0, GetCityFrontLevel(c)), HasServing(c) ? 1 : 0,
            -static_cast<long long>(GetCityTotalTroops(c, true)), IdOf(c)};
}
bool CompareTransferCities(const CCity* a, const CCity* b) { return TransferCityKey(a) < TransferCityKey(b); }

SOrderKey TaishuCandidateKey(const CBushou* o) {
    const int ref = GetSortContext().transferReferenceId;
    return {IsPlayerBushouRecord(o) ? 0 : 1, -static_cast<long long>(GetBushouCommandScore(o, ref, 1)), IdOf(o), 0, 0};
}
bool CompareTaishuCandidates(const CBushou* a, const CBushou* b) { return TaishuCandidateKey(a) < TaishuCandidateKey(b); }

SOrderKey RetainerKey(const CBushou* o, int ability) {
    // An ability outside 1 to 3 leaves -1 here, which matches the officers without a skill.
    const int preferred = ability >= 1 && ability <= 3 ? kPreferredSkill[static_cast<std::size_t>(ability)] : -1;
    return {RankClass(o) < kLowRankClasses ? 0 : 1, GetBushouJuushinSkillType(o) == preferred ? 0 : 1,
            -static_cast<long long>(GetBushouEffectiveAbility(o, ability, false)), IdOf(o), 0};
}
bool CompareRetainersByAbility1(const CBushou* a, const CBushou* b) { return RetainerKey(a, 1) < RetainerKey(b, 1); }
bool CompareRetainersByAbility2(const CBushou* a, const CBushou* b) { return RetainerKey(a, 2) < RetainerKey(b, 2); }
bool CompareRetainersByAbility3(const CBushou* a, const CBushou* b) { return RetainerKey(a, 3) < RetainerKey(b, 3); }

SOrderKey AbilitySumKey(const CBushou* o) {
    long long sum = 0;
    for (const int a : GetBushouEffectiveAbilities(o, false)) sum += a;
    return {-sum, IdOf(o), 0, 0, 0};
}
bool CompareByAbilitySum(const CBushou* a, const CBushou* b) { return AbilitySumKey(a) < AbilitySumKey(b); }
