// Provisional screen parts of a visit, recorded.
#include "screens/provisional_visit_screen.h"

#include <deque>
#include <string>

#include "app/call_log.h"

namespace {

struct SVisitScreen {
    bool held = false;
    std::deque<int> buttons;
    std::vector<SVisitButtonState> shown;
};

// Built on first use, so a caller running during static initialisation still finds it constructed.
// The functions below all share it.
SVisitScreen& VisitScreen() {
    static SVisitScreen screen;
    return screen;
}

constexpr int kLeaveButton = 298;

}  // namespace

void SetVisitMessageHold(bool on) {
    // Logs a change of the hold, not each call: setting it twice in a row writes one line.
    if (VisitScreen().held != on) RecordCall(on ? "MessageHold 1" : "MessageHold 0");
    VisitScreen().held = on;
}
bool IsVisitMessageHeld() { return VisitScreen().held; }

void OpenVisitWindow(int visitorId, int targetId) {
    RecordCall("VisitWindow open " + std::to_string(visitorId) + " " + std::to_string(targetId));
}

// Takes the front button off the script. A script of 292, 290 gives 292, then 290, then 298 on
// each further call.
int NextVisitButton() {
    int button = kLeaveButton;
    if (!VisitScreen().buttons.empty()) {
        button = VisitScreen().buttons.front();
        VisitScreen().buttons.pop_front();
    }
    RecordCall("VisitButton " + std::to_string(button));
    return button;
}

void CloseVisitWindow() {
    // Unread scripted buttons stay queued for the next visit.
    VisitScreen().shown.clear();
    RecordCall("VisitWindow close");
}

// Replaces what is left of an earlier script instead of adding to it.
void ScriptVisitButtons(std::vector<int> buttons) { VisitScreen().buttons = std::deque<int>(buttons.begin(), buttons.end()); }
void ShowVisitButtons(const std::vector<SVisitButtonState>& buttons) { VisitScreen().shown = buttons; }
const std::vector<SVisitButtonState>& GetVisitButtons() { return VisitScreen().shown; }
