// The map's atmosphere effects: one long-lived effect by season and zoom (by camera distance on a
// battle map) in front of the point the camera looks at, small ambient effects around it at near
// zooms, and the effects placed from the stage's effect file.
//
// The effects are started and stopped through the render manager, which owns their slots; this
// part only keeps pointers to them. It reads the stage's camera control and main map view and
// draws from the program-wide random generator. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/system/math_types.h"
#include "stage/core/stage_base.h"

class CEffectSlot;
class CStageDesc;

class CStageEffect : public CStageBase {
public:
    // The long-lived effect, the ambient one and the index meaning "none".
    static constexpr int kLongLivedKind = 234;
    static constexpr int kAmbientKind = 232;
    static constexpr int kNoEffectIndex = 3;
    // Frames of counting (in steps of 2) between two ambient effects.
    static constexpr int kSpawnCounterFull = 300;
    // Beyond this eye-target distance a battle map shows the long-lived effect.
    static constexpr float kBattleEffectDistance = 33000.0f;

    CStageEffect() = default;
    virtual ~CStageEffect() = default;

    // Makes the part run from a fresh start when it does not yet (the ground has been read).
    void Reset();
    // One frame: the long-lived effect kept at the selected index and in place, the interval
    // timer, and the ambient effects. Nothing while inactive or without a terrain description.
    void Update(float step);
    // Lets the three long-lived effects go (stopping those still playing).
    void ReleaseSlots();
    // The stage's release: when active, inactive again with its slots let go and its timer back
    // at 0.
    void Release();
    // Graphics quality 0 or 1 runs the effects, 2 stops them; other values change nothing.
    void SetQuality(int quality);

    // 0-2: the long-lived effect's index; 3 none.
    [[nodiscard]] int SelectEffectIndex() const;
    // Starts, keeps or lets go of the long-lived effect of the selected index.
    void UpdateEffects();
    // Where the long-lived effect stands (w 1). At the far zoom level it draws two random values.
    void ComputeEffectPosition(vhgl::S_VECTOR4& out) const;
    // The land map's counter towards the next ambient effect, and its start.
    void SpawnAmbient();

    [[nodiscard]] bool IsBattleMap() const;

    std::uint8_t active = 0;
    float elapsed = 0.0f;
    float nextTime = 0.0f;
    std::array<CEffectSlot*, 3> slots{};
    CStageDesc* desc = nullptr;
    float heightOffset = 50.0f;
    float distanceFactor = 0.1f;
    float interval = 10.0f;
    std::uint8_t effectsEnabled = 1;
    std::uint8_t timerEnabled = 1;
    std::uint8_t ambientEnabled = 1;
    // 0-300; cleared when the ground is read.
    int spawnCounter = 0;
    // The effects started from the stage's effect file.
    // The slots' owner handles, kept where the slots can find them as more are placed.
    std::deque<CEffectSlot*> placed;

private:
    // Lets a slot go and clears the pointer.
    static void Forget(CEffectSlot*& slot);
    void ForgetAll();
};

// The handle's slot is still its own and in use (not the render manager's free kind).
[[nodiscard]] bool IsStageEffectSlotAlive(CEffectSlot* const& slot);
