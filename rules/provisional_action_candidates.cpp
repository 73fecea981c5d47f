// Stand-in until the player officer's approach commands are built.
#include "rules/provisional_action_candidates.h"

int ListBushouActionCandidates(std::vector<CBushou*>& out, int /*officerId*/, int /*targetId*/) {
    out.clear();
    return 0;
}
