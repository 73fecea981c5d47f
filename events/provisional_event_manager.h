// Stand-in until the story events are built.
// The story-event manager as the quests use it, until the story events are built.
// It has the two officer slots of the event commands, runs an event by its number by recording
// it ("Event <n> <slot 0> <slot 1>"), and carries the quest-accept command. A test may hand it a
// script that changes the records as the event would; with the quest play switched on (the
// headless driver) it plays every quest event as taken: an offer is accepted, a first step moves
// the quest to state 1, a second step to state 4.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CEventManager {
public:
    static constexpr int kEventCount = 600;

    void SetOfficerSlot(int slot, int officerId);  // slot 0 or 1; -1 none
    [[nodiscard]] int GetOfficerSlot(int slot) const;
    // Runs event n (below 600) at once; false for another number.
    bool RunEvent(int n);
    // The quest-accept command: when the request offers a quest, its offer fields become the
    // player's running quest in state 0, started today.
    void AcceptOfferedQuest();

private:
    int slots_[2] = {-1, -1};
};

[[nodiscard]] CEventManager& GetEventManager();

// The events run, in order.
[[nodiscard]] std::vector<std::string>& GetEventManagerLog();
// Test hook: called with the event's number after it is recorded.
void SetEventScript(std::function<void(int)> script);
// The driver's quest play (above), with the quest events it has played.
void SetEventQuestPlay(bool on);
[[nodiscard]] bool IsEventQuestPlayOn();
struct SQuestPlayCounts {
    int offers = 0;
    int firstSteps = 0;
    int secondSteps = 0;
    int reports = 0;
};
[[nodiscard]] SQuestPlayCounts& GetQuestPlayCounts();
// The quest play's visitors: one officer of the player's present city (the serving ones, then the
// free ones, in list order, taken in turn by the day) calls on the player's officer, announced as
// a plain visit (action kind 8, index 1).
void PlayQuestVisitor(int day);
// For tests: empty slots, log, script and counts; quest play off.
void ResetEventManager();
