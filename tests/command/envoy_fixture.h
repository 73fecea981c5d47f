// The envoy commands' tests over the standard world on day 100: every message of the commands
// loaded as its own number ("M11107"; those that carry the message's value show it, "M11112 v1"),
// the world's records taken at the start so that each case of a table starts from them, and
// readers of the conversation trace.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "command/command_frame.h"
#include "command/command_trace.h"
#include "data/ninmujou.h"
#include "dialogs/envoy_dlg.h"
#include "tests/rules/command_fixture.h"
#include "ui/system/message_win.h"
#include "rules/command_state.h"

namespace zorel::test {

// The script answers the envoy dialogs.
inline void ScriptDialogs(const EnvoyDialogDouble& script) {
    InstallEnvoyDialogDouble(script);
}

class EnvoyTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages = {{12528, "LOCKED"}, {10529, "NOLETTER"},
                                                         {10650, "M10650"}, {11263, "WAIT {i0}"}};
        for (int id = 11016; id < 11263; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        for (const int base : {11029, 11070, 11107, 11157, 11194, 11237})
            for (int id = base + 5; id <= base + 8; ++id)
                messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id) + " v{i1}";
        LoadMessages(messages);
        world.SetDay(100);
        SetPlayerPrivilege(0);
        StartCallLog();
        ResetCommandLayerCounts();
        start_.Take();
    }
    void TearDown() override {
        StopCallLog();
        StopCommandTrace();
        InstallEnvoyDialogDouble(nullptr);
        SetQuestionAnswers({});
        SetPlayerPrivilege(0);
        CommandRulesTest::TearDown();
    }
    // Back to the records of the start, the logs and counts emptied.
    void ResetRun() {
        start_.Restore();
        SetPlayerPrivilege(0);
        ResetCommandLayerCounts();
        (void)TakeCallLog();
        (void)TakeMessageLog();
        (void)TakeSoundLog();
    }
    [[nodiscard]] CNinmujou& Letter(int id) { return world.Game().ninmujous[static_cast<std::size_t>(id)]; }

    // The voices, sound effects, dialogs, message slots and messages of a trace. The closeness
    // notices of the intimacy rule show as a speaker with no text.
    static std::vector<std::string> Conversation(const std::vector<std::string>& trace) {
        std::vector<std::string> out;
        for (const std::string& line : trace) {
            for (const char* kind : {"Speaker ", "Voice ", "Se ", "Dialog ", "Slots "})
                if (line.rfind(kind, 0) == 0) out.push_back(line);
        }
        return out;
    }
    // The messages alone, as "<speaker> <text>".
    static std::vector<std::string> Speakers(const std::vector<std::string>& trace) {
        std::vector<std::string> out;
        for (const std::string& line : Conversation(trace))
            if (line.rfind("Speaker ", 0) == 0) out.push_back(line.substr(8));
        return out;
    }
    static bool HasLine(const std::vector<std::string>& trace, const std::string& line) {
        for (const std::string& l : trace)
            if (l == line) return true;
        return false;
    }

private:
    CRecordSnapshot start_;
};

}  // namespace zorel::test
