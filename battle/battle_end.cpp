#include "battle/battle_end.h"
