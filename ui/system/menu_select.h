// The menu selection windows: a movable pop-up that lists text entries as buttons one under the
// other, sized to the widest entry, with a scroll bar when there are more entries than rows; the
// runner returns the index of the entry clicked. CMenuSelectWinBase has up to 16 rows, an
// optional cancel and its own dimming filter and opens animated; CTkMenuSelectWin, which the
// story events use, has up to 14 rows, no cancel, no filter and no animation. Main thread only.
#pragma once

#include <cstdint>

#include "ui/sprites/painter_common.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/window.h"

inline constexpr int kMenuWindowId = 102;
inline constexpr int kMenuFirstRowId = 103;
inline constexpr int kMenuRowHeight = 28;

template <int Rows, bool Story>
class TMenuSelectWin : public CMoveWindow {
public:
    // The row width: 160, or the widest entry at text size 20 plus 32.
    [[nodiscard]] int RowWidth() const;
    void SetEntries(int entryCount, const char* const* entryTexts, bool canCancel);
    [[nodiscard]] int CancelId() const { return visibleRows + kMenuFirstRowId; }

    void Update() override;
    void Draw() override;
    void DrawPass() override;
    void Input() override;
    void Open() override;
    void Close() override;
    // One pass a frame until a row is chosen, the menu is cancelled or the frame loop ends.
    bool RunLoop();

    std::uint8_t hasScrollBar = 0;
    std::int32_t visibleRows = 0;
    std::int32_t top = 0;
    std::int32_t count = 0;
    const char* const* entries = nullptr;
    CStringButton rows[Rows];
    CVScrollBar scrollBar;
    SWinBack9 back;
    std::uint8_t cancellable = 0;
    CFilter filter;
    std::int32_t result = 0;

private:
    void FillRows();
};
using CMenuSelectWinBase = TMenuSelectWin<16, false>;
using CTkMenuSelectWin = TMenuSelectWin<14, true>;
extern template class TMenuSelectWin<16, false>;
extern template class TMenuSelectWin<14, true>;

// The index of the entry chosen (0 to count - 1), or count when the menu was cancelled or the
// frame loop ended. A menu that cannot be cancelled and has no entries returns 0 at once.
[[nodiscard]] int RunMenuSelect(int count, const char* const* entries, bool cancellable);
// For tests: a stand-in that answers RunMenuSelect in place of the window (null: the window).
using MenuSelectDouble = int (*)(int count, const char* const* entries);
void InstallMenuSelectDouble(MenuSelectDouble stand);
// The same with the story events' menu, which cannot be cancelled.
[[nodiscard]] int RunTkMenuSelect(int count, const char* const* entries);
