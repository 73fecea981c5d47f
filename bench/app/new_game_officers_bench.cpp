// The completion of a new game's officers before the player's choice, over a world of 1300
// officers in play: every ordered pair's relation (1300 x 1299, about 1.7 million updates), the
// lists, the acquaintances of the forces and the families. It runs under the loading notice;
// its budget is 2 s.
//
// The world is the full-size scenario 1 as the set-up loads it, with every officer record in
// use: the scenario's own officers (those dead before the start brought back as not yet in the
// game), all 150 registered officers of the editor data (the demo's, and copies of its first in
// the slots it leaves) and the 36 officers of the additional-content sets (named by content
// tables of their own), every entry officer taking part and placed by the entry step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "app/archive.h"
#include "bench/support/archive_world.h"
#include "data/content_ids.h"
#include "data/content_tables.h"
#include "data/edit_data.h"
#include "data/game.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "rules/bushou_identity.h"
#include "setup/new_game_setup.h"
#include "tests/support/demo_folder.h"
#include "text/text_tables.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/content_table_writer.h"
#include "tools/databuild/edit_data_writer.h"

namespace new_game_officers_bench {

constexpr std::size_t kHeapRegion = 64u << 20;
constexpr int kFullScenario = 1;
constexpr double kBudgetMs = 2000.0;
constexpr int kFirstRegistered = CEntryBushou::kFirstRegisteredId;
constexpr int kFirstContent = 850;
constexpr int kLastContent = 899;
constexpr int kFirstContentBushouTable = 342;
constexpr int kContentKind = 5;
// The kinds whose relations the completion settles: 0-8 but 6.
constexpr int kLastRelatedKind = 8;
constexpr int kServingOnlyKind = 6;

// The demo's registered officers, and in every slot they leave a copy of the first with years of
// its own, all of age and alive at the start.
bool FillEditData(std::string* error) {
    std::string source;
    const std::string path = platform::JoinPath(zorel::test::DemoFolder(), databuild::kDemoEditDataSource);
    if (!platform::ReadWholeFile(path, source)) {
        *error = "cannot read " + path;
        return false;
    }
    std::string image;
    if (!databuild::EditDataImage(source, databuild::kDemoEditDataSource, &image, error)) return false;
    EditData& data = GetEditData();
    data.Clear();
    CArchive archive;
    if (!archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(image.size()), image.data()) ||
        !SerializeEditData(data, archive)) {
        *error = "the editor data does not read";
        return false;
    }
    const CEntryBushou model = data.entries[0];
    for (std::size_t i = 0; i < data.entries.size(); ++i) {
        CEntryBushou& entry = data.entries[i];
        if (entry.IsValid()) continue;
        entry = model;
        entry.id = static_cast<std::int16_t>(kFirstRegistered + static_cast<int>(i));
        entry.SetBirthYear(150 + static_cast<int>(i % 25));
        entry.SetThirdYear(260);
    }
    return true;
}

// Names for the officers of the additional-content sets, one content table each.
bool LoadContentOfficerNames(std::string* error) {
    const std::array<std::string, 6> names = {platform::Utf8ToCp950("宋"), platform::Utf8ToCp950("元"), "", "", "", ""};
    std::string table;
    if (!databuild::BushouTableImage(names, &table)) {
        *error = "no officer table";
        return false;
    }
    ContentPackTables& tables = GetContentPackTables();
    for (int id = kFirstContent; id <= kLastContent; ++id) {
        if (!IsAdditionalBushouSetId(static_cast<std::uint32_t>(id))) continue;
        const auto number = static_cast<std::uint32_t>(kFirstContentBushouTable + id - kFirstContent);
        const std::string item = databuild::ContentItemImage(number, table);
        if (!tables.LoadBushouTable(number, item.data(), static_cast<std::uint32_t>(item.size()))) {
            *error = "the content table of officer " + std::to_string(id) + " does not load";
            return false;
        }
    }
    return true;
}

struct WorldCount {
    int inUse = 0;
    int related = 0;  // those whose every pair the completion settles
};

// Scenario 1 loaded by the set-up with every officer record in use and none out of play.
WorldCount LoadWorldOfEveryOfficer() {
    LoadChosenScenario(kFullScenario);
    CGame& game = GetGameData();
    const CBushou model = game.bushous[static_cast<std::size_t>(kFirstRegistered)];
    for (int id = kFirstContent; id <= kLastContent; ++id) {
        if (!IsAdditionalBushouSetId(static_cast<std::uint32_t>(id))) continue;
        CBushou& officer = game.bushous[static_cast<std::size_t>(id)];
        officer = model;
        officer.id = static_cast<std::int16_t>(id);
        officer.kind = kContentKind;
    }
    // The entries again, the content officers among them, every one taking part.
    BuildEntryList();
    for (CBushou* officer : EntryList)
        if (officer->post == kEntryNotTakingPart) officer->post = kEntryFree;
    PlaceEntryOfficers();
    WorldCount count;
    for (CBushou& officer : game.bushous) {
        if (!officer.IsValid()) continue;
        ++count.inUse;
        if (officer.state == kBushouDead) {
            officer.state = kBushouNotAppeared;
            officer.post = kEntryNotTakingPart;
        }
        if (officer.kind <= kLastRelatedKind && officer.kind != kServingOnlyKind) ++count.related;
    }
    return count;
}

void BM_CompleteNewGameOfficersOf1300(benchmark::State& state) {
    bench::ArchiveWorld world;
    std::string error;
    if (!world.Build(kHeapRegion) || !databuild::BuildDemoArchive(zorel::test::DemoFolder(), world.Folder(), &error) ||
        !world.OpenArchive() || !LoadTextTables() || !FillEditData(&error) || !LoadContentOfficerNames(&error)) {
        state.SkipWithError(("the world does not build: " + error).c_str());
        return;
    }
    NewGameSetupScript script;
    script.inlineJobs = true;
    SetNewGameSetupScript(&script);
    std::vector<double> runs;
    WorldCount officers;
    for (auto _ : state) {
        state.PauseTiming();
        officers = LoadWorldOfEveryOfficer();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        CompleteNewGameOfficersJob();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(GetGameData().bushous[7].intimacyMark.Read()[9]);
        runs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    SetNewGameSetupScript(nullptr);
    std::sort(runs.begin(), runs.end());
    const double median = runs.empty() ? 0.0 : runs[runs.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["median_of_budget"] = median / kBudgetMs;
    state.counters["officers"] = officers.inUse;
    state.counters["related"] = officers.related;
    state.counters["pair_updates"] = static_cast<double>(officers.related) * (officers.related - 1);
    if (officers.inUse != CBushou::kCount) state.SkipWithError(("the world holds " + std::to_string(officers.inUse) + " officers, not every one").c_str());
    ResetNewGameSetup();
    ResetEditData();
    GetContentPackTables().ReleaseAll();
    ResetGameData();
    ReleaseTextTables();
}
BENCHMARK(BM_CompleteNewGameOfficersOf1300)->Unit(benchmark::kMillisecond);

}  // namespace new_game_officers_bench
