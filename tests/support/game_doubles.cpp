// The doubles every test of the game links: the stand-in message window's calls and the yes/no
// box go to a log that a test may start, and their questions are answered from a script (yes once
// it is used up), so that no test meets a box waiting for the player; the one-time help only notes
// "ShowHelpOnce <topic>" in the call log; an officer list takes its first row or its starting
// ticks at once (tests/support/officer_list_player.h answers the real list by clicks); a debate is
// fought out without its hall; a duel is watched with side A chosen as the computer would and its
// result's cut-in clicked away. Window tests take a double off to drive the real window.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "events/debate/debate_frame.h"
#include "events/duel/duel_manager.h"
#include "events/match/result_cut_ins.h"
#include "lists/bushou_list.h"
#include "lists/info_horyo_list.h"
#include "screens/mapinfo/jishou_log.h"
#include "lists/info_list.h"
#include "lists/army_choice_lists.h"
#include "lists/hensei_choosers.h"
#include "lists/item_list.h"
#include "lists/kingdom_list.h"
#include "ui/system/help_once.h"
#include "tests/support/still_watch.h"
#include "ui/system/message_win.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/yes_no_box.h"

namespace {

bool g_logging = false;
std::vector<std::string> g_log;
std::deque<bool> g_answers;
bool g_watchingStills = false;
std::vector<int> g_stills;

void Note(const std::string& line) {
    if (g_watchingStills) {
        const CStillBgWinMgr* stills = GetStillBgWinMgr();
        g_stills.push_back(stills != nullptr && !stills->stack.empty() ? stills->stack.back().id : -1);
    }
    if (g_logging) g_log.push_back(line);
}

bool Answer() {
    if (g_answers.empty()) return true;
    const bool answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

bool YesNoBox(const char* text) {
    const std::string line = std::string("YesNo ") + (text != nullptr ? text : "");
    TraceLine(line);
    Note(line);
    return Answer();
}

const SMessageWinDouble g_messageDouble{&Note, &Answer};

void HelpOnce(int topic) { RecordCall("ShowHelpOnce " + std::to_string(topic)); }

const bool g_installed = [] {
    InstallMessageWinDouble(&g_messageDouble);
    InstallYesNoBoxDouble(&YesNoBox);
    InstallHelpOnceDouble(&HelpOnce);
    InstallBushouListDouble(&AnswerBushouListAsOpened);
    InstallItemListDouble(&AnswerItemListAsOpened);
    InstallArmyChoiceListDouble(ArmyChoiceListsClosed());
    InstallHenseiChooserAnswer(&AnswerHenseiChooserClosed);
    InstallKingdomListDouble(&AnswerKingdomListAsOpened);
    InstallInfoBrowseDouble(&AnswerInfoBrowseAsOpened);
    // A debate is fought out on its request: nobody presses the hall's buttons.
    zessen::InstallDebateSceneRunner(&zessen::FightDebateOutWithoutScene);
    InstallCaptiveTreatmentDouble(&AnswerCaptiveWithRelease);
    InstallJishouHistoryDouble(&CloseJishouHistoryAtOnce);
    // A duel's side A is chosen as the computer chooses it, and its result's cut-in is clicked
    // away as soon as it takes a click.
    ikkiuchi::GetDuelManager().computerChoices = true;
    event_match::InstallResultCutInClickDouble([](int) { return true; });
    return true;
}();

}  // namespace

void StartMessageLog() {
    (void)g_installed;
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

void StartStillWatch() {
    (void)g_installed;
    g_stills.clear();
    g_watchingStills = true;
}

std::vector<std::string> TakeStillWatch() {
    std::vector<std::string> runs;
    for (std::size_t n = 0; n < g_stills.size();) {
        std::size_t end = n;
        while (end < g_stills.size() && g_stills[end] == g_stills[n]) ++end;
        runs.push_back((g_stills[n] < 0 ? std::string("none") : "still " + std::to_string(g_stills[n])) + " x" +
                       std::to_string(end - n));
        n = end;
    }
    g_stills.clear();
    return runs;
}

void StopStillWatch() {
    g_watchingStills = false;
    g_stills.clear();
}

zorel::test::ScopedStillWatch::ScopedStillWatch() {
    ResetStillBgWinMgr();
    StartStillWatch();
}

zorel::test::ScopedStillWatch::~ScopedStillWatch() {
    StopStillWatch();
    ReleaseStillBgWinMgr();
}

namespace {

std::optional<zorel::test::ScopedStillWatch>& CaseStillWatch() {
    static std::optional<zorel::test::ScopedStillWatch> watch;
    return watch;
}

}  // namespace

void zorel::test::BeginStillWatchCase() {
    CaseStillWatch().reset();
    CaseStillWatch().emplace();
}

void zorel::test::EndStillWatchCase() { CaseStillWatch().reset(); }
