// The three pages behind the registered officer's tab strip: the base data (every value the
// sub-pages change, with the buttons that open them), the kin (years, relations and the
// chronology) and the biography. The pages change nothing themselves; the editing loop reacts to
// their buttons and refreshes them afterwards.
#pragma once

#include <array>
#include <cstddef>

#include "editor/edit_anime_win.h"
#include "editor/nenpyou.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

class CEntryBushou;

inline constexpr int kEntryBaseFirstButton = 2963;  // face, name, personal ... key-retainer skill
inline constexpr int kEntryBaseButtonCount = 10;
inline constexpr int kEntryBaseRowCount = 20;
inline constexpr int kEntryBaseSkillCount = 20;
inline constexpr int kEntryKinYearsButton = 2973;
inline constexpr int kEntryKinBloodButton = 2974;
inline constexpr int kEntryKinRowCount = 7;
inline constexpr int kEntryLivesButton = 2975;
inline constexpr std::size_t kEntryLivesBytes = 512;

// The value text of base-page row 0-19 for the record (empty for a value out of its range,
// except the personality grades and personal field D, which have a text for none).
void FormatEntryBaseRow(const CEntryBushou& entry, int row, char* out, std::size_t size);
// Skill n's grid text ("%s%d": name and level, a level above 9 shown as 9) and its marker kind.
void FormatEntrySkillItem(const CEntryBushou& entry, int skill, char* out, std::size_t size);
[[nodiscard]] int EntrySkillMarker(int level);
// The special skill's, tactic's and key-retainer skill's names; empty when out of range.
[[nodiscard]] const char* EntrySpecialSkillName(const CEntryBushou& entry);
[[nodiscard]] const char* EntryTacticName(const CEntryBushou& entry);
[[nodiscard]] const char* EntryJuushinSkillName(const CEntryBushou& entry);

// An officer's full name: empty for none, the edit data's name for a registered officer, the
// game record's for any other.
[[nodiscard]] const char* EntryRelationName(int officerId);
// The value text of kin-page row 0-6 (years, span, father, mother, spouse, sworn group, affinity).
void FormatEntryKinRow(const CEntryBushou& entry, int row, char* out, std::size_t size);
// The biography as the page shows it: at most 511 bytes, ending on a whole character.
void CutEntryBiography(const char* text, char (&out)[kEntryLivesBytes]);

class CRegistrationBushouBaseWindow : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void Draw() override;
    // The rows, the skill grid and the three single texts from the record.
    void RefreshValues();

    std::array<CStringButton, kEntryBaseButtonCount> buttons;
    std::array<CKoumokuString, 8> headings;
    std::array<CKoumokuParamString, kEntryBaseRowCount> rows;
    std::array<CCmnMarkerString, kEntryBaseSkillCount> skills;
    std::array<CPrimStretch3, 2> rules;
    std::array<CTextLabel, 3> singles;
    CEntryBushou* record = nullptr;
};

class CRegistrationBushouKinWindow : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void Draw() override;
    // The rows again, and the years to the chronology.
    void RefreshValues();

    std::array<CStringButton, 2> buttons;
    std::array<CKoumokuString, 2> headings;
    std::array<CKoumokuParamString, kEntryKinRowCount> rows;
    CBushouEditAnimeWin<CRegistrationBushouNenpyou> nenpyou;
    CPrimStretch3 rule;
    CEntryBushou* record = nullptr;
};

class CRegistrationBushouLivesWindow : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void Draw() override;
    // The record's biography into the page's buffer.
    void RefreshText();

    CStringButton button;
    CKoumokuString heading;
    CTextLabel textLabel;
    CEntryBushou* record = nullptr;
    char text[kEntryLivesBytes] = {};
};
