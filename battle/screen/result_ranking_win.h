// The merit ranking at the end of a field battle: a header with the battlefield's name, the three
// best officers and, when the player's officer is not among them, his own row with his place;
// two buttons below open the list of all officers or close it. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "battle/battle_controls.h"
#include "rules/labels.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

struct SMeritEntry;

inline constexpr int kRankingRowLarge = 0;
inline constexpr int kRankingRowSmall = 1;
inline constexpr int kRankingWinWidth = 680;
inline constexpr int kRankingWinHeight = 568;
inline constexpr int kRankingWinLayer = 4;

struct SRankingRowPrims {
    SWinBack9 back;
    CPrimStretch3 ornament;
    CPrimSprt face;
    CPrimFont place;
    CPrimFont name;
    CPrimFont merit;
    std::array<CPrimSprt, 2> marks;
};

// One officer's row.
class CBattleResultSenkouRankingBushou : public CCmnButton {
public:
    CBattleResultSenkouRankingBushou();
    void Draw() override;
    // Nothing while kept; an officer of 1300 or more empties the row.
    void SetRow(int officer, int place, std::uint32_t merit, int firstCount, int secondCount);
    void Clear();
    // What the row shows: the place (empty on a tie), the joined name and the merit.
    void BuildTexts();

    std::int32_t style = kRankingRowSmall;
    std::int32_t officer = -1;
    std::int32_t place = 0;
    std::uint32_t merit = 0;
    std::uint8_t firstCount = 0;
    std::uint8_t secondCount = 0;
    std::uint8_t keep = 0;
    std::uint8_t tie = 0;
    char placeText[64] = {};
    char nameText[32] = {};
    char meritText[16] = {};
    SRankingRowPrims prims;
};

class CBattleResultSenkouRankingWin : public CCmnWindow {
public:
    CBattleResultSenkouRankingWin();
    void Update() override;
    void Open() override;
    void Close() override;
    // The rows from the ranking (in ranking order), the header from the place's display name for
    // the place filter (a place of 2500 or more: none).
    void Fill(const std::vector<SMeritEntry>& ranking, int placeIndex, int playerOfficer,
              int placeKind = kPlaceLabelAny);
    void ClearRows();
    void ShowButtons();

    CBattleResultFieldName header;
    std::array<CBattleResultSenkouRankingBushou, 4> rows;
    CCmnButtonSet buttons;
    std::uint8_t listRequested = 0;
    std::uint8_t closeRequested = 0;
    CCmnSetVSTrans2D openTransform;
    CCmnResetVSTrans2D closeTransform{&openTransform};
};

// The result's two windows: built on first use, one each for the whole run.
[[nodiscard]] CBattleResultSenkouRankingWin& GetBattleResultRankingWin();
class CBattleResultMessageWin;
[[nodiscard]] CBattleResultMessageWin& GetBattleResultMessageWin();

// The players that drive the game without a person close the ranking as soon as its buttons
// show, so that a battle's end never waits on it; off by default (the window waits for a click).
void SetBattleRankingClosedAtOnce(bool on);
[[nodiscard]] bool IsBattleRankingClosedAtOnce();

// The full name of an officer (family name and given name joined) cut on a whole character to
// fit a 32-byte buffer.
void JoinRankingName(char (&out)[32], const char* family, const char* given);
