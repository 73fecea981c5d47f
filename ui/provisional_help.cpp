/*
 * Turns each help request into one call-log entry, repeated topics included.
 */
#include "ui/provisional_help.h"

#include <string>

#include "app/call_log.h"

void ShowHelpOnce(int topic) { RecordCall("ShowHelpOnce " + std::to_string(topic)); }
