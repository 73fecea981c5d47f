// The defection of a battle unit called over by its side's enemy commander: the words its speaker
// says, by his voice type, and the troops a unit whose officers go over without its leader loses.
#pragma once

class CBattleButai;
class CWarUnit;

// The defection speech of a voice type: the voice cue to play and the message shown. A voice type
// past the table's rows (the records hold types up to 47, the table has 43) gives message 50000
// and no voice (-1).
struct SDefectionSpeech {
    int voice = -1;
    int message = 0;
};
inline constexpr int kDefectionSpeechRows = 43;
[[nodiscard]] SDefectionSpeech GetDefectionSpeech(int voiceType);
// The raw row (voice, text) of the table, for its readers and tests; {-1, -1} past its end.
struct SDefectionSpeechRow {
    int voice = -1;
    int text = -1;
};
[[nodiscard]] SDefectionSpeechRow GetDefectionSpeechRow(int voiceType);

// The troops a defection costs the target when force F's officers leave it without its leader:
// none when the target's leader belongs to F or commands either side; otherwise it keeps 70 in
// 100 of its troops (at most 30000). The troops lost (0 when none).
int ApplyDefectionLoss(CWarUnit* target, int force);

// Calls the target over to the commanding unit's side: the whole unit when its leader belongs to
// the commanding unit's force F (it leaves its army for an army of its own, its slot in the
// battle base and its side change), else only those of its officers who belong to F. Refused,
// with every record unchanged, when the commander or the target lacks its record, the target
// holds no officer of F or is off the field, or no army record is free for it. True when the defection happened.
bool DefectWarUnit(CWarUnit* commander, CWarUnit* target);
// A unit that comes over leaves its joint formation when the formation stands (formed, its
// forming time over) or is splitting: its formation links are cleared and its orders reset. A
// unit still forming stays in it.
void LeaveJointFormationComingOver(CBattleButai& record);
// Every other unit with troops that is sent against the unit (orders 3, 6, 7, 8, 10, 12) drops
// its orders; one that was using a tactic on it (order 12) also loses its order-blocking
// tactics. Nothing for a unit without troops.
void CancelOrdersAgainstUnit(CWarUnit* unit);
