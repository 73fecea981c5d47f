// The capture rule of a unit beaten in the field battle: one of its officers is drawn and may be
// taken by the unit that beat it (or by the unit of the winning side's leader) or fall to that
// unit's leader, by the same tests as a unit routed on the map; otherwise he escapes.
#pragma once

class CButai;

// What became of the officer the rule drew.
inline constexpr int kBeatenOfficerTaken = 0;
inline constexpr int kBeatenOfficerFell = 1;
inline constexpr int kBeatenOfficerEscaped = 2;

struct SBeatenOfficerFate {
    int officer = -1;     // the officer drawn, -1 when the unit had none
    int fate = kBeatenOfficerEscaped;
    int captorUnit = -1;  // the unit that holds him when he was taken, else -1
    int beatenUnit = -1;
};

// killer: the unit whose strike beat it (null when none); spareLife nonzero keeps the drawn
// officer from dying (he may still be taken); battleBase: the current battle base. Returns the
// officer's fate (kBeatenOfficerEscaped, 2, also when the unit holds no officer) and fills `out`
// when given.
int RunBattleCaptureRule(CButai* killer, CButai* beaten, int spareLife, int battleBase, SBeatenOfficerFate* out = nullptr);
