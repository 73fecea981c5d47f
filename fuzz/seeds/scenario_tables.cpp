// Scenario packs: the demo scenario's pack from the built archive cut to the first rows of each
// table, and small packs written with the row writers (one row of every table, every table empty,
// rows of the wrong width, one table short and one too many).
#include <cstring>
#include <string>
#include <vector>

#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/xls_binary.h"
#include "data/scenario_load.h"
#include "fuzz/seed_writer.h"
#include "fuzz/support/fuzz_env.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/city_rows.h"
#include "tools/databuild/master_rows.h"
#include "tools/databuild/officer_rows.h"
#include "tools/databuild/scenario_pack_writer.h"
#include "tools/databuild/world_rows.h"

namespace {

// The demo scenario's pack, loaded as the game loads it.
bool DemoPack(std::string* bytes) {
    zorel::fuzz::InitFuzzProcess();
    if (!InitDataArchive()) return false;
    std::uint32_t size = 0;
    void* pack = LoadArchiveData(ScenarioPackEntry(0), &size);
    if (pack != nullptr) bytes->assign(static_cast<const char*>(pack), size);
    GameHeapFree(pack);
    ShutdownDataArchive();
    return pack != nullptr;
}

// The demo pack with each table cut to its first rows: the demo's own values at a size the fuzzer
// works well with.
bool DemoFirstRows(const std::string& demo, std::size_t keep, std::string* pack) {
    CArchivePack view;
    if (!view.Adopt(const_cast<char*>(demo.data()), demo.size(), nullptr, false)) return false;
    std::vector<std::string> tables;
    for (std::uint32_t i = 0; i < view.GetCount(); ++i) {
        CXLSBinary table;
        if (!table.XlsAttach(view.GetItem(i), view.GetItemSize(i)) || table.RowStride() == 0) return false;
        const auto* block = reinterpret_cast<const char*>(table.RowBlock());
        std::vector<std::string> rows;
        for (std::size_t r = 0; r < keep && r < table.RowCount(); ++r) {
            rows.emplace_back(block + r * table.RowStride(), table.RowStride());
        }
        std::string image;
        if (!databuild::RowTableImage(rows, table.RowStride(), &image)) return false;
        tables.push_back(image);
    }
    return databuild::ScenarioPackImage(tables, pack);
}

template <class Row, class Append>
std::string Appended(const Row& row, Append append) {
    std::string bytes;
    append(row, &bytes);
    return bytes;
}

// One default row of every table, in item order.
std::vector<std::string> OneRowEach() {
    using namespace databuild;
    databuild::ForceRow force;
    force.rulerId = 1;
    force.firstAgreements[0] = {2, 3};
    databuild::CityRow city;
    city.kin = 900;
    databuild::BushouScenarioRow officer;
    officer.state = 0;
    officer.cityId = 0;
    return {
        ScenarioRowImage({}),
        Appended(city, AppendCityRow),
        GateRowImage({}),
        TownRowImage({}),
        TownKindRowImage({}),
        ForceRowImage(force),
        GundanRowImage({}),
        Appended(officer, AppendBushouScenarioRow),
        ItemRowImage({}),
        HouseRowImage({}),
        HeikaRowImage({}),
        TacticsRowImage({}),
        Appended(ChikeiRow{}, AppendChikeiRow),
        Appended(BattleHouseKindRow{}, AppendBattleHouseKindRow),
        Appended(BehaviorPlanRow{}, AppendBehaviorPlanRow),
        NaiseiComboRowImage({}),
        QuestRowImage({}),
        KaikyuuRowImage({}),
        KizunaRowImage({}),
        ForceColorRowImage({}),
        Appended(CityTechRow{}, AppendCityTechRow),
        JuushinSkillRowImage({}),
        Appended(KaoSetRow{}, AppendKaoSetRow),
        Appended(BattleStageRow{}, AppendBattleStageRow),
        MenshikiRowImage({}),
        RankRowImage({}),
        std::string(1, '\1'),
        Appended(IdPairRow{}, AppendIdPairRow),
        FormationRowImage({}),
    };
}

bool AddPack(zorel::fuzz::SeedSink& sink, const char* label, const std::vector<std::string>& rows) {
    std::vector<std::string> tables;
    for (const std::string& row : rows) {
        std::string table;
        if (!databuild::RowTableImage(row.empty() ? std::vector<std::string>{} : std::vector<std::string>{row},
                                      row.empty() ? 1 : static_cast<std::uint32_t>(row.size()), &table)) {
            return false;
        }
        tables.push_back(table);
    }
    std::string pack;
    if (tables.size() == static_cast<std::size_t>(databuild::kScenarioTableCount)) {
        if (!databuild::ScenarioPackImage(tables, &pack)) return false;
    } else {
        pack = databuild::PackImage(tables);
    }
    sink.Add(label, pack.data(), pack.size());
    return true;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    std::string demo;
    if (!DemoPack(&demo)) return false;
    // The whole pack (over half a megabyte) would let the fuzzer grow inputs to its size, which
    // slows it to a few runs a second; the demo scenario test reads it whole.
    std::string firstRows;
    if (!DemoFirstRows(demo, 3, &firstRows)) return false;
    sink.Add("demo-first-rows", firstRows.data(), firstRows.size());

    const std::vector<std::string> rows = OneRowEach();
    if (rows.size() != static_cast<std::size_t>(databuild::kScenarioTableCount)) return false;
    std::vector<std::string> narrow;
    for (const std::string& row : rows) narrow.push_back(row.substr(0, 3));
    std::vector<std::string> shortPack(rows.begin(), rows.end() - 1);
    std::vector<std::string> longPack = rows;
    longPack.push_back(std::string(4, '\xFF'));
    return AddPack(sink, "one-row-each", rows) &&
           AddPack(sink, "empty-tables", std::vector<std::string>(rows.size())) &&
           AddPack(sink, "narrow-rows", narrow) && AddPack(sink, "one-table-short", shortPack) &&
           AddPack(sink, "one-table-more", longPack);
}

}  // namespace

ZOREL_FUZZ_SEEDS(scenario_tables, Write)
