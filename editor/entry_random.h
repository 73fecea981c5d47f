// Random registered officers: the random-name table, the draws of a random man or woman, and
// the draws the exchange import shares with them (the tactic, the skills, the key-retainer
// skill). Every draw takes the editor's generator (editor_random.h) in a fixed order, so a seed
// gives one officer.
#pragma once

#include <cstddef>
#include <cstdint>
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

// One name of the random-name table (archive entry 1065).
struct SRandomName {
    char name[5] = {};
    char second[5] = {};
    bool family = false;
    bool given = false;
    bool male = false;
    bool female = false;
};
inline constexpr int kRandomNameEntry = 1065;
inline constexpr int kRandomNameRows = 400;

// Fills the names from the table image's rows 0-399 (texts copied) and makes the table ready;
// false, the table not ready, for an image that is not a table.
[[nodiscard]] bool FillRandomNameTable(const void* image, std::size_t size);
// The background job: loads entry 1065 and fills the names; a failed load leaves the table not
// ready.
void LoadRandomNameTable();
// The main window's preparation: the job run on the background reader while frames are pumped
// (read on this thread without the reader); a frame that ends first cancels it.
void PrepareRandomNameTable();
[[nodiscard]] bool IsRandomNameTableReady();
// For tests: the table emptied and not ready.
void ClearRandomNameTable();

// True when both texts are names (double-byte characters only, lead bytes 0xA1-0xFA) of the
// same characters; two empty texts are equal.
[[nodiscard]] bool IsSameBig5Name(const char* x, const char* y);
// True when an officer in use (0-1299) bears both names.
[[nodiscard]] bool IsFullNameTaken(const char* family, const char* given);
// A name of the kind (family or given) for the sex (0 man, 1 woman) drawn from the table, with
// its second text; false (the buffers untouched) when the table holds none of them.
bool PickRandomName(int sex, bool family, char* name, std::size_t nameSize, char* second, std::size_t secondSize,
                    CEditorRandom& random);
// A face of the sex's ranges that no other registered officer of that sex uses; when all are
// used, one of the used ones.
[[nodiscard]] int PickRandomFaceId(int sex, CEditorRandom& random);
// Appends the ids first..last that are not among the used faces.
void AddUnusedFaceRange(std::vector<int>& candidates, int first, int last, const std::vector<int>& used);

// Fills the record as a random man (0) or woman (1): names while the table is ready (drawn again
// while an officer in use bears both, at most 1000 times, then kept), sex, face, the personal
// fields, abilities 50-99, aptitudes, tactic, skills, key-retainer skill, preferences and
// grades; relations but the family head, years and texts stay. A sex change the player refuses
// (the kinship question) changes nothing and gives false.
bool RandomizeEntryBushou(CEntryBushou& record, int sex, CEditorRandom& random);
