// The match clock and the participant base.
#include "events/match/match_manager.h"

#include <algorithm>

#include "battle/figures/unit_model_manager.h"

// Computes how far a match moves in a frame and keeps each participant's clock, gauges and effects
// up to date. GetMatchStep multiplies the two globals, and a ramp held in one static object shifts
// the first of them frame by frame. CUnit::Update runs the scene's hooks, then adds that step to
// the unit's clock and moves the gauges. The position and angle accessors reach a participant
// through the current manager pointer, so they give defaults while it is null.
float g_MatchTimeScale = 1.0f;
float g_MatchFrameRate = 1.0f;

namespace {

constexpr float kMatchStepFull = 2.0f;
constexpr float kMatchSpeedFloor = 0.1f;

struct SMatchScaleRamp {
    float increment = 0.0f;
    int units = 0;
};

SMatchScaleRamp& MatchScaleRamp() {
    static SMatchScaleRamp ramp;
    return ramp;
}

}  // namespace

float GetMatchStep() { return kMatchStepFull * std::clamp(g_MatchTimeScale * g_MatchFrameRate, kMatchSpeedFloor, 1.0f); }

void StartMatchTimeScaleRamp(float increment, int units) { MatchScaleRamp() = SMatchScaleRamp{increment, std::max(units, 0)}; }

void AdvanceMatchTimeScaleRamp() {
    SMatchScaleRamp& r = MatchScaleRamp();
    if (r.units > 1) {
        g_MatchTimeScale += 2.0f * r.increment;
        r.units -= 2;
    } else if (r.units == 1) {
        g_MatchTimeScale += r.increment;
        r.units = 0;
    }
}

namespace event_match {

void CUnit::Setup(int spirit, int startPoints, int ownSide, int ownOfficer, bool /*first*/) {
    spiritTarget = spirit;
    spiritShown = spirit;
    points = startPoints;
    pointsMaximum = startPoints;
    side = ownSide;
    officer = ownOfficer;
    spiritMaximum = kSpiritMax;
    spiritCounter = 0;
    pointsGauge = 1.0f;
    sceneWords = {};
    flag = false;
    roundValues.fill(-1);
    effects.fill(SEffectAttachment{});
    // Comes last, so the scene's own setup finds the common fields filled and may change them.
    SetupScene();
}

void CUnit::Release() {
    ReleaseScene();
    ReleaseAttachments(effects.data(), effects.size());
}

void CUnit::StopFigureEffects() {
    if (figure >= 0) StopFigureAttachments(effects.data(), effects.size(), figure);
}

void CUnit::SetFigureVisible(bool visible) {
    if (figure >= 0) figures::SetFigureVisible(figure, visible);
}

void CUnit::Update() {
    UpdateScene();
    UpdateAttachmentMatrices(effects.data(), effects.size());
    UpdateAfterEffects();
    clock += GetMatchStep();
    // A maximum of 0 would divide by zero, so the gauge then keeps its value. A fall from 100 to
    // 60 of 100 points takes about 40 frames, a rise shows at once.
    if (pointsMaximum != 0)
        pointsGauge = std::max(pointsGauge - 0.01f, static_cast<float>(points) / static_cast<float>(pointsMaximum));
    if (spiritTarget > spiritShown) {
        spiritCounter += 2;
        if (spiritCounter >= kSpiritStepUnits) {
            spiritCounter = 0;
            ++spiritShown;
        }
    } else if (spiritTarget < spiritShown) {
        spiritShown = spiritTarget;
    }
}

namespace {
CManager* g_matchManagerCurrent = nullptr;
}  // namespace

CManager* GetCurrentMatchManager() { return g_matchManagerCurrent; }

void SetCurrentMatchManager(CManager* manager) { g_matchManagerCurrent = manager; }

bool CManager::GetParticipantPlace(int /*side*/, std::array<float, 4>* /*position*/, float* /*angle*/) const {
    return false;
}

std::array<float, 4> GetParticipantPosition(int side) {
    std::array<float, 4> position{0.0f, 0.0f, 0.0f, 1.0f};
    float angle = 0.0f;
    // The fallback is returned whole, so anything a failing GetParticipantPlace wrote is dropped.
    if (const CManager* match = GetCurrentMatchManager(); match == nullptr || !match->GetParticipantPlace(side, &position, &angle))
        return {0.0f, 0.0f, 0.0f, 1.0f};
    return position;
}

float GetParticipantAngle(int side) {
    std::array<float, 4> position{};
    float angle = 0.0f;
    if (const CManager* match = GetCurrentMatchManager(); match == nullptr || !match->GetParticipantPlace(side, &position, &angle))
        return 0.0f;
    return angle;
}

// The camera is placed round the first participant (a match without figures has none).
std::array<float, 4> GetMatchReferencePosition() { return GetParticipantPosition(0); }

float GetMatchReferenceAngle() { return GetParticipantAngle(0); }

}  // namespace event_match
