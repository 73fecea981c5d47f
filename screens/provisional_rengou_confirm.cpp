/*
 * Answers the coalition question from a queue of scripted replies, oldest first, and records every
 * run.
 */
#include "screens/provisional_rengou_confirm.h"

#include <deque>

namespace {

std::deque<bool>& Script() {
    static std::deque<bool> script;
    return script;
}

}  // namespace

bool RunRengouConfirmDlg(SRengouConfirmParam& param) {
    param.answer = 0;
    // Only mode 0 uses up a reply; mode 1 leaves the script untouched.
    if (param.mode == 0 && !Script().empty()) {
        param.answer = Script().front() ? 1 : 0;
        Script().pop_front();
    }
    // Stored after the answer is set, so the recorded copy includes it.
    RengouConfirmRuns().push_back(param);
    return true;
}

void ScriptRengouConfirmAnswers(std::vector<bool> joins) { Script() = std::deque<bool>(joins.begin(), joins.end()); }

std::vector<SRengouConfirmParam>& RengouConfirmRuns() {
    static std::vector<SRengouConfirmParam> runs;
    return runs;
}

void ResetProvisionalRengouConfirm() {
    Script().clear();
    RengouConfirmRuns().clear();
}
