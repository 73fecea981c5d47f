#include "tools/driver/military_tally.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "march/target_ref.h"
#include "rules/city_values.h"
#include "rules/gunzei_rules.h"
#include "stage/routes/map_routes.h"

namespace {

constexpr int kMissions = 8;
constexpr int kMissionAttack = 1;
constexpr int kMissionRelief = 4;
constexpr int kInUnit = 4;
// A relief army this many days of road from its city has come to it.
constexpr int kArrivalDays = 1;

// An army with soldiers as the last hour saw it: its leader, first unit and mission, and for a
// relief army that set out from a city the city it marches to until it reaches it; a key of 0
// marks no such army.
struct SArmySeen {
    std::uint32_t key = 0;
    int mission = -1;
    int reliefCity = -1;
};

std::array<SArmySeen, CGunzei::kCount> g_armies{};
std::array<int, CCity::kCount> g_owner{};
bool g_started = false;
std::array<int, kMissions> g_formed{};
std::array<int, kMissions> g_changed{};
int g_recalled = 0;
int g_citiesTaken = 0;
int g_reliefArrived = 0;

std::uint32_t ArmyKey(const CGunzei& army) {
    if (army.mode != 0 || IsGunzeiUnused(&army) || GetGunzeiTroops(&army) <= 0) return 0;
    return (static_cast<std::uint32_t>(army.GetLeaderId() + 1) << 16) | static_cast<std::uint32_t>(army.GetButaiId(0) + 1);
}

// The leader of an army whose soldiers are gone no longer stands in a unit: the army was sent
// back and its units settled in a city (or it reached one), and he goes on alone.
bool LeaderLeftTheArmy(std::uint32_t key) {
    const int leader = static_cast<int>(key >> 16) - 1;
    if (leader < 0 || leader >= static_cast<int>(CBushou::kCount)) return false;
    return GetGameData().bushous[static_cast<std::size_t>(leader)].GetLocationKind() != kInUnit;
}

// The army stands within a day of road of the city: it has come to the city it
// relieves, to enter it or to meet its attackers before the walls.
bool HasReachedCity(const CGunzei& army, int city) {
    if (city < 0 || city >= static_cast<int>(CCity::kCount)) return false;
    STargetRef from;
    from.SetGunzei(&army);
    STargetRef to;
    to.SetCity(&GetGameData().cities[static_cast<std::size_t>(city)]);
    return FindRouteCost(from, to, kArrivalDays, 0, nullptr, nullptr) >= 0;
}

// The city of a relief army's march, -1 when its mission target is no city.
int ReliefCityOf(const CGunzei& army) {
    if (army.target.IsNone()) return -1;
    const CCity* city = army.target.GetCity();
    return city != nullptr ? static_cast<int>(city->id) : -1;
}

}  // namespace

void TallyMilitaryHour() {
    const CGame& game = GetGameData();
    for (std::size_t a = 0; a < game.gunzeis.size(); ++a) {
        const CGunzei& army = game.gunzeis[a];
        SArmySeen& seen = g_armies[a];
        const std::uint32_t key = ArmyKey(army);
        const int mission = army.GetStateCode();
        int reliefCity = key == seen.key ? seen.reliefCity : -1;
        if (key != seen.key) {
            if (seen.key != 0 && LeaderLeftTheArmy(seen.key)) ++g_recalled;
            if (key != 0 && g_started && mission >= 0) {
                ++g_formed[static_cast<std::size_t>(mission)];
                if (mission == kMissionRelief) reliefCity = ReliefCityOf(army);
            }
        } else if (key != 0 && mission != seen.mission && mission >= 0) {
            ++g_changed[static_cast<std::size_t>(mission)];
        }
        if (key != 0 && HasReachedCity(army, reliefCity)) {
            ++g_reliefArrived;
            reliefCity = -1;
        }
        seen = {key, mission, reliefCity};
    }
    for (std::size_t c = 0; c < game.cities.size(); ++c) {
        const int owner = GetCityForceIdById(static_cast<int>(c));
        if (g_started && owner != g_owner[c] && owner >= 0) ++g_citiesTaken;
        g_owner[c] = owner;
    }
    g_started = true;
}

void ResetMilitaryTally() {
    g_armies.fill({});
    g_owner.fill(0);
    g_started = false;
    g_formed.fill(0);
    g_changed.fill(0);
    g_recalled = 0;
    g_citiesTaken = 0;
    g_reliefArrived = 0;
}

SMilitaryTally GetMilitaryTally() {
    SMilitaryTally tally;
    tally.campaigns = g_formed[kMissionAttack];
    tally.reliefSent = g_formed[kMissionRelief];
    tally.reliefArrived = g_reliefArrived;
    tally.recalled = g_recalled;
    tally.citiesTaken = g_citiesTaken;
    return tally;
}

void PrintMilitaryTally() {
    std::printf("armies set out by mission:");
    for (int m = 0; m < kMissions; ++m)
        if (g_formed[static_cast<std::size_t>(m)] != 0) std::printf(" %d:%d", m, g_formed[static_cast<std::size_t>(m)]);
    std::printf("\narmy missions changed in the field to:");
    for (int m = 0; m < kMissions; ++m)
        if (g_changed[static_cast<std::size_t>(m)] != 0) std::printf(" %d:%d", m, g_changed[static_cast<std::size_t>(m)]);
    std::printf("\nrelief armies set out: %d, come to the city they relieve: %d\n", g_formed[kMissionRelief], g_reliefArrived);
    std::printf("armies recalled or settled in a city: %d\n", g_recalled);
    std::printf("cities that changed hands: %d\n", g_citiesTaken);
}
