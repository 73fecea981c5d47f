// The hero-story mode's knowledge of its scenarios and of the player's progress: the 46 scenario
// headers (50-95), the opened and cleared marks kept in the play record, the marks of what was
// opened or cleared since the program started (the chart animates them), the selected scenario
// and the chart's scroll, and the ends of a hero-story game.
#pragma once

#include <optional>

// Scenarios 50-70 and 80-95 have a progress index; 71-79 are hero-story scenarios without one.
inline constexpr int kFirstHeroScenario = 50;
inline constexpr int kLastHeroScenario = 95;
inline constexpr int kHeroScenarioCount = kLastHeroScenario - kFirstHeroScenario + 1;
// The messages of a lost hero-story game: the story's own defeat, and the other ends.
inline constexpr int kHeroStoryLostMessage = 32032;
inline constexpr int kHeroScenarioLostMessage = 32033;

// Start-up's step: builds the header records once, then forgets every pending mark, the selection
// and the scroll, and the loaded table. True.
bool InitHeroStoryProgress();
// Reads the 46 headers; one that is missing or does not read cleanly stays invalid.
void LoadHeroScenarioTable();

// The progress index of a scenario: 50-70 give 0-20, 80-95 give 21-36, anything else none.
[[nodiscard]] std::optional<int> HeroProgressIndex(int n);
// 50-95 (the table is read first when it is not); false for anything else, negatives too.
[[nodiscard]] bool IsHeroScenario(int n);
[[nodiscard]] bool IsHeroScenarioValid(int n);
// The running game's scenario is a hero-story one.
[[nodiscard]] bool IsHeroScenarioRunning();
// Read as narration (63-70, 89-95).
[[nodiscard]] bool IsHeroStoryEntry(int n);

// The header's values, each checked: the year within -400..350 and the month within 0..11 (0 for
// no hero-story scenario); the colour 0-69 of a city (0-59) at the start; the officer 0-1299; the
// portrait 0-1399; the home city 0-59; -1 otherwise.
[[nodiscard]] int GetHeroScenarioYear(int n);
[[nodiscard]] int GetHeroScenarioMonth(int n);
[[nodiscard]] int GetHeroScenarioCityColor(int n, int city);
[[nodiscard]] int GetHeroScenarioOfficer(int n);
[[nodiscard]] int GetHeroScenarioFace(int n);
[[nodiscard]] int GetHeroScenarioCity(int n);

// The play record's marks. A scenario without a title is neither opened nor cleared. With
// excludeNew, an opening the chart has not shown yet does not count.
[[nodiscard]] bool IsHeroScenarioOpened(int n, bool excludeNew);
[[nodiscard]] bool IsHeroScenarioCleared(int n);
// Sets the opened mark; nothing is saved.
void MarkHeroScenarioOpened(int n);
// A story or film entry seen: marks it cleared, opens what follows and saves, unless it was
// cleared already.
void MarkHeroScenarioCleared(int n);
// Opens the first follow-up of the header, and the second while the game's scenario flag 0 is
// set; nothing is saved.
void OpenFollowingScenarios(int n);

// What the chart has still to show.
void SetHeroClearedMark(int n, bool on);
[[nodiscard]] bool HasHeroClearedMark(int n);
void ClearHeroClearedMarks();
void SetHeroOpenedMark(int n, bool on);
[[nodiscard]] bool HasHeroOpenedMark(int n);
void SetHeroBranchOpenedMark(int n, bool on);
[[nodiscard]] bool HasHeroBranchOpenedMark(int n);
void ClearHeroOpenedMarks();

// The hero-story scenario being played or chosen: n when it is one, else -1.
void SelectHeroScenario(int n);
[[nodiscard]] int GetSelectedHeroScenario();
void SetHeroChartScroll(int x);
[[nodiscard]] int GetHeroChartScroll();

// The story has been won: marks the selected scenario cleared (once), runs its unlocks and hands
// the flow back to the set-up, where the chart shows what changed.
void CompleteHeroScenario();
// The story has been lost: the message, then back to the set-up; nothing is marked.
void FailHeroScenario(int message);
// The game is lost (a decisive battle's main camp fell): the music fades out, the lost jingle
// plays under message 32033, and the game is left.
void EndGameWithMessage();
// The play-record unlocks of clearing scenarios 50-58.
void RecordHeroClearUnlocks(int n);
