// Stand-in until the map stage's placed objects are built (model registry, object coordinators,
// battle objects, nature models): each is the least the stage's set-up and release ask of it.
#pragma once

#include "stage/core/stage_base.h"

class CModelResource : public CStagePartStandIn {
public:
    CModelResource() : CStagePartStandIn("CModelResource") {}
};

class CStageObjectCoordinator : public CStagePartStandIn {
public:
    CStageObjectCoordinator() : CStagePartStandIn("CStageObjectCoordinator") {}
};

class CBattleObjectManager : public CStagePartStandIn {
public:
    static constexpr unsigned kCapacity = 200;
    CBattleObjectManager() : CStagePartStandIn("CBattleObjectManager") {}
};

class CNatureModelManager : public CStagePartStandIn {
public:
    static constexpr unsigned kCapacity = 4096;
    CNatureModelManager() : CStagePartStandIn("CNatureModelManager") {}
};
