/*
 * Holds one flag, clear at start; the last set wins, since nested requests are not counted.
 */
#include "app/provisional_play_record_flag.h"

namespace {
bool g_PlayRecordSuspended = false;
}  // namespace

bool GetPlayRecordSuspended() { return g_PlayRecordSuspended; }
void SetPlayRecordSuspended(bool suspended) { g_PlayRecordSuspended = suspended; }
