// A debate held over a diplomacy mission letter: the amounts its negotiation measures itself
// against, the opening answer of a computer envoy, and the outcome applied to the records.
// Main thread only.
#pragma once

#include <vector>

class CNinmujou;

// The amount a proposal of the kind must reach: 30 1000, 31 and 34 3000, 32 and 35 5000, 33
// 4000; 0 for any other kind (such a letter is no mission).
[[nodiscard]] int GetMissionAmount(int kind);
// 70 % of the amount.
[[nodiscard]] int GetMissionThreshold(int kind);
// The value is at least the threshold and below the amount of the letter's kind, and the kind is
// not 30 (goodwill is never debated). False without a letter.
[[nodiscard]] bool IsMissionValueNearAmount(int value, const CNinmujou* letter);

// Outcomes of a mission.
inline constexpr int kMissionAgreed = 0;
inline constexpr int kMissionRefused = 1;
inline constexpr int kMissionOpen = 2;

// The answer a mission gets before any talk: refused when the addressed officer or the host is the
// one the envoy bears a grudge against; a surrender advice among computer officers as its rating
// against the letter's acceptance bar; else agreed once the negotiation has reached the letter's
// amount, open until then.
[[nodiscard]] int DecideMissionAnswer(int envoy, int companion, int addressed, int host, const CNinmujou* letter);

// Applies the outcome of the host's mission to the envoy's force: every two officers of the
// mission meet; an agreement scores the host against the amount (base terms and the pacts used),
// carries the proposal out and ends the mission (goodwill waits for the answer instead); a refusal
// ends it and cools the two sides; an open end keeps what is left of the final value beyond the
// worth of the contacts. A letter of a kind outside 30-35 is no mission: nothing but the meeting
// and the open end.
void ApplyMissionOutcome(const std::vector<int>& officers, int outcome, int baseTerms, int finalValue, int worthTotal,
                         int host, int envoy, int companion, const CNinmujou* letter);

// The latest outcomes applied (up to 256), in order, with what each was applied with (the
// letter's id, -1 none): the driver's tally drains it. Main thread only.
struct SMissionSettlement {
    std::vector<int> officers;
    int outcome = -1;
    int baseTerms = 0;
    int finalValue = 0;
    int worthTotal = 0;
    int host = -1;
    int envoy = -1;
    int companion = -1;
    int letter = -1;
};
[[nodiscard]] std::vector<SMissionSettlement>& GetMissionSettlements();
