// The search of a city (scheduled action kind 10): on its due day one outcome is drawn (nothing,
// a sum of money, an unserving officer living hidden in the city, an undiscovered town, or for the
// player's officer a meeting with an officer of the city), shown where the player is concerned,
// applied and booked for the searcher's mission letter.
#pragma once

struct SBushouBehaviorContext;

// The outcomes of a search.
enum ETansakuOutcome : int {
    kTansakuNothing = 0,
    kTansakuMoney = 1,
    kTansakuOfficer = 2,
    kTansakuTown = 3,
    kTansakuMeeting = 4,
};

// The chance in per cent of the meeting outcome; while it is 0 the meeting never comes.
extern int g_TansakuMeetChance;

// The due handler of kind 10.
void FinishTansakuWork(SBushouBehaviorContext& context);
// Shows, applies and books the outcome for the context's leader: subject is the sum, the found
// officer, the found town or the met officer; amount the sum's tenth, the found officer's worth,
// 150 for a town, 0 otherwise.
void ApplyTansakuOutcome(SBushouBehaviorContext& context, int outcome, int subject, int amount, bool announce);
