#include "rules/officer_meetings.h"

#include "data/bushou.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_relations.h"
#include "rules/player.h"
#include "rules/provisional_meeting_rules.h"
#include "rules/random.h"
#include "rules/record_ids.h"

namespace {

constexpr int kChanceRange = 100;
// Relation classes below this one are dislike.
constexpr int kNeutralRelation = 4;

}  // namespace

bool QualifyActor(int chance, int actor) {
    const CBushou* player = GetPlayerBushou();
    const CBushou* a = FindBushou(actor);
    if (player == nullptr || a == nullptr || a == player) return false;
    if (IsFoeLinked(a, player)) return false;
    if (GetBushouKizunaId(a, player) >= 0) return false;
    if (SeededRandom(kChanceRange, 1, actor, 0, 0, 0, 0) >= chance) return false;
    return GetBushouRelationLevel(a, player) >= kNeutralRelation;
}

void ArrangeMeeting(int officer, int other, int flag) {
    CBushou* a = FindBushou(officer);
    if (a == nullptr || FindBushou(other) == nullptr || officer == other) return;
    LeaveBushouBehavior(a, false, 0);
    RunBushouMeeting(officer, other, 0, flag);
}
