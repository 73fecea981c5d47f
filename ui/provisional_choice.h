// Stand-in until the message window asks questions with choices: a question with a few choices
// in the frame's message window. Until then the answer comes from a script that a test sets; an
// empty script cancels.
#pragma once

#include <vector>

// Shows the question and the choices (text ids, in order) and returns the chosen text id, or -1
// when the player cancels. A scripted answer that is not among the choices cancels.
[[nodiscard]] int AskMessageChoice(int questionId, const std::vector<int>& choiceIds);
// The answers (text ids) of the next questions, in order; the questions asked, as text ids.
void SetChoiceAnswers(std::vector<int> answers);
[[nodiscard]] std::vector<int>& GetProvisionalChoiceQuestions();
