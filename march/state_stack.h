// An army's stack of up to ten states, kept in its record. The bottom state (position 0) holds
// the standing order; the handlers push the sub-tasks that carry it out above it and pop them
// when they are done. The army's current state is the one at the top position.
#pragma once

#include <array>
#include <cstdint>

#include "march/target_ref.h"

class CArchive;
class CGunzeiFunc;
class CGunzeiStateStack;

// State numbers.
enum GunzeiStateIndex : std::int8_t {
    kStateNone = 0,
    kStateStandingOrder = 1,
    kStateApproach = 2,
    kStateAttack = 3,
    kStateTakeCity = 4,
    kStateTakeTown = 5,
    kStateJoinArmy = 6,
    kStateMarch = 7,
    kStateEngage = 8,
    kStateSiege = 9,
    kStateHoldTown = 10,
    kStateGoToGathering = 11,
    kStateWaitGathering = 12,
    kStateInBattle = 13,
    kStateRecoverOfficers = 14,
};

class CGunzeiState {
public:
    static constexpr std::int8_t kAtTown = kStateHoldTown;
    static constexpr std::int8_t kInBattle = kStateInBattle;
    static constexpr int kHandlerCount = 15;

    STargetRef target;
    std::uint16_t param = 0;
    std::int8_t stateIndex = 0;

    void Clear() { *this = CGunzeiState(); }
    // The handler of the state index; an index outside 0-14 empties the stack down to its bottom.
    void Update(CGunzeiStateStack& stack, CGunzeiFunc& army);
    // Only states 1 and 7 do anything when they end an hour on top.
    void Leave(CGunzeiFunc& army);
    // The index (32-bit, the low byte kept on reading), the target's kind (32-bit) and index
    // (16-bit), the parameter (32-bit, the low 16 bits kept). True when the archive has not failed.
    [[nodiscard]] bool Serialize(CArchive& archive);
    // The same bytes read where they lie in a reading archive's buffer in the machine's byte order
    // (CArchive::TakeInPlace), with the same result.
    [[nodiscard]] bool ReadInPlace(CArchive& archive, const std::uint8_t* bytes);
    static constexpr std::uint32_t kSavedBytes = 4 + STargetRef::kSavedBytes + 4;

    friend bool operator==(const CGunzeiState&, const CGunzeiState&) = default;
};

class CGunzeiStateStack {
public:
    static constexpr std::uint32_t kCapacity = 10;
    // Updates that may follow the first one in one run.
    static constexpr int kMaxChain = 15;

    CGunzeiStateStack() { Reset(); }

    // The new top record gets the index, a copy of the reference (none for null) and the
    // parameter. A full stack refuses the push: false, and nothing changes.
    bool Push(std::int8_t stateIndex, const CGunzeiFunc* army, const STargetRef* target, std::uint16_t param);
    bool Push(const CGunzeiState& state) { return Push(state.stateIndex, nullptr, &state.target, state.param); }
    // The top record cleared and the top lowered; the bottom record is never popped.
    void Pop();
    // Every record cleared, the bottom set to state 1 with no target, top 0.
    void Reset();
    // Pops down to the bottom and clears the bottom's parameter (its index and target stay).
    void Clear();
    // The top state's update, then again while the top position changes, at most 15 more times.
    void Run(CGunzeiFunc& army);

    [[nodiscard]] std::int32_t TopPosition() const { return top_; }
    // Records in use (top + 1).
    [[nodiscard]] std::uint32_t Count() const { return static_cast<std::uint32_t>(top_ + 1); }
    // The record at a position 0-9 from the bottom, in use or not; null above 9.
    [[nodiscard]] CGunzeiState* GetState(std::uint32_t position);
    [[nodiscard]] const CGunzeiState* GetState(std::uint32_t position) const;
    // The current state (the record at the top position).
    [[nodiscard]] CGunzeiState* Top() { return &states_[static_cast<std::size_t>(top_)]; }
    [[nodiscard]] const CGunzeiState* Top() const { return &states_[static_cast<std::size_t>(top_)]; }
    [[nodiscard]] std::int8_t CurrentIndex() const { return Top()->stateIndex; }

    // The top (32-bit), then all ten records in position order. A top outside 0-9, or a record
    // that fails, fails the archive and leaves the stack reset. True when the archive has not
    // failed.
    [[nodiscard]] bool Serialize(CArchive& archive);

    friend bool operator==(const CGunzeiStateStack&, const CGunzeiStateStack&) = default;

private:
    std::array<CGunzeiState, kCapacity> states_{};
    std::int32_t top_ = 0;
};
