#include "tools/driver/military_tally.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "rules/city_values.h"
#include "rules/gunzei_rules.h"

namespace {

constexpr int kMissions = 8;
constexpr int kInUnit = 4;

// An army with soldiers as the last hour saw it: its leader, first unit and mission; a key of 0
// marks no such army.
struct SArmySeen {
    std::uint32_t key = 0;
    int mission = -1;
};

std::array<SArmySeen, CGunzei::kCount> g_armies{};
std::array<int, CCity::kCount> g_owner{};
bool g_started = false;
std::array<int, kMissions> g_formed{};
std::array<int, kMissions> g_changed{};
int g_recalled = 0;
int g_citiesTaken = 0;

std::uint32_t ArmyKey(const CGunzei& army) {
    if (IsGunzeiUnused(&army) || army.mode != 0 || GetGunzeiTroops(&army) <= 0) return 0;
    return (static_cast<std::uint32_t>(army.GetLeaderId() + 1) << 16) | static_cast<std::uint32_t>(army.GetButaiId(0) + 1);
}

// The leader of an army whose soldiers are gone no longer stands in a unit: the army was sent
// back and its units settled in a city (or it reached one), and he goes on alone.
bool LeaderLeftTheArmy(std::uint32_t key) {
    const int leader = static_cast<int>(key >> 16) - 1;
    if (leader < 0 || leader >= static_cast<int>(CBushou::kCount)) return false;
    return GetGameData().bushous[static_cast<std::size_t>(leader)].GetLocationKind() != kInUnit;
}

}  // namespace

void TallyMilitaryHour() {
    const CGame& game = GetGameData();
    for (std::size_t a = 0; a < game.gunzeis.size(); ++a) {
        const CGunzei& army = game.gunzeis[a];
        SArmySeen& seen = g_armies[a];
        const std::uint32_t key = ArmyKey(army);
        const int mission = army.GetStateCode();
        if (key != seen.key) {
            if (seen.key != 0 && LeaderLeftTheArmy(seen.key)) ++g_recalled;
            if (key != 0 && g_started && mission >= 0) ++g_formed[static_cast<std::size_t>(mission)];
        } else if (key != 0 && mission != seen.mission && mission >= 0) {
            ++g_changed[static_cast<std::size_t>(mission)];
        }
        seen = {key, mission};
    }
    for (std::size_t c = 0; c < game.cities.size(); ++c) {
        const int owner = GetCityForceIdById(static_cast<int>(c));
        if (g_started && owner != g_owner[c] && owner >= 0) ++g_citiesTaken;
        g_owner[c] = owner;
    }
    g_started = true;
}

void PrintMilitaryTally() {
    std::printf("armies set out by mission:");
    for (int m = 0; m < kMissions; ++m)
        if (g_formed[static_cast<std::size_t>(m)] != 0) std::printf(" %d:%d", m, g_formed[static_cast<std::size_t>(m)]);
    std::printf("\narmy missions changed in the field to:");
    for (int m = 0; m < kMissions; ++m)
        if (g_changed[static_cast<std::size_t>(m)] != 0) std::printf(" %d:%d", m, g_changed[static_cast<std::size_t>(m)]);
    std::printf("\narmies recalled or settled in a city: %d\n", g_recalled);
    std::printf("cities that changed hands: %d\n", g_citiesTaken);
}
