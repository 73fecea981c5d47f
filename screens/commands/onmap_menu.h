// The one shape of the small command menus that open beside the pointer over a city, a town or
// the player's officer on the map: a column of 110 x 32 text buttons over the command-menu
// background, each with a 128-byte reason why it is refused, shown at the pointer while hovered.
// The menus live in the map screen for the whole game: set up once, then refreshed, shown and
// hidden. A menu's own click handler (set by the screen) tells the screen which button fired; the
// screen reads it as the frame's captured control. Main thread only.
#pragma once

#include <array>
#include <cstddef>

#include "screens/map_command_windows.h"

// The layer the on-map menus stand on, with the plates.
inline constexpr int kOnMapMenuLayer = 2;
// The window id of the city menus and of the player officer's menu.
inline constexpr int kOnMapMenuWindowId = 311;

class COnMapMenuWin : public COnMapCommandWinBase {
public:
    static constexpr int kMenuWidth = 110;
    static constexpr int kMenuButtonHeight = 32;
    static constexpr int kMenuStep = 32;
    static constexpr int kMenuGroupStep = 42;
    static constexpr int kMenuBottom = 39;
    static constexpr float kMenuTextSize = 20.0f;
    static constexpr std::size_t kReasonBytes = 128;

    // The screen's set-up: the window id, its layer (2 unless the menu names another), joined once, its buttons on its layer and
    // hidden; the window hidden.
    bool Init() override;
    // The screen's tear-down: the buttons and the window off their layer.
    void Term() override;
    // Refresh, shown, active (the views below stop taking the mouse).
    void Open() override;
    // Hidden and inactive; the window stays on its layer.
    void Close() override;
    // The hovered button's reason goes to the frame's hint line.
    void Update() override;
    // The command-menu background.
    void Draw() override;
    // Evaluates every button and lays the window out.
    virtual void Refresh() = 0;
    // Around a scene switch: off the layers, and back on them hidden.
    void Detach();
    void Attach();

    [[nodiscard]] const char* Reason(int index) const;
    [[nodiscard]] COnMapCommandButton& Button(int index) { return buttons[static_cast<std::size_t>(index)]; }
    [[nodiscard]] const COnMapCommandButton& Button(int index) const {
        return buttons[static_cast<std::size_t>(index)];
    }
    // The window's own click: the screen's handler reads the captured control.
    void FireWindowClick() { handler(); }

protected:
    // Ids firstId + i and the captions (system texts) of count buttons.
    void SetupMenu(int windowId, int firstId, const int* captions, int count);
    void SetCaptions(const int* captions, int count);
    // Lays the shown buttons out from y 1: 32 apart, groupStep apart before an index whose gap
    // bit is set; the window's height follows.
    void LayOut(unsigned gapBefore);
    void SetButton(int index, bool shown, bool enabled);
    [[nodiscard]] char* ReasonText(int index) { return reasons[static_cast<std::size_t>(index)].data(); }
    void ClearReason(int index) { reasons[static_cast<std::size_t>(index)][0] = '\0'; }
    // The message of the id as the reason, cut to 127 bytes.
    void SetReasonMessage(int index, int messageId);
    // A right press this frame.
    [[nodiscard]] static bool RightPressed();

    int menuButtons = 0;
    // The layer the menu and its buttons stand on.
    int menuLayer = kOnMapMenuLayer;
    std::array<std::array<char, kReasonBytes>, kMaxButtons> reasons{};
};

// Where a menu stands: the point clamped beside the event log, below the header, left of the
// main information window and above the bottom-left window.
[[nodiscard]] SViewPoint PlaceCommandWindow(float px, float py, int w, int h);
