// What an officer can do and how he grows: the value of his skills (his own levels, the items he
// owns and his home city's facilities) and the experience that raises his four abilities.
#pragma once

#include <array>
#include <cstdint>
#include <span>

class CBushou;

inline constexpr int kBushouSkillCount = 30;
using BushouSkillValues = std::array<int, kBushouSkillCount>;

// The value 0-9 of a skill (0-29): the skill levels (each at most 9) of the items he owns that
// carry it, his own level for skills 0-19, and one more for skill 0 or 1 where his home city has
// a facility of kind 7 or 6. Raw gives the sum unlimited. 0 for null or skill 30 or more.
[[nodiscard]] int GetBushouSkillValue(const CBushou* officer, int skill, bool raw = false);
[[nodiscard]] int GetBushouSkillValueById(std::uint32_t id, int skill);
// Every skill's value as GetBushouSkillValue gives it, from one pass over the items; all 0 for
// null. For callers that weigh several skills of one officer.
[[nodiscard]] BushouSkillValues GetBushouSkillValues(const CBushou* officer, bool raw = false);
// One skill's value (as GetBushouSkillValue gives it) of each of the officers, into values (one
// per officer), from one pass over the items. For callers that weigh a skill of many officers.
void GetBushouSkillValueOf(std::span<CBushou* const> officers, int skill, std::span<int> values);
// The skill's value is not 0.
[[nodiscard]] bool HasBushouSkill(const CBushou* officer, int skill);
[[nodiscard]] bool HasBushouSkillById(std::uint32_t id, int skill);

// Adds experience to ability 0-3: every full hundred raises the ability by one, up to 100; what
// is left stays as experience (at most 99, none once the ability reaches 100). Only officers of
// kind 0-5 and 7 grow. With notice the player is told, and his own officer's growth goes into
// the event history.
void ApplyAbilityExperience(CBushou* officer, int ability, int amount, bool notice);
void ApplyAbilityExperienceById(int ability, std::uint32_t id, int amount, bool notice);
