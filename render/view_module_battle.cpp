// The field battle's camera module (see view_module_battle.h).
#include "render/view_module_battle.h"

float GetBattleFieldMinX() { return 0.0f; }
float GetBattleFieldMaxX() { return 64000.0f; }
float GetBattleFieldMinZ() { return 0.0f; }
float GetBattleFieldMaxZ() { return 64000.0f; }
vhgl::S_VECTOR4 GetBattleFieldCentre() { return vhgl::S_VECTOR4{32000.0f, 0.0f, 32000.0f, 1.0f}; }

CViewModuleBattle::CViewModuleBattle() = default;
CViewModuleBattle::~CViewModuleBattle() = default;

void CViewModuleBattle::Update() {}
void CViewModuleBattle::HandleInput() { CViewModuleBase::HandleInput(); }
void CViewModuleBattle::Attach(bool /*fresh*/) {
    state = kBattleLevel2;
    step = 0.0f;
}
void CViewModuleBattle::Detach() {
    state = kBattleLevel2;
    step = 0.0f;
}
void CViewModuleBattle::SetTarget(const vhgl::S_VECTOR4& /*point*/) {}
void CViewModuleBattle::ResetState() { state = kBattleLevel2; }
void CViewModuleBattle::Reset() { state = kBattleLevel2; }
void CViewModuleBattle::SaveView() {
    savedState = state;
    CViewModuleBase::SaveView();
}
void CViewModuleBattle::RestoreView() {
    state = savedState;
    CViewModuleBase::RestoreView();
}
bool CViewModuleBattle::IsZooming() const { return false; }
bool CViewModuleBattle::IsTopView() const { return false; }
bool CViewModuleBattle::IsHighView() const { return false; }
bool CViewModuleBattle::IsMiddleView() const { return false; }
bool CViewModuleBattle::IsLowView() const { return false; }
bool CViewModuleBattle::IsClosestView() const { return false; }
float CViewModuleBattle::GetFigureScale() const { return 1.0f; }
float CViewModuleBattle::GetScreenAnchorDistance() const { return 500.0f; }
float CViewModuleBattle::GetZoomFactor() const { return 3.0f; }
void CViewModuleBattle::GetZoomFactorPair(float& a, float& b) const {
    a = 3.0f;
    b = 3.0f;
}
void CViewModuleBattle::OnLeftPress() {}
void CViewModuleBattle::OnLeftDrag() {}
void CViewModuleBattle::OnRightPress() {}
void CViewModuleBattle::OnRightRelease() {}
void CViewModuleBattle::OnRightDrag() {}
void CViewModuleBattle::OnWheel(std::int32_t /*delta*/) {}
void CViewModuleBattle::OnKeyForward() {}
void CViewModuleBattle::OnKeyBack() {}
void CViewModuleBattle::OnKeyLeft() {}
void CViewModuleBattle::OnKeyRight() {}
void CViewModuleBattle::OnEdgeUp(std::int32_t /*speed*/) {}
void CViewModuleBattle::OnEdgeDown(std::int32_t /*speed*/) {}
void CViewModuleBattle::OnEdgeLeft(std::int32_t /*speed*/) {}
void CViewModuleBattle::OnEdgeRight(std::int32_t /*speed*/) {}
void CViewModuleBattle::ApplyConstraints(vhgl::S_VECTOR4 /*target*/, vhgl::S_VECTOR4 /*eye*/) {}
void CViewModuleBattle::SetDistance(float /*distance*/, float /*fovDegrees*/) {}
void CViewModuleBattle::Orbit(float /*distance*/, float /*yaw*/, float /*pitch*/, float /*fovDegrees*/) {}
void CViewModuleBattle::Pan(const vhgl::S_VECTOR4& /*step*/) {}
void CViewModuleBattle::Rotate(float /*dx*/, float /*dy*/) {}
void CViewModuleBattle::ZoomStep() {}
