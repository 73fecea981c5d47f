/*
 * Both flows record their call by name and return false.
 */
#include "data/provisional_save_load_flows.h"

#include "app/call_log.h"

bool SaveGameFlow() {
    RecordCall("SaveGameFlow");
    return false;
}

bool LoadGameFlow() {
    RecordCall("LoadGameFlow");
    return false;
}
