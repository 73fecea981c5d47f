// The battle's reading of a tactic record: what its parameter bytes mean on the field, mapped in
// one place. The scenario row keeps them as plain bytes (`CTactics::param`); the 16-bit values
// are two bytes, low byte first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "data/tactics.h"

namespace tactic_field {

enum Byte : std::size_t {
    kTargetKind = 0,      // 0-4: none, unit, cell, camp, siege weapon
    kTargetSecond = 1,
    kSideFilter = 2,      // 1 the player's side, 2 not the player's side
    kRadiusLow = 3,       // area radius (16-bit)
    kReachLow = 5,        // reach (16-bit)
    kComboKind = 7,       // 1-3 with a bond combo
    kSelfFlag = 8,
    kOwnAreaFlag = 9,
    kScalingSelector = 10,  // 0-3; 4 or more (the record's default 255) none
    kAttackModifier = 11,   // signed
    kDefenceModifier = 12,
    kTroopModifier = 13,
    kSpeedModifier = 14,
    kRangeModifier = 15,
    kBlocksOrders = 16,
    kBlocksPlayerOrders = 17,
    kFlagA = 18,
    kFlagB = 19,
    kFlagC = 20,
    kFlagD = 21,
    kHoldsUnit = 22,
    kEffectClass = 23,      // 0-3
    kComboClass = 24,       // 1-3 tested
};

[[nodiscard]] inline int GetByte(const CTactics& t, Byte b) { return t.param[b]; }
[[nodiscard]] inline int GetWord(const CTactics& t, Byte low) { return t.param[low] | (t.param[low + 1] << 8); }
// A signed modifier, clamped to -100..100.
[[nodiscard]] inline int GetModifier(const CTactics& t, Byte b) {
    return std::clamp<int>(static_cast<std::int8_t>(t.param[b]), -100, 100);
}
// The scaling selector 0-3; -1 for none.
[[nodiscard]] inline int GetScalingSelector(const CTactics& t) {
    const int s = t.param[kScalingSelector];
    return s <= 3 ? s : -1;
}

}  // namespace tactic_field
