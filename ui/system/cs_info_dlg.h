// The small information dialog of the map screen: nine buttons whose labels and availability the
// caller gives, and five two-choice rows that show how five of the map's display switches stand.
// It returns the button chosen; a choice on a row only moves that row's selection. Main thread only.
#pragma once

#include <cstdint>

#include "dialogs/cmd_dlg_base.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/system/config_controls.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr int kCsInfoButtons = 9;
inline constexpr int kCsInfoRows = 5;
inline constexpr int kCsInfoEnableBytes = kCsInfoButtons + kCsInfoRows;
inline constexpr int kCsInfoFirstId = 3193;
inline constexpr int kCsInfoRowId = 3202;
inline constexpr int kCsInfoCancelId = 3208;
inline constexpr int kCsInfoCancel = 14;
inline constexpr int kCsInfoGuide = 99;
inline constexpr int kCsInfoWidth = 350;
inline constexpr int kCsInfoHeight = 460;

// Whether each row's first choice shows selected, from the map screen's switches and camera.
void GetCsInfoRowStates(bool (&first)[kCsInfoRows]);

class CCsInfoDlgBase : public CCmdDlgBase {
public:
    CCsInfoDlgBase();
    void Open() override;
    void Close() override;
    void Draw() override;
    // A right click or Escape: the dialog acts as its own close button.
    void Input() override;
    // The modal loop: the chosen button (or 14) in result; true for a button other than 0.
    bool Run();
    bool RunLoop() { return Run(); }

    [[nodiscard]] bool Enabled(int index) const {
        return enableFlags == nullptr || (index >= 0 && index < kCsInfoEnableBytes && enableFlags[index] != 0);
    }

    CStringButton buttons[kCsInfoButtons];
    CKoumokuString rowLabels[kCsInfoRows];
    CConfigSwitchControl rows[kCsInfoRows];
    CCmnButtonSet closeButtons;
    SWinBack9 back;
    CPrimStretch3 separator;
    const char* const* labels = nullptr;
    const std::uint8_t* enableFlags = nullptr;
    int initialEntry = 0;
    bool firstSelected[kCsInfoRows] = {};
    int result = kCsInfoCancel;
};

using CCsInfoDlg = CCmnAnimeWindowWithFilter<CCsInfoDlgBase>;

// Runs the dialog over the dimming filter with the caption's guide 99; the filter stays up after
// a choice of buttons 1-8 (the dialog's end resets the caption, as every command dialog's does).
// The nine labels, the initial entry (no effect) and the fourteen enable bytes (nine buttons,
// five rows; none: all enabled). The button chosen (0-8), or 14 when the dialog was closed.
[[nodiscard]] int RunCsInfoDlg(const char* const* labels, int initialEntry, const std::uint8_t* enableFlags);
