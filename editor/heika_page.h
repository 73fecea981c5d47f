// The troop-aptitude page: the registered officer's three troop aptitudes as value rows, and the
// information window's button, which shows the troop types' list while the page steps aside.
// Cancel puts back the aptitudes of the page's first opening.
#pragma once

#include <array>
#include <vector>

#include "editor/edit_anime_win.h"
#include "editor/edit_page.h"
#include "editor/value_rows.h"
#include "setup/setup_paint.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

class CEntryBushou;
class CHeika;

inline constexpr int kEditInformationButton = 2976;
inline constexpr int kHeikaPageOk = 2992;
inline constexpr int kHeikaPageCancel = 2993;
inline constexpr int kHeikaPageGuide = 121;
inline constexpr int kHeikaPageRows = 3;

// The small window at the system buttons' place whose one button opens a page's reference list.
class CEditInformationWin : public CCmnWindow {
public:
    void Open() override;
    void Close() override;

    CImageButton button;
};

// An aptitude of 0-3 stepped by the hovered arrow: none counts as -1; left gives v - 1 above 0,
// else 3; right v + 1 below 3, else 0. Another id leaves the stored byte.
[[nodiscard]] int StepHeikaAptitude(int stored, int hoveredId);
// The troop types the list shows: the game's, in its order, without record 39 and those of a
// class above 2, ordered by column 6 with ties in column-0 order.
[[nodiscard]] std::vector<CHeika*> EntryTroopTypeRows();

class CBushouHeikaEditWin : public CBushouEditPage {
public:
    CBushouHeikaEditWin();
    void Open() override;
    void Close() override;
    void Draw() override;
    // The rows' arrows under a left press or its auto-repeat, and a right click or Escape as Cancel.
    void Input() override;
    bool RunLoop();

    void OnRow0Changed() { ChangeRow(0); }
    void OnRow1Changed() { ChangeRow(1); }
    void OnRow2Changed() { ChangeRow(2); }

    std::array<CBushouEditAnimeWin<CBushouEditChangeWin1>, kHeikaPageRows> rows;
    CBushouEditAnimeWin<CEditInformationWin> information;
    std::array<int, kHeikaPageRows> backup{};

private:
    void ChangeRow(int row);
    void RefreshRow(int row);
    void ShowTroopTypes();
};
