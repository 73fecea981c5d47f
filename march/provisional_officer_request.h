// Provisional: the officer-interaction request of the turn processing that the march and the
// commands raise (request kind 12: a town command waits for its march to stop). Until the
// request exists each one is recorded in the call log as "RequestOfficerAction <kind> <officer>"
// and accepted.
#pragma once

bool RequestOfficerAction(int kind, int officerId, int operandA, int operandB, int extra);
