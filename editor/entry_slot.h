// Which registered-officer slots of the editor data are in use.
#pragma once

// True when the id is 700-849 and that registered officer has both a family name and a given
// name; an empty name leaves the slot free.
[[nodiscard]] bool IsEntryBushouSlotNamed(int officerId);
