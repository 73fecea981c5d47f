// Provisional: whether a visited officer may be persuaded for the visitor's diplomatic letter,
// until the diplomacy rules give the whole test. Until then only an officer already among the
// visitor's six contacts is refused (reason 6); everyone else may be (reason 2).
#pragma once

[[nodiscard]] bool CanPersuadeForGaikou(int visitor, int* reason, int target);
