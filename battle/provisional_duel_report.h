// Stand-in until the battle applies the outcomes of its duels.
// The duel report a field battle keeps: a duel fought inside the battle leaves its outcome here,
// marked pending, for the battle to apply later. Main thread only.
#pragma once

struct SDuelReport {
    int battle = -1;  // the battle record of the encounter
    int winner = -1;
    int loser = -1;
    int pointsDifference = 0;
    bool loserOut = false;  // the loser's points reached 0
    bool killed = false;
    bool captured = false;
    int winnerExperience = 0;
    int loserExperience = 0;
    bool pending = false;
};

// Stores the duel's outcome as the pending report while a battle runs; nothing otherwise.
void ReportDuelToBattle(int battle, int winner, int loser, int pointsDifference, bool loserOut, bool killed,
                        bool captured, int winnerExperience, int loserExperience);
// The report the battle has not applied yet.
[[nodiscard]] SDuelReport& GetPendingDuelReport();
