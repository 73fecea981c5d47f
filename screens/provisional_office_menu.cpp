// Provisional command-window refreshes, recorded.
#include "screens/provisional_office_menu.h"

#include "app/call_log.h"

void RefreshMainCityPanel() { RecordCall("RefreshMainCityPanel"); }
