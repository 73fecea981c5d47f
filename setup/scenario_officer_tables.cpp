/*
 * Reads the scenario's officer tables as one run of words laid across valuesA and then valuesB.
 */
#include "setup/scenario_officer_tables.h"

#include "data/bushou.h"
#include "data/game.h"

int ScenarioTableOfficer(int table, int i) {
    if (table < 0 || table >= kScenarioOfficerTables || i < 0 || i >= kScenarioOfficerTableSize) return -1;
    const CScenario& scenario = GetGameData().scenario;
    const auto word = static_cast<std::size_t>(table * kScenarioOfficerTableSize + i);
    // Table 1, entry 3 is word 23; words past valuesA continue from the start of valuesB.
    const std::uint16_t id =
        word < scenario.valuesA.size() ? scenario.valuesA[word] : scenario.valuesB[word - scenario.valuesA.size()];
    return id < CBushou::kCount ? id : -1;
}
