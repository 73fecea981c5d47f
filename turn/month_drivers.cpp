// Until the month steps exist, each driver is recorded and changes nothing.
#include "turn/month_drivers.h"

#include "app/call_log.h"

void ProcessJanuary() { RecordCall("ProcessJanuary"); }
void ProcessApril() { RecordCall("ProcessApril"); }
void ProcessJuly() { RecordCall("ProcessJuly"); }
void ProcessOctober() { RecordCall("ProcessOctober"); }
void ProcessOrdinaryMonth() { RecordCall("ProcessOrdinaryMonth"); }
