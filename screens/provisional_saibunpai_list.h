// Provisional: the shared city list of the redistribution command. Each entry keeps a city with
// the gold and food it holds when the entry is made (each 0-1000000), the amounts set since and
// two changed flags; the list sums what the changes took away (old minus new) and marks that
// something changed. Until the redistribution dialog exists the list is all there is of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CCity;

class CSaibunpaiCityList {
public:
    struct SEntry {
        int cityId = -1;
        std::int32_t gold = 0;
        std::int32_t food = 0;
        bool goldChanged = false;
        bool foodChanged = false;
    };

    // Empties the list, then one entry per city in list order; clears the totals and the flag.
    void SetCities(const std::vector<CCity*>& cities);
    // Sets the entry's new amount (clamped to 0-1000000) and counts the change; false for a bad
    // index.
    bool SetGold(std::size_t index, std::int32_t gold);
    bool SetFood(std::size_t index, std::int32_t food);

    [[nodiscard]] const std::vector<SEntry>& Entries() const { return entries_; }
    [[nodiscard]] std::int64_t GoldTotal() const { return goldTotal_; }
    [[nodiscard]] std::int64_t FoodTotal() const { return foodTotal_; }
    [[nodiscard]] bool Changed() const { return changed_; }

private:
    void SetAmount(std::int32_t& amount, bool& flag, std::int64_t& total, std::int32_t value);

    std::vector<SEntry> entries_;
    std::int64_t goldTotal_ = 0;
    std::int64_t foodTotal_ = 0;
    bool changed_ = false;
};

// The list the strategic-map screen keeps for the command.
[[nodiscard]] CSaibunpaiCityList& GetSaibunpaiCityList();
