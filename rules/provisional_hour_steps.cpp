/*
 * Writes a call-log entry for the step and changes no army.
 */
#include "rules/provisional_hour_steps.h"

#include "app/call_log.h"

void StepArmiesHour1() { RecordCall("StepArmiesHour1"); }
