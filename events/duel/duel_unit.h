// A duel participant: one mounted officer in the arena, his current motion (each motion is also
// the timeline it plays), the straight path his horse rides and the idle circling around the
// arena's centre. Positions are local to the arena's centre, x across and z along the riding
// line; side A starts at (-700, 0, 0) facing +z, side B at (700, 0, 0) facing back.
#pragma once

#include <array>

#include "events/match/match_manager.h"

namespace ikkiuchi {

enum DUEL_MOTION : int {
    DUEL_MOTION_IDLE_A = 0,
    DUEL_MOTION_IDLE_B = 1,
    DUEL_MOTION_FACE_OFF = 2,
    DUEL_MOTION_SETUP = 3,
    DUEL_MOTION_ENTER_A = 4,
    DUEL_MOTION_ENTER_B = 5,
    DUEL_MOTION_EXCHANGE_FIRST = 6,
    DUEL_MOTION_EXCHANGE_LAST = 19,
    DUEL_MOTION_WIN = 21,
    DUEL_MOTION_WIN_KILLED = 22,
    DUEL_MOTION_FINISHING_BLOW = 23,
    DUEL_MOTION_LOSE = 24,
    DUEL_MOTION_LOSE_KILLED = 25,
    DUEL_MOTION_EVEN = 26,
    DUEL_MOTION_READY = 27,
    DUEL_MOTION_TALK_A = 28,
    DUEL_MOTION_TALK_B = 29,
    DUEL_MOTION_STEP_A = 30,
    DUEL_MOTION_STEP_B = 31,
    DUEL_MOTION_FACE_OFF_A = 32,
    DUEL_MOTION_FACE_OFF_B = 33,
};
inline constexpr int kDuelMotionCount = 34;
inline constexpr float kDuelCircleRadius = 700.0f;
inline constexpr float kDuelRideSpeed = 20.0f;  // units per time unit
inline constexpr float kDuelImpactTime = 122.0f;

// The idle both riders take when their paths end: -1 unset, else drawn once from the game's
// generator (1 both face each other, 0 each circles on his own side).
extern int g_DuelIdleCoin;

class CUnit : public event_match::CUnit {
public:
    // Starts the motion: its timeline from 0, its placement, its path; the clock from 0.
    void SetMotion(int motion);
    // An exchange motion jumps to its impact: both restart 715 from the centre with 88 time units
    // left.
    void SkipMotionToImpact();
    // Side A rides from (-offset / 2, 0, start) towards ten times as far the other way; side B
    // mirrored.
    void SetPath(float start, float offset, int duration);
    [[nodiscard]] bool IsIdle() const { return motion >= DUEL_MOTION_IDLE_A && motion <= DUEL_MOTION_FACE_OFF; }
    [[nodiscard]] float Radius() const;
    // The attachments bound to the horse and to the rider ended.
    void StopFigureEffects() override;
    // The rider, his weapon and his horse shown or hidden.
    void SetFigureVisible(bool visible) override;

    int horseFigure = -1;
    int weaponFigure = -1;
    int motion = -1;
    bool horseAction = true;

protected:
    void SetupScene() override;
    void ReleaseScene() override;
    void UpdateScene() override;
    void UpdateAfterEffects() override;

private:
    void FaceTowards(float x, float z);
    void MoveTowardsTarget(float distance);
};

}  // namespace ikkiuchi
