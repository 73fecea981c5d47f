// The rules over the player record: the purse, the change of the player's officer (at a new game
// and in the succession when he dies), the end of a request and its goal text, the duel and
// debate records, the pair slots and the twice-monthly reminders of the domain's order.
#pragma once

#include <vector>

class CBushou;

// Moves gold into (amount above 0) or out of the purse, never past 0-500000; with showMessage
// the player hears and reads of it.
void ChangePlayerKin(int amount, bool showMessage);

// A running field battle held (its command windows closed) by a screen of the strategy side, or
// let go again; nothing while no battle runs.
void HoldBattle(bool hold);

// Makes the officer the player's officer and starts his record afresh; nothing for null.
void SetPlayerBushou(CBushou* officer);

// Every officer's regard byte from his own bond slots that name the player's officer.
void RefreshPlayerRegardBytes();

// The officers (states 2 and 3) who may succeed the player's officer: his family, his children
// and those bound to him, in id order. Returns their number.
int ListPlayerSuccessorCandidates(std::vector<CBushou*>* out);

// The succession when the player's officer has died: the player chooses an heir or the game ends.
void SucceedPlayerBushou(bool keepBattle);

// Ends the current request with a result 0-6 (messages by result); nothing without one.
void EndPlayerQuest(int result);
// What the current request asks, empty without one.
[[nodiscard]] const char* GetPlayerQuestGoalText();

// The duel and debate records: fought, won, the current and the best winning run, each up to 200.
struct DuelRecord {
    int fought = 0;
    int won = 0;
    int run = 0;
    int best = 0;
};
void RecordPlayerDuel(bool won);
void RecordPlayerDebate(bool won);
[[nodiscard]] DuelRecord GetPlayerDuelRecord();
[[nodiscard]] DuelRecord GetPlayerDebateRecord();

// The first pair slot (0-2) whose two officers are empty; 3 when all are used.
[[nodiscard]] int FindFreePlayerPairSlot();
// Slot 0-2 gets the two officers (each -1 unless 0-1299); other slots are ignored.
void SetPlayerPairSlot(int slot, int brought, int bringing);

// On days 0 and 15 of the month: a history entry when the domain's order has 76-90, 46-60 or
// 16-30 days left, and in the first window a word from an adviser.
void RemindPlayerDomainOrder();

// The rank class 0-8 of a court rank (ids 0-81); -1 above.
[[nodiscard]] int GetRankKaikyuu(int rankId);

// The player record's request fields as these rules read them.
[[nodiscard]] int GetPlayerQuestId();     // 0-99, -1 none
[[nodiscard]] int GetPlayerQuestState();  // 0-4, -1
[[nodiscard]] bool IsPlayerQuestFinished(int quest);
[[nodiscard]] int GetPlayerNextQuestDay();
