/*
 * Stands in for a message window by turning each call into one line of text, which goes to the
 * trace and then to the installed double, if it has a note hook. Nothing is displayed and no call
 * waits.
 */
#include "ui/message_win.h"

#include "app/call_log.h"

namespace {

// Borrowed, not copied: the installed struct must outlive its use. Installing null goes back to
// tracing only.
const SMessageWinDouble* g_double = nullptr;

void Record(const std::string& line) {
    TraceLine(line);
    if (g_double != nullptr && g_double->note != nullptr) g_double->note(line);
}

std::string Text(const char* text) { return text != nullptr ? text : ""; }

bool NextAnswer() { return g_double == nullptr || g_double->answer == nullptr || g_double->answer(); }

}  // namespace

void CMessageWin::ShowMessage(const char* text) { Record("Message " + Text(text)); }

void CMessageWin::ShowSpeakerMessage(int officer, const char* text, int, int, int) {
    Record("Speaker " + std::to_string(officer) + " " + Text(text));
}

void CMessageWin::ShowMessageWait(const char* text, int) { Record("Wait " + Text(text)); }

void CMessageWin::ShowItemMessage(int item, const char* text) {
    Record("Item " + std::to_string(item) + " " + Text(text));
}

bool CMessageWin::AskYesNo(const char* text) {
    Record("Ask " + Text(text));
    // The question is recorded before the answer is fetched, so the log shows it ahead of anything
    // the answer hook records.
    return NextAnswer();
}

void CMessageWin::ClearNamePlates() { Record("Plates"); }

void CMessageWin::CloseMessage(bool) { Record("Close"); }

CMessageWin& GetMessageWin() {
    static CMessageWin window;
    return window;
}

void InstallMessageWinDouble(const SMessageWinDouble* stand) { g_double = stand; }
