// The line an army's speaker says to the player when the army is split, sent home, ordered,
// halted or withdrawn from a battle. The speaker's own set is used when the player's officer is
// the speaker; otherwise the form in which the player addresses him picks the set.
#pragma once

// Voice situations of the three army sets.
inline constexpr int kArmyVoiceFirstSet = 38;
inline constexpr int kArmyVoiceSecondSet = 7;
inline constexpr int kArmyVoiceThirdSet = 8;

// The situation of the speaker's line: ownSet when he is the player's officer, the second set
// when the player addresses him in form 0 or 2, else the first set.
[[nodiscard]] int GetArmyVoiceKind(int speakerId, int ownSet);
// The speaker's cue in the situation chosen as above, -1 when none.
[[nodiscard]] int GetArmyVoiceCue(int speakerId, int ownSet);
// Says the line: through PlayVoice with throughPlayVoice, else straight to the voice manager at
// full volume while the game is not ending. A cue outside 0-4014 says nothing.
void PlayArmyVoice(int speakerId, int ownSet, bool throughPlayVoice);
