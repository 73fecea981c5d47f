/*
 * Answers -1 for every record, without reading the record.
 */
#include "battle/provisional_arrow_links.h"

int GetWarUnitLinkedIndex(const CBattleButai& /*record*/) { return -1; }
