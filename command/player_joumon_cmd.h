// The city gate's way home of the player's officer: alone, or with the army he is in, back to his
// home city. Built for one run. Main thread only.
#pragma once

#include <cstddef>

class CPlayerJoumonCmdA {
public:
    // The player's officer and the first army he is in (-1 when none, or without an officer).
    void Prepare();
    // Whether he may set out from where he stands: he or his army is at a city. The reason is
    // emptied (size bytes, at least 1).
    [[nodiscard]] bool CanExecute(char* reason, std::size_t size) const;
    // True when he or his army set out.
    bool Run();

    int actor = -1;
    int army = -1;
    int targetA = -1;
    int targetB = -1;
};

// The first army (0-999) the player's officer is in, -1 when none.
[[nodiscard]] int FindPlayerArmyIndex();
