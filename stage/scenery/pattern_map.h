// The pattern map: one texture projected onto the stage's and the unit figures' shaders along the
// main light, scrolling slowly with a pulsing strength that fades out when the camera is far from
// what it looks at.
#pragma once

#include "stage/core/stage_base.h"

class CStageResource;

class CPatternMap : public CStageBase {
public:
    CPatternMap();
    virtual ~CPatternMap();

    // The pattern pack loaded (an empty pack when it cannot be). True.
    bool Setup(CStageResource& resources);
    // The stage's frame: the projection rebuilt and the scroll advanced.
    void Update();
    // Before any stage shader draws: texture, projection and strength handed to the receivers.
    void Apply();
    void Release();

    // The land map's and a battle map's values are the stage's.
    float strengthMin = 0.0f;
    float strengthMax = 0.1f;
    float scrollSpeed = 0.8f;
    float footprintScale = 1.0f;

private:
    bool setUp_ = false;
};

// The stage's values for the land map or a battle map: strength 0.2 to 0.8, scroll speed 0.8 and
// footprint 1.575 on the land map, 1.1 and 1.5 on a battle map.
void SetPatternMapValues(CPatternMap& pattern, bool battleMap);
