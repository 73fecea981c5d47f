// The preference page: the registered officer's three preference switches (either arrow flips
// one) and preferences E and F (three choices each, stepped with wrap on a click, stopping at the
// ends when held); Cancel puts back what the page opened with.
#pragma once

#include <array>

#include "editor/edit_anime_win.h"
#include "editor/edit_page.h"
#include "editor/value_rows.h"
#include "setup/setup_paint.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

class CEntryBushou;

inline constexpr int kShukouPageOk = 2984;
inline constexpr int kShukouPageCancel = 2985;
inline constexpr int kShukouPageGuide = 119;
inline constexpr int kShukouPageRows = 5;

// A choice of 0-2 stepped by the hovered arrow: none (outside 0-2) counts as -1; left gives
// v - 1 above 0, else 2; right v + 1 below 2, else 0. Another id leaves the stored byte.
[[nodiscard]] int StepShukouChoice(int stored, int hoveredId);
// Whether a held arrow's repeat leaves row 0-4 alone: the switches always; E and F at 0 for the
// left arrow and at 2 for the right (a stored none does not stop).
[[nodiscard]] bool IsShukouRepeatStopped(const CEntryBushou& entry, int row, bool leftArrow, bool rightArrow);

class CBushouShukouEditWin : public CBushouEditPage {
public:
    CBushouShukouEditWin();
    void Open() override;
    void Close() override;
    void Draw() override;
    // The rows' arrows under a left press or its auto-repeat, and a right click or Escape as Cancel.
    void Input() override;
    bool RunLoop();

    void OnRow0Changed() { ChangeRow(0); }
    void OnRow1Changed() { ChangeRow(1); }
    void OnRow2Changed() { ChangeRow(2); }
    void OnRow3Changed() { ChangeRow(3); }
    void OnRow4Changed() { ChangeRow(4); }

    std::array<CBushouEditAnimeWin<CBushouEditChangeWin2>, kShukouPageRows> rows;
    std::array<int, kShukouPageRows> backup{};

private:
    void ChangeRow(int row);
    void RefreshRow(int row);
};
