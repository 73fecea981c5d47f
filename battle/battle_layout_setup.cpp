#include "battle/battle_layout_setup.h"
