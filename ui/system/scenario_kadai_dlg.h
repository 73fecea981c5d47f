// The scenario tasks dialog: a title line with the current date and the scenario's title, the two
// captioned task texts of the running scenario and the date by which they are due, with one close
// button. Its runner builds it on the stack as CCmnAnimeWindowWithFilter<CScenarioKadaiDlgBase>,
// opens it, runs RunScenarioKadaiLoop through the filtered run and closes it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dialogs/cmd_dlg_base.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

class CGame;

inline constexpr int kKadaiLayer = 13;
inline constexpr int kKadaiWidth = 446;
inline constexpr int kKadaiHeight = 284;
inline constexpr int kKadaiAnchorHeight = 338;
inline constexpr int kKadaiButtonBase = 3067;
inline constexpr int kKadaiCloseButton = 3068;
inline constexpr int kKadaiGuideId = 101;
inline constexpr std::size_t kKadaiTaskBytes = 160;

// The task record of the game data: the day limit and the two task texts.
struct SKadaiRecord {
    std::uint16_t limit = 0;
    std::array<char, kKadaiTaskBytes + 1> tasks[2] = {};
};
[[nodiscard]] SKadaiRecord ReadKadaiRecord(const CGame& game);

// The month (1-12) of the title line: the start month taken at most 11.
[[nodiscard]] int KadaiTitleMonth(int dayCount, int startMonth);
struct SKadaiDate {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;    // 1-30
};
// The due date of a limit not yet reached (false once the day count has reached it); the start
// year taken within -400 to 350, the start month at most 11, and the month carried into the year
// as it passes 12.
[[nodiscard]] bool KadaiDueDate(int dayCount, int limit, int startYear, int startMonth, SKadaiDate* out);
// The format's conversions filled in order with the two numbers and the text; a conversion of the
// wrong kind or beyond the third takes nothing.
[[nodiscard]] std::string FormatKadaiTitle(const char* format, int year, int month, const char* title);

class CScenarioKadaiDlgBase : public CCmdDlgBase {
public:
    // Sets the filter manager's caption: guide 101, system buttons shown, the caption empty.
    CScenarioKadaiDlgBase();
    void Open() override;
    void Close() override;
    void Draw() override;
    void DrawPass() override;
    // A right click or Escape plays the cancel sound and presses the dialog itself.
    void Input() override;
    // The loop of the filtered run.
    bool RunLoop();

    // The title, the due date and the two task texts as this frame shows them.
    std::string titleText;
    std::string dueText;

    SWinBack9 back;
    CPrimStretch3 panel;
    CTextLabel title;
    CKoumokuString captions[2];
    CCmnButtonSet buttons;
    CCmnString tasks[2];
    CKoumokuParamString deadline;
};

// The tasks dialog's modal loop: mouse dispatch each pass until the dialog itself or its close
// button is captured, or RunFrame gives nonzero.
bool RunScenarioKadaiLoop(CScenarioKadaiDlgBase& dialog);
