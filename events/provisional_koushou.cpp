// Provisional negotiation scenes and outcomes.
#include "events/provisional_koushou.h"

#include <algorithm>
#include <cstddef>

#include "data/game.h"
#include "data/ninmujou.h"
#include "screens/koushou_request.h"

namespace {

constexpr int kNegotiationContest = 4;

}  // namespace

// The request is recorded before the script is asked, so a scene that was left is still listed.
// The outcome itself goes to SettleKoushou; the returned result is 2 either way, and only valid
// tells the two cases apart.
DebateResult StartDebate(const SKoushouRequest& request) {
    GetProvisionalKoushouScenes().push_back(request);
    const int outcome = TakeScriptedContest(kNegotiationContest, request.envoy, kKoushouRefused);
    if (outcome < 0) return DebateResult{2, false};
    // The count is held to 0 to 6 before it becomes an iterator offset: 8 copies six officers, -1
    // none.
    std::vector<int> participants(request.participants.begin(),
                                  request.participants.begin() + std::clamp(request.participantCount, 0, 6));
    SettleKoushou(SKoushouResultCall{participants, outcome, 0, 0, 0, request.envoy, request.ruler, request.representative,
                                     request.letter});
    return DebateResult{2, true};
}

// A letter out of range, or one whose record is not valid, is passed on as null; the outcome is
// applied all the same.
void SettleKoushou(const SKoushouResultCall& call) {
    GetProvisionalKoushouResults().push_back(call);
    const int letter = call.letter;
    const CNinmujou* record =
        letter >= 0 && letter < CNinmujou::kCount ? &GetGameData().ninmujous[static_cast<std::size_t>(letter)] : nullptr;
    ApplyMissionOutcome(call.participants, call.outcome, call.base, call.score, call.worth, call.envoy, call.ruler,
                        call.representative, record != nullptr && record->IsValid() ? record : nullptr);
}

std::vector<SKoushouResultCall>& GetProvisionalKoushouResults() {
    static std::vector<SKoushouResultCall> calls;
    return calls;
}

std::vector<SKoushouRequest>& GetProvisionalKoushouScenes() {
    static std::vector<SKoushouRequest> scenes;
    return scenes;
}

// The contest script and its record are kept apart from these lists and stay as they are.
void ResetProvisionalKoushou() {
    GetProvisionalKoushouResults().clear();
    GetProvisionalKoushouScenes().clear();
}
