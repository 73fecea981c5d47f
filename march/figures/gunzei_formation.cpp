// The army formations: their movement after the army, the offsets of armies standing together,
// and the layout of their squads.
#include "march/figures/gunzei_formation.h"

#include <algorithm>

namespace {

std::uint32_t g_figureSeed = 0;

}  // namespace

std::uint32_t FigureRandomStep() {
    g_figureSeed = g_figureSeed * 1103515245u + 12345u;
    return g_figureSeed;
}
void SetFigureRandomSeed(std::uint32_t seed) { g_figureSeed = seed; }
std::uint32_t GetFigureRandomSeed() { return g_figureSeed; }

void CFormationBase::Reset() {
    formationSlot = kNoFormationSlot;
    squadCount = 8;
    shape = 0;
    detail = 0;
    position = previousPosition = displayPosition = {};
    heading = previousHeading = displayHeading = {kDirectionLength, 0};
    worldPosition = {0.0f, 0.0f, 0.0f, 1.0f};
    worldMatrix = {{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};
}
void CFormationBase::Update(bool /*ticked*/) {}
void CFormationBase::ReleaseSquads(bool /*keepCount*/) {}

CGunzeiFormation::CGunzeiFormation() { std::fill(std::begin(soldierFigures), std::end(soldierFigures), -1); }

void CGunzeiFormation::Reset() {
    CFormationBase::Reset();
    army = nullptr;
    flags = 0;
    bob = {0, 1, false};
    cameraDistance = FLT_MAX;
    scale = 1.0f;
    offset = {};
    fadeTimer = 1;
    fadeLength = 1;
    pendingEffect = kNoEffect;
    marchSoundHandle = 0;
    marchSoundId = -1;
    std::fill(std::begin(soldierFigures), std::end(soldierFigures), -1);
    pairedFigure = -1;
    std::fill(std::begin(specialFigures), std::end(specialFigures), -1);
    popup.tactic = -1;
    popup.text = -1;
    popup.frames = 0;
    popup.army = nullptr;
    StopGroundEffect();
    groundEffect = nullptr;
    effectCounter = 0;
    soundCounter = 0;
    lastRestingPosition = {};
    idleCounter = 0;
    neighbourNumber = 0;
    effectSlots[0] = effectSlots[1] = nullptr;
    battleSound = 0;
}
void CGunzeiFormation::Update(bool ticked) { CFormationBase::Update(ticked); }
void CGunzeiFormation::Detach() { army = nullptr; }
void CGunzeiFormation::ReleaseSquads(bool keepCount) { CFormationBase::ReleaseSquads(keepCount); }
void CGunzeiFormation::PlaceSquads(SIntVector /*point*/, SIntVector /*facing*/) {}
bool CGunzeiFormation::HitTest(vhgl::CCamera& /*camera*/, const SScreenPoint& /*point*/) { return false; }
void CGunzeiFormation::Attach(CGunzeiFunc* target) { army = target; }
void CGunzeiFormation::Follow(bool /*ticked*/) {}
SIntVector CGunzeiFormation::GetOffset() const { return {}; }
bool CGunzeiFormation::AssignSquads() { return false; }
void CGunzeiFormation::StepSquads(bool /*ticked*/) {}
void CGunzeiFormation::RunSquadScripts(bool /*ticked*/) {}
void CGunzeiFormation::PlaceAtArmy(CGunzeiFunc* /*target*/) {}
void CGunzeiFormation::Place(SIntVector /*point*/, SIntVector /*facing*/) {}
void CGunzeiFormation::UpdateWorldPosition() {}
void CGunzeiFormation::UpdateWorldMatrix() {}
CGunzeiFunc* CGunzeiFormation::GetArmy() const { return army; }
bool CGunzeiFormation::HasValidArmy() const { return army != nullptr; }
bool CGunzeiFormation::IsOpenOrder() const { return false; }
void CGunzeiFormation::StartFadeOut() {
    flags |= formation_flag::kFading;
    fadeTimer = 0;
    fadeLength = kFadeMs;
}
void CGunzeiFormation::StartFadeIn() {
    flags &= static_cast<std::uint16_t>(~formation_flag::kFading);
    fadeTimer = 0;
    fadeLength = kFadeMs;
}

SIntVector GetGunzeiStackOffset(const CGunzeiFunc* /*army*/, SIntVector /*heading*/) { return {}; }
int GetGunzeiStackIndex(const CGunzeiFunc* /*army*/) { return 0; }
void ReleaseAllFormationSlots() {}

std::uint8_t GetFigureFadeAlpha(const CGunzeiFormation& formation) {
    return GetFigureFadeAlpha((formation.flags & formation_flag::kFading) != 0, formation.fadeTimer, formation.fadeLength);
}
