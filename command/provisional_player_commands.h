// Provisional: the player-officer commands that the on-map buttons start (the town commands 224
// and 225, the party command 241) and the information list of the player's officer. Until they
// exist each step is recorded as a line ("Town 224 30 12 check", "Party 30 5 3 army", ...) and
// the tests set what the checks answer (all pass, no halt needed, by default).
#pragma once

#include <string>
#include <vector>

// A town command of the officer at the town.
struct SPlayerTownCommand {
    int type = 224;
    int officerId = -1;
    int townId = -1;
    // The command's own test; *needsHalt (may be null) when the march must stop before it runs.
    [[nodiscard]] bool Check(bool* needsHalt) const;
    bool Run() const;
};

// Command 241 of the officer with his army (-1 none) at the place.
struct SPlayerPartyCommand {
    int officerId = -1;
    int targetId = -1;
    int armyId = -1;
    int place = -1;
    [[nodiscard]] bool CheckCommon() const;
    [[nodiscard]] bool CheckArmy() const;
    [[nodiscard]] bool CheckCity() const;
    void Finish() const;
};

// The officers' list window over the list, the marked officer's row marked; modal.
void OpenBushouInfoList(const std::vector<int>& officers, int marked);

struct ProvisionalPlayerCommandAnswers {
    bool pass = true;
    bool needsHalt = false;
};
[[nodiscard]] ProvisionalPlayerCommandAnswers& GetProvisionalPlayerCommandAnswers();
[[nodiscard]] std::vector<std::string>& GetProvisionalPlayerCommands();
