/*
 * Counts month-step runs in one static counter, exposed by reference.
 */
#include "turn/provisional_item_stock.h"

void RefreshItemStock() { ++RefreshItemStockRuns(); }

int& RefreshItemStockRuns() {
    static int runs = 0;
    return runs;
}
