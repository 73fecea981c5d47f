#include "command/transfer_orderings.h"

#include <algorithm>
#include <cstdint>

#include "command/force_sort_context.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_values.h"
#include "rules/bushou_work.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"

namespace {

constexpr int kLowRankClasses = 7;
constexpr int kMeritCap = 60000;

int IdOf(const CCity* c) { return c != nullptr ? c->GetId() : -1; }
int IdOf(const CBushou* o) { return o != nullptr ? ReadOwnBushouId(o) : -1; }

bool HasServing(const CCity* c) {
    const CityIdList* serving = GetCityBushouList(c);
    return serving != nullptr && !serving->Empty();
}

int RankClass(const CBushou* o) {
    if (o == nullptr || GetBushouForceId(o) < 0 || IsBushouRuler(o)) return -1;
    return GetKaikyuuByKouseki(std::min<int>(o->GetMerit(), kMeritCap));
}

// First key that separates the two decides: a before b.
template <class T>
bool Before(T a, T b, bool& decided) {
    decided = a != b;
    return a < b;
}

bool CompareRetainers(const CBushou* a, const CBushou* b, int ability, int skillType) {
    bool d = false;
    const auto low = [](const CBushou* o) { return RankClass(o) < kLowRankClasses ? 0 : 1; };
    bool r = Before(low(a), low(b), d);
    if (d) return r;
    const auto skilled = [skillType](const CBushou* o) { return GetBushouJuushinSkillType(o) == skillType ? 0 : 1; };
    r = Before(skilled(a), skilled(b), d);
    if (d) return r;
    r = Before(-GetBushouEffectiveAbility(a, ability, false), -GetBushouEffectiveAbility(b, ability, false), d);
    if (d) return r;
    return IdOf(a) < IdOf(b);
}

}  // namespace

int GetBushouJuushinSkillType(const CBushou* officer) {
    if (officer == nullptr || officer->juushinSkillId >= CJuushinSkill::kCount) return -1;
    const std::uint8_t type = GetGameData().juushinSkills[officer->juushinSkillId].value;
    return type == kNoId8 ? -1 : type;
}

bool CompareTransferCities(const CCity* a, const CCity* b) {
    bool d = false;
    const int ref = GetSortContext().transferReferenceId;
    const auto isRef = [ref](const CCity* c) { return ref >= 0 && IdOf(c) == ref ? 1 : 0; };
    bool r = Before(isRef(a), isRef(b), d);
    if (d) return r;
    const auto front = [](const CCity* c) { return std::max(0, GetCityFrontLevel(c)); };
    r = Before(front(a), front(b), d);
    if (d) return r;
    r = Before(HasServing(a) ? 1 : 0, HasServing(b) ? 1 : 0, d);
    if (d) return r;
    r = Before(-GetCityTotalTroops(a, true), -GetCityTotalTroops(b, true), d);
    if (d) return r;
    return IdOf(a) < IdOf(b);
}

bool CompareTaishuCandidates(const CBushou* a, const CBushou* b) {
    bool d = false;
    bool r = Before(IsPlayerBushouRecord(a) ? 0 : 1, IsPlayerBushouRecord(b) ? 0 : 1, d);
    if (d) return r;
    const int ref = GetSortContext().transferReferenceId;
    r = Before(-GetBushouCommandScore(a, ref, 1), -GetBushouCommandScore(b, ref, 1), d);
    if (d) return r;
    return IdOf(a) < IdOf(b);
}

bool CompareRetainersByAbility1(const CBushou* a, const CBushou* b) { return CompareRetainers(a, b, 1, 2); }
bool CompareRetainersByAbility2(const CBushou* a, const CBushou* b) { return CompareRetainers(a, b, 2, 0); }
bool CompareRetainersByAbility3(const CBushou* a, const CBushou* b) { return CompareRetainers(a, b, 3, 1); }

bool CompareByAbilitySum(const CBushou* a, const CBushou* b) {
    const auto sum = [](const CBushou* o) {
        int s = 0;
        for (int n = 0; n < 4; ++n) s += GetBushouEffectiveAbility(o, n, false);
        return s;
    };
    const int sa = sum(a);
    const int sb = sum(b);
    if (sa != sb) return sa > sb;
    return IdOf(a) < IdOf(b);
}
