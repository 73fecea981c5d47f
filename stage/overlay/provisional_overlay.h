// Stand-in until the marks over the map are built (arch marker, arrow texture marker, route
// arrows, figure manager, node marker): each is the least the stage's set-up and release ask of it.
#pragma once

#include "stage/core/stage_base.h"

class CArchMarker : public CStagePartStandIn {
public:
    CArchMarker() : CStagePartStandIn("CArchMarker") {}
};

class CArrowTexMarker : public CStagePartStandIn {
public:
    CArrowTexMarker() : CStagePartStandIn("CArrowTexMarker") {}
};

class CStageArrows : public CStagePartStandIn {
public:
    CStageArrows() : CStagePartStandIn("CStageArrows") {}
};

class CFigureManager : public CStagePartStandIn {
public:
    CFigureManager() : CStagePartStandIn("CFigureManager") {}
};

class CNodeMarker : public CStagePartStandIn {
public:
    CNodeMarker() : CStagePartStandIn("CNodeMarker") {}
};
