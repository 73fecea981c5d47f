// The two information menus of the map screen: the information menu (the force, rank, corps, city,
// officer, army, unit and item lists for the whole land and for the player's own force, the master
// lists and the event history) and the master-list menu (troop kinds, siege weapons, ships,
// tactics, skills, key-retainer skills). Entries the caller disables are greyed out; the menu
// returns the entry chosen, or its entry count when it is closed. Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr int kInfoMenuEntries = 17;
inline constexpr int kInfoMenuFirstId = 2874;
inline constexpr int kInfoMenuCancelId = 2891;
inline constexpr int kInfoMenuGuide = 64;
inline constexpr int kInfoMenuWidth = 350;
inline constexpr int kInfoMenuHeight = 560;
inline constexpr int kInfoOtherMenuEntries = 6;
inline constexpr int kInfoOtherMenuFirstId = 2893;
inline constexpr int kInfoOtherMenuCancelId = 2899;
inline constexpr int kInfoOtherMenuHeight = 342;
inline constexpr int kInfoMenuWindowId = 102;

// What the two menus share: the entry buttons, the close button, the back and the loop.
class CInfoMenuWinCommon : public CCmnWindow {
public:
    void Draw() override;
    void DrawPass() override;
    // A right click or Escape: the window acts as its own cancel button.
    void Input() override;
    void Close() override;
    // The modal loop: true when an entry (not close) was chosen; the entry is in result.
    bool RunLoop();

    [[nodiscard]] bool EntryEnabled(int entry) const {
        return enableFlags == nullptr || (entry >= 0 && entry < count && enableFlags[entry] != 0);
    }

    std::int32_t visibleEntries = 0;
    std::int32_t top = 0;
    std::int32_t count = 0;
    const std::uint8_t* enableFlags = nullptr;
    CStringButton entries[18];
    CCmnButtonSet closeButtons;
    SWinBack9 back;
    bool cancellable = false;
    std::int32_t result = 0;

protected:
    // The layout of one menu.
    struct SLayout {
        int firstId;
        int cancelId;
        int usedSlots;  // entry slots that the loop maps (entries, cancel, close)
        int height;
        int backHeight;
        int closeY;
    };
    void OpenEntries(const SLayout& layout, const SViewRect* rects, const int* texts, int entryCount);
    [[nodiscard]] virtual const SLayout& Layout() const = 0;
};

class CInfoMenuSelectWinBase : public CInfoMenuWinCommon {
public:
    void Open() override;
    void Draw() override;

    CPrimStretch3 separators[2];
    CKoumokuString headings[2];

protected:
    [[nodiscard]] const SLayout& Layout() const override;
};

class CInfoOtherMenuSelectWinBase : public CInfoMenuWinCommon {
public:
    void Open() override;

protected:
    [[nodiscard]] const SLayout& Layout() const override;
};

using CInfoMenuSelectWin = CCmnAnimeWindowWithFilter<CInfoMenuSelectWinBase>;
using CInfoOtherMenuSelectWin = CCmnAnimeWindowWithFilter<CInfoOtherMenuSelectWinBase>;

// The information menu over the dimming filter with the caption's guide 64, which stays up with
// the filter after a choice. The menu animates in only while the caller's byte is set, and the run
// clears it, so that a loop of runs animates once. The entry chosen (0-16), or 17 when closed.
// The initial entry does not move the menu's focus.
[[nodiscard]] int RunInfoMenu(const std::uint8_t* enableFlags, int initialEntry, std::uint8_t* animateIn);
// The master-list menu, opened and closed without animation over whatever filter is up. The entry
// chosen (0-5), or 6 when closed.
[[nodiscard]] int RunInfoOtherMenu(const std::uint8_t* enableFlags, int initialEntry);
