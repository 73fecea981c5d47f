/*
 * Each reset adds one to a counter that callers can also write.
 */
#include "library/provisional_social_reset.h"

void ResetSocialWndToPlayer() { ++ResetSocialWndRuns(); }

int& ResetSocialWndRuns() {
    static int runs = 0;
    return runs;
}
