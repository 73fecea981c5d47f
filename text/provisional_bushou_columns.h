// Provisional: the sort keys of the officer-list columns. Until the list column providers exist
// every column's key but ability 2 (column 28) is 0, so a stable sort by another column leaves
// a list as it was.
#pragma once

class CBushou;

[[nodiscard]] int ProvisionalGetBushouColumnKey(const CBushou* officer, int column);
