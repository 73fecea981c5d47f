/*
 * Works out the figures by which officers are weighed: abilities with item and rank bonus, troop
 * capacity, seniority and worth, the merit they bring to a new force, and several yes-or-no
 * questions on fame, missions and marks. It reads the game records without changing them and
 * writes only to results and the caller's buffers. The effective abilities build on
 * GetBushouAbilityValue, and the troop capacity draws on the skill values. The ById forms answer
 * an id out of range as they would a missing officer.
 */
#include "rules/bushou_values.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/game.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_skills.h"
#include "rules/force_names.h"
#include "rules/record_ids.h"
#include "rules/shared_helpers.h"

namespace {

constexpr int kAbilityCount = 4;
constexpr int kEffectiveBonusMax = 20;
constexpr int kEffectiveAbilityMax = 120;
constexpr int kTroopCapacityMax = 30000;
constexpr int kRankTroopValueMax = 20000;
constexpr int kBaseTroops = 5000;
constexpr int kRulerTroops = 5000;
constexpr int kTroopsPerClass = 500;
constexpr int kTroopsPerSkillLevel = 500;
constexpr int kLeadershipSkill = 9;
constexpr int kJuushinSkillTroops = 3000;
constexpr std::uint8_t kJuushinSkillDrill = 0;
constexpr int kRulerSeniority = 1000;
constexpr int kClassCount = 9;
constexpr int kWorthBase = 1300;
constexpr int kMeritMax = 60000;
constexpr int kJoinIntimacyFactor = 5;
constexpr int kCloseBondMerit = 10000;
constexpr int kAnyBondMerit = 3000;
// Bond ids that lift the join merit to at least 10000; any other valid bond lifts it to 3000.
constexpr int kCloseBonds[] = {3, 4, 5, 6, 20, 26};
constexpr int kProminentAbility = 90;
// These officers count as prominent whatever their post and abilities.
constexpr int kProminentIds[] = {16, 18, 88, 174, 333, 355, 356, 359, 388, 480, 500, 548, 592, 610, 611, 635};
constexpr int kCompatibilityCircle = 150;
constexpr int kCompatibilityDistanceMax = 74;
constexpr int kLetterKindCount = 60;
constexpr int kForceLabelSize = 4;

// Pairs of mission-letter kind and the scheduled-action kind that carries it out; -1 never
// matches.
struct MissionPair {
    int letterKind;
    int actionKind;
};
// A letter kind may stand in several rows, as 31 does with actions 32 and 33, so a search has to
// compare the whole pair and not stop at the first row of the kind.
constexpr MissionPair kMissionActions[] = {
    {0, 0},   {1, 1},   {2, 2},   {12, 3},  {11, 4},  {20, 10}, {21, 20}, {22, 23}, {23, 24}, {25, 40}, {25, 41},
    {30, 31}, {31, 32}, {31, 33}, {32, 32}, {32, 33}, {33, 32}, {33, 33}, {34, 32}, {34, 33}, {35, -1}, {40, -1},
    {41, -1}, {42, -1}, {50, -1}, {51, -1}, {52, -1}, {53, -1}, {54, -1}, {55, -1}, {56, -1},
};
// Letter kinds whose action must be led by the officer himself.
constexpr int kLedLetterKinds[] = {0, 1, 2, 11, 12};

template <typename Range>
bool Contains(const Range& range, int value) {
    return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

int ClassThreshold(int rankClass) {
    // A class out of range asks for no merit, so callers may pass on a class lookup without
    // checking it.
    if (rankClass < 0 || rankClass >= kClassCount) return 0;
    return std::min<int>(GetGameData().kaikyuus[static_cast<std::size_t>(rankClass)].meritThreshold, kMeritMax);
}

// The officer of a first key retainer slot has key-retainer skill 0.
bool HasDrillRetainer(std::uint16_t stored) {
    const CBushou* retainer = FindBushou(ReadBushouId(stored));
    return retainer != nullptr && retainer->juushinSkillId == kJuushinSkillDrill;
}

bool IsPresentIn(const CBushou* b, int cityId) {
    // Goes by the city he is in now, not by his home city, and only at location kinds 0 to 2.
    return b != nullptr && b->locationKind <= 2 && ReadCityId(b->presentCityId) == cityId;
}

// The officer may speak for the head.
bool CanSpeak(const CBushou* b, int cityId, int excluded1, int excluded2) {
    const int id = ReadOwnBushouId(b);
    // The player's own officer does not speak here. A negative excluded id shuts out nobody, since
    // his own id is at least 0 at this point.
    return id >= 0 && !IsPlayerBushou(static_cast<std::uint32_t>(id)) && id != excluded1 && id != excluded2 &&
           IsPresentIn(b, cityId);
}

}  // namespace

int GetBushouAbilityValue(const CBushou* officer, int ability, bool halve) {
    if (officer == nullptr || ability < 0 || ability >= kAbilityCount) return 1;
    int value = ReadAbilityByte(officer->ability[static_cast<std::size_t>(ability)]);
    // Halving comes before the limit: 75 becomes 37, and 1 becomes 0 and is raised to 1 again.
    if (halve && officer->condition != 0) value /= 2;
    return std::clamp(value, 1, 100);
}

namespace {

// The ability with the bonus of his best item (as GetBushouBestItemValue reads it) and his rank.
int EffectiveWithItem(const CBushou* officer, int ability, int item, bool halve) {
    // Item and rank share one limit of 20. Ability 95 with an item of 15 and a rank level of 8
    // gives 115, not 118.
    const int bonus = std::clamp(item + GetBushouRankLevel(officer, ability), 0, kEffectiveBonusMax);
    return std::clamp(GetBushouAbilityValue(officer, ability, halve) + bonus, 1, kEffectiveAbilityMax);
}

}  // namespace

int GetBushouEffectiveAbility(const CBushou* officer, int ability, bool halve) {
    if (officer == nullptr) return 1;
    return EffectiveWithItem(officer, ability, GetBushouBestItemValue(officer, ability), halve);
}

void GetBushouEffectiveAbilityOf(std::span<const int> officerIds, int ability, std::span<int> values) {
    std::vector<int> items(officerIds.size(), 0);
    // One call fetches the best items for the whole list, in the order of the ids, so items[n]
    // belongs to officerIds[n].
    GetBushouBestItemValueOf(officerIds, ability, items);
    for (std::size_t n = 0; n < officerIds.size() && n < values.size(); ++n) {
        const int id = officerIds[n];
        const CBushou* officer = id >= 0 && id < CBushou::kCount ? FindBushou(id) : nullptr;
        // An id without a record gives 1, the lowest ability. Unlike the single form this one
        // leaves no choice: a condition other than 0 always halves.
        values[n] = officer == nullptr ? 1 : EffectiveWithItem(officer, ability, items[n], true);
    }
}

std::array<int, 4> GetBushouEffectiveAbilities(const CBushou* officer, bool halve) {
    std::array<int, 4> values{1, 1, 1, 1};
    if (officer == nullptr) return values;
    const std::array<int, 4> items = GetBushouBestItemValues(officer);
    // The same formula as EffectiveWithItem, written out on items fetched once for all four
    // abilities. A change to one has to be made in the other, or the two ways of asking will
    // differ.
    for (int a = 0; a < kAbilityCount; ++a) {
        const int bonus = std::clamp(items[static_cast<std::size_t>(a)] + GetBushouRankLevel(officer, a), 0, kEffectiveBonusMax);
        values[static_cast<std::size_t>(a)] = std::clamp(GetBushouAbilityValue(officer, a, halve) + bonus, 1, kEffectiveAbilityMax);
    }
    return values;
}

int GetBushouEffectiveAbilityById(std::uint32_t id, int ability) {
    const CBushou* officer = id < CBushou::kCount ? FindBushou(static_cast<int>(id)) : nullptr;
    return GetBushouEffectiveAbility(officer, ability, true);
}

int GetBushouEffectiveAbility1(const CBushou* officer, bool halve) {
    return GetBushouEffectiveAbility(officer, 1, halve);
}
int GetBushouEffectiveAbility2(const CBushou* officer, bool halve) {
    return GetBushouEffectiveAbility(officer, 2, halve);
}
int GetBushouEffectiveAbility3(const CBushou* officer, bool halve) {
    return GetBushouEffectiveAbility(officer, 3, halve);
}

// Example: no rank, class 4 and skill 9 at value 2 give 5000 + 2500 + 2500 = 10000, and a fitting
// key retainer makes it 13000.
int GetBushouTroopCapacity(const CBushou* officer) {
    if (GetBushouForceId(officer) < 0) return 0;
    const CGame& game = GetGameData();
    int sum = kBaseTroops;
    if (officer->rankId < CRank::kCount)
        sum += std::clamp<int>(game.ranks[officer->rankId].valueA, 0, kRankTroopValueMax);
    // The ruler's fixed 5000 takes the place of the class share, which is 4500 at class 0 and 500
    // at class 8.
    sum += IsBushouRuler(officer) ? kRulerTroops : (kClassCount - GetBushouKaikyuu(officer)) * kTroopsPerClass;
    const int leadership = GetBushouSkillValue(officer, kLeadershipSkill);
    // The first level brings 2000 and each further one 500, up to 6000 at value 9.
    if (leadership > 0) sum += (leadership + 3) * kTroopsPerSkillLevel;
    // The first key retainer of city, corps and force is looked at, but the 3000 is added once,
    // however many of the three fit.
    const CCity* city = FindBushouHomeCity(officer);
    const CGundan* corps = FindBushouGundan(officer);
    const CForce* force = FindBushouForce(officer);
    if ((city != nullptr && HasDrillRetainer(static_cast<std::uint16_t>(city->juushinId[0]))) ||
        (corps != nullptr && HasDrillRetainer(corps->juushinId[0])) ||
        (force != nullptr && HasDrillRetainer(force->juushinId[0])))
        sum += kJuushinSkillTroops;
    // The limit matters: the highest shares for a ruler add up to 39000.
    return std::clamp(sum, 0, kTroopCapacityMax);
}

int GetBushouTroopCapacityById(std::uint32_t id) {
    return id < CBushou::kCount ? GetBushouTroopCapacity(FindBushou(static_cast<int>(id))) : 0;
}

int GetBushouSeniorityScore(const CBushou* officer) {
    if (FindBushouGundan(officer) == nullptr) return -1;
    if (IsBushouRuler(officer)) return kRulerSeniority;
    const int rankClass = GetBushouKaikyuu(officer);
    // A lower class number stands higher: class 0 scores 900 and class 8 scores 100, both below
    // the ruler's 1000. A class out of range scores -1, like an officer without a corps.
    return rankClass >= 0 && rankClass < kClassCount ? (kClassCount - rankClass) * 100 : -1;
}

int GetBushouSeniorityScoreById(std::uint32_t id) {
    return id < CBushou::kCount ? GetBushouSeniorityScore(FindBushou(static_cast<int>(id))) : -1;
}

int GetBushouWorthScore(int id) {
    // Callers pass a valid id; a bad one reads no record rather than past the array.
    const CBushou* officer = FindBushou(id);
    if (officer == nullptr) return 0;
    const int position = GetBushouPositionIndex(officer);
    int postBonus = 0;
    if (position >= 2 && position <= 4)
        postBonus = 500;
    else if (position >= 5 && position <= 11)
        postBonus = 300;
    const int ability2 = ReadAbilityByte(officer->ability[2]);
    const int abilityBonus = ability2 > 90 ? 500 : (ability2 > 80 ? 300 : 0);
    // Stays -1 for a ruler or an officer without a force, which turns the subtraction below into
    // 100 more and puts him above class 0 at equal post and ability.
    int rankClass = -1;
    if (GetBushouForceId(officer) >= 0 && !IsBushouRuler(officer))
        rankClass = GetKaikyuuByKouseki(std::min<int>(officer->merit, kMeritMax));
    // Example: position 3, ability 2 at 85 and class 2 give 1300 + 500 + 300 - 200 = 1900.
    return kWorthBase + postBonus + abilityBonus - 100 * rankClass;
}

int GetBushouJoinMerit(const CBushou* officer, int forceId, bool keepOwn) {
    const int id = ReadOwnBushouId(officer);
    if (id < 0) return 0;
    const CForce* force = FindForce(forceId);
    // An unknown force leaves no ruler to compare with, so no bond counts and the officer's
    // intimacy alone decides.
    const int rulerId = force == nullptr ? -1 : ReadBushouId(force->rulerId);
    if (rulerId == id) return 0;
    // One who is already serving keeps his class but not his exact merit: he gets the threshold of
    // that class.
    if (officer->state == kBushouServing && !IsBushouRuler(officer) && keepOwn)
        return ClassThreshold(GetBushouKaikyuu(officer));
    // Intimacy is read as if it were merit. A total of 800 counts as 4000, and the result is the
    // threshold of the class that 4000 reaches, not 4000 itself.
    const int regard = std::min(kJoinIntimacyFactor * officer->GetIntimacyTotal(), kMeritMax);
    int merit = ClassThreshold(GetKaikyuuByKouseki(regard));
    const int bond =
        rulerId < 0 ? -1 : GetBushouKizunaIdById(static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(rulerId));
    // The bonds set a floor and add nothing: with a close bond 6000 becomes 10000 while 12000
    // stays. The lower floor below cannot undo this.
    if (Contains(kCloseBonds, bond)) merit = std::max(merit, kCloseBondMerit);
    if (bond >= 0 && bond < CKizuna::kCount) merit = std::max(merit, kAnyBondMerit);
    return std::clamp(merit, 0, kMeritMax);
}

int GetBushouJoinMeritById(std::uint32_t id, int forceId, bool keepOwn) {
    return id < CBushou::kCount ? GetBushouJoinMerit(FindBushou(static_cast<int>(id)), forceId, keepOwn) : 0;
}

bool IsBushouProminent(const CBushou* officer) {
    if (officer == nullptr) return false;
    if (ReadBushouPost(officer) == kPostRuler) return true;
    // Reads baseAbility, which ApplyAbilityExperience does not touch, so points gained from
    // experience there do not make an officer prominent.
    for (std::uint8_t a : officer->baseAbility)
        if (ReadAbilityByte(a) >= kProminentAbility) return true;
    return Contains(kProminentIds, ReadOwnBushouId(officer));
}

bool IsBushouProminentById(std::uint32_t id) {
    return id < CBushou::kCount && IsBushouProminent(FindBushou(static_cast<int>(id)));
}

bool IsBushouOnMission(int id) {
    const CBushou* officer = FindBushou(id);
    if (officer == nullptr) return false;
    const CGame& game = GetGameData();
    const int letterId = ReadRecordId(officer->ninmujouId, CNinmujou::kCount);
    const int actionId = ReadRecordId(officer->behaviorId, CBushouBehavior::kCount);
    // The letter alone is not enough; he must also have an action under way that can be compared
    // with it.
    if (letterId < 0 || actionId < 0) return false;
    const int letterKind = game.ninmujous[static_cast<std::size_t>(letterId)].letterKind;
    if (letterKind >= kLetterKindCount) return false;
    const CBushouBehavior& action = game.bushouBehaviors[static_cast<std::size_t>(actionId)];
    // For these letters he has to stand in the action's first place; for the others it is enough
    // that his record points to the action.
    if (Contains(kLedLetterKinds, letterKind) && action.GetBushouId(0) != id) return false;
    for (const MissionPair& pair : kMissionActions)
        if (pair.letterKind == letterKind && pair.actionKind == action.kind) return true;
    return false;
}

bool IsBushouMarkedByPlayer(int id) {
    // The cast turns a negative id into a huge one, so this single test guards both the bit field
    // and the officer array below.
    if (static_cast<unsigned>(id) >= CBushou::kRelationCount) return false;
    const CGame& game = GetGameData();
    // One bit per officer, eight to a byte: id 21 is bit 5 of byte 2.
    const bool marked = (game.player.markedBushou[static_cast<std::size_t>(id / 8)] >> (id % 8) & 1) != 0;
    const int state = game.bushous[static_cast<std::size_t>(id)].state;
    // The mark counts only while he is free or serving; in other states the stored bit is ignored,
    // not cleared.
    return marked && (state == kBushouFree || state == kBushouServing);
}

int GetBushouCompatibilityDistance(const CBushou* a, const CBushou* b) {
    // A missing officer gives 0, the same as a perfect match, so a caller that must tell them
    // apart has to check first.
    if (a == nullptr || b == nullptr) return 0;
    const int va = std::min<int>(a->compatibility, kCompatibilityCircle - 1);
    const int vb = std::min<int>(b->compatibility, kCompatibilityCircle - 1);
    // The values lie on a circle of 150, so the shorter way round counts: 140 and 10 differ by 130
    // but are 20 apart. Exact opposites would be 75 apart and are held at 74.
    const int d = std::abs(va - vb);
    return std::clamp(std::min(d, kCompatibilityCircle - d), 0, kCompatibilityDistanceMax);
}

int GetBushouCompatibilityDistanceById(std::uint32_t a, std::uint32_t b) {
    const CBushou* ra = a < CBushou::kCount ? FindBushou(static_cast<int>(a)) : nullptr;
    const CBushou* rb = b < CBushou::kCount ? FindBushou(static_cast<int>(b)) : nullptr;
    return GetBushouCompatibilityDistance(ra, rb);
}

int GetEnvoyBushou(const CBushou* head, int cityId, int excluded1, int excluded2) {
    if (head == nullptr || static_cast<unsigned>(cityId) >= CCity::kCount) return kNoEnvoyBushou;
    // The head speaks for himself when he can; the retainers are asked only if he is elsewhere,
    // excluded or the player's officer.
    if (CanSpeak(head, cityId, excluded1, excluded2)) return head->id;
    // Both stay empty for a head who is neither ruler, gundan leader nor taishu, so nobody can
    // stand in for him.
    std::uint16_t first = kNoId16;
    std::uint16_t second = kNoId16;
    const int post = ReadBushouPost(head);
    if (post == kPostRuler) {
        if (const CForce* force = FindBushouForce(head)) {
            first = force->juushinId[0];
            second = force->juushinId[1];
        }
    } else if (post == kPostGundanLeader) {
        if (const CGundan* corps = FindBushouGundan(head)) {
            first = corps->juushinId[0];
            second = corps->juushinId[1];
        }
    } else if (post == kPostTaishu) {
        if (const CCity* city = FindBushouHomeCity(head)) {
            first = static_cast<std::uint16_t>(city->juushinId[0]);
            second = static_cast<std::uint16_t>(city->juushinId[1]);
        }
    }
    // The order of the slots decides: the second retainer speaks only if the first cannot.
    for (std::uint16_t stored : {first, second}) {
        const CBushou* retainer = FindBushou(ReadBushouId(stored));
        if (CanSpeak(retainer, cityId, excluded1, excluded2)) return retainer->id;
    }
    return kNoEnvoyBushou;
}

int GetEnvoyBushouById(std::uint32_t headId, int cityId, int excluded1, int excluded2) {
    if (headId >= CBushou::kCount || static_cast<unsigned>(cityId) >= CCity::kCount) return kNoEnvoyBushou;
    return GetEnvoyBushou(FindBushou(static_cast<int>(headId)), cityId, excluded1, excluded2);
}

void GetBushouForceName(char* out, const CBushou* officer) {
    if (out == nullptr) return;
    // The buffer must hold at least 4 bytes. They are zeroed first, so an officer without a force
    // leaves an empty string.
    std::memset(out, 0, kForceLabelSize);
    if (const CForce* force = FindBushouForce(officer)) GetForceName(out, kForceLabelSize, force);
}

void GetBushouForceNameById(char* out, std::uint32_t id) {
    GetBushouForceName(out, id < CBushou::kCount ? FindBushou(static_cast<int>(id)) : nullptr);
}

// A slot is free when its kind lies beyond the valid ones, and the lowest such index is returned,
// or -1 when all are taken. Nothing is reserved: a second call before the slot is filled gives the
// same index.
int FindFreeBehavior() {
    const CGame& game = GetGameData();
    for (std::size_t i = 0; i < game.bushouBehaviors.size(); ++i)
        if (game.bushouBehaviors[i].kind >= CBushouBehavior::kKindCount) return static_cast<int>(i);
    return -1;
}
