// Rebuilding the officer lists of all 60 cities over a full set of 1300 named officers, and the
// per-frame rebuild of the active key-retainer skills over fully staffed posts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/game.h"
#include "rules/city_lists.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace city_lists_bench {

// This is 8 MiB, exactly 2048 blocks of 4096 bytes. std::aligned_alloc needs a size that is a
// multiple of the alignment, so a new value must keep to that.
constexpr std::size_t kHeapRegion = 8u << 20;
constexpr int kFamilyNameRow = 6535;

// Every officer named and placed: states 1-5 in turn, homes spread over the cities; every city
// held by a corps of a force whose ruler, corps leader, governor and key retainers all hold skills.
bool BuildWorld() {
    // The region is allocated on the first call and kept for the life of the program. Later calls
    // hand the same block to Init again, which is why both benchmarks detach the heap when they
    // finish.
    static void* region = std::aligned_alloc(4096, kHeapRegion);
    if (region == nullptr || !GetGameHeap().Init(region, kHeapRegion)) return false;
    // Officer n's name sits at row 6535 + n, so the table needs 6535 + 1300 = 7835 rows. The rows
    // below the names stay empty.
    std::vector<std::string> gameTexts(kFamilyNameRow + CBushou::kCount);
    for (std::size_t n = 0; n < CBushou::kCount; ++n) gameTexts[kFamilyNameRow + n] = "Name";
    std::string image;
    if (!databuild::TextContainerImage(gameTexts, {}, {}, &image) || !AttachTextTables(image.data(), image.size())) {
        return false;
    }
    CGame& game = GetGameData();
    for (std::size_t n = 0; n < CJuushinSkill::kCount; ++n) {
        game.juushinSkills[n].id = static_cast<std::uint8_t>(n);
        game.juushinSkills[n].value = static_cast<std::uint8_t>(n % 3);
    }
    for (std::size_t n = 0; n < CBushou::kCount; ++n) {
        CBushou& officer = game.bushous[n];
        officer.id = static_cast<std::uint16_t>(n);
        // 60 is a multiple of 5, so the officers of one city share a state: city 59 gets officers
        // 59, 119, 179 and so on, all in state 5.
        officer.state = static_cast<std::uint8_t>(1 + n % 5);
        officer.cityId = static_cast<std::uint8_t>(n % CCity::kCount);
        officer.juushinSkillId = static_cast<std::uint8_t>(n % CJuushinSkill::kCount);
    }
    for (std::size_t c = 0; c < CCity::kCount; ++c) {
        CCity& city = game.cities[c];
        city.id = static_cast<std::uint8_t>(c);
        city.gundanId = static_cast<std::uint8_t>(c);
        CGundan& gundan = game.gundans[c];
        gundan.id = static_cast<std::uint8_t>(c);
        gundan.forceId = static_cast<std::uint8_t>(c / 4);
        // Each city draws its post holders from its own block of 20 ids, so nobody holds two
        // posts. City 59 uses 1180 to 1191, still below the 1300 records; a wider block could run
        // past them.
        const auto officer = [c](std::size_t k) { return static_cast<std::uint16_t>(c * 20 + k); };
        gundan.leaderId = officer(0);
        gundan.juushinId = {officer(1), officer(2), officer(3)};
        city.taishuId = static_cast<std::int16_t>(officer(4));
        city.juushinId = {static_cast<std::int16_t>(officer(5)), static_cast<std::int16_t>(officer(6)),
                          static_cast<std::int16_t>(officer(7))};
        // Four cities in a row write the same force and the last one stays: force 14 ends with
        // ruler 59 * 20 + 8 = 1188 and retainers 1189 to 1191.
        CForce& force = game.forces[c / 4];
        force.id = static_cast<std::uint8_t>(c / 4);
        force.rulerId = officer(8);
        force.juushinId = {officer(9), officer(10), officer(11)};
    }
    return true;
}

void BM_RebuildAllCityLists(benchmark::State& state) {
    if (!BuildWorld()) {
        state.SkipWithError("the world could not be built");
        return;
    }
    for (auto _ : state) {
        RebuildAllCityLists();
        benchmark::DoNotOptimize(GetGameData().cities[59].officerLists[CCity::kServingOfficers].Size());
    }
    // The text tables live on the game heap, so they are released before it is detached. The
    // library may call this function several times while it settles on an iteration count, and
    // each call builds the world again from Init.
    ReleaseTextTables();
    GetGameHeap().Detach();
}
BENCHMARK(BM_RebuildAllCityLists)->Unit(benchmark::kMicrosecond);

void BM_RebuildCityJuushinSkillLists(benchmark::State& state) {
    if (!BuildWorld()) {
        state.SkipWithError("the world could not be built");
        return;
    }
    for (auto _ : state) {
        RebuildCityJuushinSkillLists();
        // The lookup in the last city is part of the timed loop, so its cost is counted with the
        // rebuild.
        benchmark::DoNotOptimize(HasCityJuushinSkillById(59, 8));
    }
    ReleaseTextTables();
    GetGameHeap().Detach();
}
BENCHMARK(BM_RebuildCityJuushinSkillLists)->Unit(benchmark::kMicrosecond);

}  // namespace city_lists_bench
