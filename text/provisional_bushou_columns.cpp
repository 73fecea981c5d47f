#include "text/provisional_bushou_columns.h"

#include "rules/bushou_values.h"

// Column 28 is ability 2, the one column the diplomacy envoy lists rank by first.
int ProvisionalGetBushouColumnKey(const CBushou* officer, int column) {
    constexpr int kColumnAbility2 = 28;
    if (column == kColumnAbility2 && officer != nullptr) return GetBushouEffectiveAbility2(officer, false);
    return 0;
}
