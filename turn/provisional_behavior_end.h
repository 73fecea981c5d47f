// Provisional: ending an officer's scheduled action before its due handler runs. Until the
// scheduled actions' own ending exists the record is freed and the officer keeps none.
#pragma once

void EndBushouBehavior(int officerId);
