// The driver's quest play: with it switched on, the quest scripts of the demo data run as the
// game runs them, and the driver counts which of them ran (an offer, a first or a second step, a
// report) for its summary. Its visitors keep quests coming: each day one officer of the player's
// present city calls on the player's officer.
#pragma once

struct SQuestPlayCounts {
    int offers = 0;
    int firstSteps = 0;
    int secondSteps = 0;
    int reports = 0;
};

// Counting on (the counts emptied) or off.
void SetEventQuestPlay(bool on);
[[nodiscard]] bool IsEventQuestPlayOn();
[[nodiscard]] SQuestPlayCounts& GetQuestPlayCounts();
// One officer of the player's present city (the serving ones, then the free ones, in list order,
// taken in turn by the day) calls on the player's officer, announced as a plain visit (action
// kind 8, index 1).
void PlayQuestVisitor(int day);
