// The officer-action request and the quest progress (see officer_action.h).
#include "turn/officer_action.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "app/call_log.h"
#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/game.h"
#include "data/item.h"
#include "events/story/event_runner.h"
#include "events/story/event_manager.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_relations.h"
#include "rules/city_values.h"
#include "rules/officer_meetings.h"
#include "rules/player.h"
#include "rules/player_record.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "rules/town_meetings.h"
#include "stage/routes/map_routes.h"
#include "turn/quest_fields.h"
#include "turn/quest_offer.h"

namespace qf = quest_fields;

namespace {

constexpr int kQuestKinds = 10;
constexpr int kPlaceCount = 2500;
constexpr int kCityCount = 60;
// As a bound, 20 or more means that no limit is set; as an officer's post, it means that he has
// none.
constexpr int kPostBound = 20;
// The one quest id for which CheckQuestFailure does not look at the owner of the target city.
constexpr int kQuestNoOwnerTest = 33;

// Officer states and location kinds as the quests read them.
constexpr int kStateUnseen = 0;
constexpr int kStateFree = 2;
constexpr int kStateServing = 3;
constexpr int kStateCaptive = 4;
constexpr int kStateDead = 5;
constexpr int kInCity = 0;
constexpr int kVisiting = 2;
constexpr int kMarching = 3;
constexpr int kInUnit = 4;

// Quest states.
constexpr int kAccepted = 0;
constexpr int kFailed = 3;
constexpr int kReportDue = 4;

// Action kinds the steps answer to.
constexpr int kActionGiverMet = 8;
constexpr int kActionReport = 13;

// Outcomes of the end of a quest.
constexpr int kEndSilent = 0;
constexpr int kEndConditionsLost = 1;
constexpr int kEndFailed = 2;
constexpr int kEndGiverGone = 4;
constexpr int kEndGiverEnemy = 5;
constexpr int kEndTargetOwner = 6;

// The only action kind that can carry out the second step of quest kinds 1 and 9; see
// ScheduledActionDue.
constexpr int kSearchKind = 10;
constexpr int kItemFixed = 2;

CPlayer& Player() { return GetGameData().player; }
int ActionToday() { return GetGameData().GetDayCount(); }
// The quest fields are stored unsigned, so an empty value of 65535 becomes -1 and fails the tests
// for 0 or more.
int Signed(std::uint16_t v) { return static_cast<std::int16_t>(v); }

int RunningQuestId() {
    const int q = qf::QuestId(Player());
    // An id at or above the number of quests means that no quest is running.
    return q < CQuest::kCount ? q : -1;
}
const CQuest* RunningQuest() {
    const int q = RunningQuestId();
    return q < 0 ? nullptr : &GetGameData().quests[static_cast<std::size_t>(q)];
}
// Without a quest the state reads as -1, which equals none of the quest states, so callers need no
// test of their own.
int State() { return RunningQuestId() < 0 ? -1 : qf::QuestState(Player()); }
void SetState(int s) { qf::QuestState(Player()) = static_cast<std::uint8_t>(s); }
CBushou* Giver() { return FindBushou(ReadBushouId(qf::QuestGiver(Player()))); }

// The officer's post lies in [min, max]; a bound of 20 or more is not set, and an officer
// without a post fails a set lower bound.
bool PostInRange(const CBushou* o, int min, int max) {
    if (o == nullptr) return false;
    const int post = o->post;
    // With min 5 an officer at post 3 fails, and so does one without a post. With only max 5 set,
    // post 6 fails but an officer without a post passes.
    if (min < kPostBound && (post >= kPostBound || post < min)) return false;
    return max >= kPostBound || post >= kPostBound || post <= max;
}

// The step entries by quest kind.
using StepTest = bool (*)(int);
bool Never(int /*kind*/) { return false; }

bool Always(int /*kind*/) { return true; }

struct SQuestSteps {
    StepTest first;
    StepTest second;
};
// The row is the quest kind. The first test is asked in the accepted state, the second in state 1
// or 2. Kinds 3 to 8 never advance through these steps, and kind 9 works like kind 1.
constexpr std::array<SQuestSteps, kQuestKinds> kQuestSteps = {{
    {ArrivedAtTarget, Always},
    {InTargetCity, ScheduledActionDue},
    {ArmyAtTarget, Always},
    {Never, Never},
    {Never, Never},
    {Never, Never},
    {Never, Never},
    {Never, Never},
    {Never, Never},
    {InTargetCity, ScheduledActionDue},
}};

const SQuestSteps* StepsOfRequest() {
    // The kind comes from the request, where an override may replace the quest's own, and it can
    // lie outside the table.
    const int kind = GetRequestQuestKind();
    return kind >= 0 && kind < kQuestKinds ? &kQuestSteps[static_cast<std::size_t>(kind)] : nullptr;
}

void RunQuestEvent(int n) {
    // Both event slots are filled before the script starts: the giver in slot 0 and the target
    // officer, override included, in slot 1.
    SetEventContextSlot(0, ReadBushouId(qf::QuestGiver(Player())));
    SetEventContextSlot(1, GetRequestTargetOfficer());
    (void)StartCommandScript(n);
}

bool TrySecondStep(int kind) {
    const int state = State();
    const SQuestSteps* steps = StepsOfRequest();
    const CQuest* q = RunningQuest();
    // The step's test comes last because ScheduledActionDue can mark the quest as failed; it must
    // not be asked in a state where the step does not apply.
    if ((state != 1 && state != 2) || steps == nullptr || q == nullptr || !steps->second(kind)) return false;
    RunQuestEvent(qf::SecondStepEvent(*q));
    return true;
}

bool TryFirstStep(int kind) {
    const SQuestSteps* steps = StepsOfRequest();
    const CQuest* q = RunningQuest();
    if (State() != kAccepted || steps == nullptr || q == nullptr || !steps->first(kind)) return false;
    // No state is set here. TrySecondStep reads it again after the event, so the second event
    // follows in the same request only if the state is then 1 or 2. The result stays true either
    // way, because the first step ran.
    RunQuestEvent(qf::FirstStepEvent(*q));
    (void)TrySecondStep(kind);
    return true;
}

bool TargetCityFails(const CQuest& q) {
    const int place = GetRequestTargetPlace();
    // Places from 60 up are not cities and have no owner to test.
    if (place < 0 || place >= kCityCount) return false;
    const int force = GetCityForceIdById(place);
    const int own = GetPlayerForceId();
    // A city without a force fails the demand for the player's own force, but passes the demand
    // for a city that is not his.
    if (qf::TargetOwnForce(q) != 0 && (force < 0 || force != own)) return true;
    return qf::TargetHostileForce(q) != 0 && force >= 0 && force == own;
}

bool QuestItemLost() {
    const int id = ReadRecordId(Signed(qf::QuestItem(Player())), CItem::kCount);
    // A quest without an item cannot lose it.
    if (id < 0) return false;
    const CItem& item = GetGameData().items[static_cast<std::size_t>(id)];
    const int holder = item.GetOwnerId();
    // The item counts as lost when a force holds it, when an officer other than the player owns
    // it, or when its hold state is 2. An item without an owner is still fine.
    return ReadForceId(item.holderPlace) >= 0 || (holder >= 0 && holder != GetPlayerBushouId()) ||
           item.holdState == kItemFixed;
}

bool GiverServiceLost(const CQuest& q, const CBushou* giver) {
    const int giverForce = giver == nullptr ? -1 : GetBushouForceId(giver);
    // The two demands are independent. The first wants the giver in the player's force, the second
    // wants him in service, and a giver who cannot be found fails whichever applies.
    if (qf::GiverSameForce(q) != 0 && (giverForce < 0 || giverForce != GetPlayerForceId())) return true;
    return qf::GiverMayBeFree(q) == 0 && (giver == nullptr || giver->GetState() != kStateServing);
}

bool PostsFail(const CQuest& q, const CBushou* player, const CBushou* giver) {
    const auto first = [&](const CBushou* o) { return PostInRange(o, qf::PlayerPostMin(q), qf::PlayerPostMax(q)); };
    const auto second = [&](const CBushou* o) { return PostInRange(o, qf::GiverPostMin(q), qf::GiverPostMax(q)); };
    // In either order, the player and the giver must each fit at least one of the two ranges.
    // Otherwise the first range is for the player and the second for the giver.
    if (qf::EitherOrder(q) != 0) return !(first(player) || second(player)) || !(first(giver) || second(giver));
    return !first(player) || !second(giver);
}

}  // namespace

SOfficerActionRequest& GetOfficerActionRequest() {
    static SOfficerActionRequest request;
    return request;
}

SOfficerActionRequest& ResetOfficerActionRequest() {
    SOfficerActionRequest& r = GetOfficerActionRequest();
    r = SOfficerActionRequest{};
    return r;
}

// Records the call, fills the shared request afresh and then lets EvaluateOfficerAction find what
// it sets off. A meeting is arranged only when something was set off.
bool SubmitOfficerAction(int kind, int actor, int qualifyingIndex, int arrangeMeeting, int playerVisits,
                         int mustQualify, int chance) {
    std::string line = "OfficerAction";
    for (const int v : {kind, actor, qualifyingIndex, arrangeMeeting, playerVisits, mustQualify, chance})
        line += " " + std::to_string(v);
    GetOfficerActionLog().push_back(std::move(line));
    SOfficerActionRequest& r = GetOfficerActionRequest();
    // The event value is the one field that outlives the reset. The overrides for kind, officer
    // and place go back to their defaults with each new request.
    const std::int32_t kept = r.eventValue;
    r = SOfficerActionRequest{};
    r.eventValue = kept;
    r.actor = actor;
    r.arrangeMeeting = arrangeMeeting != 0 ? 1 : 0;
    r.playerVisits = playerVisits != 0 ? 1 : 0;
    // Only 0 to 9 are valid; any other index skips the qualifying draw and leaves the actor
    // unqualified.
    const int index = qualifyingIndex >= 0 && qualifyingIndex <= 9 ? qualifyingIndex : -1;
    if (actor >= 0 && actor < CBushou::kCount && index >= 0 && QualifyActor(chance, actor)) {
        r.qualified = 1;
        r.unqualified = 0;
        r.qualifyingIndex = index;
        r.qualifyingChance = chance;
    }
    // An actor who had to qualify and did not stops the request before any quest step is tried.
    if (mustQualify != 0 && r.qualified == 0) return false;
    if (!EvaluateOfficerAction(kind)) return false;
    const int player = GetPlayerBushouId();
    if (r.arrangeMeeting != 0 && player >= 0 && FindBushou(actor) != nullptr) {
        // The first officer given is the one who pays the visit.
        if (r.playerVisits != 0) ArrangeMeeting(player, actor, 1);
        else ArrangeMeeting(actor, player, 1);
    }
    return true;
}

std::vector<std::string>& GetOfficerActionLog() {
    static std::vector<std::string> log;
    return log;
}

bool RequestOfficerAction(int kind, int actor, int qualifyingIndex, int arrangeMeeting, int mustQualify) {
    return SubmitOfficerAction(kind, actor, qualifyingIndex, arrangeMeeting, 1, mustQualify, 100);
}

// Index -1 skips the qualifying draw, and mustQualify is 0, so the actor's qualification plays no
// part.
bool RequestOfficerActionCheck(int kind, int actor) { return SubmitOfficerAction(kind, actor, -1, 0, 1, 0, 100); }

bool EvaluateOfficerAction(int kind) {
    // The order is report, second step, first step, new offer, and the first that applies ends the
    // search. TryFirstStep tries the second step itself, so asking for it earlier does not hold up
    // a quest that has just advanced.
    if (IsQuestReportDue(kind) && CanReportQuest()) {
        // The report event runs before FinishQuest, because it takes the giver and the target
        // officer from the running quest.
        if (const CQuest* q = RunningQuest()) RunQuestEvent(qf::ReportEvent(*q));
        FinishQuest();
        return true;
    }
    if (TrySecondStep(kind)) return true;
    if (TryFirstStep(kind)) return true;
    return TryOfferQuest(kind);
}

void RunDailyQuestCheck() {
    RecordCall("RunDailyQuestCheck");
    // A quest that ends here is not also advanced on the same day.
    if (RunningQuestId() < 0 || CheckQuestFailure()) return;
    (void)SubmitOfficerAction(kActionDayTurn, -1, -1, 0, 1, 0, 100);
}

bool CheckQuestFailure() {
    const CQuest* q = RunningQuest();
    if (q == nullptr) return false;
    // The state is read once for all the tests below, and the first reason found decides which
    // outcome is passed on.
    const int state = State();
    if (state == kFailed) {
        EndPlayerQuest(kEndFailed);
        return true;
    }
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) {
        EndPlayerQuest(kEndSilent);
        return true;
    }
    const CBushou* giver = Giver();
    // A missing giver passes this block; GiverServiceLost below decides whether the quest can go
    // on without him.
    if (giver != nullptr) {
        const int s = giver->GetState();
        if (s == kStateUnseen || s == kStateCaptive || s == kStateDead) {
            EndPlayerQuest(kEndGiverGone);
            return true;
        }
        if (IsFoeLinked(player, giver)) {
            EndPlayerQuest(kEndGiverEnemy);
            return true;
        }
    }
    // The owner of the target city is looked at for every city, the first one included.
    if (RunningQuestId() != kQuestNoOwnerTest && state != kReportDue && TargetCityFails(*q)) {
        EndPlayerQuest(kEndTargetOwner);
        return true;
    }
    if (QuestItemLost()) {
        EndPlayerQuest(kEndFailed);
        return true;
    }
    if (GiverServiceLost(*q, giver)) {
        EndPlayerQuest(kEndConditionsLost);
        return true;
    }
    // The posts are tested only until the report is due, so a promotion after that does not spoil
    // the quest. The item and the giver's service were still tested above.
    if (state == kReportDue) return false;
    if (PostsFail(*q, player, giver)) {
        EndPlayerQuest(kEndConditionsLost);
        return true;
    }
    return false;
}

int GetRequestQuestKind() {
    const CQuest* q = RunningQuest();
    if (q == nullptr) return -1;
    // An override of 0 to 9 replaces the quest's own kind for this request; any other value is
    // ignored.
    const int o = GetOfficerActionRequest().kindOverride;
    return o >= 0 && o < kQuestKinds ? o : qf::Kind(*q);
}

int GetRequestTargetOfficer() {
    if (RunningQuestId() < 0) return -1;
    const int o = GetOfficerActionRequest().officerOverride;
    return o >= 0 && o < CBushou::kCount ? o : ReadBushouId(qf::QuestTargetOfficer(Player()));
}

int GetRequestTargetPlace() {
    if (RunningQuestId() < 0) return -1;
    const int o = GetOfficerActionRequest().placeOverride;
    if (o >= 0 && o < kPlaceCount) return o;
    // Places run from 0 to 2499; the first 60 are the cities, and anything outside reads as -1.
    const int place = Signed(qf::QuestTargetPlace(Player()));
    return place >= 0 && place < kPlaceCount ? place : -1;
}

bool IsEventRunning() { return IsStoryEventRunning(); }

bool IsQuestReportDue(int kind) {
    if (State() != kReportDue) return false;
    const CBushou* giver = Giver();
    // A giver who is free or serving must be met in person: the action has to be kind 8 with him
    // as its actor. Without such a giver, the turn of the day or the report action is enough.
    if (giver != nullptr && (giver->GetState() == kStateFree || giver->GetState() == kStateServing))
        return kind == kActionGiverMet && GetOfficerActionRequest().actor == giver->id;
    return kind == kActionDayTurn || kind == kActionReport;
}

bool CanReportQuest() {
    const CBushou* giver = Giver();
    if (giver == nullptr) {
        // A missing giver marks the quest as failed, and the next CheckQuestFailure then ends it.
        // The other refusals leave the state alone, so the report can be tried again.
        SetState(kFailed);
        return false;
    }
    const int s = giver->GetState();
    if (s == kStateCaptive || s == kStateDead) return false;
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return false;
    const int where = player->GetLocationKind();
    if (where != kInCity && where != kVisiting) return false;
    // A free or serving giver has to be within the player's reach. For the states left over, the
    // player must be in the city the quest came from.
    if (s == kStateFree || s == kStateServing) return CanApproachBushouInCity(player->id, giver->id, kCityCount, nullptr);
    const int origin = Signed(qf::QuestOriginPlace(Player()));
    return origin >= 0 && origin == player->GetPresentCityId();
}

void FinishQuest() {
    if (GetPlayerBushou() == nullptr) return;
    // The quest id is read before the quest ends, because it is still needed to mark the quest as
    // finished.
    const int q = RunningQuestId();
    EndPlayerQuest(kEndSilent);
    qf::MarkQuestFinished(Player(), q);
}

bool ArrivedAtTarget(int kind) {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr || kind != kActionGiverMet) return false;
    const int city = player->GetPresentCityId();
    if (city < 0) return false;
    // A target officer takes precedence over the place: he must be in the player's city and be the
    // actor just met. The target place is then not looked at.
    if (const CBushou* target = FindBushou(GetRequestTargetOfficer()))
        return target->GetPresentCityId() == city && GetOfficerActionRequest().actor == target->id;
    const int place = GetRequestTargetPlace();
    // Without an officer or a target city, any city will do.
    return place < 0 || place >= kCityCount || place == city;
}

bool InTargetCity(int kind) {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr || kind != kActionTenDayBegun || player->GetLocationKind() != kInCity) return false;
    const int city = player->GetPresentCityId();
    return city >= 0 && city == GetRequestTargetPlace();
}

bool ArmyAtTarget(int kind) {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr || kind != kActionDayTurn) return false;
    const int where = player->GetLocationKind();
    // The player must be on the march or in a unit, and it is his army's position that counts, not
    // his own city.
    if (where != kMarching && where != kInUnit) return false;
    const int place = GetRequestTargetPlace();
    const int army = GetBushouGunzeiId(player);
    return place >= 0 && army >= 0 && IsArmyAtPlace(army, place);
}

bool ScheduledActionDue(int kind) {
    const CBushou* player = GetPlayerBushou();
    const CQuest* q = RunningQuest();
    if (player == nullptr || q == nullptr || kind != kActionDayTurn) return false;
    const int id = player->behaviorId;
    if (id < 0 || id >= CBushouBehavior::kCount) return false;
    const CBushouBehavior& action = GetGameData().bushouBehaviors[static_cast<std::size_t>(id)];
    if (action.kind >= CBushouBehavior::kKindCount) return false;
    // Any other valid action kind found at the turn of the day fails the quest at once. Having no
    // action only returns false.
    if (action.kind != kSearchKind) {
        SetState(kFailed);
        return false;
    }
    // Days left until the action is due, with an overdue action counted as 0. On the last day or
    // later, the step always succeeds.
    const int r = std::max(static_cast<int>(action.dueDay) - ActionToday(), 0);
    if (r <= 1) return true;
    if (qf::GiverMode(*q) != 0 || r > 10) return false;
    // A draw of the quest's own, so that a reloaded game decides alike.
    const int chance = std::min((10 - r) * 20, 100);
    return SeededRandom(100, 1, RunningQuestId(), 0, 0, 0, 0) < chance;
}
