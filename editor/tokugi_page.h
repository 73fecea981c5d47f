// The skill page: the registered officer's twenty skill levels (0-9), ten at a time on two tabs,
// each a value row whose arrows step the level (a click wraps, a held arrow stops at the ends);
// the information button shows the game's skills while the page steps aside. Cancel puts back
// the twenty levels the page opened with.
#pragma once

#include <array>

#include "editor/edit_anime_win.h"
#include "editor/edit_page.h"
#include "editor/heika_page.h"
#include "editor/value_rows.h"
#include "ui/toolkit/list_buttons.h"
#include "ui/toolkit/radio_group.h"

inline constexpr int kTokugiPageOk = 2997;
inline constexpr int kTokugiPageCancel = 2998;
inline constexpr int kTokugiPageGuide = 122;
inline constexpr int kTokugiPageRows = 10;
inline constexpr int kTokugiTabSwitch = 2955;
inline constexpr int kTokugiFirstTab = 2995;
inline constexpr int kTokugiSkillCount = 20;

// A level of 0-9 (a stored value above 9 reads 9) stepped by the hovered arrow: left v - 1, or 9
// at 0; right v + 1, or 0 at 9. Another id leaves it.
[[nodiscard]] int StepTokugiLevel(int stored, int hoveredId);

class CBushouTokugiEditWin : public CBushouEditPage {
public:
    CBushouTokugiEditWin();
    void Open() override;
    void Close() override;
    void Draw() override;
    // The rows' arrows under a left press or its auto-repeat, and a right click or Escape as Cancel.
    void Input() override;
    bool RunLoop();

    // The tab's ten skills on the rows (tab 0 skills 0-9, tab 1 skills 10-19).
    void ShowTab(int tab);
    void OnTabSwitch();
    void TakeBackup();
    void Restore();
    void ChangeRow(int row);

    void OnRow0Changed() { ChangeRow(0); }
    void OnRow1Changed() { ChangeRow(1); }
    void OnRow2Changed() { ChangeRow(2); }
    void OnRow3Changed() { ChangeRow(3); }
    void OnRow4Changed() { ChangeRow(4); }
    void OnRow5Changed() { ChangeRow(5); }
    void OnRow6Changed() { ChangeRow(6); }
    void OnRow7Changed() { ChangeRow(7); }
    void OnRow8Changed() { ChangeRow(8); }
    void OnRow9Changed() { ChangeRow(9); }

    std::array<CBushouEditAnimeWin<CBushouEditChangeWin2>, kTokugiPageRows> rows;
    CSwitchControl tabSwitch;
    std::array<CListTabButton, 2> tabs;
    CBushouEditAnimeWin<CEditInformationWin> information;
    int currentTab = 0;
    std::array<int, kTokugiSkillCount> backup{};

private:
    void RefreshRow(int row);
    void ShowSkills();
};
