// The reward rates of the mission letters: for each letter kind (60), officer grade (3) and
// outcome row (4) either no rate or a signed rate in percent of the letter's base value. The
// mission evaluation, the letters' settlement and the work rewards all read this one table.
#pragma once

#include <array>
#include <cstdint>

struct SNinmuRewardRate {
    bool has = false;
    std::int16_t rate = 0;
};

using NinmuRewardRateRows = std::array<SNinmuRewardRate, 4>;
using NinmuRewardRateKind = std::array<NinmuRewardRateRows, 3>;

namespace ninmu_rates_detail {

constexpr SNinmuRewardRate R(int rate) { return {true, static_cast<std::int16_t>(rate)}; }
constexpr SNinmuRewardRate kNo{};

// Grade 0 holds the rows of every kind; the further grades only the city work's first row.
constexpr NinmuRewardRateKind Kind(NinmuRewardRateRows grade0, bool work) {
    NinmuRewardRateKind k{};
    k[0] = grade0;
    if (work) k[1] = k[2] = NinmuRewardRateRows{R(60), kNo, kNo, kNo};
    return k;
}

constexpr std::array<NinmuRewardRateKind, 60> Build() {
    std::array<NinmuRewardRateKind, 60> t{};
    for (const int kind : {0, 1, 2, 11, 12}) t[static_cast<std::size_t>(kind)] = Kind({R(60), kNo, kNo, kNo}, true);
    t[20] = Kind({R(60), R(60), R(60), R(-30)}, false);
    t[21] = Kind({R(-30), R(300), kNo, kNo}, false);
    t[22] = Kind({R(-30), R(500), kNo, kNo}, false);
    t[23] = Kind({R(-30), R(200), R(200), R(200)}, false);
    t[25] = Kind({R(-20), R(200), kNo, kNo}, false);
    const int diplomacy[6] = {300, 1300, 2000, 500, 1000, 2000};
    for (int k = 0; k < 6; ++k) t[static_cast<std::size_t>(30 + k)] = Kind({R(-20), R(diplomacy[k]), kNo, kNo}, false);
    return t;
}

}  // namespace ninmu_rates_detail

inline constexpr std::array<NinmuRewardRateKind, 60> NinmuRewardRateTable = ninmu_rates_detail::Build();

// The rate of the kind, grade and row into *rate; false (and *rate untouched) when there is none
// or an index is out of the table.
[[nodiscard]] bool GetNinmuRewardRate(int kind, int grade, int row, int* rate);

// The first rate of the kind (grade 0, row 0); -1 when it has none.
[[nodiscard]] int GetNinmujouKindRewardRate(int letterKind);
// The rate of grade 0 and row entry (0 or 1) as the commands' previews read it; 0 without one.
[[nodiscard]] int GetNinmujouKindReward(int letterKind, int entry);
