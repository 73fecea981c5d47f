// Army states: the least the game needs until the march logic lands.
#include "march/gunzei_state.h"

#include "app/archive.h"

bool CGunzeiState::Serialize(CArchive& archive) {
    if (!target.Serialize(archive)) return false;
    archive.Transfer16(param);
    archive.Transfer8(stateIndex);
    return !archive.Failed();
}

bool CGunzeiStateStack::Push(const CGunzeiState& state) {
    if (count_ >= kCapacity) return false;
    states_[count_++] = state;
    return true;
}

void CGunzeiStateStack::Pop() {
    if (count_ == 0) return;
    // The vacated slot is cleared because GetState still hands out slots at or above the count.
    states_[--count_].Clear();
}

void CGunzeiStateStack::Reset() {
    while (count_ > 0) Pop();
    // Matters when the stack was already empty: no Pop runs then, yet slot 0 may hold a parameter
    // written through GetState.
    states_[0].param = 0;
}

CGunzeiState* CGunzeiStateStack::GetState(std::uint32_t position) {
    return position < kCapacity ? &states_[position] : nullptr;
}

const CGunzeiState* CGunzeiStateStack::GetState(std::uint32_t position) const {
    return position < kCapacity ? &states_[position] : nullptr;
}

const CGunzeiState* CGunzeiStateStack::Top() const { return count_ > 0 ? &states_[count_ - 1] : nullptr; }

bool CGunzeiStateStack::Serialize(CArchive& archive) {
    std::uint32_t count = count_;
    archive.Transfer32(count);
    if (archive.IsReading()) {
        // Emptied before either check, so a failed read leaves none of the old states behind.
        Reset();
        if (archive.Failed()) return false;
        if (count > kCapacity) {
            archive.Fail();
            return false;
        }
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!states_[i].Serialize(archive)) {
            if (archive.IsReading()) {
                // count_ is still 0 here, so Pop would do nothing and the slots are cleared
                // directly; a failure at i = 2 clears 0 to 2, the partly read one included.
                for (std::uint32_t j = 0; j <= i; ++j) states_[j].Clear();
            }
            return false;
        }
    }
    if (archive.IsReading()) count_ = count;
    return !archive.Failed();
}
