#include "text/provisional_bushou_columns.h"

int ProvisionalGetBushouColumnKey(const CBushou*, int) { return 0; }
