// The mission amounts, the opening answer and the outcome (see mission_outcome.h).
#include "events/debate/mission_outcome.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "command/seichou_commands.h"
#include "data/bushou.h"
#include "data/force.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "events/debate/debate_manager.h"
#include "rules/bushou_actions.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_work.h"
#include "rules/command_state.h"
#include "rules/daily_processing.h"
#include "rules/diplomacy_acceptance.h"
#include "rules/ninmujou_goal.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/surrender_advice_rating.h"
#include "turn/history_figures.h"

namespace {

// Turns a debate over a diplomacy letter into lasting changes on the host, the envoy and their
// forces. DecideMissionAnswer gives the answer before any talk, and ApplyMissionOutcome later
// takes the final one, records it and notes who has met. It then branches to MissionAgree,
// MissionRefuse or the open end. GetMissionAmount underlies all of this: a letter whose kind has
// amount 0 can be neither agreed nor refused here. The host's mission stage ends as 2 for an
// agreement, 1 for a refusal, and 0 for agreed goodwill or an open end.
constexpr std::size_t kMissionSettlementsKept = 256;

constexpr int kMissionFirstKind = 30;
constexpr int kMissionGoodwillKind = 30;
constexpr int kMissionSurrenderKind = 35;
// Indexed by letter kind minus 30, so the fourth entry, 4000, belongs to kind 33. GetMissionAmount
// takes its upper bound from the array's size, so an added entry makes the next kind number a
// mission.
constexpr std::array<int, 6> kMissionAmounts{1000, 3000, 5000, 4000, 3000, 5000};
constexpr int kMissionGrudgeSlot = 4;
constexpr int kMissionPactMax = 10;
constexpr int kMissionPactWorth = 1500;
constexpr int kMissionScoreMax = 60000;
constexpr int kMissionStoredMax = 32767;
constexpr int kMissionMetLimit = 1000;
constexpr int kMissionGoodwillStayKind = 31;
constexpr int kMissionGoodwillStayDays = 30;
constexpr int kMissionShortStayDays = 5;
constexpr int kMissionIntimacyAgreed = 3;
constexpr int kMissionIntimacyRefused = 6;
constexpr int kMissionIntimacyRulerRefused = 8;
constexpr int kMissionThresholdMax = 127;

// The id >= 0 test keeps an absent officer, passed as -1, from counting as the player.
bool MissionIsPlayer(int id) { return HasPlayerBushou() && id >= 0 && id == GetPlayerBushouId(); }

CBushou* MissionRulerOf(int force) {
    const CForce* f = FindForce(force);
    return f != nullptr ? FindBushou(f->GetRulerId()) : nullptr;
}

// Takes each pair once and writes it in both directions. The limit of 1000 applies to the officer
// being known, not to the one who learns: with ids 5 and 1200, officer 1200 gets to know 5 but not
// the reverse. An id listed twice is caught by x == y.
void MissionNoteMet(const std::vector<int>& officers) {
    for (std::size_t a = 0; a < officers.size(); ++a) {
        for (std::size_t b = a + 1; b < officers.size(); ++b) {
            CBushou* x = FindBushou(officers[a]);
            CBushou* y = FindBushou(officers[b]);
            if (x == nullptr || y == nullptr || x == y) continue;
            if (y->id < kMissionMetLimit) x->SetKnowsBushou(y->id, true);
            if (x->id < kMissionMetLimit) y->SetKnowsBushou(x->id, true);
        }
    }
}

// The goodwill's envoy waits for the answer: 5 days for a computer host in the scenario of short
// stays, else 30.
void MissionStartGoodwillStay(const CBushou& host) {
    const bool player = MissionIsPlayer(host.id);
    const int days = !player && GetGameData().state.scenarioNo == GetHistoryFigures().shortStayScenario ? kMissionShortStayDays
                                                                                                       : kMissionGoodwillStayDays;
    if (StartGaikouBehavior(host.id, kMissionGoodwillStayKind, days) >= 0 && player) RefreshMapAfterCommand();
}

// The agreed proposal carried out between the host's force H and the envoy's force E.
void MissionCarryOut(const CBushou& host, int h, int e, const CNinmujou& letter) {
    // Target words count from 0, so w3 and w4 are the third and fourth; the second holds the pacts
    // offered and is read in MissionAgree.
    const int w3 = letter.GetTargetWord(2);
    const int w4 = letter.GetTargetWord(3);
    // The order of the two forces differs by kind: 31, 32 and 35 pass the host's force first, 33
    // and 34 the envoy's. Swapping them would reverse the roles in the proposal.
    switch (letter.letterKind) {
    case 30: MissionStartGoodwillStay(host); break;
    case 31: AcceptYoukyuu(h, e, w3, w4); break;
    case 32: AcceptDoumei(h, e, true, 0, false); break;
    case 33: AcceptYousei(e, h, w3, w4); break;
    case 34: AcceptTeisen(e, h, true); break;
    case 35: AcceptKankoku(h, e); break;
    default: break;
    }
}

void MissionAgree(CBushou& host, CBushou* envoy, int baseTerms, const CNinmujou& letter) {
    const int kind = letter.letterKind;
    // Both force ids are read before anything is carried out, so the later steps, the ruler's
    // lookup included, use the forces as they stood at the agreement.
    const int h = GetBushouForceId(&host);
    const int e = envoy != nullptr ? GetBushouForceId(envoy) : -1;
    CForce* hostForce = FindForce(h);
    const bool holding = e >= 0 && e < CForce::kCount;
    // The count is capped at 10 before spending: a stored 12 with 2 used is written back as 8.
    // Without a valid envoy force it is 0, which also keeps -1 from being cast to an index.
    const int pact = hostForce != nullptr && holding ? std::min(hostForce->GetDiploValue3(static_cast<unsigned>(e)), kMissionPactMax) : 0;
    const int used = std::min(letter.GetTargetWord(1), pact);
    int u = used;
    // The pacts the proposal draws on are spent; a surrender advice and goodwill spend none.
    if (kind != kMissionSurrenderKind && kind != kMissionGoodwillKind) {
        u = std::max(used, 0);
        if (hostForce != nullptr && holding && pact - u >= 0 && pact - u <= kMissionPactMax)
            (void)hostForce->SetDiploValue3(static_cast<unsigned>(e), pact - u);
    }
    const int amount = GetMissionAmount(kind);
    if (kind != kMissionGoodwillKind) {
        // 50 means the terms came to exactly the amount, and cheaper terms score higher. For kind
        // 31 with base terms 1000 and one pact, (3000 - 2500) * 50 / 3000 + 50 gives 58. The
        // division relies on the caller having checked that the amount is above 0. Terms beyond
        // twice the amount can turn the score negative; the progress is then left as it was, but
        // the renown change still receives the score.
        const int score = (amount - (baseTerms + u * kMissionPactWorth)) * 50 / amount + 50;
        if (score >= 0 && score <= kMissionScoreMax) host.SetMissionProgress(score);
        ChangeBushouRenown(&host, kind, score, -1, 0, 1, kNoWorkRenown, -1);
        SetBushouMissionStage(host, 2);
    } else {
        SetBushouMissionStage(host, 0);
    }
    MissionCarryOut(host, h, e, letter);
    if (CBushou* ruler = MissionRulerOf(h); ruler != nullptr && envoy != nullptr)
        ChangeBushouIntimacy(ruler, envoy, kMissionIntimacyAgreed, false, true, 0, 0, false);
    if (kind != kMissionGoodwillKind && !MissionIsPlayer(host.id)) (void)CompleteNinmujouIfAchieved(&host);
}

// The stage is set and the mission checked for completion even without an envoy; only the intimacy
// changes need him. A host who rules his own force goes through both changes with the envoy, first
// 6 and then 8.
void MissionRefuse(CBushou& host, CBushou* envoy) {
    SetBushouMissionStage(host, 1);
    if (!MissionIsPlayer(host.id)) (void)CompleteNinmujouIfAchieved(&host);
    if (envoy == nullptr) return;
    ChangeBushouIntimacy(&host, envoy, kMissionIntimacyRefused, false, true, 0, 0, false);
    if (CBushou* ruler = MissionRulerOf(GetBushouForceId(&host)); ruler != nullptr)
        ChangeBushouIntimacy(ruler, envoy, kMissionIntimacyRulerRefused, false, true, 0, 0, false);
}

}  // namespace

int GetMissionAmount(int kind) {
    const int n = kind - kMissionFirstKind;
    return n >= 0 && n < static_cast<int>(kMissionAmounts.size()) ? kMissionAmounts[static_cast<std::size_t>(n)] : 0;
}

int GetMissionThreshold(int kind) { return GetMissionAmount(kind) * 70 / 100; }

// For kind 31 this holds from 2100 to 2999. An unknown kind has amount and threshold 0, so no
// value can satisfy both tests.
bool IsMissionValueNearAmount(int value, const CNinmujou* letter) {
    if (letter == nullptr || letter->letterKind == kMissionGoodwillKind) return false;
    const int amount = GetMissionAmount(letter->letterKind);
    return value >= GetMissionThreshold(letter->letterKind) && value < amount;
}

int DecideMissionAnswer(int envoy, int companion, int addressed, int host, const CNinmujou* letter) {
    const CBushou* e = FindBushou(envoy);
    const int grudge = e != nullptr ? e->GetLinkedBushouId(kMissionGrudgeSlot) : -1;
    // Tested before the letter, so a grudge refuses even when there is none. An empty slot reads
    // as negative and must not match a missing host or addressed officer of -1.
    if (grudge >= 0 && (addressed == grudge || host == grudge)) return kMissionRefused;
    if (letter == nullptr) return kMissionOpen;
    if (letter->letterKind == kMissionSurrenderKind && !MissionIsPlayer(envoy) && !MissionIsPlayer(companion) &&
        !MissionIsPlayer(host)) {
        const int v = RateKind35Letter(letter, &addressed, host, e != nullptr ? GetBushouForceId(e) : -1);
        // The rating must exceed the bar: with a bar of 40, a rating of 40 is refused and 41
        // agreed.
        return v <= std::clamp(static_cast<int>(letter->letterByte), -1, kMissionThresholdMax) ? kMissionRefused : kMissionAgreed;
    }
    const int amount = GetMissionAmount(letter->letterKind);
    // Without the amount > 0 test, a letter of an unknown kind would be agreed at any negotiation
    // value from 0 up.
    return amount > 0 && GetMissionNegotiationValue() >= amount ? kMissionAgreed : kMissionOpen;
}

std::vector<SMissionSettlement>& GetMissionSettlements() {
    static std::vector<SMissionSettlement> settled;
    return settled;
}

void ApplyMissionOutcome(const std::vector<int>& officers, int outcome, int baseTerms, int finalValue, int worthTotal,
                         int host, int envoy, int companion, const CNinmujou* letter) {
    // Nobody but a tally reads the record: it keeps the latest only.
    std::vector<SMissionSettlement>& settled = GetMissionSettlements();
    // Dropping the oldest entry before adding keeps the list at 256 or fewer and in order. The
    // record is made before the host is looked up, so an outcome with an unknown host is listed
    // too.
    if (settled.size() >= kMissionSettlementsKept) settled.erase(settled.begin());
    settled.push_back(SMissionSettlement{officers, outcome, baseTerms, finalValue, worthTotal, host, envoy,
                                                         companion, letter != nullptr ? static_cast<int>(letter->id) : -1});
    MissionNoteMet(officers);
    CBushou* h = FindBushou(host);
    if (h == nullptr) return;
    CBushou* e = FindBushou(envoy);
    // A letter of no mission kind has nothing to score against: its outcome stays open.
    const bool mission = letter != nullptr && GetMissionAmount(letter->letterKind) > 0;
    if (mission && outcome == kMissionAgreed) {
        MissionAgree(*h, e, baseTerms, *letter);
    } else if (mission && outcome == kMissionRefused) {
        MissionRefuse(*h, e);
    } else {
        SetBushouMissionStage(*h, 0);
        // A final value of 2500 with contacts worth 900 leaves 1600, and a shortfall leaves 0. A
        // remainder above 32767 is not cut down: the write is skipped and the earlier gathered
        // value stays.
        const int left = std::max(0, finalValue - worthTotal);
        if (left <= kMissionStoredMax) SetBushouMissionGathered(*h, left);
    }
}
