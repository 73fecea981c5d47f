// Studying under another officer: the chance that a study goes well, the skills a teacher can
// pass on within the group of the ability studied, the outcome of one study (an ability gain and
// maybe a skill level or the teacher's tactic) and whether the player's officer may study.
#pragma once

#include <vector>

class CSkill;

// Outcomes of TryLearnFromBushou beside the gain.
inline constexpr int kLearnNothingMore = 0;
inline constexpr int kLearnSkill = 1;
inline constexpr int kLearnTactic = 2;

// 17-100 by the teacher's closeness toward the learner; 0 for ids of 1300 or more.
[[nodiscard]] int GetLearningChance(int learner, int teacher);
// The skills of the ability's group that the learner has and the teacher has at a higher level.
void ListLearnableSkills(std::vector<CSkill*>* list, int teacher, int learner, int ability);
int TryLearnFromBushou(int* gain, int* skill, int learner, int teacher, int ability);
bool CanPlayerLearnFrom(int* reason, int learner, int teacher);
