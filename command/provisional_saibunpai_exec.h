// Provisional: the redistribution command. Mode 2 (a computer force) moves the gold and food of
// each city of the map screen's redistribution plan that differs from it to the planned amounts
// and succeeds. Modes 0 and 1 (the player's officer) would run the dialog: until it exists each run
// is recorded as a line ("Saibunpai 10 0") and the tests set the answer (the dialog confirmed, by
// default), after which the plan is applied as in mode 2.
#pragma once

#include <string>
#include <vector>

struct CCmdSaibunpaiParam {
    int officerId = -1;
    int mode = 2;
};

class CCmdSaibunpaiExec {
public:
    static bool Run(const CCmdSaibunpaiParam& param, bool flag);
};

struct ProvisionalSaibunpaiAnswers {
    bool confirm = true;
};
[[nodiscard]] ProvisionalSaibunpaiAnswers& GetProvisionalSaibunpaiAnswers();
[[nodiscard]] std::vector<std::string>& GetProvisionalSaibunpaiRuns();
