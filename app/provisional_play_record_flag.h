// Provisional: the game system's flag that holds the play-record unlocks back while the save flow
// or the system menu runs. Until the flows set it, it stays clear unless a test sets it; the
// transfer plan of the computer forces reads it.
#pragma once

[[nodiscard]] bool GetPlayRecordSuspended();
void SetPlayRecordSuspended(bool suspended);
