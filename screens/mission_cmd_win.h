// The mission command window: the short column of command-family buttons (council, domestic,
// military, military with privileges, personnel, stratagem, diplomacy) that stands beside a slot
// of the mission-letter bar when the player's officer may issue a letter himself or holds a
// privilege. Choosing a family runs its sub-command window to the right; a right click or a click
// on empty space closes the column. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/command_buttons.h"
#include "ui/toolkit/window.h"

inline constexpr int kMissionFamilyCount = 7;
inline constexpr int kMissionFamilyFirstId = 215;
inline constexpr int kMissionFamilySpacing = 36;

// One family: its image kind and the lock bits (byte, bit) that must all be set to disable it.
struct SMissionFamily {
    int id;
    int imageKind;
    int lockCount;
    std::array<std::array<int, 2>, 7> locks;
};
[[nodiscard]] const std::array<SMissionFamily, kMissionFamilyCount>& GetMissionFamilies();
// Every lock bit of the family is set (false for an id outside 215-221).
[[nodiscard]] bool AreMissionFamilyLocksSet(int id);

class CNinmujouSeichouMainWinBase : public CCmnWindow {
public:
    CNinmujouSeichouMainWinBase();

    // Showing first sets the families' enabled bits from their locks.
    void SetVisible(bool on) override;
    void Input() override;
    void Open() override;
    void Close() override;

    // One pass after another until a family has run, the column is cancelled or the frame ends.
    bool RunModalLoop();
    bool RunLoop() { return RunModalLoop(); }

    [[nodiscard]] bool IsFamilyShown(int id) const;
    void UpdateFamilyLocks();
    // The number of families shown for the player now.
    [[nodiscard]] int CountShownFamilies() const;

    std::array<CMainCmdButton, kMissionFamilyCount> families{};
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    std::uint8_t stop = 0;
    std::uint8_t tenthSlot = 0;
};

// One step of the column's command loop: runs the captured family (switching to another family
// the player clicks meanwhile); true while no family was chosen.
bool RunMissionCommandLoop(CNinmujouSeichouMainWinBase* window);

// The column fades in at its full size while it rises 10 pixels into place, over 24 counter units.
class CNinmujouSeichouMainWin : public CCmnAnimeWindow<CNinmujouSeichouMainWinBase> {
public:
    CNinmujouSeichouMainWin() {
        openDuration = 24;
        closeDuration = 24;
        startAlpha = 0.0f;
        startScale = 1.0f;
        startOffsetX = 0.0f;
        startOffsetY = 10.0f;
    }
};
