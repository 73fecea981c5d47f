// The ability page: the registered officer's four abilities, each stepped by its arrows (a click
// wraps at 1 and 100, a held arrow runs to the end and stops) or typed on the number pad behind
// its value; Cancel puts back the abilities the page opened with.
#pragma once

#include <array>

#include "editor/edit_page.h"
#include "setup/setup_paint.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

class CEntryBushou;

inline constexpr int kParamPageFirstValue = 2986;
inline constexpr int kParamPageOk = 2990;
inline constexpr int kParamPageCancel = 2991;
inline constexpr int kParamPageGuide = 120;
inline constexpr int kParamPageRows = 4;

class CBushouParamEditWin : public CBushouEditPage {
public:
    CBushouParamEditWin();
    void Open() override;
    void Close() override;
    void Draw() override;
    // The arrows under a left press or its auto-repeat, and a right click or Escape as Cancel.
    void Input() override;
    // Until OK or Cancel (or the end of the frame).
    bool RunLoop();
    // Each value button shows its ability (1-100).
    void RefreshValues();

    std::array<CStringButton, kParamPageRows> values;
    std::array<CImageButton, kParamPageRows> lefts;
    std::array<CImageButton, kParamPageRows> rights;
    std::array<CTextLabel, kParamPageRows> labels;
    std::array<int, kParamPageRows> backup{};
};
