// Stand-in until the map screen is built.
// What a visit asks of the strategic-map screen and of the visit window until they
// are built. The screen's panels are hidden and restored as a whole, the focused officer and the
// last visited officer are plain values, and the visit window answers the buttons it is pressed
// from a script. Each step is written to the call log ("HideMapPanels", "RestoreMapPanels 1",
// "VisitWindow open 10 11", "VisitButton 292", "MessageHold 1", ...). Main thread only.
#pragma once

#include <vector>

// Hides the screen's panel control and main city panel, closes the city information window and
// pauses the clock display for a visit; restores them (with the info-pending byte when asked).
void HideMapPanelsForVisit(int visitorId);
void RestoreMapPanelsAfterVisit(bool infoPending);
// The officer focused on the map (-1 none); reading resets it.
[[nodiscard]] int TakeFocusedBushou();
void SetFocusedBushou(int officerId);
// The officer the player's officer visited last (-1 none).
[[nodiscard]] int GetLastVisitedBushou();
void SetLastVisitedBushou(int officerId);
// The message window's hold under the visit window (the greeting stays on screen).
void SetVisitMessageHold(bool on);
[[nodiscard]] bool IsVisitMessageHeld();

// The visit window: opened on the visitor and the visited officer; each press is the next
// scripted button (290-298), and a script run out presses 298 (leave).
void OpenVisitWindow(int visitorId, int targetId);
[[nodiscard]] int NextVisitButton();
void CloseVisitWindow();
void ScriptVisitButtons(std::vector<int> buttons);
// Shown buttons and their enabled state as the window laid them out last (button id, enabled).
struct SVisitButtonState {
    int button = -1;
    bool enabled = false;
};
void ShowVisitButtons(const std::vector<SVisitButtonState>& buttons);
[[nodiscard]] const std::vector<SVisitButtonState>& GetVisitButtons();
