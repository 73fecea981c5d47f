// The conditions and the entry actions of the event scripts. A condition record is a code, a
// negate word and operands; the kinds are offered a record in a fixed order and the first whose
// code matches evaluates it and gives the address behind it. The groups 99997-99999 nest records
// and, with the subject-list kinds, choose and bind the officer an event is about. The entry
// actions run once when an entry starts. Records are read from a set the runner has checked.
// Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class CCity;
class CForce;

// Evaluates the record at `at` of the set: the truth byte (0 false) and the offset of the record
// after it. A code that no kind has gives false and its own offset.
std::int64_t StepEventCondition(std::span<const std::uint8_t> set, std::int64_t at, std::uint8_t* truth);
// A condition list (its root record) holds.
[[nodiscard]] bool EvaluateConditionList(std::span<const std::uint8_t> set, std::int64_t at);

// Offers the action record at `at` to the kinds: *handled false (and `at` back) for a code that
// no kind has; else the offset behind it.
std::int64_t StepEventEntryAction(std::span<const std::uint8_t> set, std::int64_t at, bool* handled);

// The kinds' codes in the order they are tried (140 slots; the last five repeat codes met
// before and are never reached).
inline constexpr std::size_t kEventConditionSteppers = 140;
[[nodiscard]] std::array<std::int32_t, kEventConditionSteppers> EventConditionStepperCodes();
[[nodiscard]] std::array<std::int32_t, 39> EventEntryActionStepperCodes();

// The city values that conditions compare. Kinds: 0 gold, 1 food, 2 soldier population, 3 civil
// population, 4 wounded soldiers, 5 public support, 6 commerce, 7 agriculture, 8 culture, 9-11
// spear, cavalry and bow training, 12 durability, 13 prosperity.
enum class CityValueKind {
    kGold,
    kFood,
    kSoldiers,
    kCivilians,
    kWounded,
    kSupport,
    kCommerce,
    kAgriculture,
    kCulture,
    kSpearTraining,
    kCavalryTraining,
    kBowTraining,
    kDurability,
    kProsperity,
};
struct CityValue {
    std::int64_t value = 0;
    bool valid = false;
};
// The value of a city record (a missing city gives 0).
[[nodiscard]] std::int64_t ReadCityValue(CityValueKind kind, const CCity* city);
// Invalid for a city id above 59.
[[nodiscard]] CityValue GetCityValue(CityValueKind kind, int cityId);
// Scope 0 the player officer's home city (invalid for his own force), 1 the ruler's home city,
// 2 the sum over the force's cities; another scope 0 and valid.
[[nodiscard]] CityValue SumForceCityValue(CityValueKind kind, const CForce* force, std::uint32_t scope);
