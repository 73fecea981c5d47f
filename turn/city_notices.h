// What the month steps of the cities share when they tell the player something: the history
// entry of a city, a message in the frame's message window, and whether a field battle runs,
// which holds back every show but keeps the steps running.
#pragma once

// The battle-mode byte of the state block reads 2.
[[nodiscard]] bool IsFieldBattleRunning();

// A history entry for the city (below 60): today, the colour and short label of the force that
// holds it (none without one), the text of the message with the arguments already set, cut to
// what an entry keeps, and the city's map point.
void AddCityHistoryEntry(int cityId, int messageId);

// The message with the arguments already set in the frame's message window, then the window
// closed with its speakers cleared.
void ShowStepMessage(int messageId);
// The same, spoken by the officer.
void ShowStepSpeakerMessage(int officerId, int messageId);

// The message arguments cleared, then place 0 the city and the other place slots none.
void SetCityMessageArgs(int cityId);
