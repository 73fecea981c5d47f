/*
 * Both screens answer true at once, without drawing or waiting.
 */
#include "library/provisional_library_screens.h"

bool RunPlayRecords() { return true; }
bool RunOfficerEncyclopaedia() { return true; }
