/*
 * Logs the kind and the officer id and answers true to every request; the other three arguments
 * are ignored.
 */
#include "march/provisional_officer_request.h"

#include <string>

#include "app/call_log.h"

bool RequestOfficerAction(int kind, int officerId, int operandA, int operandB, int extra) {
    (void)operandA;
    (void)operandB;
    (void)extra;
    RecordCall("RequestOfficerAction " + std::to_string(kind) + " " + std::to_string(officerId));
    return true;
}
