// Until the computer forces' decisions exist, every step is recorded and decides nothing.
#include "command/force_ai.h"

#include <cstddef>
#include <string>

#include "app/call_log.h"
#include "data/game.h"
#include "rules/record_ids.h"

namespace {

constexpr int kHandlerCount = 28;

}  // namespace

void CForceAi::BuildForceOrder() { RecordCall("BuildForceOrder"); }
void CForceAi::StepForces(int) { RecordCall("StepForces"); }
void CForceAi::RunForceEndOfDayPass() { RecordCall("RunForceEndOfDayPass"); }
void CForceAi::RunCouncilPass() { RecordCall("RunCouncilPass"); }

CForceAi& GetForceAi() {
    static CForceAi ai;
    return ai;
}

void CForceAi::RunHandler(int forceId, int handler, int value) {
    if (forceId < 0 || forceId >= CForce::kCount || handler < 0 || handler >= kHandlerCount) return;
    if (FindBushou(GetGameData().forces[static_cast<std::size_t>(forceId)].GetRulerId()) == nullptr) return;
    RecordCall("RunHandler " + std::to_string(forceId) + " " + std::to_string(handler) + " " + std::to_string(value));
}

void CForceAi::RunForce(int forceId, int value) {
    if (forceId < 0 || forceId >= CForce::kCount) return;
    if (FindBushou(GetGameData().forces[static_cast<std::size_t>(forceId)].GetRulerId()) == nullptr) return;
    RecordCall("RunForce " + std::to_string(forceId) + " " + std::to_string(value));
}
