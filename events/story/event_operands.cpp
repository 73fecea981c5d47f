/*
 * Turns the operand words of story events into record ids, answering -1 where a word names
 * nothing. Two file-level pointers hold the slot views of the entry being evaluated and of the one
 * running; candidate words are looked up there, so they give an id only while one of the two is
 * set. The other escapes read the player's record, his current action, his quest or the pending
 * request anew at each call, so a result holds just for that moment. Plain words for forces,
 * cities, items and places end in one shared range test.
 */
#include "events/story/event_operands.h"

#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/item.h"
#include "data/story_fields.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/force_names.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "turn/officer_action.h"
#include "turn/quest_fields.h"

namespace {

constexpr int kOperandCandidates = 4;
constexpr std::uint8_t kLocationWithOfficer = 2;

const EventSlotView* g_evaluatedSlot = nullptr;
const EventSlotView* g_runningSlot = nullptr;

// The compare is unsigned, so -1 arrives as 4294967295 and fails it just like an id that is too
// large.
int IdBelow(std::uint32_t v, std::uint32_t count) { return v < count ? static_cast<int>(v) : -1; }

int PlayerLocationOfficer() {
    const CBushou* player = GetPlayerBushou();
    // The id field is read as an officer only under location kind 2; under another kind its number
    // must not be taken for one.
    if (player == nullptr || player->locationKind != kLocationWithOfficer) return -1;
    return ReadBushouId(player->gunzeiOrButaiId);
}

int BehaviorPartner() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return -1;
    const int action = ReadRecordId(player->behaviorId, CBushouBehavior::kCount);
    if (action < 0) return -1;
    const CBushouBehavior& b = GetGameData().bushouBehaviors[static_cast<std::size_t>(action)];
    const int leader = ReadBushouId(b.bushouId[0]);
    for (int n = 1; n <= 2; ++n) {
        const int id = b.GetBushouId(n);
        // The leader can stand among the members too. With leader 12 and members 12 and 30, the
        // first is passed over and 30 is the answer if his workKind is 0.
        if (id < 0 || id == leader) continue;
        if (GetGameData().bushous[static_cast<std::size_t>(id)].workKind == 0) return id;
    }
    return -1;
}

int Candidate(int n) {
    const EventSlotView* view = g_evaluatedSlot != nullptr ? g_evaluatedSlot : g_runningSlot;
    if (view == nullptr) return -1;
    int seen = 0;
    for (const EventCandidate& c : view->candidates) {
        if (c.kind != 0 || c.eventId != view->eventId) continue;
        // Only candidates that passed the filter are counted, so word 1004 (n = 1) finds the
        // second officer of this event, wherever he stands in the span.
        if (seen++ == n) return c.id;
    }
    return -1;
}

}  // namespace

void SetEvaluatedEventSlot(const EventSlotView* view) { g_evaluatedSlot = view; }
void SetRunningEventSlot(const EventSlotView* view) { g_runningSlot = view; }

int ResolveConditionOfficer(std::uint32_t operand) {
    // This test comes before the escapes, so they can be reached only while CBushou::kCount is
    // above 1006.
    if (operand >= CBushou::kCount) return -1;
    switch (operand) {
        case kOperandPlayerOfficer: return GetPlayerBushouId();
        case kOperandPlayerLocationTarget: return PlayerLocationOfficer();
        case kOperandBehaviorPartner: return BehaviorPartner();
        default: break;
    }
    if (operand >= kOperandCandidate0 && operand < kOperandCandidate0 + kOperandCandidates)
        return Candidate(static_cast<int>(operand - kOperandCandidate0));
    return static_cast<int>(operand);
}

int ResolveEventOfficer(const EventOfficerSlots& slots, std::uint32_t slot) {
    if (slot < slots.size()) return slots[slot];
    if (slot == kEventSlotPlayer) return ReadBushouId(GetGameData().player.bushouId);
    return -1;
}

int ResolveCommandOfficer(const EventOfficerSlots& slots, std::uint32_t operand) {
    if (operand == 0xFFFFFFFFu) return -1;
    // 1303 reads slot 3, 1310 the player's officer, and 1311 gives -1.
    if (operand >= kOperandEventSlot0) return ResolveEventOfficer(slots, operand - kOperandEventSlot0);
    return static_cast<int>(operand);
}

int ResolveEventForce(std::uint32_t operand) {
    switch (operand) {
        case kOperandPlayerForce: {
            const CBushou* player = GetPlayerBushou();
            return player == nullptr ? -1 : GetBushouForceId(player);
        }
        case kOperandUnifyingForce: return GetUnifyingForce();
        case kOperandPlayerRulerForce: {
            const CBushou* player = GetPlayerBushou();
            return player != nullptr && IsBushouRuler(player) ? GetPlayerForceId() : -1;
        }
        default: return IdBelow(operand, CForce::kCount);
    }
}

int ResolveEventCity(std::uint32_t operand) {
    if (operand == kOperandPlayerHomeCity || operand == kOperandPlayerPresentCity) {
        const CBushou* player = GetPlayerBushou();
        if (player == nullptr) return -1;
        return IdBelow(operand == kOperandPlayerHomeCity ? player->cityId : player->presentCityId, CCity::kCount);
    }
    return IdBelow(operand, CCity::kCount);
}

int ResolveEventItem(std::uint32_t operand) {
    std::uint32_t item = operand;
    // 400 the item of the player's current quest, 401 that of the pending officer-action request.
    if (operand == kOperandCopiedItem) item = quest_fields::QuestItem(GetGameData().player);
    // Both tests look at the operand, not at item, so a quest item numbered 401 is not mistaken
    // for this escape. The cast turns -1 into 65535, which the range test makes -1 again as long
    // as CItem::kCount is no larger.
    if (operand == kOperandRequestItem) item = static_cast<std::uint16_t>(GetOfficerActionRequest().item);
    return IdBelow(item, CItem::kCount);
}

int ResolveEventPlace(std::uint32_t operand) {
    // 2500 the place of the player's current quest.
    const std::uint32_t place = operand == kOperandCopiedPlace ? quest_fields::QuestTargetPlace(GetGameData().player) : operand;
    return IdBelow(place, CGunzei::kPlaceCount);
}
