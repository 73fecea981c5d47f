// The city view: while the player looks at one city up close, small figures walk the street lanes
// of its model and the ambient sound of the city's kind plays.
#pragma once

#include <array>
#include <cstdint>

#include "stage/core/stage_base.h"

class CCityObject;

class CCityView : public CStagePartStandIn {
public:
    static constexpr int kLanes = 15;
    static constexpr int kSlotsPerLane = 20;
    static constexpr int kNoCity = 60;

    struct SWalker {
        int figure = -1;
        int target = -1;
        float step = 0.1f;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float w = 0.0f;
        float yaw = 0.0f;
    };

    CCityView() : CStagePartStandIn("CCityView") {}
    virtual ~CCityView() = default;

    void Reset();
    // A city 0-59; 60 or more: none.
    void SetCity(unsigned index);
    void UpdateSound();
    // Once a frame on the land map.
    void Update();

    int cityIndex = -1;
    CCityObject* cityObject = nullptr;
    std::array<std::array<SWalker, kSlotsPerLane>, kLanes> walkers{};
    std::array<int, kLanes> laneCounts{};
    int releaseCountdown = -1;
    int spawnPhase = 0;
    std::uint8_t suppressed = 0;
    std::uint8_t fillFlag = 0;
    std::uint8_t walkersEnabled = 0;
    int lastSoundKind = -1;

private:
    void StepWalkers();
};

// The stage's city view refreshes its sound; the ambient sound stops when the city view has a city
// object.
void UpdateCityViewSound();
void StopCityViewSound();
