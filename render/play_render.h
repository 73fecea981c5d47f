// The render side back to its start, for the tests' fresh start: the view set, the display
// lists, the scene-pass log, the model colour, the season capture and the main view.
#pragma once

#include "render/view_set.h"

void ResetPlayRender();
