// Provisional until the command rules build the diplomatic persuasion test (no work filed for it yet):
// whether a visited officer may be persuaded for the visitor's diplomatic letter. Until then only an officer
// already among the visitor's six contacts is refused (reason 6); everyone else may be (reason 2).
#pragma once

[[nodiscard]] bool CanPersuadeForGaikou(int visitor, int* reason, int target);
