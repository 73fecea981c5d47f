// The battle AI's order start, until the AI is built (see provisional_order_start.h).
#include "battle/ai/provisional_order_start.h"

bool StartCurrentOrder(CWarUnit*) { return false; }
