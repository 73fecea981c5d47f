// The lesson dialog answered by script in the command tests: each run takes the next answer, an
// ability 0-3 (OK with it) or -1 (cancel); with no answer left it picks ability 0. An empty
// script takes the double away again and puts the real dialog back.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "command/lesson_command.h"
#include "dialogs/shiji_dlg.h"

namespace zorel::test {

inline void ScriptShijiAnswers(std::vector<int> answers, bool keep = false) {
    if (answers.empty() && !keep) {
        InstallShijiDialogDouble(nullptr);
        return;
    }
    auto queue = std::make_shared<std::deque<int>>(answers.begin(), answers.end());
    InstallShijiDialogDouble([queue](SShijiRequest& request) {
        int answer = 0;
        if (!queue->empty()) {
            answer = queue->front();
            queue->pop_front();
        }
        if (answer < 0 || answer > 3) return false;
        request.kind = answer;
        return true;
    });
}

}  // namespace zorel::test
