// The value bar of the editor's value rows: sprite 445 + state (0-5) as a three-part bar over a
// rectangle; a larger state, or no sprite table, hides the prim.
#pragma once

#include "ui/sprites/painter_common.h"

void SetRowBarSprite(CPrimStretch3* prim, const SPrimPoint& position, const SPrimPoint& size, int state);
