/*
 * Logs the reset for a non-null root, which is never dereferenced.
 */
#include "battle/provisional_war_field_windows.h"

#include "app/call_log.h"

void ResetWarFieldWindows(CWarField* root) {
    if (root != nullptr) RecordCall("ResetWarFieldWindows");
}
