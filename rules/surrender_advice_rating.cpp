/*
 * Turns a letter between two forces into the chance that the envoy force's ruler wins the debate
 * against the host's force; the letter and the addressed officer are only checked for null.
 */
#include "rules/surrender_advice_rating.h"

#include <cstdint>

#include "data/force.h"
#include "rules/bushou_getters.h"
#include "rules/diplomacy_checks.h"
#include "rules/record_ids.h"

int RateKind35Letter(const CNinmujou* letter, int* addressed, int host, int envoyForce) {
    if (letter == nullptr || addressed == nullptr) return -1;
    const int hostForce = GetBushouForceIdById(static_cast<std::uint32_t>(host));
    const CForce* envoys = FindForce(envoyForce);
    if (hostForce < 0 || envoys == nullptr || !envoys->HasRuler()) return 0;
    int reason = -1;
    return GetKankokuDebateChance(&reason, envoys->GetRulerId(), hostForce);
}
