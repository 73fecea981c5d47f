/*
 * Walks the visitor's supporter slots for the target and allows persuasion only on code 2; if
 * either officer is not found the slots are not read, and the code is 0.
 */
#include "rules/provisional_gaikou_persuasion.h"

#include "rules/command_state.h"
#include "rules/record_ids.h"

bool CanPersuadeForGaikou(int visitor, int* reason, int target) {
    const CBushou* v = FindBushou(visitor);
    const bool known = v != nullptr && FindBushou(target) != nullptr;
    bool contact = false;
    for (int n = 0; known && n < kSupporterSlots; ++n) contact = contact || GetBushouSupporterId(*v, n) == target;
    const int code = !known ? 0 : contact ? 6 : 2;
    if (reason != nullptr) *reason = code;
    return code == 2;
}
