/*
 * Holds an editable copy of the cities' gold and food. Edits change only the copied entries and
 * keep running totals of the differences; the city records stay untouched.
 */
#include "screens/provisional_saibunpai_list.h"

#include <algorithm>

#include "data/game.h"

namespace {

constexpr std::int32_t kMaxAmount = 1000000;

std::int32_t Clamp(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, kMaxAmount)); }

}  // namespace

void CSaibunpaiCityList::SetCities(const std::vector<CCity*>& cities) {
    entries_.clear();
    for (const CCity* c : cities) {
        if (c == nullptr) continue;
        entries_.push_back({c->id, Clamp(c->kin), Clamp(c->hyourou), false, false});
    }
    // New entries start unedited, so the totals and the changed flag restart with them.
    goldTotal_ = 0;
    foodTotal_ = 0;
    changed_ = false;
}

bool CSaibunpaiCityList::SetGold(std::size_t index, std::int32_t gold) {
    if (index >= entries_.size()) return false;
    SEntry& e = entries_[index];
    SetAmount(e.gold, e.goldChanged, goldTotal_, gold);
    return true;
}

bool CSaibunpaiCityList::SetFood(std::size_t index, std::int32_t food) {
    if (index >= entries_.size()) return false;
    SEntry& e = entries_[index];
    SetAmount(e.food, e.foodChanged, foodTotal_, food);
    return true;
}

void CSaibunpaiCityList::SetAmount(std::int32_t& amount, bool& flag, std::int64_t& total, std::int32_t value) {
    const std::int32_t v = Clamp(value);
    // The total grows by what the city gives up: lowering 5000 to 3000 adds 2000, and raising it
    // back removes them.
    total += amount - v;
    amount = v;
    // Set even when the new amount equals the old.
    flag = true;
    changed_ = true;
}

CSaibunpaiCityList& GetSaibunpaiCityList() {
    static CSaibunpaiCityList list;
    return list;
}
