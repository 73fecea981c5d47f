#include "rules/provisional_city_rules.h"

#include <algorithm>

#include "data/game.h"

