// The mission-letter bar at the bottom left of the map screen: one button per letter slot of the
// organisation the player's officer serves in (its head's two letters, the slot without an
// issuing officer, and the two of each of its three key retainers) and a tenth button while the
// player holds a privilege. It is rebuilt from the game records every frame; a click opens the
// letter's details, lets the head evaluate a finished letter, opens the mission command window
// for a slot the player may fill himself, or lets the computer answer a pending request.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "screens/mission_cmd_win.h"
#include "screens/mission_letter_button.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/window.h"

class CNinmujou;

inline constexpr int kNinmujouBarButtons = 10;
inline constexpr int kNinmujouBarFirstId = 279;
inline constexpr int kNinmujouBarLastId = 288;
inline constexpr int kNinmujouBarWidth = 785;
inline constexpr int kNinmujouBarHeight = 64;
inline constexpr int kNinmujouBarLayer = 7;
inline constexpr int kNinmujouTooltipBytes = 64;

// The gauge rule of a letter's kind: 0 city work toward a goal, 1 the time of the action in
// progress, 2 the time since the letter's start, 4 winning over a town, 5 diplomacy, 6 the
// two-phase visit; -1 for any other kind or no letter.
[[nodiscard]] int GetNinmujouGaugeCategory(const CNinmujou* letter);
// Shows the record's gauge: the share of the goal reached and the share still expected from the
// action in progress (both 0 for a letter past its deadline, the value 1 when achieved).
void CalcNinmujouGauge(SNinmujouSlotInfo* record, bool achieved, const CNinmujou* letter);

class CNinmujouWinBase : public CCmnWindow {
public:
    CNinmujouWinBase();

    void Update() override;
    void Input() override {}
    void Relayout() override;
    void Open() override;
    void Close() override;

    void RefreshSlots();
    void FillSlot(int slot, int letterId, int head, int officer, int issuerSlot, bool hovered, int icon,
                  int levelCode);
    // Control ids 279-288; any other id does nothing.
    void SelectSlot(int controlId);
    void RunCommandWindow();
    // False when no button takes the mouse.
    bool FocusSlot(int row);

    // The screen position of button i's top left corner.
    [[nodiscard]] SViewPoint ButtonPosition(int slot) const;

    CPrimSprt backSprite;
    CPrimStretch9 backPlate;
    std::array<CNinmujouButton, kNinmujouBarButtons> buttons{};
    CNinmujouSeichouMainWin commandWin;
    CNinmujouTanshuku m_Tanshuku;
    std::uint8_t opened = 0;
    std::array<SNinmujouSlotInfo, kNinmujouBarButtons + 1> slots{};
    std::uint8_t tooltipPending = 0;
    std::array<char, kNinmujouTooltipBytes> tooltip{};
    std::int32_t focus = 0;
    std::uint8_t answeringRequest = 0;
    std::uint8_t commandWindowRunning = 0;

private:
    void PlaceButton(int i);
    void SetTooltip(int messageId, int officer);
};

// Rebuilds the screen's bar when it is open (after a letter was given, changed or ended).
void RefreshMissionLetterBar();
// Opens the screen's bar unless it is open already.
void OpenMissionLetterBar();
