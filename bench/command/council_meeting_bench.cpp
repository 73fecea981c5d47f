// Ten corps councils of a force of 30 cities on the full-size map, each run from its letter:
// with the route costs cached per meeting (one search per council city and candidate) against
// a search for every comparison the target sort asks for. Both must adopt the same objectives.
// Counters: uncached_vs_cached (the time ratio), the searches of each and the milliseconds the
// ten cached meetings took.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/march/full_size_map.h"
#include "command/council_meeting.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/city_lists.h"
#include "rules/force_members.h"
#include "rules/gundan_rules.h"

namespace {

constexpr int kColumns = 23;  // the full-size map's grid
constexpr int kCitiesPerForce = 30;
constexpr int kMeetings = 10;
constexpr int kLetter = 2200;
constexpr int kMembers = 5;

int OfficerOf(int city, int k) { return 100 + 2 * city + k; }

void BuildWorld() {
    CGame& game = GetGameData();
    game.Clear();
    for (int f = 0; f < 2; ++f) {
        game.forces[f].id = static_cast<std::uint8_t>(f);
        game.gundans[f].id = static_cast<std::uint8_t>(f);
        game.gundans[f].forceId = static_cast<std::uint8_t>(f);
    }
    for (int c = 0; c < CCity::kCount; ++c) {
        CCity& city = game.cities[c];
        city.id = static_cast<std::uint8_t>(c);
        city.gundanId = static_cast<std::uint8_t>(c / kCitiesPerForce);
        city.heiJinkou = 20000;
        city.neighbourCityId.fill(255);
        LinkGridNeighbours(city, kColumns);
        for (int k = 0; k < 2; ++k) {
            CBushou& b = game.bushous[static_cast<std::size_t>(OfficerOf(c, k))];
            b.ClearWithId(OfficerOf(c, k));
            b.state = 3;
            b.post = 12;
            b.gundanId = city.gundanId;
            b.cityId = city.id;
            b.presentCityId = city.id;
            b.locationKind = 1;
            (void)city.officerLists[CCity::kServingOfficers].Add(b.id);
        }
    }
    for (int f = 0; f < 2; ++f) {
        const int ruler = OfficerOf(kCitiesPerForce * f, 0);
        game.forces[f].rulerId = static_cast<std::uint16_t>(ruler);
        game.gundans[f].leaderId = static_cast<std::uint16_t>(ruler);
        game.bushous[static_cast<std::size_t>(ruler)].post = 0;
        RebuildForceGundanList(&game.forces[f]);
        RebuildGundanCityList(&game.gundans[f]);
    }
    for (CCity& c : game.cities) RebuildCityRinsetsuList(&c);
    // The force's military goals: the five cities of the other force along the border.
    CForce& own = game.forces[0];
    own.policyKind = 1;
    own.policyTarget = {30, 31, 32, 33, 34};
}

// The council letter of the force's corps: the ruler and four officers of his city.
void WriteLetter() {
    CGame& game = GetGameData();
    CNinmujou& letter = game.ninmujous[kLetter];
    letter.id = kLetter;
    letter.Clear();
    letter.letterKind = 41;
    letter.SetTargetWord(0, 0);
    letter.SetTargetWord(1, 0);
    for (int i = 0; i < kMembers; ++i) {
        const int id = i == 0 ? OfficerOf(0, 0) : OfficerOf(0, 1) + 2 * (i - 1);
        letter.bushouId[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(id);
        CBushou& b = game.bushous[static_cast<std::size_t>(id)];
        b.ninmujouId = kLetter;
        b.presentCityId = 0;
    }
}

struct SRun {
    std::vector<CHyoujouMokuhyouParam> adopted;
    int searches = 0;
    double seconds = 0;
};

// Each run starts from the same world: the meetings change objectives and closeness.
SRun RunMeetings(bool cache) {
    BuildWorld();
    SRun run;
    using Clock = std::chrono::steady_clock;
    for (int day = 0; day < kMeetings; ++day) {
        GetGameData().state.dayCount = static_cast<std::uint16_t>(day);
        GetGameData().gundans[0].policyDueDay = 0;
        WriteLetter();
        const Clock::time_point start = Clock::now();
        CHyoujouExec exec;
        exec.cacheRoutes = cache;
        exec.setting.letter = kLetter;
        exec.setting.Init();
        if (exec.Prepare()) {
            exec.Run();
            exec.Finish();
        }
        run.seconds += std::chrono::duration<double>(Clock::now() - start).count();
        run.adopted.push_back(exec.adopted);
        run.searches += exec.routeSearches;
    }
    return run;
}

void BM_CouncilMeetingsRouteCache(benchmark::State& state) {
    if (!LoadNodeSource(FullSizeMapSource())) {
        state.SkipWithError("the full-size map was refused");
        return;
    }
    double cachedTime = 0;
    double searchTime = 0;
    int cachedSearches = 0;
    int searches = 0;
    bool same = true;
    for (auto _ : state) {
        const SRun cached = RunMeetings(true);
        const SRun plain = RunMeetings(false);
        cachedTime += cached.seconds;
        searchTime += plain.seconds;
        cachedSearches = cached.searches;
        searches = plain.searches;
        for (std::size_t i = 0; i < cached.adopted.size(); ++i) {
            same = same && IsSameHyoujouMokuhyou(cached.adopted[i], plain.adopted[i]) &&
                   cached.adopted[i].proposer == plain.adopted[i].proposer;
        }
    }
    if (!same) state.SkipWithError("the cached meetings adopted other objectives");
    const double n = static_cast<double>(state.iterations());
    state.counters["uncached_vs_cached"] = cachedTime > 0 ? searchTime / cachedTime : 0.0;
    state.counters["searches_cached"] = cachedSearches;
    state.counters["searches_uncached"] = searches;
    state.counters["ten_meetings_ms"] = n > 0 ? cachedTime / n * 1000.0 : 0.0;
    GetGameData().Clear();
}

}  // namespace

BENCHMARK(BM_CouncilMeetingsRouteCache)->Unit(benchmark::kMillisecond);
