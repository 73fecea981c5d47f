/*
 * Ranks officers by seniority to find the first of a list, and gives other rules their own names
 * for the eldest-child, troop-capacity and ruler-tie lookups, which it passes on unchanged.
 */
#include "rules/bushou_seniority.h"

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_values.h"
#include "rules/record_ids.h"

namespace {

// a goes before b by seniority.
bool IsSenior(const CBushou* a, const CBushou* b) {
    // Each later test counts only when the earlier ones tie: age, then being a ruler, then total
    // intimacy, then the lower id. A ruler of 40 thus comes after a plain officer of 41.
    const int ageA = GetBushouAge(a);
    const int ageB = GetBushouAge(b);
    if (ageA != ageB) return ageA > ageB;
    const bool rulerA = ReadBushouPost(a) == kPostRuler;
    const bool rulerB = ReadBushouPost(b) == kPostRuler;
    if (rulerA != rulerB) return rulerA;
    if (a->intimacyTotal != b->intimacyTotal) return a->intimacyTotal > b->intimacyTotal;
    return ReadOwnBushouId(a) < ReadOwnBushouId(b);
}

}  // namespace

int GetFirstBushouBySeniority(std::vector<CBushou*> list) {
    const CBushou* first = nullptr;
    for (const CBushou* officer : list) {
        if (officer == nullptr) continue;
        // The id settles full ties, so the order of the list does not affect the result.
        if (first == nullptr || IsSenior(officer, first)) first = officer;
    }
    return first == nullptr ? -1 : ReadOwnBushouId(first);
}

int GetBushouEldestChild0(const CBushou* parent) { return GetBushouEldestSon(parent); }
int GetBushouEldestChild1(const CBushou* parent) { return GetBushouEldestDaughter(parent); }

int GetBushouRankScore(const CBushou* officer) { return GetBushouTroopCapacity(officer); }
int GetBushouRankScoreById(std::uint32_t id) { return GetBushouTroopCapacityById(id); }

bool IsBushouLoyaltyExempt(const CBushou* officer) { return IsBushouTiedToRuler(officer); }
