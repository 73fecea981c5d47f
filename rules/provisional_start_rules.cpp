/*
 * Defines the path reset as an empty call, dropping nothing.
 */
#include "rules/provisional_start_rules.h"

void ResetNodePathFinder() {}
