// The talk of the mission visits and their due days: officer arguments in slot order, a speaker
// saying a message, a yes/no question, a voice cue, and the officer's mission letter.
#pragma once

#include <initializer_list>

class CNinmujou;

// Clears the arguments and sets the officers into slots 0, 1, ... (-1 leaves a slot empty).
void MissionArgs(std::initializer_list<int> officers);
void MissionSpeak(int speaker, int messageId);
void MissionSay(int speaker, std::initializer_list<int> officers, int messageId);
[[nodiscard]] bool MissionAsk(std::initializer_list<int> officers, int messageId);
void MissionClose();
// The voice line's text id (50000 when it has none, -1 without a line).
int MissionVoice(int cue, int speaker, int listener);
// The letter the officer carries, null when none (or of a kind of 60 or more).
[[nodiscard]] CNinmujou* FindBushouLetter(int officerId);
