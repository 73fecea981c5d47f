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
    goldTotal_ = 0;
    foodTotal_ = 0;
    changed_ = false;
}

bool CSaibunpaiCityList::SetGold(std::size_t index, std::int32_t gold) {
    if (index >= entries_.size()) return false;
    SEntry& e = entries_[index];
    const std::int32_t v = Clamp(gold);
    goldTotal_ += e.gold - v;
    e.gold = v;
    e.goldChanged = true;
    changed_ = true;
    return true;
}

bool CSaibunpaiCityList::SetFood(std::size_t index, std::int32_t food) {
    if (index >= entries_.size()) return false;
    SEntry& e = entries_[index];
    const std::int32_t v = Clamp(food);
    foodTotal_ += e.food - v;
    e.food = v;
    e.foodChanged = true;
    changed_ = true;
    return true;
}

CSaibunpaiCityList& GetSaibunpaiCityList() {
    static CSaibunpaiCityList list;
    return list;
}
