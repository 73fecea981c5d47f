/*
 * Answers questions about hero-story scenarios from two sources: headers read out of the data
 * archive, and cleared and opened bytes in the play record. The headers, the marks still to be
 * shown, the selection and the scroll share one static progress object. Queries pass through
 * IsHeroScenario, which loads the header table on first use, so callers need no loading step. When
 * a scenario is finished, its byte and mark are set, its header names the follow-ups to open, and
 * the system data is saved. The two ways a game ends, won or lost, are built on top of this.
 */
#include "setup/hero_story.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/data_archive.h"
#include "app/field_operate.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "app/run_frame.h"
#include "data/content_ids.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/scenario.h"
#include "data/system_data.h"
#include "rules/achievement.h"
#include "rules/force_names.h"
#include "setup/scenario_headers.h"
#include "sound/bgm_manager.h"
#include "sound/jingle.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "ui/system/fade_filter.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kHeaderBase = 647;
constexpr int kAdditionalHeaderBase = 1238;
constexpr int kLastHeaderEntry = 2715;
// Bounds the scenario numbers accepted and sizes the mark sets: (100 + 7) / 8 gives 13 bytes, room
// enough for the highest progress index, 36.
constexpr int kMarkBits = 100;
constexpr int kMusicFadeMs = 1000;
constexpr std::uint32_t kCompleteFadeUnits = 30;
constexpr int kLostJingle = 17;
constexpr int kGameLostMessage = 32033;
constexpr std::uint8_t kHeroStoryHeader = 1;
constexpr int kLeaveFrameState = 2;
// The play-record unlocks of the first nine scenarios.
constexpr int kFirstUnlockScenario = 50;
constexpr int kLastUnlockScenario = 58;
constexpr int kUnlockAnyOfNine = 20;
constexpr int kUnlockAllNine = 12;
constexpr int kUnlockScenario = 54;
constexpr int kUnlockOfScenario = 35;

using MarkSet = std::array<std::uint8_t, (kMarkBits + 7) / 8>;

// Two ways of indexing meet here: headers and valid go by scenario number minus 50, the three mark
// sets by progress index. Scenario 80 is therefore headers[30] but mark bit 21.
struct SHeroStoryProgress {
    MarkSet cleared{};
    MarkSet opened{};
    MarkSet branchOpened{};
    int selected = -1;
    int scroll = 0;
    bool tableLoaded = false;
    std::array<CScenario, kHeroScenarioCount> headers;
    std::array<bool, kHeroScenarioCount> valid{};
};

SHeroStoryProgress& Progress() {
    static SHeroStoryProgress progress;
    return progress;
}

void ClearHeader(CScenario& record) {
    record.id = kNoId8;
    record.Clear();
}

// tableLoaded is set at the end of the load, so the loader must not call IsHeroScenario or
// anything built on it; that would start the load again without end.
void EnsureTable() {
    if (!Progress().tableLoaded) LoadHeroScenarioTable();
}

// The header of a hero-story scenario, the table read first; null for any other number.
const CScenario* Header(int n) {
    // Checks the number, not the valid flag: a header that could not be read is returned too,
    // which is why the getters range-check what they take from it.
    if (!IsHeroScenario(n)) return nullptr;
    return &Progress().headers[static_cast<std::size_t>(n - kFirstHeroScenario)];
}

// A header byte that names a scenario 0-99.
std::optional<int> ScenarioByte(std::uint8_t value) {
    // A byte of 100-255 means no follow-up. Values below 50 pass here, but the mark and record
    // functions ignore them.
    if (value >= kMarkBits) return std::nullopt;
    return value;
}

int Ranged(int value, int low, int high) { return value >= low && value <= high ? value : -1; }

void SetMark(MarkSet& set, int n, bool on) {
    // Scenario 85 has progress index 26, so its mark is bit 2 of byte 3. Numbers without an index,
    // 71-79 included, are dropped silently.
    const std::optional<int> p = IsHeroScenario(n) ? HeroProgressIndex(n) : std::nullopt;
    if (!p) return;
    const auto bit = static_cast<std::uint8_t>(1u << (*p % 8));
    std::uint8_t& byte = set[static_cast<std::size_t>(*p / 8)];
    byte = static_cast<std::uint8_t>(on ? byte | bit : byte & ~bit);
}

bool HasMark(const MarkSet& set, int n) {
    const std::optional<int> p = IsHeroScenario(n) ? HeroProgressIndex(n) : std::nullopt;
    return p && (set[static_cast<std::size_t>(*p / 8)] & (1u << (*p % 8))) != 0;
}

// The play record's byte of a scenario in one of the hero-story blocks (cleared: the per-scenario
// bytes; opened: the block after them); null when the scenario has no progress index.
std::uint8_t* RecordByte(int n, bool clearedBlock) {
    // Callers must test for null: 71-79 are hero-story scenarios, yet have no byte in either
    // block.
    const std::optional<int> p = IsHeroScenario(n) ? HeroProgressIndex(n) : std::nullopt;
    if (!p) return nullptr;
    CPlayRecord& record = GetPlayRecord();
    return clearedBlock ? &record.scenarioBytes[static_cast<std::size_t>(*p)]
                        : &record.recordBytesA[static_cast<std::size_t>(*p)];
}

bool HasTitle(int n) {
    const char* title = GetScenarioTitle(n);
    return title != nullptr && title[0] != '\0';
}

bool GameScenarioFlag0() { return (GetGameData().state.scenarioFlagBits[0] & 1u) != 0; }

void StopMusicForEnd() {
    if (GetBgmManager().IsActive()) StopBgm(kMusicFadeMs);
}

// Marks a scenario cleared for the chart and the record, opens what follows and saves.
void RecordClear(int n) {
    // The save comes last so that the cleared byte and the follow-ups' opened bytes are already in
    // the record. Its result is dropped; the marks in memory stand either way.
    SetHeroClearedMark(n, true);
    if (std::uint8_t* byte = RecordByte(n, true)) *byte = 1;
    OpenFollowingScenarios(n);
    (void)SaveSystemData(false);
}

}  // namespace

bool InitHeroStoryProgress() {
    SHeroStoryProgress& progress = Progress();
    // A later call leaves the old header contents in place; resetting tableLoaded makes the next
    // query read them afresh.
    static bool built = false;
    if (!built) {
        for (CScenario& record : progress.headers) ClearHeader(record);
        built = true;
    }
    progress.cleared = {};
    progress.opened = {};
    progress.branchOpened = {};
    progress.selected = -1;
    progress.scroll = 0;
    progress.tableLoaded = false;
    return true;
}

void LoadHeroScenarioTable() {
    SHeroStoryProgress& progress = Progress();
    for (int n = kFirstHeroScenario; n <= kLastHeroScenario; ++n) {
        const auto i = static_cast<std::size_t>(n - kFirstHeroScenario);
        CScenario& record = progress.headers[i];
        // Cleared before the archive is looked at, so an entry skipped below keeps nothing from an
        // earlier load.
        ClearHeader(record);
        progress.valid[i] = false;
        // Two archive blocks, both indexed by the scenario number itself: 50 is entry 697 in the
        // ordinary block and would be 1288 in the additional one.
        const int entry = IsAdditionalScenarioId(static_cast<std::uint32_t>(n)) ? kAdditionalHeaderBase + n
                                                                                 : kHeaderBase + n;
        if (entry > kLastHeaderEntry || !ArchiveEntryExists(entry)) continue;
        std::uint32_t size = 0;
        void* image = LoadArchiveData(entry, &size);
        if (image == nullptr) continue;
        // The header's marker byte is looked at only after a clean read. The image is freed on
        // success and failure alike.
        progress.valid[i] = ReadScenarioHeader(image, size, &record) && record.codeC == kHeroStoryHeader;
        GameHeapFree(image);
    }
    // Set even when entries were missing, so that a failed read is not repeated at each query.
    progress.tableLoaded = true;
}

std::optional<int> HeroProgressIndex(int n) {
    // These indices address bytes of the saved play record, so changing an offset would hand
    // existing progress to other scenarios. The gap is closed: 70 gives 20 and 80 gives 21.
    if (n >= 50 && n <= 70) return n - 50;
    if (n >= 80 && n <= 95) return n - 59;
    return std::nullopt;
}

bool IsHeroScenario(int n) {
    // As unsigned, a negative number becomes a huge one, so this single comparison rejects both
    // ends before the table is touched.
    if (static_cast<unsigned>(n) >= static_cast<unsigned>(kMarkBits)) return false;
    EnsureTable();
    return n >= kFirstHeroScenario && n <= kLastHeroScenario;
}

bool IsHeroScenarioValid(int n) {
    return IsHeroScenario(n) && Progress().valid[static_cast<std::size_t>(n - kFirstHeroScenario)];
}

bool IsHeroScenarioRunning() {
    const int n = GetGameData().state.scenarioNo;
    return n < kMarkBits && IsHeroScenario(n);
}

bool IsHeroStoryEntry(int n) { return (n >= 63 && n <= 70) || (n >= 89 && n <= 95); }

int GetHeroScenarioYear(int n) {
    const CScenario* h = Header(n);
    if (h == nullptr) return 0;
    const int year = h->GetStartYear();
    // An out-of-range year is moved to the nearer limit instead of being refused: -500 gives -400.
    return year < -400 ? -400 : (year > 350 ? 350 : year);
}

int GetHeroScenarioMonth(int n) {
    const CScenario* h = Header(n);
    if (h == nullptr) return 0;
    // Read as a signed byte, so 0xFF is -1 and becomes month 0, while 12 becomes 11.
    const int month = static_cast<std::int8_t>(h->codeE);
    return month < 0 ? 0 : (month > 11 ? 11 : month);
}

int GetHeroScenarioCityColor(int n, int city) {
    const CScenario* h = Header(n);
    if (h == nullptr || city < 0 || city >= static_cast<int>(h->bytesA.size())) return -1;
    return Ranged(h->bytesA[static_cast<std::size_t>(city)], 0, 69);
}

// A hero-story header: the byte after the age switch marks it; the officer and his portrait
// follow the special officer, then the home city and the two follow-ups.
int GetHeroScenarioOfficer(int n) {
    const CScenario* h = Header(n);
    return h == nullptr ? -1 : Ranged(h->valueC, 0, 1299);
}

int GetHeroScenarioFace(int n) {
    const CScenario* h = Header(n);
    return h == nullptr ? -1 : Ranged(h->valueD, 0, 1399);
}

int GetHeroScenarioCity(int n) {
    const CScenario* h = Header(n);
    return h == nullptr ? -1 : Ranged(h->codeF, 0, 59);
}

bool IsHeroScenarioOpened(int n, bool excludeNew) {
    if (!IsHeroScenario(n) || !HasTitle(n)) return false;
    const std::uint8_t* byte = RecordByte(n, false);
    if (byte == nullptr || *byte == 0) return false;
    // Either pending mark makes an opening new, whichever follow-up it came from. Once the chart
    // clears the marks, the record byte alone decides.
    return !excludeNew || (!HasHeroOpenedMark(n) && !HasHeroBranchOpenedMark(n));
}

bool IsHeroScenarioCleared(int n) {
    if (!IsHeroScenario(n) || !HasTitle(n)) return false;
    const std::uint8_t* byte = RecordByte(n, true);
    return byte != nullptr && *byte != 0;
}

void MarkHeroScenarioOpened(int n) {
    if (std::uint8_t* byte = RecordByte(n, false)) *byte = 1;
}

void MarkHeroScenarioCleared(int n) {
    // Keeps an entry shown a second time from raising its marks and saving again.
    if (IsHeroScenarioCleared(n)) return;
    RecordClear(n);
}

void OpenFollowingScenarios(int n) {
    const CScenario* h = Header(n);
    if (h == nullptr) return;
    if (const std::optional<int> first = ScenarioByte(h->codeG)) {
        // The record byte is the lasting state, the mark what the chart has yet to animate. For
        // follow-up 63, index 13, that is byte 13 of the block and bit 5 of mark byte 1.
        MarkHeroScenarioOpened(*first);
        SetHeroOpenedMark(*first, true);
    }
    // The flag is read from the current game data, so this has to run while that still belongs to
    // the game just finished.
    if (const std::optional<int> second = ScenarioByte(h->codeH); second && GameScenarioFlag0()) {
        MarkHeroScenarioOpened(*second);
        SetHeroBranchOpenedMark(*second, true);
    }
}

void SetHeroClearedMark(int n, bool on) { SetMark(Progress().cleared, n, on); }
bool HasHeroClearedMark(int n) { return HasMark(Progress().cleared, n); }
void ClearHeroClearedMarks() { Progress().cleared = {}; }
void SetHeroOpenedMark(int n, bool on) { SetMark(Progress().opened, n, on); }
bool HasHeroOpenedMark(int n) { return HasMark(Progress().opened, n); }
void SetHeroBranchOpenedMark(int n, bool on) { SetMark(Progress().branchOpened, n, on); }
bool HasHeroBranchOpenedMark(int n) { return HasMark(Progress().branchOpened, n); }

void ClearHeroOpenedMarks() {
    Progress().opened = {};
    Progress().branchOpened = {};
}

void SelectHeroScenario(int n) { Progress().selected = IsHeroScenario(n) ? n : -1; }
int GetSelectedHeroScenario() { return Progress().selected; }
void SetHeroChartScroll(int x) { Progress().scroll = x; }
int GetHeroChartScroll() { return Progress().scroll; }

void CompleteHeroScenario() {
    StopMusicForEnd();
    FadeOutScreenAndWait(kCompleteFadeUnits);
    const int n = GetSelectedHeroScenario();
    // Must precede the unlocks, which read the cleared bytes. The unlocks run even for a scenario
    // cleared before.
    if (!IsHeroScenarioCleared(n)) RecordClear(n);
    RecordHeroClearUnlocks(n);
    // The loop mode is set whatever RunFrame returns; the active frame's state changes only when
    // it returned 0.
    const int result = RunFrame();
    StrategyLoopMode = kLoopLeave;
    if (result == 0) GetActiveFrame().state = kLeaveFrameState;
}

void FailHeroScenario(int message) {
    StopMusicForEnd();
    // Started before the message and ended after the window closes, so the jingle plays beneath
    // the text.
    PlayJingle(kLostJingle);
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(static_cast<std::uint32_t>(message)));
    win.CloseMessage(true);
    EndJingle(true, false);
    ClearJingleSavedTrack();
    LeaveRunningGame();
}

void EndGameWithMessage() { FailHeroScenario(kGameLostMessage); }

void RecordHeroClearUnlocks(int n) {
    if (n < kFirstUnlockScenario || n > kLastUnlockScenario) return;
    bool any = false;
    bool all = true;
    for (int s = kFirstUnlockScenario; s <= kLastUnlockScenario; ++s) {
        // For 50-58 this subtraction equals the progress index, 0-8, so these are the bytes
        // RecordClear writes.
        const bool cleared = GetPlayRecord().scenarioBytes[static_cast<std::size_t>(s - kFirstHeroScenario)] != 0;
        any = any || cleared;
        all = all && cleared;
    }
    // With 50-57 cleared earlier and 58 just recorded, both any and all hold and both unlocks are
    // given.
    if (any) (void)SetPlayRecordUnlock(kUnlockAnyOfNine);
    if (all) (void)SetPlayRecordUnlock(kUnlockAllNine);
    if (n == kUnlockScenario) (void)SetPlayRecordUnlock(kUnlockOfScenario);
}
