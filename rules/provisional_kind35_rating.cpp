// The surrender advice's rating (see provisional_kind35_rating.h).
#include "rules/provisional_kind35_rating.h"

#include "rules/diplomacy_checks.h"

// The letter and the addressed officer are only tested for null, which gives -1; the reason behind
// the chance is dropped.
int RateKind35Letter(const CNinmujou* letter, int* addressed, int host, int envoyForce) {
    if (letter == nullptr || addressed == nullptr) return -1;
    int reason = 0;
    return GetKankokuDebateChance(&reason, host, envoyForce);
}
