/*
 * Answers false at once, with no window opened and no state touched.
 */
#include "library/provisional_extras_menu.h"

bool RunExtrasMenu() { return false; }
