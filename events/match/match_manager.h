// The framework the duel and the debate scenes share: the match clock every animated part of a
// scene follows, the participant base with its spirit and points gauges, the manager base and the
// accessors through which shared code finds the running match.
#pragma once

#include <array>

#include "events/match/match_effects.h"
#include "events/match/match_timeline.h"

// The match's speed: the time scale (1 at start) times the frame rate the timed requests set.
extern float g_MatchTimeScale;
extern float g_MatchFrameRate;

// The time step of a frame in 1/60 s units: 2 x clamp(scale x rate, 0.1, 1).
[[nodiscard]] float GetMatchStep();
// Starts a ramp of the time scale: each frame it gains twice the increment until the units run
// out (an odd last unit gains it once).
void StartMatchTimeScaleRamp(float increment, int units);
// Once per frame from the scene frames.
void AdvanceMatchTimeScaleRamp();

namespace event_match {

class CManager {
public:
    virtual ~CManager() = default;
    // Stores the value in participant side's round value of the current round; returns it.
    virtual int SetExchangeValue(int side, int value) = 0;
    // Where participant side stands in the world and which way he faces; false for a side the
    // match has no figure for.
    [[nodiscard]] virtual bool GetParticipantPlace(int side, std::array<float, 4>* position, float* angle) const;
};

class CUnit {
public:
    static constexpr int kSpiritMax = 10;
    static constexpr int kSpiritStepUnits = 30;

    virtual ~CUnit() = default;
    // Spirit and points to start with; the gauges full, the round values none, the effect
    // attachments free.
    virtual void Setup(int spirit, int points, int side, int officer, bool first);
    // The scene's own release, then every effect attachment ended and freed.
    virtual void Release();
    // Once per frame: the scene's own update, the attachments' matrices from the figure, the
    // scene's after-effects step, the clock, the points gauge (down by at most 0.01 a frame
    // towards points / maximum) and the spirit shown (up by one every 15 frames towards the
    // target, down to it at once).
    virtual void Update();
    // The attachments bound to the participant's figure ended and freed (nothing without one).
    virtual void StopFigureEffects();
    // The figure shown or hidden (nothing without one).
    virtual void SetFigureVisible(bool visible);

    void LowerPoints(int amount) { points = amount > points ? 0 : points - amount; }
    void SetSpiritTarget(int value) { spiritTarget = value; }

    int spiritTarget = 0;
    int spiritMaximum = kSpiritMax;
    int spiritShown = 0;
    int spiritCounter = 0;
    int points = 0;
    int pointsMaximum = 0;
    float pointsGauge = 1.0f;
    int figure = -1;
    int side = 0;
    int officer = -1;
    std::array<float, 4> position{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 4> sceneValues{};
    float angle = 0.0f;
    float clock = 0.0f;
    std::array<int, 2> sceneWords{};
    bool flag = false;
    STimelinePlayer timeline;
    SUnitEffectAttachments effects{};
    std::array<int, 5> roundValues{-1, -1, -1, -1, -1};

protected:
    virtual void SetupScene() {}
    virtual void ReleaseScene() {}
    virtual void UpdateScene() {}
    virtual void UpdateAfterEffects() {}
};

// The manager of the match whose frame is current, null between matches (no scene is shown yet).
[[nodiscard]] CManager* GetCurrentMatchManager();
// Set by a match as it begins, cleared (null) as it ends.
void SetCurrentMatchManager(CManager* manager);
// The running match's participant of the side: its place, (0, 0, 0, 1) without a match, and its
// facing, 0 without one.
[[nodiscard]] std::array<float, 4> GetParticipantPosition(int side);
[[nodiscard]] float GetParticipantAngle(int side);
// The point and the facing the match camera is placed around.
[[nodiscard]] std::array<float, 4> GetMatchReferencePosition();
[[nodiscard]] float GetMatchReferenceAngle();

}  // namespace event_match
