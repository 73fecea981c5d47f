/*
 * Supplies the encyclopaedia's data: which officers are listed and unlocked, the order of their
 * rows, their portraits, captions, event pictures and voice kinds, and the scenario load that
 * fills the game records. Listing reads the officer records while unlocking comes from the play
 * record, so the two are tested separately. Picture lookups go through one bounds-checked reader
 * of 16-bit table values, with -1 as the common answer for nothing there.
 */
#include "library/officer_meikan.h"


#include "app/background_jobs.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/scenario_load.h"
#include "data/system_data.h"
#include "engine/system/system.h"
#include "march/march_save.h"
#include "rules/list_sort.h"
#include "text/columns/bushou_columns.h"
#include "ui/pictures/picture_caches.h"

namespace {

constexpr int kMeikanEventPictureRow = 13;
constexpr int kMeikanCaptionBase = 1680;
constexpr int kMeikanPictureBases[kMeikanPictureKinds] = {0,    241,  560,  971,  1404, 1872,
                                                          2362, 2858, 3432, 4033, 4679, 5328};
// The voice kind of each voice type 0-42.
constexpr int kMeikanVoiceKindOfType[43] = {0, 1,  2,  3, 4, 5, 6, 7, 8, 9,  10, 11, 12, 13, 14, 15, 16, 17, 1, 18, 19, 20,
                                            21, 22, 1, 0, 23, 6, 6, 7, 7, 9, 1, 1, 7, 9, 3, 24, 9, 3, 3, 3, 3};

long g_meikanRecordReads = 0;
MeikanClock g_meikanClock = nullptr;
MeikanScenarioLoader g_meikanLoader = nullptr;

// Value i of gallery table t; -1 when the table is missing or too short.
int MeikanTableValue(int table, long index) {
    std::uint32_t size = 0;
    const void* data = GetKakoKaoTable(table, &size);
    return ReadMeikanTableValue(data, size, index);
}

bool MeikanRecordUnlocked(const CBushou* officer) {
    return officer != nullptr && officer->id < kMeikanOfficers && IsMeikanBushouUnlocked(officer->id);
}

}  // namespace

// Values are signed, 16 bits, low byte first: bytes 34 12 (hex) give 4660, and FF FF gives -1,
// which callers cannot tell from a missing entry. Size is in bytes, and an odd last byte is
// ignored: size 5 allows indexes 0 and 1.
int ReadMeikanTableValue(const void* data, std::uint32_t size, long index) {
    if (data == nullptr || index < 0 || static_cast<unsigned long>(index) >= size / 2) return -1;
    const auto* bytes = static_cast<const std::uint8_t*>(data) + static_cast<std::size_t>(index) * 2;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
}

bool IsMeikanBushouUnlocked(int n) {
    return n >= 0 && n < kMeikanOfficers && GetPlayRecord().GetBushouFlag(static_cast<unsigned>(n)) != 0;
}

bool IsMeikanBushouListed(const CBushou& officer) { return static_cast<std::int8_t>(officer.kind) >= 0 && officer.kind <= 3; }

CBushou* GetMeikanRecord(int i) {
    if (i < 0 || i >= kMeikanOfficers) return nullptr;
    ++g_meikanRecordReads;
    return &GetGameData().bushous[static_cast<std::size_t>(i)];
}

long GetMeikanRecordReads() { return g_meikanRecordReads; }

SMeikanCounts CountMeikanBushou() {
    SMeikanCounts counts;
    for (int i = 0; i < kMeikanOfficers; ++i) {
        if (!IsMeikanBushouListed(*GetMeikanRecord(i))) continue;
        ++counts.listed;
        if (IsMeikanBushouUnlocked(i)) ++counts.unlocked;
    }
    return counts;
}

// The first pass takes unlocked officers and the second locked ones, each in record order: listed
// 4, 7 and 9 with only 7 unlocked give 7, 4, 9. Both pointers must be valid. If chosen comes in as
// -1, it and top become the first unlocked officer; otherwise, or when nobody is unlocked, both
// stay as they were.
std::vector<CBushou*> BuildMeikanRows(int* chosen, int* top) {
    std::vector<CBushou*> rows;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kMeikanOfficers; ++i) {
            CBushou* officer = GetMeikanRecord(i);
            if (!IsMeikanBushouListed(*officer) || MeikanRecordUnlocked(officer) != (pass == 0)) continue;
            rows.push_back(officer);
            if (pass == 0 && *chosen == -1) *chosen = *top = officer->id;
        }
    }
    return rows;
}

int MeikanValueColumn(int column) { return column >= 30 && column <= 33 ? column - 8 : column; }

void SortMeikanRows(std::vector<CBushou*>& rows, int column, int direction) {
    // The comparer receives only two records, so column and direction must be set before the sort.
    // The column is used as given; mapping 30-33 through MeikanValueColumn is left to the caller.
    SetBushouSortState(column, direction, -1);
    SortRecordList(rows, CompareBushouByColumn);
    std::vector<CBushou*> locked;
    std::size_t kept = 0;
    for (CBushou* officer : rows) {
        if (MeikanRecordUnlocked(officer)) {
            // Compacting in place works because kept never passes the row being read. Both groups
            // keep their sorted order, so locked officers end up last in either direction.
            rows[kept++] = officer;
        } else {
            locked.push_back(officer);
        }
    }
    rows.resize(kept);
    rows.insert(rows.end(), locked.begin(), locked.end());
}

// Several types share a kind: 1, 18 and 24 all give 1. Types outside the table give -1.
int GetMeikanVoiceKind(int voiceType) {
    return voiceType >= 0 && voiceType <= 42 ? kMeikanVoiceKindOfType[voiceType] : -1;
}

int GetMeikanPortrait(int id, int page) {
    // The page must be checked as well as the id, since a page too large would land in the next
    // officer's row.
    if (id < 0 || id >= kMeikanOfficers || page < 0 || page >= kMeikanPortraitPages) return -1;
    return MeikanTableValue(1, static_cast<long>(id) * kMeikanPortraitPages + page);
}

int CountMeikanPortraits(int id) {
    int count = 0;
    while (count < kMeikanPortraitPages && GetMeikanPortrait(id, count) != -1) ++count;
    return count;
}

int GetMeikanPortraitCaption(int portrait) {
    if (portrait < 1) return -1;
    // Portrait numbers start at 1 and table entries at 0: portrait 1 reads entry 0, and a stored 5
    // becomes caption 1685.
    const int value = MeikanTableValue(2, portrait - 1);
    return value < 0 ? -1 : value + kMeikanCaptionBase;
}

int GetMeikanEventPicture(int id, int kind) {
    if (id < 0 || id >= kMeikanOfficers || kind < 0 || kind >= kMeikanPictureKinds) return -1;
    // Each row holds 13 values and its first is skipped, so officer 2 with kind 3 reads entry 2 *
    // 13 + 1 + 3 = 30.
    return MeikanTableValue(0, static_cast<long>(id) * kMeikanEventPictureRow + 1 + kind);
}

int GetMeikanPictureBase(int kind) {
    return kind >= 0 && kind < kMeikanPictureKinds ? kMeikanPictureBases[kind] : 0;
}

void SetMeikanClock(MeikanClock clock) { g_meikanClock = clock; }

std::uint64_t GetMeikanMilliseconds() {
    if (g_meikanClock != nullptr) return g_meikanClock();
    const std::uint64_t frequency = vhgl::GetSystemTickFrequency();
    // Multiplying before dividing keeps the part below a second: 2500 ticks at frequency 1000 give
    // 2500 ms, not 2000.
    return frequency == 0 ? 0 : vhgl::GetSystemTicks() * 1000 / frequency;
}

void SetMeikanScenarioLoader(MeikanScenarioLoader loader) { g_meikanLoader = loader; }

void LoadEncyclopaediaScenarioJob() {
    if (g_meikanLoader != nullptr) {
        g_meikanLoader();
        return;
    }
    RebuildMarchState();
    (void)LoadScenarioData(0);
}

void LoadEncyclopaediaScenario() {
    // Without the reader (the headless tools) nothing would ever take the job: read here.
    if (!IsBackgroundReaderStarted()) {
        LoadEncyclopaediaScenarioJob();
        return;
    }
    if (!RegisterBackgroundJob(&LoadEncyclopaediaScenarioJob, nullptr)) return;
    // The job writes the game records while these frames run: nothing that reads them is up yet.
    for (;;) {
        const int state = GetBackgroundJobState(&LoadEncyclopaediaScenarioJob);
        if (state == kJobFree) break;
        if (state == kJobDone) {
            RemoveBackgroundJob(&LoadEncyclopaediaScenarioJob);
            break;
        }
        // A nonzero result ends the wait with the job still registered, which the block after the
        // loop handles.
        if (RunFrame() != 0) break;
    }
    // Reached with a registered job only after an early exit. The wait comes before the removal so
    // that the job is not still writing the game records when this function returns.
    if (IsBackgroundJobRegistered(&LoadEncyclopaediaScenarioJob)) {
        CancelBackgroundJobs();
        WaitForBackgroundJob(&LoadEncyclopaediaScenarioJob);
        RemoveBackgroundJob(&LoadEncyclopaediaScenarioJob);
    }
}
