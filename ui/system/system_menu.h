// The system menu: the small vertical menu that the map screen opens from its system button
// (save, load, settings, achievements, help, version, return to the title, leave the hero-story
// scenario, quit). Entries the caller disables are greyed out, and the two file entries explain
// themselves in the key-guide line when they are. The menu returns the chosen entry; the caller
// acts on it. Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

inline constexpr int kSystemMenuEntries = 9;
inline constexpr int kSystemMenuCancel = 9;
inline constexpr int kSystemMenuFirstId = 2901;
inline constexpr int kSystemMenuCloseId = 2911;
inline constexpr int kSystemMenuWindowId = 102;
inline constexpr int kSystemMenuWidth = 350;
inline constexpr int kSystemMenuGuide = 72;
inline constexpr int kSystemMenuHintBytes = 64;

// The entries by their result.
enum ESystemMenuEntry : int {
    kMenuSave = 0,
    kMenuLoad = 1,
    kMenuSettings = 2,
    kMenuAchievements = 3,
    kMenuHelp = 4,
    kMenuVersion = 5,
    kMenuTitle = 6,
    kMenuLeaveHeroStory = 7,
    kMenuQuit = 8,
};

class CSystemMenuWinBase : public CCmnWindow {
public:
    // The enable flags (nine bytes the caller keeps, or none: all enabled) and whether the
    // hero-story entry shows; the layout's constants and the active bit.
    void SetEntries(const std::uint8_t* enableFlags, bool heroEntry);
    void Open() override;
    void Close() override;
    // The hint of a greyed-out file entry under the cursor, into the key-guide line.
    void Update() override;
    void Draw() override;
    // A right click or Escape: the window acts as its own cancel button.
    void Input() override;
    // The modal loop: true when an entry (not cancel) was chosen; the entry is in result.
    bool Run();
    bool RunLoop() { return Run(); }

    [[nodiscard]] int WindowHeight() const { return (shownEntries - 1) * rowPitch + topMargin + extraGap + 114; }
    [[nodiscard]] bool EntryEnabled(int entry) const {
        return enableFlags == nullptr || (entry >= 0 && entry < kSystemMenuEntries && enableFlags[entry] != 0);
    }

    CStringButton entries[10];
    CCmnButtonSet closeButtons;
    SWinBack9 back;
    CPrimStretch3 separator;
    char hint[kSystemMenuHintBytes] = {};
    std::int32_t shownEntries = 8;
    std::int32_t cancelResult = kSystemMenuCancel;
    std::int32_t resultBase = 0;
    const std::uint8_t* enableFlags = nullptr;
    std::int32_t gapFrom = 6;
    std::int32_t topMargin = 28;
    std::int32_t rowPitch = 40;
    std::int32_t extraGap = 12;
    bool heroEntryShown = false;
    std::int32_t result = kSystemMenuCancel;
    bool active = false;
    // The buttons in use, in row order.
    std::int32_t usedButtons = 0;
};

using CSystemMenuWin = CCmnAnimeWindowWithFilter<CSystemMenuWinBase>;

// Runs the menu over the dimming filter with the caption's guide 72, which stays up after a choice
// and goes with a cancel; the previous choice does not move the menu's focus. The entry chosen
// (0-8), or 9 when the menu was closed.
[[nodiscard]] int RunSystemMenuWindow(const std::uint8_t* enableFlags, int previousChoice, bool heroEntry);
