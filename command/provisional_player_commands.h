// Provisional: the player-officer command that the on-map buttons start (the party command 241)
// and the information list of the player's officer. Until they exist each step is recorded as a
// line ("Party 30 5 3 army", ...) and the tests set what the checks answer (all pass by default).
#pragma once

#include <string>
#include <vector>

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
};
[[nodiscard]] ProvisionalPlayerCommandAnswers& GetProvisionalPlayerCommandAnswers();
[[nodiscard]] std::vector<std::string>& GetProvisionalPlayerCommands();
