/*
 * Moves a corps by rewriting its force byte alone, and only after that has the corps lists of the
 * old force, if there was one, and the new force rebuilt.
 */
#include "rules/gundan_force_change.h"

#include <cstdint>

#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "rules/force_members.h"
#include "rules/record_ids.h"

void JoinGundanToForce(int, int corps, int force, int) {
    CGundan* g = FindGundan(corps);
    CForce* to = FindForce(force);
    if (g == nullptr || to == nullptr || !g->IsValid()) return;
    CForce* from = FindForce(ReadForceId(g->forceId));
    if (from == to) return;
    g->forceId = static_cast<std::uint8_t>(force);
    if (from != nullptr) RebuildForceGundanList(from);
    RebuildForceGundanList(to);
}
