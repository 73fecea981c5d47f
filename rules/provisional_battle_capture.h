// Stand-in until the capture of a field battle's beaten officers is built.
// The capture rule of a unit beaten in the field battle: until it lands, the least: the call is
// kept with its arguments, no officer is taken or escapes, and the answer is 0.
#pragma once

class CButai;

struct SBattleCaptureCall {
    int calls = 0;
    const CButai* killer = nullptr;
    const CButai* beaten = nullptr;
    int mode = -1;
    int battleBase = -1;
};

// killer: the unit whose strike beat it (null when none); battleBase: the current battle base.
int RunBattleCaptureRule(CButai* killer, CButai* beaten, int mode, int battleBase);
[[nodiscard]] const SBattleCaptureCall& GetLastBattleCaptureCall();
void ResetBattleCaptureCalls();
