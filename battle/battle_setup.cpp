#include "battle/battle_setup.h"
