// Provisional negotiation scenes and outcomes.
#include "events/provisional_koushou.h"

#include <algorithm>
#include <cstddef>

#include "command/seichou_commands.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/bushou_actions.h"
#include "rules/bushou_getters.h"
#include "rules/command_state.h"
#include "rules/daily_processing.h"
#include "rules/diplomacy_acceptance.h"
#include "rules/diplomacy_checks.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/koushou_request.h"
#include "turn/history_figures.h"

namespace {

constexpr int kNegotiationContest = 4;
constexpr int kGoodwill = 30;
constexpr int kGoodwillStayKind = 31;
constexpr int kGoodwillStayDays = 30;
constexpr int kShortGoodwillStayDays = 5;
constexpr int kStoredScoreMax = 32767;

bool IsPlayerOfficer(int id) { return HasPlayerBushou() && id == GetPlayerBushouId(); }

// The envoy waits for the target's answer to his goodwill.
void StartGoodwillStay(const CBushou& envoy) {
    const bool player = IsPlayerOfficer(envoy.id);
    const int days = !player && GetGameData().state.scenarioNo == GetHistoryFigures().shortStayScenario
                         ? kShortGoodwillStayDays
                         : kGoodwillStayDays;
    if (StartGaikouBehavior(envoy.id, kGoodwillStayKind, days) >= 0 && player) RefreshMapAfterCommand();
}

// The proposal carried out between the envoy's force and the target force.
void CarryOut(CBushou& envoy, const CNinmujou& letter) {
    const int own = GetBushouForceId(&envoy);
    const int target = letter.GetTargetWord(0);
    const int w3 = letter.GetTargetWord(2);
    const int w4 = letter.GetTargetWord(3);
    switch (letter.letterKind) {
    case 30: StartGoodwillStay(envoy); break;
    case 31: AcceptYoukyuu(own, target, w3, w4); break;
    case 32: AcceptDoumei(own, target, true, 0, false); break;
    case 33: AcceptYousei(target, own, w3, w4); break;
    case 34: AcceptTeisen(target, own, true); break;
    case 35: AcceptKankoku(own, target); break;
    default: break;
    }
}

}  // namespace

DebateResult StartDebate(const SKoushouRequest& request) {
    GetProvisionalKoushouScenes().push_back(request);
    const int outcome = TakeScriptedContest(kNegotiationContest, request.envoy, kKoushouRefused);
    if (outcome < 0) return DebateResult{2, false};
    std::vector<int> participants(request.participants.begin(),
                                  request.participants.begin() + std::clamp(request.participantCount, 0, 6));
    ApplyKoushouResult(participants, outcome, 0, 0, 0, request.envoy, request.ruler, request.representative,
                       request.letter);
    return DebateResult{2, true};
}

void ApplyKoushouResult(const std::vector<int>& participants, int outcome, int base, int score, int worth, int envoy,
                        int ruler, int representative, int letterId) {
    GetProvisionalKoushouResults().push_back(
        SKoushouResultCall{participants, outcome, base, score, worth, envoy, ruler, representative, letterId});
    CBushou* e = FindBushou(envoy);
    if (e == nullptr || letterId < 0 || letterId >= CNinmujou::kCount) return;
    const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(letterId)];
    if (!letter.IsValid()) return;
    // An agreed or refused mission is over: its result (1 refused, 2 agreed) is what the letter's
    // checks and its completion read. Goodwill goes on with the wait for the answer.
    switch (outcome) {
    case kKoushouAgreed:
        if (letter.letterKind == kGoodwill) {
            SetBushouMissionStage(*e, 0);
        } else {
            SetBushouMissionStage(*e, 2);
            e->SetMissionValue(0, 2);
        }
        CarryOut(*e, letter);
        break;
    case kKoushouRefused:
        SetBushouMissionStage(*e, 1);
        e->SetMissionValue(0, 1);
        break;
    case kKoushouPartly: {
        SetBushouMissionStage(*e, 0);
        const int kept = std::max(0, score - worth);
        if (kept <= kStoredScoreMax) SetBushouMissionGathered(*e, kept);
        break;
    }
    default: return;
    }
    if (outcome != kKoushouPartly && letter.letterKind != kGoodwill && !IsPlayerOfficer(envoy))
        (void)CompleteNinmujouIfAchieved(e);
}

std::vector<SKoushouResultCall>& GetProvisionalKoushouResults() {
    static std::vector<SKoushouResultCall> calls;
    return calls;
}

std::vector<SKoushouRequest>& GetProvisionalKoushouScenes() {
    static std::vector<SKoushouRequest> scenes;
    return scenes;
}

void ResetProvisionalKoushou() {
    GetProvisionalKoushouResults().clear();
    GetProvisionalKoushouScenes().clear();
}
