// The officer encyclopaedia: every officer of the first scenario, the ones the player has met in
// play unlocked. The host loads the scenario's records in the background first, then runs three
// screens over one selection it keeps between them: the list, an officer's page and the large
// picture view. What the screens share lives here: the unlock test, the listed records and the
// counts, the sort that keeps locked officers last, the voice kinds and the gallery tables.
// Main thread only, except the scenario load's job.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CBushou;

inline constexpr int kMeikanOfficers = 1300;
inline constexpr int kMeikanNoSort = 189;
inline constexpr int kMeikanPortraitPages = 12;
inline constexpr int kMeikanPictureKinds = 12;
inline constexpr int kMeikanVoiceKinds = 25;
inline constexpr int kMeikanLargePictureLimit = 1400;

// Officer n has been unlocked in the play record; false above 1299.
[[nodiscard]] bool IsMeikanBushouUnlocked(int n);
// The record is one the encyclopaedia lists: its class byte 0-3.
[[nodiscard]] bool IsMeikanBushouListed(const CBushou& officer);
// The record of officer i (0-1299) as the screens read it; every read is counted.
[[nodiscard]] CBushou* GetMeikanRecord(int i);
// For tests: the reads of officer records the screens have made.
[[nodiscard]] long GetMeikanRecordReads();

struct SMeikanCounts {
    int listed = 0;
    int unlocked = 0;
};
[[nodiscard]] SMeikanCounts CountMeikanBushou();

// The listed records in id order, the unlocked before the locked. When *chosen is -1 the first
// unlocked officer becomes both the chosen and the top officer.
[[nodiscard]] std::vector<CBushou*> BuildMeikanRows(int* chosen, int* top);

// The column whose values and order a header stands for: 30-33 read as 22-25.
[[nodiscard]] int MeikanValueColumn(int column);
// A stable sort by the column and direction (nonzero ascending), the locked officers (and ids of
// 1300 or more) moved after the unlocked in their sorted order.
void SortMeikanRows(std::vector<CBushou*>& rows, int column, int direction);

// The voice kind of a voice type 0-42 (each kind has two sample lines); -1 for another type.
[[nodiscard]] int GetMeikanVoiceKind(int voiceType);

// The gallery tables, each a run of 16-bit signed values (-1 none); a table too short for a row
// reads as none.
// Value index of a table image of size bytes: -1 past its end or for a negative index.
[[nodiscard]] int ReadMeikanTableValue(const void* data, std::uint32_t size, long index);
// Officer id's portrait on page (0-11), -1 for none.
[[nodiscard]] int GetMeikanPortrait(int id, int page);
// The number of leading portraits of the officer (at most 12).
[[nodiscard]] int CountMeikanPortraits(int id);
// The system text that captions portrait p; -1 for none.
[[nodiscard]] int GetMeikanPortraitCaption(int portrait);
// The officer's still of picture kind k (0-11), -1 for none.
[[nodiscard]] int GetMeikanEventPicture(int id, int kind);
// The still number kind k's pictures start at.
[[nodiscard]] int GetMeikanPictureBase(int kind);

// The milliseconds the officer page's voice wait reads (the engine's tick count by default).
using MeikanClock = std::uint64_t (*)();
void SetMeikanClock(MeikanClock clock);
[[nodiscard]] std::uint64_t GetMeikanMilliseconds();

// The background load of the first scenario's records, and its wait: frames run until the job is
// done (or the frame loop ends, which cancels it). Nothing that reads the records is built or
// drawn while it runs.
void LoadEncyclopaediaScenarioJob();
void LoadEncyclopaediaScenario();
// For tests: what the job runs (null: the real load).
using MeikanScenarioLoader = void (*)();
void SetMeikanScenarioLoader(MeikanScenarioLoader loader);

// What the host keeps between its screens.
struct SMeikanSelection {
    std::int32_t chosen = -1;
    std::int32_t top = -1;
    std::vector<CBushou*> rows;
    std::int32_t cursorLine = 0;
    std::int32_t picture = -1;
    std::int32_t portraitPage = 0;
};

enum EMeikanState : int { kMeikanList = 0, kMeikanDetail = 1, kMeikanStill = 2, kMeikanLeave = 4 };

// The host: counts the officers, then runs the list, the page and the picture view in turn until
// the player leaves the list.
class CBushouMeikanWin {
public:
    void Open();
    // True when the player leaves (back to the collection).
    bool Run();
    void RunList();
    // True when the page asked for the picture view.
    bool RunDetail();

    SMeikanSelection selection;
    SMeikanCounts counts;
    std::int32_t state = kMeikanList;
};

// The large picture view of portrait picture (nothing drawn at 1400 or more).
void RunBushouMeikanStill(int picture);

// The extras' officer encyclopaedia: the scenario load, then the host; true (back to the extras).
bool RunOfficerEncyclopaedia();
