/*
 * Answers the list-view menu request with one log entry and returns at once.
 */
#include "screens/provisional_system_windows.h"

#include "app/call_log.h"

void RunListViewMenu() { RecordCall("RunListViewMenu"); }
