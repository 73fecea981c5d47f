// The driver's answers to the story events' questions.
#include "tools/driver/event_answers.h"

#include <cctype>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>

#include "events/story/event_result.h"
#include "ui/system/choice_box.h"
#include "ui/system/menu_select.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

// LoadEventAnswers appends here in file order and NextAnswer takes from the front, so answers must
// stand in the order the questions come up.
std::deque<int> g_answers;
int g_answered = 0;

// Counts the question even when the queue is empty and the answer falls back to 0.
int NextAnswer() {
    ++g_answered;
    if (g_answers.empty()) return 0;
    const int a = g_answers.front();
    g_answers.pop_front();
    return a;
}

// Any entry but 0 means no, so 1 and 7 answer alike.
bool AnswerYes() { return NextAnswer() == 0; }

}  // namespace

bool LoadEventAnswers(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            // Three digits at most keep std::stoi in range; a sign fails the digit test below.
            // Entries read before a bad word stay queued.
            if (word.size() > 3) return false;
            for (const char c : word)
                if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
            g_answers.push_back(std::stoi(word));
        }
    }
    return true;
}

void InstallEventAnswers() {
    InstallYesNoBoxDouble([](const char*) { return AnswerYes(); });
    // Static, so its address stays valid after this function returns.
    static const SMessageWinDouble reader{nullptr, &AnswerYes};
    InstallMessageWinDouble(&reader);
    InstallChoiceBoxDouble([](const char*, int kind, const char* const*) {
        const int a = NextAnswer();
        return a < kind ? a : 0;
    });
    InstallMenuSelectDouble([](int count, const char* const*) {
        const int a = NextAnswer();
        // With three entries, a scripted 5 becomes 0 but is still used up.
        return a < count ? a : 0;
    });
    InstallEventResultDouble([](const std::string&) {});
}

int CountEventAnswers() { return g_answered; }
