// Provisional until the command rules build the command context (no work filed for it yet): its town test, as
// the record lists read it: a town passes when a test has marked it.
#pragma once

[[nodiscard]] bool IsContextTown(int townId);
void SetContextTown(int townId, bool passes);
// No town passes.
void ResetContextTowns();
