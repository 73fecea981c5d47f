// Stand-in until the field plate manager and the battle's field cursor are built.
#include "battle/screen/provisional_field_cursor.h"

#include "battle/war_unit.h"

SFieldCursorState& GetFieldCursorState() {
    static SFieldCursorState state;
    return state;
}

SFieldPlateFilter& GetFieldPlateFilter() {
    static SFieldPlateFilter filter;
    return filter;
}

void BeginFieldHoverFrame() {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return;
    for (CWarUnit* unit : *table) {
        if (unit == nullptr) break;
        unit->hovered = 0;
    }
}
