// Provisional until the command menus build the visit window ("On-map command windows, the visit and the
// opening"): its exchange flag, set while an exchange waits for an answer. Until the window is built nothing
// sets it.
#pragma once

[[nodiscard]] bool IsVisitExchangePending();
void SetVisitExchangePending(bool pending);
