// The capture rule of a unit beaten in the field battle: its officers are neither taken nor lost,
// and the answer is 0 (none escaped, none taken). The last call is kept with its arguments, so
// that what the battle asked can be read back.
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
