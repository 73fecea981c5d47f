// A control that shows one sprite prim: the small icons and markers the map's plates place as
// children. The kinds replace only the drawing.
#pragma once

#include "ui/prims/prim.h"
#include "ui/toolkit/view.h"

class COnePartsBaseWin : public CCmnControl {
public:
    CPrimSprt prim;
};
