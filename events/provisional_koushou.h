// Stand-in until the duels and debates are built.
// What the negotiation over a diplomacy mission letter asks of the debate scenes
// until they are built: the negotiation scene itself (answered from the contest script, recorded), and the outcome applied
// to the game. Main thread only.
#pragma once

#include <vector>

#include "events/provisional_contests.h"

struct SKoushouRequest;

// The negotiation scene over the request. The next contest result of the script is the
// outcome (0 agreed, 1 refused, 2 partly agreed; an empty script refuses; a value below 0 leaves
// the scene unfinished: nothing applied, not valid); an outcome is applied as ApplyKoushouResult
// does with the request's participants, base and score 0.
[[nodiscard]] DebateResult StartDebate(const SKoushouRequest& request);

// Outcome codes of a negotiation.
inline constexpr int kKoushouAgreed = 0;
inline constexpr int kKoushouRefused = 1;
inline constexpr int kKoushouPartly = 2;

// Applies a negotiation's outcome to the envoy and the forces. For now: the envoy's negotiation
// state becomes 2 (agreed, also his mission's result), 1 (refused, likewise) or 0 (open, his stored
// score max(0, score - worth); goodwill agreed stays open); an
// agreement carries the proposal out between the envoy's force and the target force (goodwill:
// the envoy's stay for the target's answer, kind 31, due in 30 days, 5 for a computer envoy in
// scenario 51), and an agreed or refused letter other than goodwill is completed when it is
// achieved and not the player's.
void ApplyKoushouResult(const std::vector<int>& participants, int outcome, int base, int score, int worth, int envoy,
                        int ruler, int representative, int letterId);

// The results applied, in order.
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
// The negotiation scenes started, in order.
[[nodiscard]] std::vector<SKoushouRequest>& GetProvisionalKoushouScenes();
void ResetProvisionalKoushou();
