// The scenario selection of a new game: the listed scenario headers nine to a page on buttons,
// a page selector, a back button, and the title, minimap and explanation of the scenario the
// player last pointed at.
#pragma once

#include <array>
#include <cstdint>

#include "setup/scenario_headers.h"
#include "setup/scenario_info.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

inline constexpr int kScenarioButtonsPerPage = 9;
inline constexpr int kScenarioFirstButtonId = 10000;
inline constexpr int kScenarioBackButtonId = 10011;
inline constexpr int kScenarioSelectGuide = 102;

// One line of the list: cleared mark, plate, start year and month, title and badge.
class CScenarioSelBtn : public CCmnButton {
public:
    void Update() override;
    void Draw() override;
    // The record is there and holds a scenario (number below 100).
    [[nodiscard]] bool HasScenario() const;
    // The colour index of the texts: 15 while hovered or pressed, else 14.
    [[nodiscard]] int TextColour() const;

    const CScenario* record = nullptr;
    std::int32_t hoverCounter = 0;
    CPrimSprt clearedMark;
    CPrimStretch3 plate;
    CPrimFont year;
    CPrimFont month;
    CPrimFont title;
    CPrimSprt badge;
};

// The page count and the current page, with the previous and next buttons.
class CScenarioPageSelWin : public CCmnControl {
public:
    void Setup(int px, int py, int count, int current);
    // The selector and its buttons under the parent, on its layer; shown only for two pages or more.
    void Attach(CCmnControl* owner);
    void Detach();
    void PrevPage();
    void NextPage();
    void Draw() override;

    CPrimStretch9 plate;
    CPrimFont text;
    CImageButton previous;
    CImageButton next;
    std::int32_t pageCount = 0;
    std::int32_t currentPage = 0;

private:
    void UpdateEnabled();
};

class CScenarioSelDlg : public CCmnWindow {
public:
    CScenarioSelDlg();
    // Follows the hovered button and the page selector.
    void Update() override;
    // A right click or Escape presses the back button.
    void Input() override;
    void OpenDialog();
    void CloseDialog();
    // The modal loop: the chosen scenario number, or -1.
    [[nodiscard]] int Run();
    // The buttons show page p's records.
    void ShowPage(int p);

    ScenarioHeaderList headers{};
    std::int32_t listedCount = 0;
    std::int32_t shownPage = 0;
    std::array<CScenarioSelBtn, kScenarioButtonsPerPage> buttons{};
    CScenarioPageSelWin pageSelector;
    CImageButton back;
    CScenarioMinimapWin minimap;
    CScenarioTitleWin titleWin;
    CScenarioExplainWin explainWin;
};

// The dialog that is open (null otherwise).
extern CScenarioSelDlg* g_OpenScenarioSelDlg;

// Fills the open dialog's records with the listed headers (nothing without an open dialog).
void LoadScenarioHeaders();

// Runs the scenario selection and returns the chosen scenario number (0-99), or -1 when the
// player backed out.
[[nodiscard]] int RunScenarioSelect();

// For tests and tools: a script that stands for the player at the selection and returns the
// scenario chosen (a value outside 0-99 backs out); null (the default) shows the dialog.
using ScenarioSelectScript = int (*)();
void SetScenarioSelectScript(ScenarioSelectScript script);
[[nodiscard]] bool IsScenarioSelectScripted();
