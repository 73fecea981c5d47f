// The field battle's pending duel report (see provisional_duel_report.h).
#include "battle/provisional_duel_report.h"

#include "battle/war_mode.h"

void ReportDuelToBattle(int battle, int winner, int loser, int pointsDifference, bool loserOut, bool killed,
                        bool captured, int winnerExperience, int loserExperience) {
    if (!IsWarRunning()) return;
    // Overwrites the previous report even if it is still pending, so only the latest duel is kept;
    // the closing true sets pending.
    GetPendingDuelReport() = SDuelReport{battle,  winner,           loser,           pointsDifference, loserOut,
                                         killed,  captured,         winnerExperience, loserExperience, true};
}

SDuelReport& GetPendingDuelReport() {
    // Starts out not pending; callers get the stored report itself and can change it.
    static SDuelReport report;
    return report;
}
