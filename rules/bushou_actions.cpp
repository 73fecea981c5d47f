// The officers' own actions: the order list, the hourly slice, the handlers that do not follow
// a mission letter, the completion of an achieved letter and the visit of one officer to another.
#include "rules/bushou_actions.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/call_log.h"
#include "command/leave_audience.h"
#include "command/main_screen_layers.h"
#include "command/move_command.h"
#include "command/ninmu_exec.h"
#include "command/visit_actions.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_action_steps.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_values.h"
#include "rules/city_arrival.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/ninmujou_goal.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "rules/town_meetings.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "turn/officer_action.h"
#include "ui/system/still_bg_win_mgr.h"

using namespace bushou_action;

namespace {

constexpr int kOrderCapacity = CBushou::kCount;
constexpr int kVisitAction = 8;
constexpr int kSlicesPerCycle = 27;
constexpr int kSliceMax = 1200;
constexpr std::uint16_t kOrderEnd = 0xFFFF;

constexpr int kPostWanderer = 14;
constexpr int kFirstUnservingPost = 13;
constexpr int kLastUnservingPost = 19;
constexpr int kServing = 3;

constexpr int kHouseholdSpeaker = 974;
constexpr int kMsgVisitAsk = 12095;
constexpr int kMsgVisitRefused = 12096;
constexpr int kMsgKnownGreeting = 11936;
constexpr int kMsgStrangerGreeting = 11929;
constexpr int kMsgStrangerIntro = 11931;
constexpr int kMsgStrangerAnswer = 11935;
constexpr int kVoiceVisit = 103;
constexpr int kVoiceKnown = 124;
constexpr int kVoiceStranger = 126;

const char* Text(int id) { return GetMessage(static_cast<std::uint32_t>(id)); }

// Tested when the order list is built and again when the officer's turn comes.
bool ActsOnHisOwn(const CBushou& o) {
    const int state = o.GetState();
    return state == 2 || state == 3 || state == 6;
}

int Id(const CBushou& o) { return static_cast<int>(o.id); }

CBushou* Player() { return GetPlayerBushou(); }

int TraitOf(const CBushou& o) { return o.profileCodeA <= 4 ? o.profileCodeA : -1; }

bool HasBond(const CBushou* a, const CBushou* b) { return GetBushouKizunaId(a, b) >= 0; }

// Timer A runs for him and ends within three days.
bool TimerAEndsSoon(const CBushou& o) {
    // With the stamp at day 203 this holds from day 200 on, for as long as the timer is active.
    if (!IsPlayerTimerActiveA(&o)) return false;
    return GetGameData().player.GetDayStampA(o.id) - Today() <= 3;
}

bool CanVisitPlayer(const CBushou& o, const CBushou& player) {
    int reason = -1;
    return CanVisitBushou(&reason, Id(o), Id(player));
}

// The common gate of the visits to the player's officer: no letter, approachable, the visits
// not held off, idle and allowed to visit.
bool MayCallOnPlayer(const CBushou& o, const CBushou& player) {
    return LetterOf(o) == nullptr && CanApproachBushouInCity(Id(o), Id(player), CCity::kCount, nullptr) &&
           Today() >= GetPlayerNextVisitDay() && IsBushouIdle(Id(o)) && CanVisitPlayer(o, player);
}

bool IsRulerBarred(const CBushou& o, int rulerId) {
    const CBushou* ruler = FindBushou(rulerId);
    // No ruler means no bar, so a city without one stays open to a wanderer.
    if (ruler == nullptr) return false;
    return rulerId == o.partnerId || rulerId == o.GetLinkedBushouId(4) || ruler->GetLinkedBushouId(4) == Id(o);
}

// Three days in every ninety, spread over the officers by id: officer 10 has days 60 to 62, as 10
// + 20 = 30, and then days 150 to 152.
bool IsWanderCycleDay(const CBushou& o) { return (Id(o) + Today() / 3) % 30 == 0; }

bool OneOfTheHouseOfSix(int id) {
    constexpr int kHouse[] = {94, 283, 286, 380, 418, 537};
    return std::find(std::begin(kHouse), std::end(kHouse), id) != std::end(kHouse);
}

constexpr int kOldMaster = 610;

}  // namespace

namespace bushou_action {

int Today() { return GetGameData().GetDayCount(); }

CNinmujou* LetterOf(const CBushou& officer) {
    const int id = officer.GetNinmujouId();
    if (id < 0 || id >= CNinmujou::kCount) return nullptr;
    CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(id)];
    // Kind 0xFF marks an unused letter record, so an officer still pointing at one counts as
    // having no letter. The pointer leads into the game data, not to a copy.
    return letter.letterKind == 0xFF ? nullptr : &letter;
}

int LetterKindOf(const CBushou& officer) {
    const CNinmujou* letter = LetterOf(officer);
    return letter == nullptr ? -1 : letter->letterKind;
}

int ArmyOf(const CBushou& officer) {
    // The id field is shared between two kinds of record, so it is read as an army only under this
    // location kind.
    if (officer.GetLocationKind() != kWithArmy) return -1;
    return ReadGunzeiId(officer.gunzeiOrButaiId);
}

bool IsArmyHeadedFor(int armyId, int place) {
    const CGunzei* army = FindGunzei(armyId);
    if (army == nullptr || place < 0) return false;
    // A move sends an army by its destination place (a journey has no other target); the
    // computer's orders name the place as the army's target.
    if (army->GetPlaceIndex() == place) return true;
    return army->target.Kind() == TargetKind::Place && army->target.Index() == place;
}

bool MoveTo(const CBushou& officer, int place, int meetArmy) {
    CCmdIdouExec move;
    move.officerId = Id(officer);
    move.place = place;
    move.armyId = ArmyOf(officer);
    move.targetArmyId = meetArmy >= 0 && meetArmy < CGunzei::kCount ? meetArmy : -1;
    return move.Run();
}

// A meeting army in place of the city sends him after that army (a ruler in the field).
bool TravelToCity(const CBushou& officer, int cityId, int meetArmy) {
    const bool toArmy = meetArmy >= 0 && meetArmy < CGunzei::kCount;
    // A bad city id is accepted only when there is a valid army to meet.
    if ((cityId < 0 || cityId >= CCity::kCount) && !toArmy) return false;
    const int kind = officer.GetLocationKind();
    if (kind == kInCity) {
        // Already being in the city ends it, even when a meeting army is given.
        if (officer.GetPresentCityId() == cityId) return false;
        return MoveTo(officer, cityId, meetArmy);
    }
    if (kind == kWithArmy) {
        const int army = ArmyOf(officer);
        // An army already on its way gets no second command, so handlers can call this at each
        // turn without restarting the march.
        if (army < 0 || IsArmyHeadedFor(army, cityId)) return false;
        return MoveTo(officer, cityId, meetArmy);
    }
    return false;
}

bool IsInCity(const CBushou& officer, int cityId) {
    return officer.GetLocationKind() == kInCity && officer.GetPresentCityId() == cityId;
}

// Length 0 gives 1001, 400 gives 601 and 1000 gives 1. An invalid length also gives 1, so the
// result is never 0.
unsigned Nearness(int length) { return length >= 0 && length <= 1000 ? static_cast<unsigned>(1001 - length) : 1u; }

bool WaitThirtyDays(CBushou& officer) {
    const int day = GetBushouVisitWaitDay(officer);
    if (day < 0) {
        // Called first on day 200, this stores 230: he waits through day 229 and is free on day
        // 230. The passed day is not cleared here, so later calls keep returning false. The cap
        // keeps the day within a signed 16-bit value.
        SetBushouVisitWaitDay(officer, std::min(Today() + 30, 32767));
        return true;
    }
    return Today() < day;
}

bool IsActionSwitchSet(int bit) { return IsGameRuleFlagSet(bit); }

}  // namespace bushou_action

// ---------------------------------------------------------------------------------------------
// The order list and the slice

const BushouActionHandlerEntry* GetBushouActionHandlers() {
    // The order is the precedence: the first handler that returns true ends the officer's turn.
    // Position also indexes the hit counters. The table must fill its declared size, since a
    // missing entry would be a null handler that OfferToHandlers calls.
    static const BushouActionHandlerEntry kHandlers[kBushouActionHandlerCount] = {
        {&TryBushouLeaveForce, 55},
        {&TryBushouWander, 72},
        {&TryBushouRequestItem, 64},
        {&TryBushouIntroduce, 65},
        {&TryBushouJoinPlayerAction, 53},
        {&TryBushouVisitPlayer, 63},
        {&TryCompleteNinmujou, 69},
        {&TryBushouReturnHome, 70},
        {&RunNinmujouMeetOfficer, 62},
        {&RunNinmujouVisitOfficer, 60},
        {&RunNinmujouCallOnOfficer, 61},
        {&RunNinmujouChousa, 54},
        {&RunNinmujouShijou, 45},
        {&RunNinmujouNouchi, 46},
        {&RunNinmujouGakusha, 47},
        {&RunNinmujouHeisha, 49},
        {&RunNinmujouJunsatsu, 48},
        {&RunNinmujouKaijuu, 68},
        {&RunNinmujouTravel, 71},
        {&RunNinmujouGaikouFirstVisit, 50},
        {&RunNinmujouGaikouVisit, 52},
        {&RunNinmujouGaikouLobby, 59},
        {&RunNinmujouGaikouEnterTerritory, 51},
    };
    return kHandlers;
}

void BuildBushouActionOrder() {
    RecordCall("BuildBushouActionOrder");
    CGame& game = GetGameData();
    // The list is built on the first day of a three-day cycle, the same cycle from which
    // RunBushouActionSlice derives its position.
    if (game.GetDayCount() % 3 != 0) return;
    const int player = GetPlayerBushouId();
    // A copy: the list may change while it is walked.
    const RecordIdList<CBushou::kCount> officers = game.officerList;
    int count = 0;
    for (std::size_t n = 0; n < officers.Size() && count < kOrderCapacity; ++n) {
        const CBushou* o = FindBushou(ReadBushouId(officers.At(n)));
        if (o == nullptr || !o->IsValid() || Id(*o) == player || !ActsOnHisOwn(*o)) continue;
        if (o->kind >= 6 && o->kind <= 10) continue;
        game.state.actionOrder[static_cast<std::size_t>(count++)] = o->id;
    }
    // A full list has no room for the end mark; the slice then stops at the capacity instead.
    if (count < kOrderCapacity) game.state.actionOrder[static_cast<std::size_t>(count)] = kOrderEnd;
    // Rounds up, so 27 slices cover the list: 100 officers give 126 / 27 = 4 a slice and are done
    // after 25. An empty list gives 26 / 27 = 0, which switches the slices off.
    game.state.actionSliceSize =
        static_cast<std::uint16_t>(std::clamp((count + kSlicesPerCycle - 1) / kSlicesPerCycle, 0, kSliceMax));
}

SBushouActionContext& GetBushouActionContext() {
    // One context shared by all callers and kept between calls; whoever changes its officer for a
    // side task must put it back, as CompleteForceNinmujou does.
    static SBushouActionContext context;
    return context;
}

void SetBushouActionOfficer(SBushouActionContext& context, int officerId) {
    context.officer = officerId >= 0 && officerId < CBushou::kCount
                          ? &GetGameData().bushous[static_cast<std::size_t>(officerId)]
                          : nullptr;
}

namespace {

std::uint32_t g_handlerHits[kBushouActionHandlerCount] = {};

void OfferToHandlers(SBushouActionContext& context) {
    const BushouActionHandlerEntry* handlers = GetBushouActionHandlers();
    for (int h = 0; h < kBushouActionHandlerCount; ++h) {
        // A switched-off handler is passed over, and the ones after it still get their chance.
        if (IsActionSwitchSet(handlers[h].switchBit)) continue;
        if (handlers[h].handler(context)) {
            ++g_handlerHits[h];
            return;
        }
    }
}

}  // namespace

const std::uint32_t* GetBushouActionHandlerHits() { return g_handlerHits; }
void ClearBushouActionHandlerHits() {
    for (std::uint32_t& hits : g_handlerHits) hits = 0;
}

void RunBushouActionSlice(SBushouActionContext& context) {
    RecordCall("RunBushouActionSlice");
    CGame& game = GetGameData();
    context.sliceSize = std::min<int>(game.state.actionSliceSize, kSliceMax);
    if (context.sliceSize == 0) return;
    // The position follows from the clock and not from the last call: hour 5 on the second day of
    // the cycle is 29, and with slices of 4 that starts at entry 116. An hour without a call
    // therefore leaves its entries out for that cycle.
    const int cycleHour = game.state.hour + game.GetDayCount() % 3 * 24;
    context.position = cycleHour * context.sliceSize;
    for (int n = 0; n < context.sliceSize; ++n) {
        // The capacity is tested first, so the list is never read past its end. Setting the stored
        // size to 0 makes later calls return at once until the next list is built.
        if (context.position >= kOrderCapacity || game.state.actionOrder[static_cast<std::size_t>(context.position)] ==
                                                      kOrderEnd) {
            game.state.actionSliceSize = 0;
            return;
        }
        SetBushouActionOfficer(context, game.state.actionOrder[static_cast<std::size_t>(context.position)]);
        // Asked again because an officer may have changed state since the list was built, even
        // through an earlier officer's action in this slice.
        if (context.officer != nullptr && context.officer->IsValid() && ActsOnHisOwn(*context.officer))
            OfferToHandlers(context);
        ++context.position;
    }
    // Closes the list now when its end falls exactly on the slice's edge, rather than at the next
    // call.
    if (context.position >= kOrderCapacity ||
        game.state.actionOrder[static_cast<std::size_t>(context.position)] == kOrderEnd)
        game.state.actionSliceSize = 0;
}

// ---------------------------------------------------------------------------------------------
// Handlers 0-7

bool TryBushouLeaveForce(SBushouActionContext& context) {
    if (context.officer == nullptr) return false;
    const CBushou& o = *context.officer;
    const CForce* force = FindBushouForce(&o);
    const CBushou* ruler = force != nullptr ? FindBushou(force->GetRulerId()) : nullptr;
    const int post = o.GetPost();
    // Rulers, corps leaders and governors do not leave, nor does anyone whose force has no ruler.
    if (ruler == nullptr || post < 0 || post == kPostRuler || post == kPostGundanLeader || post == kPostTaishu)
        return false;
    const int today = Today();
    if (today < 180 || !IsWanderCycleDay(o) || IsBushouLeaveBlocked(o)) return false;
    const int loyalty = o.GetGauge();
    const int years = GetBushouServiceYears(&o);
    // In his first two years only a loyalty below 60 lets him go. The next line extends this into
    // year 2 while the month is below 6.
    if (years < 2 && loyalty >= 60) return false;
    if (years == 2 && loyalty >= 60 && GetGameData().GetMonth() < 6) return false;
    if (HasBond(&o, ruler)) return false;
    if (const CBushou* p = Player(); p != nullptr) {
        // The player holds back officers bonded to him, but only as leader of their corps or
        // governor of their city.
        const bool hisLeader = p->GetPost() == kPostGundanLeader && p->gundanId == o.gundanId;
        const bool hisGovernor = p->GetPost() == kPostTaishu && p->cityId == o.cityId;
        if ((hisLeader || hisGovernor) && HasBond(&o, p)) return false;
    }
    if (o.GetLocationKind() != kInCity || loyalty >= 85) return false;
    const int d = GetBushouCompatibilityDistance(&o, ruler);
    // With distance 50, trait 2 and loyalty 70 this is 170 + 2 * (10 - 6 - 70) = 38. Each point of
    // loyalty costs 2 and each trait step 6; an unknown trait of -1 adds 6. A result of 100 or
    // more makes leaving certain.
    const int chance = 170 + 2 * (d * 20 / 100 - 3 * TraitOf(o) - loyalty);
    if (SeededRandom(100, 1, Id(o), 0, 0, 0, 0) >= chance) return false;
    CCmdShupponExec leave(Id(o));
    // The turn is used up even when the command is not confirmed, so no later handler sees him in
    // this slice.
    if (leave.Confirm()) (void)leave.Run();
    return true;
}

bool TryBushouWander(SBushouActionContext& context) {
    if (context.officer == nullptr) return false;
    const CBushou& o = *context.officer;
    if (o.GetPost() != kPostWanderer || Today() <= 179 || !IsWanderCycleDay(o) || o.GetLocationKind() != kInCity)
        return false;
    const int home = o.GetCityId();
    const CCity* homeCity = FindCity(home);
    const int homeRuler = GetCityRulerId(homeCity);
    // An officer whose city has a barred ruler goes on without a draw. Otherwise a greater
    // distance makes moving likelier: 0 lets draws up to 5 through, 40 lets draws up to 45
    // through. No ruler counts as distance 0.
    if (!IsRulerBarred(o, homeRuler)) {
        const CBushou* ruler = FindBushou(homeRuler);
        const int h = ruler != nullptr ? GetBushouCompatibilityDistance(&o, ruler) : 0;
        if (SeededRandom(100, 1, Id(o), 0, 0, 0, 0) > h + 5) return false;
    }
    const CityIdList* neighbours = GetCityRinsetsuList(homeCity);
    std::vector<int> best;
    int bestClass = -1;
    for (int c = 0; c < CCity::kCount; ++c) {
        const CCity* city = FindCity(c);
        if (city == nullptr || !city->IsValid()) continue;
        const int ruler = GetCityRulerId(city);
        if (IsRulerBarred(o, ruler)) continue;
        const bool near = neighbours != nullptr && neighbours->Contains(static_cast<std::uint16_t>(c));
        // The classes are 1 for a far city and 3 for a near one, with 4 more for the listed
        // officers where officer 610 rules. A far city of that kind has 5 and so beats an ordinary
        // neighbour.
        const int cls = 4 * (OneOfTheHouseOfSix(Id(o)) && ruler == kOldMaster ? 1 : 0) + (near ? 3 : 1);
        if (cls > bestClass) {
            // A better class throws out the cities gathered so far, so the draw below is among
            // equals of the highest class.
            bestClass = cls;
            best.clear();
        }
        if (cls == bestClass) best.push_back(c);
    }
    if (best.empty()) return false;
    const int target = best[static_cast<std::size_t>(SeededRandom(static_cast<int>(best.size()), 1, Id(o), 0, 0, 0, 0))];
    // The home city takes part in the search like the others; drawing it means he stays, and the
    // next handlers are tried.
    if (target == home) return false;
    return MoveTo(o, target, -1);
}

bool TryBushouRequestItem(SBushouActionContext& context) {
    const CBushou* p = Player();
    if (context.officer == nullptr || p == nullptr) return false;
    const CBushou& o = *context.officer;
    if (!TimerAEndsSoon(o) || !MayCallOnPlayer(o, *p)) return false;
    std::vector<int> items;
    for (const CItem& item : GetGameData().items)
        if (item.IsValid() && item.GetOwnerId() == Id(*p) && item.valueA <= 1200) items.push_back(item.id);
    // The empty test comes first, so the draw for an item has at least one to choose from. Only
    // draws of 0 to 2 bring him to the door.
    if (items.empty() || SeededRandom(100, 1, Id(o), 41, 0, 0, 0) > 2) return false;
    const int at = SeededRandom(static_cast<int>(items.size()), 1, Id(o), 42, 0, 0, 0);
    RunBushouVisit(Id(*p), Id(o), 3, items[static_cast<std::size_t>(at)]);
    return true;
}

bool TryBushouIntroduce(SBushouActionContext& context) {
    const CBushou* p = Player();
    if (context.officer == nullptr || p == nullptr) return false;
    const CBushou& o = *context.officer;
    // At most three introductions may be in use at once. RunBushouVisit tests this again after the
    // player has received him.
    if (o.GetLocationKind() != kInCity || !TimerAEndsSoon(o) || CountPlayerIntroductionsInUse() >= 3) return false;
    std::vector<CBushou*> known;
    ListIntroducibleBushou(Id(*p), Id(o), &known);
    if (known.empty() || !MayCallOnPlayer(o, *p)) return false;
    const int stamp = GetGameData().player.GetDayStampA(o.id);
    if (SeededRandom(100, 1, Id(o), stamp, 0, 0, 0) >= 5) return false;
    RunBushouVisit(Id(*p), Id(o), 2, -1);
    return true;
}

bool TryBushouJoinPlayerAction(SBushouActionContext& context) {
    const CBushou* p = Player();
    if (context.officer == nullptr || p == nullptr) return false;
    const CBushou& o = *context.officer;
    const int post = o.GetPost();
    if (LetterOf(o) != nullptr || (post >= kFirstUnservingPost && post <= kLastUnservingPost)) return false;
    // The first test keeps two officers without a force, both at -1, from counting as comrades.
    if (GetBushouForceId(&o) < 0 || GetBushouForceId(&o) != GetBushouForceId(p)) return false;
    const CNinmujou* letter = LetterOf(*p);
    // The player must hold a letter with its flag set and himself as its first officer; the
    // joining officer must have none.
    if (letter == nullptr || letter->letterFlag == 0 || letter->GetBushouId(0) != Id(*p)) return false;
    const int behavior = p->behaviorId;
    if (behavior < 0 || behavior >= CBushouBehavior::kCount) return false;
    // A negative entry is a free officer slot. The slot search further down uses its result
    // without an end test, so it depends on this check having found one.
    const CBushouBehavior& action = GetGameData().bushouBehaviors[static_cast<std::size_t>(behavior)];
    if (std::none_of(action.bushouId.begin(), action.bushouId.end(), [](std::int16_t s) { return s < 0; }))
        return false;
    if (!CanVisitPlayer(o, *p) || !IsInCity(o, p->GetPresentCityId()) || !IsBushouIdle(Id(o))) return false;
    const bool favoured = IsPlayerTimerActiveD(&o) || IsPlayerTimerActiveA(&o);
    const int bond = GetBushouKizunaId(&o, p);
    if (bond < 0 && !favoured) return false;
    const int w = bond < 0 ? 0 : GetKizunaLevel(bond);
    // Out of 1000: a favoured officer with a level 2 bond has 300 + 200 + 10 = 510, one with a
    // level 0 bond and no timer only 10.
    if (SeededRandom(1000, 1, Id(o), letter->id, 0, 0, 0) >= (favoured ? 300 : 0) + 100 * w + 10) return false;
    // He takes the action's free officer slot.
    CBushouBehavior& joined = GetGameData().bushouBehaviors[static_cast<std::size_t>(behavior)];
    *std::find_if(joined.bushouId.begin(), joined.bushouId.end(), [](std::int16_t s) { return s < 0; }) =
        static_cast<std::int16_t>(Id(o));
    // The link is kept on both sides: the action lists the officer, and the officer names the
    // action.
    context.officer->behaviorId = static_cast<std::int16_t>(behavior);
    return true;
}

bool TryBushouVisitPlayer(SBushouActionContext& context) {
    const CBushou* p = Player();
    if (context.officer == nullptr || p == nullptr) return false;
    const CBushou& o = *context.officer;
    if (!MayCallOnPlayer(o, *p)) return false;
    const bool timerD = IsPlayerTimerActiveD(&o);
    // A running timer D stands in for the relation level of 5 that is otherwise needed.
    if (!timerD && GetBushouRelationLevel(&o, p) < 5) return false;
    const bool atCeiling = o.GetIntimacy(Id(*p)) >= GetRelationFactor(&o, p);
    // Out of 1000 the limit is 3, or 5 once his intimacy has reached the relation factor; timer D
    // raises these to 103 and 105.
    if (SeededRandom(1000, 1, Id(o), 0, 0, 0, 0) >= (atCeiling ? 5 : 3) + (timerD ? 100 : 0)) return false;
    RunBushouVisit(Id(*p), Id(o), 1, -1);
    return true;
}

bool TryCompleteNinmujou(SBushouActionContext& context) { return CompleteNinmujouIfAchieved(context.officer); }

bool TryBushouReturnHome(SBushouActionContext& context) {
    if (context.officer == nullptr) return false;
    const CBushou& o = *context.officer;
    // An officer with a letter is left to the mission handlers that follow in the table.
    if (o.GetState() != kServing || LetterOf(o) != nullptr) return false;
    const int home = o.GetCityId();
    switch (o.GetLocationKind()) {
        case kInCity:
            // Only an officer already at home returns false. Away from home his turn ends even if
            // he is busy and no move is ordered.
            if (o.GetPresentCityId() == home) return false;
            if (IsBushouIdle(Id(o))) (void)MoveTo(o, home, -1);
            return true;
        case kWithArmy:
            (void)TravelToCity(o, home);
            // The result of the move is not used: TravelToCity says false for an army already
            // heading home, and his turn is over all the same.
            return true;
        default: return true;
    }
}

// ---------------------------------------------------------------------------------------------
// Completion, visits and meeting places

bool CompleteNinmujouIfAchieved(CBushou* officer) {
    if (officer == nullptr) return false;
    const CNinmujou* letter = LetterOf(*officer);
    // Letters of kinds 50 to 56 are not completed by this path, whatever their goal says.
    if (letter == nullptr || (letter->letterKind >= 50 && letter->letterKind <= 56)) return false;
    if (!IsNinmujouAchieved(letter)) return false;
    (void)RunNinmujouCompletion(Id(*officer), letter->id);
    return true;
}

bool CompleteForceNinmujou(SBushouActionContext& context, int forceId) {
    if (forceId < 0 || forceId >= CForce::kCount) return false;
    // The loop puts other officers into the context, so the caller's state is copied first and
    // restored at the end.
    const SBushouActionContext kept = context;
    const int player = GetPlayerBushouId();
    bool last = false;
    for (CBushou& o : GetGameData().bushous) {
        if (!o.IsValid() || Id(o) == player || GetBushouForceId(&o) != forceId) continue;
        context.officer = &o;
        // Overwritten for each officer, so the result tells only about the last one tried, not
        // whether any letter was completed.
        last = TryCompleteNinmujou(context);
    }
    context = kept;
    return last;
}

namespace {

// The player's side of a visit to his officer: the question, a refusal, or the greeting. False
// when he refused.
bool ReceiveAtPlayer(const CBushou& player, CBushou& visitor) {
    CMessageManager& m = GetMessageManager();
    // The layers stay hidden when the visitor is received, and RunBushouVisit shows them again at
    // the end. A refusal has to restore them here, because that function then returns at once.
    ShowMainScreenLayers(false, false);
    PlayOfficerVoice(kVoiceVisit, Id(visitor), Id(player), nullptr);
    m.ClearArgs();
    m.SetBushouArgs(kHouseholdSpeaker, Id(player), Id(visitor), -1, -1);
    if (!GetMessageWin().AskYesNo(Text(kMsgVisitAsk))) {
        GetMessageWin().ShowSpeakerMessage(kHouseholdSpeaker, Text(kMsgVisitRefused));
        const CNinmujou* letter = LetterOf(visitor);
        // Only a letter of kind 21 or 22 aimed at the player himself is affected by the refusal:
        // the visit state goes back to 0, and the visitor's force moves from state 0 to 4. Other
        // force states are kept.
        if (letter != nullptr && (letter->letterKind == 21 || letter->letterKind == 22) &&
            letter->GetTargetWord(0) == Id(player)) {
            SetBushouGaikouVisitState(visitor, 0);
            const int force = GetBushouForceId(&visitor);
            if (GetPlayerForceState(force) == 0) SetPlayerForceState(force, 4);
        }
        StartBushouWait(Id(visitor), Id(player), true);
        ShowMainScreenLayers(true, false);
        return false;
    }
    // Pushed only after the visitor is let in and popped at the end of RunBushouVisit, so a
    // refusal leaves the background stack as it was.
    if (CStillBgWinMgr* stills = GetStillBgWinMgr())
        (void)stills->PushBackground(GetBushouMeetingBackground(Id(player), Id(visitor)), 0);
    m.ClearArgs();
    m.SetBushouArgs(Id(player), Id(visitor), -1, -1, -1);
    // Must be read before RunBushouVisit marks the two as acquainted, or a stranger would get the
    // greeting of a known visitor.
    if (visitor.KnowsBushou(Id(player))) {
        PlayOfficerVoice(kVoiceKnown, Id(visitor), Id(player), nullptr);
        GetMessageWin().ShowMessage(Text(kMsgKnownGreeting));
    } else {
        PlayOfficerVoice(kVoiceStranger, Id(visitor), Id(player), nullptr);
        GetMessageWin().ShowSpeakerMessage(Id(visitor), Text(kMsgStrangerGreeting));
        GetMessageWin().ShowMessage(Text(kMsgStrangerIntro));
        GetMessageWin().ShowSpeakerMessage(Id(player), Text(kMsgStrangerAnswer));
    }
    GetMessageWin().CloseMessage(true);
    return true;
}

}  // namespace

void RunBushouVisit(int visited, int visitor, int kind, int item) {
    CBushou* host = FindBushou(visited);
    CBushou* guest = FindBushou(visitor);
    if (host == nullptr || guest == nullptr) return;
    const bool toPlayer = visited == GetPlayerBushouId();
    if (toPlayer) {
        // A refusal ends the visit before acquaintance is recorded or any visit action runs.
        if (!ReceiveAtPlayer(*host, *guest)) return;
        if (kind == 2) {
            // The conditions for an introduction are tested again here, as this function can be
            // called with kind 2 from elsewhere. If one fails, the visit goes on as kind 1 rather
            // than being dropped.
            std::vector<CBushou*> known;
            ListIntroducibleBushou(visited, visitor, &known);
            if (CountPlayerIntroductionsInUse() >= 3 || !IsPlayerTimerActiveA(guest) || known.empty()) kind = 1;
        }
        // A visit about an item needs a valid item id; without one it too becomes kind 1.
        if (kind == 3 && (item < 0 || item >= CItem::kCount)) kind = 1;
    }
    // Acquaintance is recorded both ways, and only when both ids lie within the relation range;
    // otherwise the visit goes on unrecorded.
    if (visited < CBushou::kRelationCount && visitor < CBushou::kRelationCount) {
        guest->SetKnowsBushou(visited, true);
        host->SetKnowsBushou(visitor, true);
    }
    // A call on the player's officer is announced as a visit, the sub-action's kind its index.
    if (toPlayer) (void)RequestOfficerAction(kVisitAction, visitor, kind, 0, 1);
    // The mission work (recruitment 0, investigation 4, invitation 5, persuasion 6) is carried out
    // on any officer; the other kinds are calls on the player's officer.
    const bool mission = kind == 0 || kind == 4 || kind == 5 || kind == 6;
    if (mission || toPlayer) RunHoumonVisitType(kind, visitor, visited, item);
    if (toPlayer) {
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
        ShowMainScreenLayers(true, false);
    }
}

bool IsBushouAtMeetingPlace(int officerId, int cityId, int armyId) {
    const CBushou* o = FindBushou(officerId);
    if (o == nullptr) return false;
    const int kind = o->GetLocationKind();
    // Location kinds 0 to 2 are judged by the city alone, and the army id plays no part. With an
    // army it is the reverse.
    if (kind >= 0 && kind <= 2) return cityId >= 0 && cityId < CCity::kCount && o->GetPresentCityId() == cityId;
    if (kind != kWithArmy || armyId < 0 || armyId >= CGunzei::kCount) return false;
    const int own = ReadGunzeiId(o->gunzeiOrButaiId);
    if (own < 0) return false;
    if (own == armyId) return true;
    const CGunzeiFunc* mine = GetGunzeiFunc(static_cast<std::uint32_t>(own));
    const CGunzeiFunc* theirs = GetGunzeiFunc(static_cast<std::uint32_t>(armyId));
    if (mine == nullptr || theirs == nullptr) return false;
    // Besides sharing the army, contact is enough, friendly or hostile. Only the contact lists of
    // the officer's own army are searched.
    const auto& near = mine->friendlyContacts;
    const auto& far = mine->hostileContacts;
    return std::find(near.begin(), near.end(), theirs) != near.end() ||
           std::find(far.begin(), far.end(), theirs) != far.end();
}
