/*
 * Mirrors the plate manager's filter while open; Open starts from kind 0, and Close keeps the last
 * values.
 */
#include "battle/screen/battle_cursor_guide.h"

void CBattleCursorGuide::Open() {
    open = 1;
    kind = 0;
    bytes = kFieldFilterModes[0];
}

void CBattleCursorGuide::Close() { open = 0; }

void CBattleCursorGuide::Refresh(const CBattleFieldPlateManager& plates) {
    if (open == 0) return;
    kind = plates.filterMode;
    bytes = plates.filterFlags;
}
