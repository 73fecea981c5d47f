// The detail pane of the officer information list: the portrait, the force flag, the name line,
// the basic values and the four abilities with their bonuses and gauges, then one of four pages
// (abilities, tactic and skills; family and bonds; biography; and, for the player's own officer,
// his relations, his quest and his current mission letter). Painted from the records every frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lists/info_pane.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/toolkit/bar_controls.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"

class CBushou;
class CCmnSkillMarkerString;
class CCmnView;

inline constexpr int kInfoMissionRowCount = 10;

// The values of the mission page's rows 1-7 (entry 0 unused) for the player's officer and his
// letter, and which of the three row layouts shows them. Without an officer or a letter nothing is
// written and layout 0 stays.
struct SInfoMissionRows {
    int layout = 0;
    int letterKind = -1;  // -1 without a letter (or a kind of 60 or more)
    std::array<std::string, 8> values;
    std::array<bool, 8> hidden{};
    std::array<int, 8> valueStyle{9, 9, 9, 9, 9, 9, 9, 9};
};
[[nodiscard]] SInfoMissionRows FillMissionRows(const CBushou* player);
// The system text that labels a row of the given code (1, 2, 4-8) in a layout; -1 where the
// layout does not name the code (the row is hidden).
[[nodiscard]] int GetMissionRowLabel(int layout, int code, int letterKind);
// What the player's current quest asks: "-" unless the quest is 0-99 and in state 0 or 1.
[[nodiscard]] const char* GetQuestGoalText();
// The bonus of ability n: the officer's best item for it plus his rank's, within 0-20.
[[nodiscard]] int GetInfoAbilityBonus(const CBushou* officer, int n);

// Where the pane stands: beside the officer list (the list's names on the left), or alone in the
// captive's window, with a larger portrait, the head row further left and pages 0-2 only.
enum class EInfoBushouPaneLayout { List, Profile };

struct SInfoBushouPane {
    // Hides every control of the pane (the list's skill markers too).
    void HideAll(std::array<CCmnSkillMarkerString, 20>& skillMarkers);
    // The officer's pane on a page (0-3) beside the list; nothing without an officer.
    void Paint(CCmnView& list, const CBushou* officer, int page, std::array<CCmnSkillMarkerString, 20>& skillMarkers);

    struct SPrims {
        CPrimStretch9 plate;
        SForceFlagPrims flag;
        CPrimSprt portrait;
    } head;
    std::array<CPrimStretch3, 4> frames;
    std::array<CPrimSprt, 5> relativeFaces;
    std::array<CPrimStretch9, 2> groupPlates;
    CPrimSprt bondRing;
    CPrimSprt missionSprite;
    std::array<CCmnBarWin, 4> gauges;
    SInfoPanePool<CCmnString, 36> labels;
    SInfoPanePool<CKoumokuParamString, 36> rows;
    SInfoPanePool<CCmnMarkerString, 6> markers;
    CParamString bondLine;
    // The texts the frame built, kept while it draws.
    std::array<std::string, 100> texts;
    std::size_t usedTexts = 0;
    // What the last paint showed, for the tests: the value and style of each ability row.
    std::array<int, 4> shownAbilities{};
    std::array<int, 4> abilityStyles{};
    SInfoMissionRows missionRows;
    EInfoBushouPaneLayout layout = EInfoBushouPaneLayout::List;

private:
    const char* Keep(std::string text);
    CCmnString* Label(CCmnView& list, const SViewRect& rect, const char* text, int style, int anchor = 0);
    CKoumokuParamString* Row(CCmnView& list, const SViewRect& rect, int labelWidth, const char* caption,
                             const char* value, int anchor, int valueStyle = 9);
    CCmnMarkerString* Marker(CCmnView& list, const SViewRect& rect, const char* text, int plate);
    void PaintCommon(CCmnView& list, const CBushou* officer);
    void PaintAbilities(CCmnView& list, const CBushou* officer, std::array<CCmnSkillMarkerString, 20>& skillMarkers);
    void PaintFamily(CCmnView& list, const CBushou* officer);
    void PaintBiography(CCmnView& list, const CBushou* officer);
    void PaintMission(CCmnView& list, const CBushou* officer);
    void Frames(CCmnView& list, std::initializer_list<SViewRect> rects);
};
