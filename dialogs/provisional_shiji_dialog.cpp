/*
 * Answers lesson requests from a static queue, one entry a run, and logs the run before the answer
 * is read, so a cancelled run is logged too.
 */
#include "dialogs/provisional_shiji_dialog.h"

#include <deque>

#include "command/lesson_command.h"

namespace {
std::deque<int>& Answers() {
    static std::deque<int> answers;
    return answers;
}
}  // namespace

bool CCmdShijiDlgBase::RunModal() {
    // Without a request nothing is logged and no answer is used up.
    if (request_ == nullptr) return false;
    GetProvisionalShijiDialogLog().push_back("Shiji " + std::to_string(request_->actor) + " " +
                                             std::to_string(request_->visited));
    int answer = 0;
    if (!Answers().empty()) {
        answer = Answers().front();
        Answers().pop_front();
    }
    // Answers 2, -1 make the first run write 2 and the second return false with the kind
    // untouched.
    if (answer < 0 || answer > 3) return false;
    request_->kind = answer;
    return true;
}

void SetShijiDialogAnswers(std::vector<int> answers) {
    Answers().assign(answers.begin(), answers.end());
    GetProvisionalShijiDialogLog().clear();
}

std::vector<std::string>& GetProvisionalShijiDialogLog() {
    static std::vector<std::string> log;
    return log;
}
