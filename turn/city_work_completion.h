// The end of the five city works (scheduled-action kinds 0 market, 1 farmland, 2 scholar,
// 3 patrol, 4 barracks): the daily check that ends a work whose value already stands at its
// ceiling, and the due handlers that apply the gain, reward the officers against the reference
// officer, book the mission letter's progress and show the player the result. Main thread only.
#pragma once

#include <vector>

class CBushou;
struct SBushouBehaviorContext;
struct SNaiseiKekkaData;

// The reference officer of the reward points.
inline constexpr int kRewardReferenceBushou = 991;

// Daily pass (kinds 0-2, 3, 4).
void CheckNaiseiWorkCeiling(SBushouBehaviorContext& context);
void CheckJunsatsuWorkCeiling(SBushouBehaviorContext& context);
void CheckHeishaWorkCeiling(SBushouBehaviorContext& context);
// Due (kinds 0-4).
void FinishShijouWork(SBushouBehaviorContext& context);
void FinishNouchiWork(SBushouBehaviorContext& context);
void FinishGakushaWork(SBushouBehaviorContext& context);
void FinishJunsatsuWork(SBushouBehaviorContext& context);
void FinishHeishaWork(SBushouBehaviorContext& context);

// False without a player's officer; true when he issued the leader's letter, is its issuer's
// superior or takes part.
[[nodiscard]] bool IsPlayerConcernedInWork(int leader, const std::vector<int>& participants);
// The patrol's encounter: the house id of the outcome (30-32 won, 33 lost), -1 when a duel was
// left without a result.
[[nodiscard]] int RunJunsatsuEncounter(int leader, int playerParticipant);
// Adds the gain to the city's training of the troop kind and announces a new troop type reached.
void ApplyHeishaTraining(int city, int troopKind, int gain, bool announce);
// The leader's intimacy toward his co-workers after the work, with the player's notice.
void ChangeNaiseiWorkIntimacy(int leader, int assistant, int visitingAssistant);

// What the player sees of a finished work.
void ShowShijouWorkResult(const SNaiseiKekkaData& data, int assistant, int visitingAssistant);
void ShowNouchiWorkResult(const SNaiseiKekkaData& data, int assistant, int visitingAssistant);
void ShowGakushaHeishaWorkResult(const SNaiseiKekkaData& data, int assistant, int visitingAssistant);
void ShowJunsatsuWorkResult(const SNaiseiKekkaData& data, int assistant, int visitingAssistant);

// Adds the points to the officer's merit unless the sum would pass 60000 (then it stays).
void AddWorkMerit(CBushou* officer, int points);
