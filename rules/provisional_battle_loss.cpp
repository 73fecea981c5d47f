/*
 * Answers with the place's plain name whatever kind is asked for.
 */
#include "rules/provisional_battle_loss.h"

#include "text/text_getters.h"

const char* GetPlaceLabel(int placeIndex, int /*kind*/) { return GetPlaceName(placeIndex); }
