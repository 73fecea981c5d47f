// The map objects that armies march between and to: the places (cities, towns, gates and the
// other places of the map) and the armies, each in a fixed array at its index. This is the least
// the game needs until the march logic lands: each object has its index, its flag word and, for
// an army, its stack of states; nothing moves them yet.
#pragma once

#include <cstdint>

#include "march/gunzei_state.h"
#include "march/target_ref.h"

// What places and armies share: the index in their array and a flag word.
class CTargetFunc {
public:
    static constexpr std::uint16_t kNoIndex = 0xFFFF;
    // Flag bits 6 and 7: the object is taken for other work.
    static constexpr std::uint32_t kFlag40 = 0x40;
    static constexpr std::uint32_t kFlag80 = 0x80;

    CTargetFunc(const CTargetFunc&) = delete;
    CTargetFunc& operator=(const CTargetFunc&) = delete;

    // The index in the object's array; none for an object made outside the arrays.
    [[nodiscard]] std::uint16_t GetIndex() const { return index_; }
    // True when flag bit 6 or 7 is set.
    [[nodiscard]] bool HasFlag40Or80() const;

    std::uint32_t flags = 0;

protected:
    constexpr CTargetFunc() = default;
    constexpr explicit CTargetFunc(std::uint16_t index) : index_(index) {}
    ~CTargetFunc() = default;

private:
    std::uint16_t index_ = kNoIndex;
};

// A place of the map. Indices 0-59 are the cities (a city's place index is its id), 60-359 the
// towns (town id + 60), 360-379 the gates, 380-459 the extra places.
class CPlaceFunc : public CTargetFunc {
public:
    static constexpr std::uint16_t kCount = 2500;

    constexpr CPlaceFunc() = default;
    constexpr explicit CPlaceFunc(std::uint16_t index) : CTargetFunc(index) {}

    // The place's position on the map; x and z are the map plane.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The map object of an army; it lies at the index of the army's record.
class CGunzeiFunc : public CTargetFunc {
public:
    static constexpr std::uint16_t kCount = 1000;

    constexpr CGunzeiFunc() = default;
    constexpr explicit CGunzeiFunc(std::uint16_t index) : CTargetFunc(index) {}

    [[nodiscard]] CGunzeiStateStack& StateStack() { return states_; }
    [[nodiscard]] const CGunzeiStateStack& StateStack() const { return states_; }

    // The target of the current state; none when the army has no state.
    [[nodiscard]] STargetRef GetCurrentStateTarget() const;
    // The current state's index is 10 (standing at a town); false without a state.
    [[nodiscard]] bool IsCurrentState10() const;
    // The current state's index is 13 (fighting another army); false without a state.
    [[nodiscard]] bool IsInBattleState() const;

private:
    CGunzeiStateStack states_;
};

// The place of index 0-2499, null for any other index.
[[nodiscard]] CPlaceFunc* GetPlaceFunc(std::uint32_t index);
// The army map object of index 0-999, null for any other index.
[[nodiscard]] CGunzeiFunc* GetGunzeiFunc(std::uint32_t index);
