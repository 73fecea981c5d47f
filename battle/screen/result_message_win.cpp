/*
 * Plays a short scripted exchange through the shared message window. OpenMode stores the mode,
 * officers and number and clears the shown byte. The next Input runs ShowMessage, which picks its
 * steps by mode and then sets shown, so that later Input calls do nothing until the window is
 * opened again.
 */
#include "battle/screen/result_message_win.h"

#include "rules/player_record.h"
#include "text/message_manager.h"
#include "text/chinese_number.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kResultMessageOfficer975 = 975;

// One step: the arguments, the message window opened, the text spoken by the speaker (none: no
// speaker) and read, the window closed.
void ResultMessageStep(int id, int speaker, int a, int b, bool clearFaces, int number = -1,
                       const char* text0 = nullptr) {
    CMessageManager& messages = GetMessageManager();
    // Arguments belong to the shared manager: they are cleared of the last step's values and must
    // be set before GetMessage, which is given only the id.
    messages.ClearArgs();
    CMessageWin& win = GetMessageWin();
    win.OpenMessage(true, false, false);
    if (clearFaces) win.ClearSpeakers();
    messages.SetBushouArg(a, 0);
    messages.SetBushouArg(b, 1);
    if (number >= 0) messages.SetNumberArg(number, 0);
    if (text0 != nullptr) messages.SetStringArg(text0, 0);
    const char* text = GetMessage(static_cast<std::uint32_t>(id));
    if (speaker >= 0) {
        win.ShowSpeakerMessage(speaker, text);
    } else {
        win.ShowMessageWait(text);
    }
    win.CloseMessage(true);
}

}  // namespace

void CBattleResultMessageWin::OpenMode(int m, int a, int b, int n) {
    mode = m;
    officerA = a;
    officerB = b;
    number = n;
    shown = 0;
    x = y = width = height = 0;
    CCmnWindow::Open();
    SetActive(false);
}

void CBattleResultMessageWin::Close() {
    shown = 0;
    // With the mode back at -1, an Input after closing starts nothing even though shown is 0.
    officerA = officerB = -1;
    number = 0;
    mode = -1;
    CCmnWindow::Close();
}

void CBattleResultMessageWin::Input() {
    if (shown == 0 && mode >= 0) ShowMessage();
}

void CBattleResultMessageWin::ShowMessage() {
    const int a = officerA;
    const int b = officerB;
    char numerals[64] = {};
    switch (mode) {
    case 0:
        ResultMessageStep(12656, a, a, b, true);
        // The gold changes hands between the officer's remark and the notice that takes the same
        // 300 as its number.
        ChangePlayerKin(kResultMessageGold, false);
        ResultMessageStep(12657, -1, -1, -1, false, kResultMessageGold);
        break;
    case 1:
        ResultMessageStep(12658, a, a, b, false);
        ResultMessageStep(12679, b, b, a, false);
        break;
    case 2: ResultMessageStep(12773, a, a, b, false); break;
    case 3:
        // This mode passes its number as text in string argument 0; the number argument stays
        // unset because -1 is given for it.
        FormatChineseNumber(numerals, sizeof numerals, number);
        ResultMessageStep(12710, a, a, b, false, -1, numerals);
        ResultMessageStep(12723, b, b, a, false, -1, numerals);
        break;
    case 4: ResultMessageStep(12754, a, a, b, false); break;
    case 5: ResultMessageStep(12778, -1, -1, -1, false, number); break;
    case 6: ResultMessageStep(12767, a, a, kResultMessageOfficer975, false); break;
    default: break;
    }
    // Set for an unknown mode too, so Input does not try it again.
    shown = 1;
}
