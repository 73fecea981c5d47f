// Stand-in until the map screen is built.
// What a visit asks of the visit window until it is built: the window answers the buttons it is
// pressed from a script, and the message window's hold under it is a plain value. Each step is
// written to the call log ("VisitWindow open 10 11", "VisitButton 292", "MessageHold 1", ...).
// Main thread only.
#pragma once

#include <vector>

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
