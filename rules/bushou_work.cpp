/*
 * Turns constant tables and officer records into numbers for other rules: what a work trains or
 * earns, and how well an officer commands. Experience and renown both find a row by kind and read
 * it through LookUp, so bad arguments, kinds without a row and zero entries end alike, as amount 0
 * with the "none" index. The command score adds up abilities, aptitude, skills and soldiers, and
 * the selection ranks a list by it. Records change only where experience is applied, skills are
 * taught or day stamps are cleared.
 */
#include "rules/bushou_work.h"

#include <algorithm>
#include <array>

#include "battle/battle_records.h"
#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/city_lists.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kWorks = 50;
constexpr int kActionKinds = 60;
constexpr int kVariants = 3;
constexpr int kSlots = 4;

// One row of a table: a work (or action) kind, the values of slots 0-3 of variant 0, the value
// of slot 0 of variants 1 and 2 (0 none), and the index each gives.
struct WorkRow {
    int kind;
    std::array<int, kSlots> firstVariant;  // 0: no entry
    int index;
    int laterVariants;                     // 0: no entry
    int laterIndex;
};

constexpr WorkRow kExperience[] = {
    {0, {30, 0, 0, 0}, 3, 20, 3},    {1, {30, 0, 0, 0}, 3, 20, 3},    {2, {30, 0, 0, 0}, 3, 20, 3},
    {3, {30, 0, 0, 0}, 0, 20, 0},    {4, {30, 0, 0, 0}, 0, 20, 0},    {10, {30, 30, 20, 5}, 2, 0, 0},
    {20, {10, 80, 0, 0}, 2, 0, 0},   {23, {5, 120, 0, 0}, 2, 0, 0},   {31, {5, 40, 0, 0}, 2, 0, 0},
    {32, {60, 30, 5, 0}, 2, 0, 0},   {33, {5, 100, 0, 0}, 2, 0, 0},   {40, {100, 0, 0, 0}, 2, 0, 0},
    {41, {100, 0, 0, 0}, 2, 0, 0},
};
// Work 11 trains ability 2 in slots 0 and 1 only.
constexpr WorkRow kExperience11 = {11, {5, 60, 100, 100}, 2, 0, 0};
constexpr int kExperience11Untrained = 2;  // slots from here train nothing

// A negative value is a real entry, renown lost: action 21 costs 30 in slot 0 and brings 300 in
// slot 1. Only 0 means no entry.
constexpr WorkRow kRenownByAction[] = {
    {0, {60, 0, 0, 0}, 2, 60, 0},          {1, {60, 0, 0, 0}, 2, 60, 0},          {2, {60, 0, 0, 0}, 2, 60, 0},
    {11, {60, 0, 0, 0}, 1, 60, 1},         {12, {60, 0, 0, 0}, 1, 60, 0},         {20, {60, 60, 60, -30}, 2, 0, 0},
    {21, {-30, 300, 0, 0}, 2, 0, 0},       {22, {-30, 500, 0, 0}, 2, 0, 0},       {23, {-30, 200, 200, 200}, 2, 0, 0},
    {25, {-20, 200, 0, 0}, 2, 0, 0},       {30, {-20, 300, 0, 0}, 2, 0, 0},       {31, {-20, 1300, 0, 0}, 2, 0, 0},
    {32, {-20, 2000, 0, 0}, 2, 0, 0},      {33, {-20, 500, 0, 0}, 2, 0, 0},       {34, {-20, 1000, 0, 0}, 2, 0, 0},
    {35, {-20, 2000, 0, 0}, 2, 0, 0},
};
constexpr WorkRow kRenownByWork[] = {
    {0, {60, 0, 0, 0}, 2, 60, 0},          {1, {60, 0, 0, 0}, 2, 60, 0},          {2, {60, 0, 0, 0}, 2, 60, 0},
    {3, {60, 0, 0, 0}, 1, 60, 0},          {4, {60, 0, 0, 0}, 1, 60, 1},          {10, {60, 60, 60, -30}, 2, 0, 0},
    {11, {-30, 200, 200, 200}, 2, 0, 0},   {20, {-30, 300, 0, 0}, 2, 0, 0},       {23, {-30, 500, 0, 0}, 2, 0, 0},
    {31, {-20, 300, 0, 0}, 2, 0, 0},       {40, {-20, 200, 0, 0}, 2, 0, 0},       {41, {-20, 200, 0, 0}, 2, 0, 0},
};

template <std::size_t N>
const WorkRow* FindRow(const WorkRow (&table)[N], int kind) {
    for (const WorkRow& row : table)
        if (row.kind == kind) return &row;
    return nullptr;
}

// The value and index of a row's variant and slot; false when it has none.
bool LookUp(const WorkRow* row, int variant, int slot, int* value, int* index) {
    if (row == nullptr) return false;
    if (variant == 0) {
        *value = row->firstVariant[static_cast<std::size_t>(slot)];
        *index = row->index;
    } else {
        // Variants 1 and 2 share one value, and it exists for slot 0 alone.
        if (slot != 0) return false;
        *value = row->laterVariants;
        *index = row->laterIndex;
    }
    // Compares with 0 instead of asking for a positive value, so the negative renown entries count
    // as found. The outputs are already written when this is false, so callers must test the
    // result first.
    return *value != 0;
}

// Percent of the table amount still gained as an ability outgrows its base. With base 70, a
// current 79 gives 50, 80 gives 20 and 90 gives 5.
int GrowthRate(int current, int base) {
    if (current >= base + 20) return 5;
    if (current >= base + 10) return 20;
    return 50;
}

int BaseRate(int base) {
    if (base >= 90) return 5;
    if (base >= 80) return 20;
    return 50;
}

// Indexed by troop class and not in ascending order: class 0 looks for skill 14, class 1 for 12
// and class 2 for 13.
constexpr int kTroopClassSkill[3] = {14, 12, 13};
constexpr int kCitySoldiersMax = 100000;
constexpr int kPlayerCommandBonus = 3000;
constexpr int kRestrictedStageKind = 27;
constexpr int kSkillLevelMax = 9;

// His best troop-class aptitude, one better for a class whose key-retainer skill is active in his
// home city.
int BestAptitude(const CBushou* officer) {
    int best = 0;
    const int city = ReadCityId(officer->cityId);
    for (int c = 0; c < 3; ++c) {
        const std::uint8_t stored = officer->aptitude[static_cast<std::size_t>(c)];
        int value = stored <= 3 ? stored : 0;
        if (city >= 0 && HasCityJuushinSkillById(city, kTroopClassSkill[c])) ++value;
        // The clamp keeps the city bonus from passing 3, so a stored 3 gains nothing from it,
        // while a stored value above 3 was read as 0 and can reach 1 at most.
        best = std::max(best, std::clamp(value, 0, 3));
    }
    return best;
}

int CountSkills(const CBushou* officer, int first, int last) {
    int count = 0;
    for (int skill = first; skill <= last; ++skill)
        if (GetBushouSkillValue(officer, skill) > 0) ++count;
    return count;
}

// Only 0 is unset. A code outside the range also counts as set: with a count of 4, both 2 and 200
// are set.
bool IsCodeSet(std::uint8_t code, int count) { return code >= count || code != 0; }

// B's signature skill taught to A; true when A learnt a level.
bool TeachSignatureSkill(CBushou* a, const CBushou* b) {
    const int skill = b->profileCodeD;
    if (skill >= CBushou::kSkillCount || a->GetSkillLevel(skill) >= kSkillLevelMax) return false;
    a->AddSkillLevel(skill, 1);
    return true;
}

}  // namespace

WorkGain GetWorkExperience(const CBushou* officer, int work, int variant, int slot) {
    WorkGain none{0, kNoWorkAbility};
    if (officer == nullptr || work < 0 || work >= kWorks || variant < 0 || variant >= kVariants || slot < 0 ||
        slot >= kSlots)
        return none;
    const WorkRow* row = work == kExperience11.kind ? &kExperience11 : FindRow(kExperience, work);
    int amount = 0;
    int ability = 0;
    if (!LookUp(row, variant, slot, &amount, &ability)) return none;
    // Slots 2 and 3 keep their amount but train nothing, so a caller can see an amount above 0
    // together with index 4.
    if (work == kExperience11.kind && slot >= kExperience11Untrained) ability = kNoWorkAbility;
    const bool trains = ability < kNoWorkAbility;
    const int current = trains ? officer->GetAbility(ability) : 1;
    const int base = trains ? officer->GetBaseAbility(ability) : 1;
    // The lower of the two rates applies. Work 20 in slot 1 is worth 80; with base 85 and current
    // 90 the rates are 50 and 20, which gives 80 * 20 / 100 = 16. Small amounts that round down to
    // 0 still give 1.
    const int rate = std::min(GrowthRate(current, base), trains ? BaseRate(base) : 50);
    return {std::max(amount * rate / 100, 1), ability};
}

void GainBushouWorkExperience(CBushou* officer, int work, bool notice, int variant, int slot, int terrain) {
    const WorkGain gain = GetWorkExperience(officer, work, variant, slot);
    int total = gain.amount;
    if (static_cast<unsigned>(terrain) < CChikei::kCount)
        total += GetGameData().chikeis[static_cast<std::size_t>(terrain)].terrainValue[0];
    // The index test also stops a null officer and a work without an entry, since both come back
    // with index 4; the terrain bonus alone is therefore not applied.
    if (total != 0 && gain.index < kNoWorkAbility) ApplyAbilityExperience(officer, gain.index, total, notice);
}

void GainBushouWorkExperienceById(std::uint32_t id, int work, bool notice, int variant, int slot, int terrain) {
    if (id < CBushou::kCount) GainBushouWorkExperience(FindBushou(static_cast<int>(id)), work, notice, variant, slot, terrain);
}

WorkGain GetWorkRenownGain(int work, int base, int actionKind, int variant, int slot) {
    const WorkGain none{0, kNoWorkRenown};
    // A valid action kind takes precedence: the work is then ignored, even if that action has no
    // row. A negative kind turns into a large unsigned value and falls back to the work.
    const bool byAction = static_cast<unsigned>(actionKind) < kActionKinds;
    if ((!byAction && static_cast<unsigned>(work) >= kWorks) || static_cast<unsigned>(variant) >= kVariants ||
        static_cast<unsigned>(slot) >= kSlots)
        return none;
    const WorkRow* row = byAction ? FindRow(kRenownByAction, actionKind) : FindRow(kRenownByWork, work);
    int value = 0;
    int index = 0;
    if (!LookUp(row, variant, slot, &value, &index)) return none;
    // Amounts to base * value / 5, rounded toward zero. Base 3 with value 60 gives 36, and base 1
    // with value -30 gives -6.
    return {base * value * 2000 / 100 / 100, index};
}

int GetBushouCommandScore(const CBushou* officer, int cityId, int divisor) {
    if (officer == nullptr || static_cast<unsigned>(cityId) >= CCity::kCount || divisor == 0) return 0;
    const int e0 = GetBushouEffectiveAbility(officer, 0, true);
    const int e1 = GetBushouEffectiveAbility(officer, 1, true);
    const int e2 = GetBushouEffectiveAbility(officer, 2, true);
    const int m = BestAptitude(officer);
    const int a = CountSkills(officer, 10, 16);
    const int b = CountSkills(officer, 18, 19);
    const int soldiers = std::clamp(GetGameData().cities[static_cast<std::size_t>(cityId)].heiJinkou, 0, kCitySoldiersMax);
    // The share of one unit, but no more than he can lead; an officer without a force has capacity
    // 0 and gets nothing for soldiers.
    const int s = std::min(soldiers / divisor, GetBushouTroopCapacity(officer));
    // Multiplied out: 25 for each point of e1 and e2, 100 for e0, 500 for each skill in a, 1000
    // for each aptitude step and 2000 for each skill in b. Abilities 80, 70 and 60 with a = 2, m =
    // 3, b = 1 and s = 10000 score 22250.
    int score = 25 * (e1 + e2 + 4 * (e0 + 5 * (a + 2 * (m + 2 * b)))) + s / 2;
    if (IsPlayerBushouRecord(officer)) score += kPlayerCommandBonus;
    return score;
}

int GetBushouCommandScoreById(std::uint32_t id, int cityId) {
    return id < CBushou::kCount ? GetBushouCommandScore(FindBushou(static_cast<int>(id)), cityId, 1) : 0;
}

int SelectBushouByCommandScore(const std::vector<CBushou*>& list, int divisor) {
    constexpr int kLeadingPosts[] = {0, 1, 3, 4, 5, 7, 8, 9, 11};
    // This pass covers the whole list before any scoring, so the player's officer in a leading
    // post wins wherever he stands and whatever the others score.
    for (const CBushou* officer : list) {
        if (!IsPlayerBushouRecord(officer)) continue;
        const int post = ReadBushouPost(officer);
        if (std::find(std::begin(kLeadingPosts), std::end(kLeadingPosts), post) != std::end(kLeadingPosts))
            return ReadOwnBushouId(officer);
    }
    int best = -1;
    int bestScore = 0;
    for (const CBushou* officer : list) {
        const int id = ReadOwnBushouId(officer);
        if (id < 0) continue;
        const int score = GetBushouCommandScore(officer, ReadCityId(officer->cityId), divisor);
        // The first test admits an officer who scores 0, for example one without a home city. The
        // id rule on a tie makes the choice independent of the list's order.
        if (best < 0 || score > bestScore || (score == bestScore && id < best)) {
            best = id;
            bestScore = score;
        }
    }
    return best;
}

void TeachBushouSkills(int* outA, int* outB, CBushou* a, CBushou* b, int x, int y) {
    if (outA != nullptr) *outA = 0;
    if (outB != nullptr) *outB = 0;
    if (a == nullptr || b == nullptr || x < 100 || y >= 100) return;
    // The teaching call must stand to the left of &&, so that the skill is taught even when the
    // caller passes no output.
    if (TeachSignatureSkill(a, b) && outA != nullptr) *outA = 1;
    if (TeachSignatureSkill(b, a) && outB != nullptr) *outB = 1;
}

bool IsBushouUnrestricted(const CBushou* officer, int stage) {
    if (officer == nullptr || !IsCodeSet(officer->profileCodeE, 4) || !IsCodeSet(officer->profileCodeF, 2)) return true;
    return stage >= 0 && stage < 90 && GetStageIndexKind(stage) == kRestrictedStageKind;
}

bool IsBushouUnrestrictedById(std::uint32_t id) {
    // There is no stage to test here, so a special officer counts as restricted wherever he is,
    // while an id outside the table is unrestricted, like null above.
    if (id >= CBushou::kCount) return true;
    const CBushou* officer = FindBushou(static_cast<int>(id));
    return !IsCodeSet(officer->profileCodeE, 4) || !IsCodeSet(officer->profileCodeF, 2);
}

void ClearPlayerOfficerTables(const CBushou* officer, bool first, bool second, bool third, bool fourth) {
    const int id = ReadOwnBushouId(officer);
    if (id < 0 || id >= CBushou::kRelationCount) return;
    CPlayer& player = GetGameData().player;
    const auto n = static_cast<std::size_t>(id);
    // The flags do not follow the letters: the first clears stamp B and the second stamp A.
    if (first) player.dayStampB[n] = 0;
    if (second) player.dayStampA[n] = 0;
    if (third) player.dayStampC[n] = 0;
    if (fourth) player.dayStampD[n] = 0;
}

void ClearPlayerOfficerTablesById(std::uint32_t id, bool first, bool second, bool third, bool fourth) {
    if (id < CBushou::kCount) ClearPlayerOfficerTables(FindBushou(static_cast<int>(id)), first, second, third, fourth);
}
