// Stand-in until the map information windows are built.
// The coalition confirmation dialog, until the map information windows are built. A
// run records its parameters and answers from a script the tests set (true: the player joins);
// once the script is used up the player declines. In mode 1 the dialog only shows the coalition
// and its answer is not read.
#pragma once

#include <vector>

struct SRengouConfirmParam {
    int targetForce = -1;
    std::vector<int> members;
    int mode = 0;    // 0 asks whether the player's force joins, 1 only shows the coalition
    int answer = 0;  // 1 = join
};

// Runs the dialog over the record; true when it ran to its end (its answer is then in it).
[[nodiscard]] bool RunRengouConfirmDlg(SRengouConfirmParam& param);
void ScriptRengouConfirmAnswers(std::vector<bool> joins);
[[nodiscard]] std::vector<SRengouConfirmParam>& RengouConfirmRuns();
// For tests: no script and no run recorded.
void ResetProvisionalRengouConfirm();
