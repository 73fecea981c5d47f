// The computer forces' orderings (see force_ai.h and force_ai_orderings.h).
#include "command/force_ai_orderings.h"

#include "command/force_ai.h"
#include "command/force_sort_context.h"
#include "data/game.h"
#include "rules/city_values.h"
#include "rules/force_judgements.h"
#include "rules/force_members.h"
#include "rules/player.h"

namespace {

// 1 when only a passes the test, -1 when only b does, else 0.
template <class Test>
int First(const Test& test, const auto* a, const auto* b) {
    const bool x = test(a);
    const bool y = test(b);
    return x == y ? 0 : x ? 1 : -1;
}

// Returns a sign and not the difference, which could overflow or lose its sign when narrowed to
// int.
int Larger(long long x, long long y) { return x == y ? 0 : x > y ? 1 : -1; }

}  // namespace

// Each criterion decides only when it tells the two apart; a 0 falls through to the next, and the
// lower id settles full ties.
bool CForceAi::CompareGaikouForces(const CForce* a, const CForce* b) {
    if (a == nullptr || b == nullptr) return false;
    const int acting = GetSortContext().gaikouActingForceId;
    const int oldPartner = acting == 0 ? 1 : acting == 1 || acting == 2 ? 0 : -1;
    // The force with the id oldPartner goes behind all others. With -1 no valid id matches, and
    // the step decides nothing.
    if (int d = First([oldPartner](const CForce* f) { return f->id != oldPartner; }, a, b)) return d > 0;
    const int player = GetPlayerForceId();
    if (player >= 0) {
        if (int d = First([player](const CForce* f) { return DoForcesBorder(f->id, player); }, a, b)) return d > 0;
    }
    if (int d = Larger(GetForceThreatClass(a), GetForceThreatClass(b))) return d > 0;
    if (int d = Larger(GetForceTotalTroops(a, true), GetForceTotalTroops(b, true))) return d > 0;
    return a->id < b->id;
}

bool SSortieNodeTargetOrder::operator()(const SSortieNodeTarget& a, const SSortieNodeTarget& b) const {
    if ((a.kind == 0) != (b.kind == 0)) return a.kind == 0;
    // Take A (kind 1, node 5, threat 10), B (kind 2, node 3) and C (kind 1, node 1, threat 0): A
    // precedes C by threat, C precedes B and B precedes A by node, which is a circle.
    if ((a.kind == 1) == (b.kind == 1)) {
        // Without a threat function both sides read 0 and the node index decides.
        const int ta = threatAt ? threatAt(a.node) : 0;
        const int tb = threatAt ? threatAt(b.node) : 0;
        if (ta != tb) return ta > tb;
    }
    return a.node < b.node;
}

bool CompareSaibunpaiCitiesByTroops(const CCity* a, const CCity* b) {
    if (a == nullptr || b == nullptr) return false;
    if (int d = Larger(GetCityTotalTroops(a, true), GetCityTotalTroops(b, true))) return d > 0;
    return a->id < b->id;
}
