// Operations of the map screen whose bodies live with the plates, the map input, the click
// targets and the click actions; each is deleted here as its own file defines it.
#include "screens/strategy_screen.h"

