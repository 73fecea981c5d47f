/*
 * Hands kind and level numbers on, unchanged and unchecked, to the council name lookups.
 */
#include "dialogs/provisional_council_labels.h"

#include "dialogs/council_names.h"

const char* GetHyoujouKindLabel(int kind) { return GetHyoujouMokuhyouKindName(kind); }

const char* GetHyoujouLevelLabel(int level) { return GetHyoujouNanidoName(level); }
