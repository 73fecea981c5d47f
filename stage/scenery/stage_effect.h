// The map's atmosphere effects: one long-lived effect by season and zoom (by camera distance on a
// battle map) in front of the point the camera looks at, small ambient effects around it at near
// zooms, and the effects placed from the stage's effect file.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "stage/core/stage_base.h"

class CEffectSlot;
class CStageDesc;

class CStageEffect : public CStagePartStandIn {
public:
    CStageEffect() : CStagePartStandIn("CStageEffect") {}
    virtual ~CStageEffect() = default;

    void Reset();
    void Update(float step);
    void ReleaseSlots();
    void SetQuality(int quality);
    [[nodiscard]] int SelectEffectIndex() const;

    std::uint8_t active = 0;
    CStageDesc* desc = nullptr;
    float heightOffset = 50.0f;
    float distanceFactor = 0.1f;
    float interval = 10.0f;
    std::uint8_t effectsEnabled = 1;
    std::uint8_t timerEnabled = 1;
    std::uint8_t ambientEnabled = 1;
    int spawnCounter = 0;
    std::array<CEffectSlot*, 3> slots{};
    // The effects started from the stage's effect file.
    std::vector<CEffectSlot*> placed;
};
