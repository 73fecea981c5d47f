/*
 * Collects the scenarios a new game can offer by reading one small table per archive entry. Each
 * number is turned into an entry, read into the next free record and kept only if it reads well
 * and is listed. A rejected record is cleared again, so those past the returned count stay empty.
 */
#include "setup/scenario_headers.h"

#include <cstdint>

#include "app/archive.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/xls_binary.h"
#include "rules/achievement.h"

namespace {

constexpr int kScenarioHeaderBase = 647;
constexpr int kScenarioAdditionalHeaderBase = 1238;
constexpr int kFirstAdditional = 30;
constexpr int kLastAdditional = 32;
constexpr std::uint8_t kNewGameListing = 0;

void ClearRecord(CScenario* record) {
    record->id = kNoId8;
    record->Clear();
}

}  // namespace

int ScenarioHeaderEntry(int n) {
    if (n < 0 || n >= kScenarioHeaderCount) return -1;
    // The bases are added to the number itself: 29 gives 676, 30 gives 1268 and 33 gives 680.
    return n >= kFirstAdditional && n <= kLastAdditional ? kScenarioAdditionalHeaderBase + n : kScenarioHeaderBase + n;
}

bool ReadScenarioHeader(const void* image, std::size_t size, CScenario* record) {
    ClearRecord(record);
    CXLSBinary table;
    if (image == nullptr || !table.XlsAttach(image, size) || table.RowBlock() == nullptr) return false;
    const std::uint32_t bytes = std::uint32_t{table.RowCount()} * table.RowStride();
    CArchive rows;
    if (!rows.OpenReadOnly(ArchiveMode::Read, bytes, table.RowBlock())) return false;
    // The row must fill the data exactly: a longer or shorter row is another record's layout.
    if (!record->ReadScenarioRow(rows) || rows.Position() != bytes) {
        // A failed read may already have filled some fields, so the record is cleared a second
        // time.
        ClearRecord(record);
        return false;
    }
    return true;
}

bool IsListedScenarioHeader(const CScenario& record) {
    if (record.codeA != kNewGameListing) return false;
    return record.id != kExtraScenario || IsSpecialRewardSet();
}

int LoadScenarioHeaderList(ScenarioHeaderList& records) {
    for (CScenario& record : records) ClearRecord(&record);
    int listed = 0;
    for (int n = 0; n < kScenarioHeaderCount; ++n) {
        const int entry = ScenarioHeaderEntry(n);
        if (!ArchiveEntryExists(entry)) continue;
        // The index moves on only after a listed header. If 0 is kept and 1 rejected, scenario 2
        // lands in record 1, so an index is not a scenario number.
        CScenario& record = records[static_cast<std::size_t>(listed)];
        // Loose entries arrive inflated.
        std::uint32_t size = 0;
        void* image = LoadArchiveData(entry, &size);
        if (image == nullptr) continue;
        const bool read = ReadScenarioHeader(image, size, &record);
        GameHeapFree(image);
        if (read && IsListedScenarioHeader(record)) {
            ++listed;
        } else {
            ClearRecord(&record);
        }
    }
    return listed;
}
