/*
 * Records each letter change, with its id, in the call log.
 */
#include "screens/provisional_ninmujou_notice.h"

#include <string>

#include "app/call_log.h"

void NotifyNinmujouChanged(int letterId) { RecordCall("NotifyNinmujouChanged " + std::to_string(letterId)); }
