// Provisional: the month step that chooses the items offered this month, until the month steps
// are built. It only counts its runs.
#pragma once

void RefreshItemStock();
[[nodiscard]] int& RefreshItemStockRuns();
