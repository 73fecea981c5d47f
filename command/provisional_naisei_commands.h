// Provisional: the visit's exchange flag, set by the visit command while an exchange waits for an
// answer. Until the visit command is built nothing sets it.
#pragma once

[[nodiscard]] bool IsVisitExchangePending();
void SetVisitExchangePending(bool pending);
