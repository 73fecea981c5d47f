// The land map's two ambient sounds: the rivers near the listener and the sea under the camera's
// target, each a positional voice with a second voice that grows louder with the source's distance.
#pragma once

#include <cstdint>

#include "stage/core/stage_base.h"

class CStageDesc;

class CStageSound : public CStagePartStandIn {
public:
    CStageSound() : CStagePartStandIn("CStageSound") {}
    virtual ~CStageSound() = default;

    // Reads data/stage/sound.stgw; false when it is missing or its header differs.
    [[nodiscard]] bool Init(CStageDesc* ground);
    [[nodiscard]] bool Load();
    void SetActive(bool on);
    void Update();

    bool active = false;
};
