// Small values and tests about one officer that appointments, battles and messages ask for: his
// working and effective abilities, how many soldiers he can lead, his seniority and worth, the
// merit he brings into a force, whether he is prominent, on his mission or marked by the player,
// who speaks for a head of a city, the distance of two officers' compatibility, the label of
// his force and the first free scheduled action. They read records and change nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>

class CBushou;

// The officer id that stands for "no envoy".
inline constexpr int kNoEnvoyBushou = 970;
// The messenger who brings word to officers far from its sender.
inline constexpr int kMessengerBushou = 971;

// Ability 0-3 read 1..100, halved while he is ill when the flag is set; 1 for null.
[[nodiscard]] int GetBushouAbilityValue(const CBushou* officer, int ability, bool halve);
// The ability with the bonus of his best item and his court rank (at most 20): 1..120.
[[nodiscard]] int GetBushouEffectiveAbility(const CBushou* officer, int ability, bool halve);
[[nodiscard]] int GetBushouEffectiveAbilityById(std::uint32_t id, int ability);
// GetBushouEffectiveAbility of ability 0-3 (halved while ill) for each of the officers, into
// values (one per id), reading the items once for them all.
void GetBushouEffectiveAbilityOf(std::span<const int> officerIds, int ability, std::span<int> values);
// GetBushouEffectiveAbility of abilities 0-3 together, reading his items once.
[[nodiscard]] std::array<int, 4> GetBushouEffectiveAbilities(const CBushou* officer, bool halve);
[[nodiscard]] int GetBushouEffectiveAbility1(const CBushou* officer, bool halve);
[[nodiscard]] int GetBushouEffectiveAbility2(const CBushou* officer, bool halve);
[[nodiscard]] int GetBushouEffectiveAbility3(const CBushou* officer, bool halve);

// Soldiers he can lead, 0..30000; 0 without a force.
[[nodiscard]] int GetBushouTroopCapacity(const CBushou* officer);
[[nodiscard]] int GetBushouTroopCapacityById(std::uint32_t id);

// 1000 for a ruler, 100..900 by rank class, -1 without a corps or class.
[[nodiscard]] int GetBushouSeniorityScore(const CBushou* officer);
[[nodiscard]] int GetBushouSeniorityScoreById(std::uint32_t id);

// His worth for an appointment; the caller passes a valid officer id.
[[nodiscard]] int GetBushouWorthScore(int id);

// The merit (0..60000) he starts with on joining the force; with the flag, a serving officer
// keeps his own class's threshold.
[[nodiscard]] int GetBushouJoinMerit(const CBushou* officer, int forceId, bool keepOwn);
[[nodiscard]] int GetBushouJoinMeritById(std::uint32_t id, int forceId, bool keepOwn);

[[nodiscard]] bool IsBushouProminent(const CBushou* officer);
[[nodiscard]] bool IsBushouProminentById(std::uint32_t id);

// His scheduled action carries out his mission letter.
[[nodiscard]] bool IsBushouOnMission(int id);
[[nodiscard]] bool IsBushouMarkedByPlayer(int id);

// The shorter way round the circle of 150 compatibility values between two officers, 0..74.
[[nodiscard]] int GetBushouCompatibilityDistance(const CBushou* a, const CBushou* b);
[[nodiscard]] int GetBushouCompatibilityDistanceById(std::uint32_t a, std::uint32_t b);

// Who speaks for the head in the city: the head himself or one of his first two key retainers,
// present there and neither of the two excluded nor the player's officer; kNoEnvoyBushou when
// none.
[[nodiscard]] int GetEnvoyBushou(const CBushou* head, int cityId, int excluded1, int excluded2);
[[nodiscard]] int GetEnvoyBushouById(std::uint32_t headId, int cityId, int excluded1, int excluded2);

// Writes the label of his force (at most three bytes and a NUL) into a four-byte buffer; the
// buffer stays empty without a force.
void GetBushouForceName(char* out, const CBushou* officer);
void GetBushouForceNameById(char* out, std::uint32_t id);

// The first free scheduled-action record, -1 when all are taken.
[[nodiscard]] int FindFreeBehavior();
