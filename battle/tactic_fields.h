// The battle's reading of a tactic record: what its parameter bytes mean on the field, mapped in
// one place. The scenario row keeps them as plain bytes (`CTactics::param`); the 16-bit values
// are two bytes, low byte first. Besides the bytes: the cost is `tacticCost`, the status's base
// duration (battle steps) `valueA` and its ability scale (percent points) `valueB`; the computer's
// comparison flags are bits 0-8 of `valueC` and its four scorer flags bits 0-3 of `valueD`; the
// computer's tactic kind is `valueE` (100 or more: none, the record's default 65535).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "data/tactics.h"

namespace tactic_field {

enum Byte : std::size_t {
    kTargetKind = 0,      // 0-4: the user, a unit, a cell, around the user, a camp
    kTargetSecond = 1,    // the area mode: 0 the aimed unit alone, 1 every unit within the radius
    kSideFilter = 2,      // 1 the user's side, 2 the other side, 3 both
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
    // What a use does to its targets (signed percents, then flags).
    kTroopPercent = 25,     // positive heals wounded back, negative kills troops
    kMoralePercent = 26,
    kProvokeFlag = 27,      // enemies turn on the user
    kCureFlag = 28,         // ends a rout, provoke and rout statuses
    kFacingFlag = 29,       // the moving flag: the targets charge straight along the given heading
    kFireFlag = 30,         // sets the aimed cell on fire
    kRoutFlag = 31,         // the targets fall back to their main camp
    kRelocateFlag = 32,     // moves the targets to the aimed cell or camp at once
    kStage27Flag = 33,      // usable on a stage of kind 27
    kCampHolderFlag = 34,   // usable by a unit holding a camp
    kTargetClass = 35,      // troop class of the targets: 0-2 a type, 3 any, else none
    kUserClass = 36,        // troop class of the user: 0-2 a type, 3 (or another value) any
    kVoiceKind = 37,        // 0-5, else no voice
    kAiPriority = 38,       // signed; negative: the computer never tries it
    kAffinityMode = 39,     // 0-3
    kAreaMode = kTargetSecond,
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

// A flag byte: set when nonzero.
[[nodiscard]] inline bool GetFlag(const CTactics& t, Byte b) { return t.param[b] != 0; }
// A signed byte as stored.
[[nodiscard]] inline int GetSigned(const CTactics& t, Byte b) { return static_cast<std::int8_t>(t.param[b]); }
// The computer's comparison flag n (0-8) and scorer flag n (0-3).
[[nodiscard]] inline bool GetComparisonFlag(const CTactics& t, int n) { return n >= 0 && n < 9 && ((t.valueC >> n) & 1U) != 0; }
[[nodiscard]] inline bool GetAiFlag(const CTactics& t, int n) { return n >= 0 && n < 4 && ((t.valueD >> n) & 1U) != 0; }

}  // namespace tactic_field
