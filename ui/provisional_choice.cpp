// Provisional choice questions, answered from the test's script.
#include "ui/provisional_choice.h"

#include <algorithm>
#include <deque>

namespace {

std::deque<int>& Answers() {
    static std::deque<int> answers;
    return answers;
}

}  // namespace

int AskMessageChoice(int questionId, const std::vector<int>& choiceIds) {
    // The question is noted before the script is looked at, so cancelled and unscripted questions
    // are recorded too.
    GetProvisionalChoiceQuestions().push_back(questionId);
    if (Answers().empty()) return -1;
    const int answer = Answers().front();
    Answers().pop_front();
    // The answer has already left the queue, so one that is not on offer is used up and the next
    // question gets the answer after it.
    return std::find(choiceIds.begin(), choiceIds.end(), answer) != choiceIds.end() ? answer : -1;
}

void SetChoiceAnswers(std::vector<int> answers) {
    Answers().assign(answers.begin(), answers.end());
    GetProvisionalChoiceQuestions().clear();
}

std::vector<int>& GetProvisionalChoiceQuestions() {
    static std::vector<int> asked;
    return asked;
}
