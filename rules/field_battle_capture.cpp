#include "rules/field_battle_capture.h"

namespace {
SBattleCaptureCall gCaptureCall;
}  // namespace

int RunBattleCaptureRule(CButai* killer, CButai* beaten, int mode, int battleBase) {
    const int calls = gCaptureCall.calls + 1;
    gCaptureCall = SBattleCaptureCall{calls, killer, beaten, mode, battleBase};
    return 0;
}
const SBattleCaptureCall& GetLastBattleCaptureCall() { return gCaptureCall; }
void ResetBattleCaptureCalls() { gCaptureCall = SBattleCaptureCall{}; }
