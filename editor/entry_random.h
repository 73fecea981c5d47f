// Random registered officers: the random-name table, the draws of a random man or woman, and
// the draws the exchange import shares with them (the tactic, the skills, the key-retainer
// skill). Every draw takes the editor's generator (editor_random.h) in a fixed order, so a seed
// gives one officer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CEditorRandom;
class CEntryBushou;

// A draw that repeats (a tactic not in play, a name already borne) gives up after this many.
inline constexpr int kEntryRandomDrawLimit = 1000;
inline constexpr int kEntryRandomFallbackTactic = 6;

// A tactic below 250 that the game's tactic list holds; tactic 6 after 1000 misses.
[[nodiscard]] int DrawEntryTactic(CEditorRandom& random);
// Two to four skills chosen by the officer's abilities (abilities 1 + 2 against 3 + 4), levels
// 1-4 summing to at most 10, the special skill one of them; the other levels 0.
void DrawEntrySkills(CEntryBushou& entry, CEditorRandom& random);
// One chance in two of a key-retainer skill 0-16 but 4, 5 and 11; else none (255).
[[nodiscard]] std::uint8_t DrawEntryRetainerSkill(CEditorRandom& random);
