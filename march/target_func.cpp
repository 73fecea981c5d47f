// Places and armies on the map: the least the game needs until the march logic lands.
#include "march/target_func.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

template <class T, std::size_t... I>
std::array<T, sizeof...(I)> MakeTable(std::index_sequence<I...>) {
    return {T(static_cast<std::uint16_t>(I))...};
}

// Each object at its own index, built on first use.
template <class T>
std::array<T, T::kCount>& Table() {
    static std::array<T, T::kCount> table = MakeTable<T>(std::make_index_sequence<T::kCount>());
    return table;
}

}  // namespace

bool CTargetFunc::HasFlag40Or80() const { return (flags & (kFlag40 | kFlag80)) != 0; }

STargetRef CGunzeiFunc::GetCurrentStateTarget() const {
    const CGunzeiState* top = states_.Top();
    return top != nullptr ? top->target : STargetRef();
}

bool CGunzeiFunc::IsCurrentState10() const {
    const CGunzeiState* top = states_.Top();
    return top != nullptr && top->stateIndex == CGunzeiState::kAtTown;
}

bool CGunzeiFunc::IsInBattleState() const {
    const CGunzeiState* top = states_.Top();
    return top != nullptr && top->stateIndex == CGunzeiState::kInBattle;
}

CPlaceFunc* GetPlaceFunc(std::uint32_t index) {
    return index < CPlaceFunc::kCount ? &Table<CPlaceFunc>()[index] : nullptr;
}

CGunzeiFunc* GetGunzeiFunc(std::uint32_t index) {
    return index < CGunzeiFunc::kCount ? &Table<CGunzeiFunc>()[index] : nullptr;
}
