/*
 * Works out what one officer can gain by studying under another and whether the player's officer
 * may do so. Both the study and the permission check build on ListLearnableSkills, so they agree
 * on which skills remain. The draws of one study are keyed by learner, teacher and a step number
 * of 0, 1 or 2. No officer record is changed here: results go out through the pointers and the
 * return value, and a null pointer skips that result.
 */
#include "rules/bushou_learning.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "data/game.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_values.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"

namespace {

constexpr int kPeriod = 20;
constexpr int kTacticCount = 300;

// An ability outside 0-3 gets the empty group, so callers can loop without a range check. The
// lists are static because a reference is returned.
const std::initializer_list<int>& SkillGroup(int ability) {
    static const std::initializer_list<int> kGroups[4] = {
        {10, 13, 14, 16, 9, 3, 12, 15}, {4, 17, 18, 11}, {5, 6, 7, 8, 19}, {0, 1, 2}};
    static const std::initializer_list<int> kNone = {};
    return ability >= 0 && ability <= 3 ? kGroups[ability] : kNone;
}

// Levels above 9 count as 9, so a learner at 9 has nothing left to take from a higher teacher.
int Level(const CBushou& o, int skill) { return std::min(o.GetSkillLevel(skill), 9); }

// Ids outside 0-299 become -1, so two officers without a tactic compare as equal.
int Tactic(const CBushou& o) { return o.auxId >= 0 && o.auxId < kTacticCount ? o.auxId : -1; }

}  // namespace

int GetLearningChance(int learner, int teacher) {
    const CBushou* a = FindBushou(learner);
    const CBushou* b = FindBushou(teacher);
    if (a == nullptr || b == nullptr) return 0;
    const int c = learner < CBushou::kRelationCount ? b->GetIntimacy(learner) : 0;
    // Closeness 70 gives 40 * 150 / 100 = 60. Up to 41 the floor of 17 holds, and from 97 the
    // result is 100.
    return std::clamp((c - 30) * 150 / 100, 17, 100);
}

void ListLearnableSkills(std::vector<CSkill*>* list, int teacher, int learner, int ability) {
    if (list == nullptr) return;
    list->clear();
    const CBushou* a = FindBushou(learner);
    const CBushou* b = FindBushou(teacher);
    if (a == nullptr || b == nullptr) return;
    for (const int skill : SkillGroup(ability)) {
        const int own = Level(*a, skill);
        // The learner must already have level 1, so study raises a skill but does not open a new
        // one. The pointers refer to the game's own skill records.
        if (own >= 1 && Level(*b, skill) > own) list->push_back(&GetGameData().skills[static_cast<std::size_t>(skill)]);
    }
}

int TryLearnFromBushou(int* gain, int* skill, int learner, int teacher, int ability) {
    if (gain != nullptr) *gain = 0;
    if (skill != nullptr) *skill = -1;
    const CBushou* a = FindBushou(learner);
    const CBushou* b = FindBushou(teacher);
    if (a == nullptr || b == nullptr) return kLearnNothingMore;
    const bool success = GetLearningChance(learner, teacher) > SeededRandom(100, kPeriod, learner, teacher, 0, 0, 0);
    const bool inRange = ability >= 0 && ability <= 3;
    const int l = inRange ? a->GetAbility(ability) : 100;
    const int t = inRange ? b->GetAbility(ability) : 1;
    // Ability 60 under a teacher with 80 gives 80 - 66 + 15 = 29; 90 under 85 gives 1, raised to
    // 5. A learner at 100 gains 0. The gain is reported even when the study fails.
    const int g = inRange && l >= 100 ? 0 : std::max(5, std::min(99, t - l * 110 / 100 + 15));
    if (gain != nullptr) *gain = g;
    if (!success) return kLearnNothingMore;
    // Draws 0-59 choose the skill branch, which ends with nothing more when no skill is left; it
    // does not fall through to the tactic.
    if (SeededRandom(100, kPeriod, learner, teacher, 1, 0, 0) < 60) {
        std::vector<CSkill*> skills;
        ListLearnableSkills(&skills, teacher, learner, ability);
        if (skills.empty()) return kLearnNothingMore;
        const int at = SeededRandom(static_cast<int>(skills.size()), kPeriod, learner, teacher, 2, 0, 0);
        const int id = skills[static_cast<std::size_t>(at)]->id;
        if (id >= CSkill::kCount) return kLearnNothingMore;
        if (skill != nullptr) *skill = id;
        return kLearnSkill;
    }
    return Tactic(*b) >= 0 && Tactic(*b) != Tactic(*a) ? kLearnTactic : kLearnNothingMore;
}

bool CanPlayerLearnFrom(int* reason, int learner, int teacher) {
    if (reason != nullptr) *reason = -1;
    const CBushou* a = FindBushou(learner);
    const CBushou* b = FindBushou(teacher);
    if (a == nullptr || b == nullptr) return false;
    int visitReason = -1;
    if (!CanVisitBushou(&visitReason, learner, teacher)) {
        if (reason != nullptr) *reason = 0;
        return false;
    }
    bool anySkill = false;
    for (int i = 0; i < 4 && !anySkill; ++i) {
        std::vector<CSkill*> skills;
        ListLearnableSkills(&skills, teacher, learner, i);
        anySkill = !skills.empty();
    }
    const bool mastered = a->GetAbility(0) >= 100 && a->GetAbility(1) >= 100 && a->GetAbility(2) >= 100 &&
                          a->GetAbility(3) >= 100;
    // Reason 1 means nothing is left to learn: four abilities at 100, the same tactic and no
    // skill. A refusal by the last test below leaves the reason at -1.
    if (mastered && Tactic(*a) == Tactic(*b) && !anySkill) {
        if (reason != nullptr) *reason = 1;
        return false;
    }
    return learner == GetPlayerBushouId() && IsBushouMarkedByPlayer(teacher);
}
