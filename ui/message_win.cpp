#include "ui/message_win.h"

#include <deque>

#include "app/call_log.h"

namespace {

bool g_logging = false;
std::vector<std::string> g_log;
std::deque<bool> g_answers;

void Record(std::string line) {
    TraceLine(line);
    if (g_logging) g_log.push_back(std::move(line));
}

std::string Text(const char* text) { return text != nullptr ? text : ""; }

bool NextAnswer() {
    if (g_answers.empty()) return true;
    const bool answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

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
    return NextAnswer();
}

void CMessageWin::ClearNamePlates() { Record("Plates"); }

void CMessageWin::CloseMessage(bool) { Record("Close"); }

CMessageWin& GetMessageWin() {
    static CMessageWin window;
    return window;
}

bool RunYesNoBox(const char* text, bool) {
    Record("YesNo " + Text(text));
    return NextAnswer();
}

void StartMessageLog() {
    g_log.clear();
    g_logging = true;
}

std::vector<std::string> TakeMessageLog() {
    std::vector<std::string> log;
    log.swap(g_log);
    return log;
}

void StopMessageLog() {
    g_logging = false;
    g_log.clear();
    g_answers.clear();
}

void SetQuestionAnswers(std::vector<bool> answers) { g_answers.assign(answers.begin(), answers.end()); }
