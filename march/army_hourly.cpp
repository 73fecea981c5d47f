// Until the march logic exists, no army moves and no place changes; each step is recorded.
#include "march/army_hourly.h"

#include "app/call_log.h"

void UpdateMapArmiesHourly() { RecordCall("UpdateMapArmiesHourly"); }
void CheckArmyEncountersHour6() { RecordCall("CheckArmyEncountersHour6"); }
void UpdateCitiesHour6() { RecordCall("UpdateCitiesHour6"); }
