// The event history dialog: every stored entry of the event history, oldest first, fifteen rows
// at a time under a scroll bar (opened at the newest), each with its date, the force's flag and
// the text. One button or a right click closes it. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "ui/sprites/flag_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

class CJishou;

inline constexpr int kJishouHistoryRows = 15;
inline constexpr int kJishouHistoryCloseId = 90;

// The date of a history entry as "year, month": the scenario's start month (read as 0-11) and
// start year (read within -400..350) with the entry's day count added, 30 days a month.
struct SJishouDate {
    int year = 0;
    int month = 0;
};
[[nodiscard]] SJishouDate GetJishouDate(int day, int startYear, int startMonth);

class CJishouRirekiWinBase : public CCmnWindow {
public:
    CJishouRirekiWinBase();
    // Placed as a command dialog, the entries oldest first, the scroll bar at the newest fifteen,
    // the close button and the key guide.
    void Open() override;
    void Close() override;
    // A right click asks to close.
    void Input() override;
    void Draw() override;
    // One pass a frame: true once closed by the button or a right click, false when the frame
    // loop ends.
    bool RunLoop();

    bool closeRequested = false;
    CVScrollBar scrollBar;
    CCmnButtonSet buttonSet;
    CKeyGuideString keyGuide;
    std::vector<const CJishou*> entries;

private:
    SWinBack9 back_;
    std::array<SForceFlagPrims, kJishouHistoryRows> flags_{};
    std::array<CTextLabel, kJishouHistoryRows> dates_{};
    std::array<CTextLabel, kJishouHistoryRows> texts_{};
};

class CJishouRirekiWin : public CCmnAnimeWindowWithFilter<CJishouRirekiWinBase> {};
