// The officers' own actions: every officer but the player's is put into an order list every
// third day, and every hour one slice of that list is offered, officer by officer, to a fixed
// table of 23 handlers (leaving the force, wandering, visiting and helping the player's officer,
// going home and carrying out the mission letter); the first handler that takes an officer ends
// his turn. Every decision draws with the repeatable random draw of the day.
#pragma once

#include <cstdint>

class CBushou;

struct SBushouActionContext {
    std::int32_t position = 0;
    std::int32_t sliceSize = 0;
    CBushou* officer = nullptr;
};

// Handlers return true when they take the officer (whether or not they started anything).
using BushouActionHandler = bool (*)(SBushouActionContext& context);
inline constexpr int kBushouActionHandlerCount = 23;
// The handler table in the order the handlers are tried, with the action-switch bit of each.
struct BushouActionHandlerEntry {
    BushouActionHandler handler;
    int switchBit;
};
[[nodiscard]] const BushouActionHandlerEntry* GetBushouActionHandlers();

// How many officers each handler has taken since the counts were last cleared (for the headless
// driver's trace).
[[nodiscard]] const std::uint32_t* GetBushouActionHandlerHits();
void ClearBushouActionHandlerHits();

// On days divisible by 3: the officers who act on their own, and the slice size.
void BuildBushouActionOrder();
// The hour's slice of the order list.
void RunBushouActionSlice(SBushouActionContext& context);
[[nodiscard]] SBushouActionContext& GetBushouActionContext();
// The current officer; null for an id of 1300 or more.
void SetBushouActionOfficer(SBushouActionContext& context, int officerId);

bool TryBushouLeaveForce(SBushouActionContext& context);
bool TryBushouWander(SBushouActionContext& context);
bool TryBushouRequestItem(SBushouActionContext& context);
bool TryBushouIntroduce(SBushouActionContext& context);
bool TryBushouJoinPlayerAction(SBushouActionContext& context);
bool TryBushouVisitPlayer(SBushouActionContext& context);
bool TryCompleteNinmujou(SBushouActionContext& context);
bool TryBushouReturnHome(SBushouActionContext& context);
bool RunNinmujouMeetOfficer(SBushouActionContext& context);
bool RunNinmujouVisitOfficer(SBushouActionContext& context);
bool RunNinmujouCallOnOfficer(SBushouActionContext& context);
bool RunNinmujouChousa(SBushouActionContext& context);
bool RunNinmujouShijou(SBushouActionContext& context);
bool RunNinmujouNouchi(SBushouActionContext& context);
bool RunNinmujouGakusha(SBushouActionContext& context);
bool RunNinmujouHeisha(SBushouActionContext& context);
bool RunNinmujouJunsatsu(SBushouActionContext& context);
bool RunNinmujouKaijuu(SBushouActionContext& context);
bool RunNinmujouTravel(SBushouActionContext& context);
bool RunNinmujouGaikouFirstVisit(SBushouActionContext& context);
bool RunNinmujouGaikouVisit(SBushouActionContext& context);
bool RunNinmujouGaikouLobby(SBushouActionContext& context);
bool RunNinmujouGaikouEnterTerritory(SBushouActionContext& context);

// Completes the officer's letter (of a kind outside 50-56) when it is achieved; true when it did.
bool CompleteNinmujouIfAchieved(CBushou* officer);
// TryCompleteNinmujou for every officer of the force but the player's; the context keeps what it
// held. The answer for the last of them (in id order); false when none was asked.
bool CompleteForceNinmujou(SBushouActionContext& context, int forceId);
// One officer visits another with the visit kind (0-6) and, for kind 3, an item.
void RunBushouVisit(int visited, int visitor, int kind, int item);
// The officer stands in the city (0-59) or is with the army (0-999) or an army in contact with it.
[[nodiscard]] bool IsBushouAtMeetingPlace(int officerId, int cityId, int armyId);
