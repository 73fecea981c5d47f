/*
 * Leaves only a call log entry; no window is touched.
 */
#include "rules/provisional_city_info_refresh.h"

#include "app/call_log.h"

void RefreshCityInfoWinIfFlagged() { RecordCall("RefreshCityInfoWinIfFlagged"); }
