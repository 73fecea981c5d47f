/*
 * Decides by a keyed draw whether an officer comes forward to the player's officer, and holds
 * meetings between two officers. ArrangeMeeting frees the first officer from his action and runs
 * the meeting in mode 0, so a meeting arranged that way never moves the second officer to another
 * corps.
 */
#include "rules/officer_meetings.h"

#include "data/bushou.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_relations.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "turn/visit_talk.h"

namespace {

constexpr int kChanceRange = 100;
// Relation classes below this one are dislike.
constexpr int kNeutralRelation = 4;
// The meeting by which a pledged officer goes over to the first officer's force.
constexpr int kGoOverMode = 1;

}  // namespace

bool QualifyActor(int chance, int actor) {
    const CBushou* player = GetPlayerBushou();
    const CBushou* a = FindBushou(actor);
    if (player == nullptr || a == nullptr || a == player) return false;
    if (IsFoeLinked(a, player)) return false;
    if (GetBushouKizunaId(a, player) >= 0) return false;
    // The draw must lie below the chance, so a chance of 0 never passes and one of 100 always
    // passes this step.
    if (SeededRandom(kChanceRange, 1, actor, 0, 0, 0, 0) >= chance) return false;
    return GetBushouRelationLevel(a, player) >= kNeutralRelation;
}

void RunBushouMeeting(int officerA, int officerB, int mode, int flag) {
    const CBushou* a = FindBushou(officerA);
    const CBushou* b = FindBushou(officerB);
    if (a == nullptr || b == nullptr || a == b) return;
    VisitTalk talk;
    talk.InitTalk(officerA, officerB);
    talk.DecideTalk();
    talk.ShowTalk();
    talk.ApplyTalk();
    if (mode != kGoOverMode || flag != 0) return;
    const int corps = ReadGundanId(a->gundanId);
    const int city = ReadCityId(a->cityId);
    // The talk has already taken effect here; without a valid corps and home city of the first
    // officer, the second one just stays where he is.
    if (corps < 0 || city < 0) return;
    MoveBushouToGundan(officerB, corps, city, kBushouServing, false, true, true, IsPlayerBushou(static_cast<std::uint32_t>(officerB)));
}

void ArrangeMeeting(int officer, int other, int flag) {
    CBushou* a = FindBushou(officer);
    if (a == nullptr || FindBushou(other) == nullptr || officer == other) return;
    // Comes after the id tests, so a meeting that cannot be held does not cost the officer his
    // action.
    LeaveBushouBehavior(a, false, 0);
    RunBushouMeeting(officer, other, 0, flag);
}
