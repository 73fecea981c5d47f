// Provisional: the command rules' town test for the current context, as the record lists read
// it, until the command context lands: a town passes when a test has marked it.
#pragma once

[[nodiscard]] bool IsContextTown(int townId);
void SetContextTown(int townId, bool passes);
// No town passes.
void ResetContextTowns();
