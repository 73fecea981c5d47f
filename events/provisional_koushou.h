// Stand-in until the duels and debates are built.
// What the negotiation over a diplomacy mission letter asks of the debate scenes
// until they are built: the negotiation scene itself (answered from the contest script,
// recorded) and the record of the negotiations settled. Main thread only.
#pragma once

#include <vector>

#include "events/debate/mission_outcome.h"
#include "events/provisional_contests.h"

struct SKoushouRequest;

// The negotiation scene over the request. The next contest result of the script is the
// outcome (0 agreed, 1 refused, 2 partly agreed; an empty script refuses; a value below 0 leaves
// the scene unfinished: nothing applied, not valid); an outcome is settled with the request's
// participants, base and score 0.
[[nodiscard]] DebateResult StartDebate(const SKoushouRequest& request);

// Outcome codes of a negotiation.
inline constexpr int kKoushouAgreed = kMissionAgreed;
inline constexpr int kKoushouRefused = kMissionRefused;
inline constexpr int kKoushouPartly = kMissionOpen;

// The negotiations settled, in order, with what each handed to ApplyMissionOutcome: the
// driver's tally and the tests read them until the negotiation scene keeps its own record.
struct SKoushouResultCall {
    std::vector<int> participants;
    int outcome = -1;
    int base = 0;
    int score = 0;
    int worth = 0;
    int envoy = -1;
    int ruler = -1;
    int representative = -1;
    int letter = -1;
};
[[nodiscard]] std::vector<SKoushouResultCall>& GetProvisionalKoushouResults();
// Records the settlement and applies its outcome.
void SettleKoushou(const SKoushouResultCall& call);
// The negotiation scenes started, in order.
[[nodiscard]] std::vector<SKoushouRequest>& GetProvisionalKoushouScenes();
void ResetProvisionalKoushou();
