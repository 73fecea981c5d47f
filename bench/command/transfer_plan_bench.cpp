// The transfer plan of the largest force of a full-size world (60 forces, 1300 officers): the
// ruler's 20 cities in three corps with 400 officers, the 59 other forces a city and 15 officers
// each. Every run starts from the same records. Counters: the median and the worst milliseconds
// of one plan, and the worst against a 33 ms frame. The same world also times one hour of the
// computer forces' personnel handlers: the new corps, the transfers and the key retainers of all
// 60 forces, each run directly as the hour's slice would run it, against the 33 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/march/full_size_map.h"
#include "command/force_ai.h"
#include "command/force_ai_personnel.h"
#include "data/game.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/force_members.h"
#include "rules/gundan_rules.h"
#include "screens/strategy_screen.h"
#include "tests/support/map_screen_reset.h"

namespace transfer_plan_bench {

constexpr int kColumns = 10;      // the cities' grid, ten a row
constexpr int kOwnCities = 20;    // cities 0-19 are the largest force's
constexpr int kOwnCorps = 3;      // its corps: 0 (the ruler's, 0-9), 1 (10-14), 2 (15-19)
constexpr int kOwnOfficers = 20;  // a city of the largest force
constexpr int kOtherOfficers = 15;
constexpr double kFrameMs = 33.0;

// The cities after the largest force's get a corps apiece, numbered on from its three: city 20
// gives corps 3, city 21 corps 4. Since every corps number has at least one city, the search for a
// corps' first city in BuildWorld cannot come back empty.
int CorpsOfCity(int c) {
    if (c < 10) return 0;
    if (c < 15) return 1;
    if (c < kOwnCities) return 2;
    return kOwnCorps + (c - kOwnCities);
}

// Fills the tables in dependency order: forces and corps, then cities with their officers, then
// leaders picked from the governors, and last the lists rebuilt from the finished records.
void BuildWorld() {
    CGame& game = GetGameData();
    game.Clear();
    for (std::size_t i = 0; i < 9; ++i) game.state.option[i] = 0;
    const int otherForces = CCity::kCount - kOwnCities;
    for (int f = 0; f <= otherForces; ++f) game.forces[static_cast<std::size_t>(f)].id = static_cast<std::uint8_t>(f);
    for (int g = 0; g < kOwnCorps + otherForces; ++g) {
        CGundan& corps = game.gundans[static_cast<std::size_t>(g)];
        corps.id = static_cast<std::uint8_t>(g);
        // Corps 0 to 2 all belong to force 0, and each later corps has its own force: corps 3 goes
        // to force 1, corps 4 to force 2.
        corps.forceId = static_cast<std::uint8_t>(g < kOwnCorps ? 0 : g - kOwnCorps + 1);
    }
    // The officer id runs on across the cities, so city 1 starts at officer 20, city 20 at 400 and
    // city 21 at 415.
    int next = 0;
    for (int c = 0; c < CCity::kCount; ++c) {
        CCity& city = game.cities[static_cast<std::size_t>(c)];
        city.id = static_cast<std::uint8_t>(c);
        city.gundanId = static_cast<std::uint8_t>(CorpsOfCity(c));
        // The value cycles with the city id so that neighbours in a row differ: city 0 gets 1000,
        // city 6 gets 7000, and city 7 starts again at 1000.
        city.heiJinkou = 1000 * (c % 7 + 1);
        city.kin = 50000;
        city.hyourou = 50000;
        city.neighbourCityId.fill(255);
        LinkGridNeighbours(city, kColumns);
        const int officers = c < kOwnCities ? kOwnOfficers : kOtherOfficers;
        // The second condition keeps the id inside the officer table. Each corps' first city must
        // still get an officer, because its governor's id is used as an index further down.
        for (int k = 0; k < officers && next < CBushou::kCount; ++k, ++next) {
            CBushou& b = game.bushous[static_cast<std::size_t>(next)];
            b.ClearWithId(next);
            b.kind = 0;
            b.sex = 0;
            b.state = 3;
            b.post = 12;
            b.gundanId = city.gundanId;
            b.cityId = city.id;
            b.presentCityId = city.id;
            b.locationKind = 0;
            // A repeatable spread instead of random numbers, so every build of the world is the
            // same. The first ability lies in 40-99 (officer 1 gets 77, officer 2 gets 54), and
            // the second mirrors it as 120 minus the first, so an officer strong in one is weaker
            // in the other.
            const auto a = static_cast<std::uint8_t>(40 + (next * 37) % 60);
            b.ability = {a, static_cast<std::uint8_t>(100 - a + 20), static_cast<std::uint8_t>(30 + next % 70),
                         static_cast<std::uint8_t>(50 + next % 45)};
            b.baseAbility = b.ability;
            // Spreads merit over 0-20999, which fits the 16-bit field: officer 34 has 20842, and
            // officer 35 wraps round to 455.
            b.merit = static_cast<std::uint16_t>((next * 613) % 21000);
            (void)city.officerLists[CCity::kServingOfficers].Add(b.id);
            if (k == 0) {
                // Each city's first officer governs it; the first of a corps' first city leads it.
                b.post = 8;
                city.taishuId = static_cast<std::int16_t>(next);
            }
        }
    }
    // Needs the governors set above. Corps 1 starts at city 10, so officer 200 leads it; corps 2
    // starts at city 15, led by officer 300.
    for (int g = 0; g < kOwnCorps + otherForces; ++g) {
        CGundan& corps = game.gundans[static_cast<std::size_t>(g)];
        int first = -1;
        for (int c = 0; c < CCity::kCount && first < 0; ++c)
            if (CorpsOfCity(c) == g) first = c;
        const int leader = game.cities[static_cast<std::size_t>(first)].taishuId;
        corps.leaderId = static_cast<std::uint16_t>(leader);
        game.bushous[static_cast<std::size_t>(leader)].post = 4;
        // Only the first corps of a force supplies its ruler, whose post 4 is replaced by 0. The
        // leaders of corps 1 and 2 keep post 4.
        if (g == 0 || g >= kOwnCorps) {
            CForce& force = game.forces[corps.forceId];
            force.rulerId = static_cast<std::uint16_t>(leader);
            game.bushous[static_cast<std::size_t>(leader)].post = 0;
        }
    }
    for (int f = 0; f <= otherForces; ++f) RebuildForceGundanList(&game.forces[static_cast<std::size_t>(f)]);
    for (int g = 0; g < kOwnCorps + otherForces; ++g) RebuildGundanCityList(&game.gundans[static_cast<std::size_t>(g)]);
    for (CCity& c : game.cities) RebuildCityRinsetsuList(&c);
    game.state.dayCount = 600;
    ResetMapScreen();
}

// The records the plan changes, copied so that every run starts alike.
struct SSavedRecords {
    decltype(CGame::bushous) bushous;
    decltype(CGame::cities) cities;
    decltype(CGame::gundans) gundans;
    decltype(CGame::forces) forces;
    decltype(CGame::ninmujous) ninmujous;
    decltype(CGame::state) gameState;

    // Take and Restore must name the same fields. A table that a timed run changes but that is
    // absent here would carry its changes into the next run.
    void Take(const CGame& g) {
        bushous = g.bushous;
        cities = g.cities;
        gundans = g.gundans;
        forces = g.forces;
        ninmujous = g.ninmujous;
        gameState = g.state;
    }
    void Restore(CGame& g) const {
        g.bushous = bushous;
        g.cities = cities;
        g.gundans = gundans;
        g.forces = forces;
        g.ninmujous = ninmujous;
        g.state = gameState;
    }
};

// Times PlanForceTransfers alone for force 0, with its own clock beside the library's, because the
// median and the worst need the time of each single run.
void BM_PlanTransfersLargestForce(benchmark::State& state) {
    BuildWorld();
    const auto saved = std::make_unique<SSavedRecords>();
    saved->Take(GetGameData());
    std::vector<CCity*> cities;
    (void)ListForceCitiesById(0, &cities);
    // No city is under threat in this world, and -1 marks the cities that are not the force's.
    // Both tables are worked out once, outside the timing, which holds because every run starts
    // from the same records.
    std::vector<int> threat(CCity::kCount, 0);
    std::vector<int> front(CCity::kCount, -1);
    for (const CCity* c : cities) front[static_cast<std::size_t>(c->id)] = GetCityFrontLevel(c);
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        saved->Restore(GetGameData());
        // Made anew for each run, so that no transfer queued by the run before is still there.
        std::vector<int> officers;
        std::vector<int> destinations;
        STransferQueue queue{officers, destinations};
        SForceAiTurn turn;
        turn.forceId = 0;
        turn.direct = true;
        turn.cities = cities;
        turn.cityThreat = threat;
        turn.cityFront = front;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        PlanForceTransfers(turn, queue);
        // The clock is read before push_back runs, so growth of the vector is not counted in the
        // plan's time.
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Records are restored at the start of a run, not at its end, so the game still holds the last
    // run's result to compare with the copy. The second count takes in every changed post: a
    // replaced governor and the successor can count as two.
    int moved = 0;
    int governors = 0;
    for (std::size_t i = 0; i < saved->bushous.size(); ++i) {
        if (saved->bushous[i].cityId != GetGameData().bushous[i].cityId) ++moved;
        if (saved->bushous[i].post != GetGameData().bushous[i].post) ++governors;
    }
    state.counters["moved"] = moved;
    state.counters["posts_changed"] = governors;
    std::sort(ms.begin(), ms.end());
    // With an even number of runs this is the upper of the two middle values: of 40 sorted times,
    // index 20, the 21st.
    const double median = ms.empty() ? 0.0 : ms[ms.size() / 2];
    const double worst = ms.empty() ? 0.0 : ms.back();
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    state.counters["worst_vs_frame"] = worst / kFrameMs;
}
BENCHMARK(BM_PlanTransfersLargestForce)->Unit(benchmark::kMillisecond)->Iterations(40);

// The personnel handlers of the table: the new corps, the transfers, the key retainers.
constexpr std::array<int, 3> kPersonnelHandlers = {11, 13, 14};

void BM_PersonnelHandlersHour(benchmark::State& state) {
    BuildWorld();
    const auto saved = std::make_unique<SSavedRecords>();
    saved->Take(GetGameData());
    const int forces = CCity::kCount - kOwnCities + 1;
    // Total milliseconds of each handler over all hours, in the order of kPersonnelHandlers. The
    // counters at the end pick them by index, so reordering the handlers means changing those too.
    std::array<double, kPersonnelHandlers.size()> each{};
    std::vector<double> hours;
    int founded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        saved->Restore(GetGameData());
        // The AI object is not among the saved records, so it has to be reset separately for each
        // hour to start alike.
        GetForceAi().Reset();
        state.ResumeTiming();
        double hour = 0.0;
        // One handler runs for all forces before the next begins, so each handler is timed as a
        // block, and the later ones work on records the earlier ones have already changed.
        for (std::size_t h = 0; h < kPersonnelHandlers.size(); ++h) {
            const auto start = std::chrono::steady_clock::now();
            for (int f = 0; f < forces; ++f) (void)GetForceAi().RunHandler(f, kPersonnelHandlers[h], 0, 1, 0, 0);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            each[h] += ms;
            hour += ms;
        }
        hours.push_back(hour);
        state.PauseTiming();
        // Counts the largest force's corps beyond its starting three, so four corps give 1. Each
        // hour overwrites the value, and the last one is reported.
        founded = static_cast<int>(GetGameData().forces[0].gundanList.Size()) - kOwnCorps;
        state.ResumeTiming();
    }
    // At least 1, so the divisions below hold even if no hour was run.
    const double n = static_cast<double>(std::max<std::size_t>(hours.size(), 1));
    std::sort(hours.begin(), hours.end());
    const double median = hours.empty() ? 0.0 : hours[hours.size() / 2];
    const double worst = hours.empty() ? 0.0 : hours.back();
    state.counters["corps_founded"] = founded;
    state.counters["median_ms"] = median;
    state.counters["median_vs_frame"] = median / kFrameMs;
    state.counters["worst_vs_frame"] = worst / kFrameMs;
    // These three are means, unlike the median above, so they need not add up to it. A handler
    // with 132 ms over 20 hours takes 6.6 ms an hour, a share of 0.2.
    state.counters["founding_vs_frame"] = each[0] / n / kFrameMs;
    state.counters["transfers_vs_frame"] = each[1] / n / kFrameMs;
    state.counters["retainers_vs_frame"] = each[2] / n / kFrameMs;
    GetForceAi().Reset();
}
BENCHMARK(BM_PersonnelHandlersHour)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace transfer_plan_bench
