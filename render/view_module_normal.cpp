// The strategic map's camera module (see view_module_normal.h).
#include "render/view_module_normal.h"

#include "stage/core/stage.h"

CViewModuleNormal::CViewModuleNormal() = default;
CViewModuleNormal::~CViewModuleNormal() = default;

void CViewModuleNormal::Update() {
    if (cameraCtrl == nullptr || view == nullptr) return;
    (void)cameraCtrl->Update(*view);
    view->UpdateMatrices();
}

void CViewModuleNormal::HandleInput() { CViewModuleBase::HandleInput(); }
void CViewModuleNormal::Attach(bool /*fresh*/) {
    cameraCtrl = &GetStage().cameraCtrl;
    cityCloseUp = 0;
}
void CViewModuleNormal::Detach() { cameraCtrl = nullptr; }
void CViewModuleNormal::SetTarget(const vhgl::S_VECTOR4& /*point*/) {}
float CViewModuleNormal::GetFigureScale() const { return 1.0f; }
void CViewModuleNormal::OnScreenReset() {}
void CViewModuleNormal::OnLeftPress() {}
void CViewModuleNormal::OnLeftRelease() {}
void CViewModuleNormal::OnLeftDrag() {}
void CViewModuleNormal::OnRightPress() {}
void CViewModuleNormal::OnRightRelease() {}
void CViewModuleNormal::OnRightDrag() {}
void CViewModuleNormal::OnWheel(std::int32_t /*delta*/) {}
void CViewModuleNormal::OnKeyForward() {}
void CViewModuleNormal::OnKeyBack() {}
void CViewModuleNormal::OnKeyLeft() {}
void CViewModuleNormal::OnKeyRight() {}
void CViewModuleNormal::OnEdgeUp(std::int32_t /*speed*/) {}
void CViewModuleNormal::OnEdgeDown(std::int32_t /*speed*/) {}
void CViewModuleNormal::OnEdgeLeft(std::int32_t /*speed*/) {}
void CViewModuleNormal::OnEdgeRight(std::int32_t /*speed*/) {}
void CViewModuleNormal::ApplyKeyAndEdgeMoves() {}
void CViewModuleNormal::StartFling(std::int32_t /*dx*/, std::int32_t /*dy*/) {}
void CViewModuleNormal::StepFling() {}
