// Provisional: the officer-interaction request of the turn processing. Until the turn's officer
// actions exist, a request is recorded and accepted.
#pragma once

#include <string>
#include <vector>

// Fills the request with the values, the flag and the weight; true when it is accepted.
bool FillOfficerActionRequest(int kind, int officer, int a, int b, int extra, int flag, int weight);

// The requests in order, as "OfficerAction <kind> <officer> <a> <b> <extra> <flag> <weight>".
[[nodiscard]] std::vector<std::string>& GetProvisionalOfficerActionLog();

// The officer-request check before a player's city-work dialog (situation kind, two officers or
// -1, mode, value): true when a request took place. Until the officer-action requests exist it is
// recorded as "OfficerRequest <kind> <a> <b> <mode> <value>" and answers that none did.
[[nodiscard]] bool RequestOfficerActionCheck(int kind, int a, int b, int mode, int value);
