// The city view: while the player looks at one city up close, small figures walk the street lanes
// of its model and the ambient sound of the city's kind plays.
//
// Lane j (0-14) of a city runs from waypoint 69 + 2j to waypoint 70 + 2j of the city object's
// matrices. Every 30 frames each lane may gain one walker, up to the limit of the city's
// prosperity; a walker goes at its kind's pace towards the lane's far end and is released there.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "stage/core/stage_base.h"

class CCityObject;

class CCityView : public CStageBase {
public:
    static constexpr int kLanes = 15;
    static constexpr int kSlotsPerLane = 20;
    static constexpr int kNoCity = 60;
    // The first lane's start waypoint in the city object's matrices.
    static constexpr int kFirstWaypoint = 69;
    static constexpr int kKinds = 22;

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

    CCityView() = default;
    virtual ~CCityView() = default;

    // Back to no city, every walker slot empty (the figures are not released), the sound kind
    // forgotten. Called when the stage is set up.
    void Reset();
    // Every walker released and the view reset, at the stage's release.
    void Release();
    // A city 0-59: its walkers start at once and its sound plays. 60 or more: no city; the
    // ambient sound stops and the walkers go two frames later.
    void SetCity(unsigned index);
    // Stops the sound while suppressed; otherwise starts the city's ambient sound unless that
    // very sound still plays.
    void UpdateSound();
    // Once a frame on the land map: the release countdown, then the walkers.
    void Update();
    // The walkers move, those at their target go, and on the spawn frames the lanes gain walkers.
    void StepWalkers();

    // Walkers a lane may hold for a prosperity level (0 for a level outside 0-3).
    [[nodiscard]] static int WalkerLimit(int level);
    // Whether a walker kind may walk in a city of the region.
    [[nodiscard]] static bool IsKindOfRegion(int kind, int region);
    // A kind's pace in world units a frame.
    [[nodiscard]] static float KindStep(int kind);
    // The city's ambient sound kind: its prosperity level 0-3, else -1.
    [[nodiscard]] static int AmbientKind(int level);

    int cityIndex = -1;
    CCityObject* cityObject = nullptr;
    std::array<std::array<SWalker, kSlotsPerLane>, kLanes> walkers{};
    std::array<int, kLanes> laneCounts{};
    int releaseCountdown = -1;
    int spawnPhase = 0;
    // Set by the screens that cover the map while the city view must stay silent.
    std::uint8_t suppressed = 0;
    // While clear, a lane gains a walker on a spawn frame only one time in two.
    std::uint8_t fillFlag = 0;
    std::uint8_t walkersEnabled = 0;
    int lastSoundKind = -1;

private:
    void ClearState();
    void ReleaseAllWalkers();
    void MoveWalkers();
    void SpawnWalkers();
    [[nodiscard]] bool HasCity() const { return cityIndex >= 0 && cityIndex < kNoCity; }

    bool setUp_ = false;
};

// The stage's city view refreshes its sound.
void UpdateCityViewSound();
// The ambient sound stops when the stage's city view has a city object.
void StopCityViewSound();
