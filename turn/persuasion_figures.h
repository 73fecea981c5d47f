// The officer whom the scripted history of one scenario keeps out of every attempt to win him
// over: investigating him always goes on as a scheduled action, and an invitation never ends in an
// offer to him. Tests may put synthetic ids in their place.
#pragma once

struct SPersuasionFigures {
    int scenario = 54;
    int officer = 635;
};

[[nodiscard]] const SPersuasionFigures& GetPersuasionFigures();
// For tests: other ids in place of the scenario's.
void SetPersuasionFigures(const SPersuasionFigures& figures);
void ResetPersuasionFigures();
// Whether the officer is the running scenario's kept-out officer.
[[nodiscard]] bool IsPersuasionKeptOut(int officerId);
