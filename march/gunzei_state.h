// An army's states and the stack of up to ten of them; the top one is the army's current state.
// This is the least the game needs until the march logic lands: the states are held and saved,
// nothing runs them yet.
#pragma once

#include <array>
#include <cstdint>

#include "march/target_ref.h"

class CArchive;

struct CGunzeiState {
    // State indices: 10 standing at a town, 13 fighting another army.
    static constexpr std::uint8_t kAtTown = 10;
    static constexpr std::uint8_t kInBattle = 13;

    STargetRef target;
    std::uint16_t param = 0;
    std::uint8_t stateIndex = 0;

    void Clear() { *this = CGunzeiState(); }
    // The target, the parameter, the state index. True when the archive has not failed.
    [[nodiscard]] bool Serialize(CArchive& archive);

    friend bool operator==(const CGunzeiState&, const CGunzeiState&) = default;
};

class CGunzeiStateStack {
public:
    static constexpr std::uint32_t kCapacity = 10;

    // False (and nothing changes) when the stack is full.
    [[nodiscard]] bool Push(const CGunzeiState& state);
    // Removes and clears the top state; nothing when the stack is empty.
    void Pop();
    // Pops until the stack is empty, then sets the parameter of the bottom state to 0.
    void Reset();

    [[nodiscard]] std::uint32_t Count() const { return count_; }
    // The state record at a position 0-9 from the bottom, in use or not (the top one in use is
    // at Count() - 1); null above 9.
    [[nodiscard]] CGunzeiState* GetState(std::uint32_t position);
    [[nodiscard]] const CGunzeiState* GetState(std::uint32_t position) const;
    // The current state; null when the stack is empty.
    [[nodiscard]] const CGunzeiState* Top() const;

    // The count (32-bit), then each state from the bottom. Reading a count above 10, or a state
    // that fails, fails the archive and leaves the stack empty. True when the archive has not
    // failed.
    [[nodiscard]] bool Serialize(CArchive& archive);

private:
    std::array<CGunzeiState, kCapacity> states_{};
    std::uint32_t count_ = 0;
};
