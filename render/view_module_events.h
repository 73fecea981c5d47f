// The passive camera modules of the tactic cut-in, the duel and the debate: while their scene
// shows, the scene's own code places the camera and the module only keeps the player's camera
// input from moving it; the duel and the debate put the camera into a fixed starting position
// when they are attached (the debate view 1 as well as view 0). Main thread only.
#pragma once

#include "render/view_module.h"

// What the three share: every input operation and every per-frame step does nothing.
class CViewModulePassive : public CViewModuleBase {
public:
    void PreUpdate() override {}
    void Update() override {}
    void PostUpdate() override {}
    void Attach(bool /*fresh*/) override {}
    void Detach() override {}
    void SetTarget(const vhgl::S_VECTOR4& /*point*/) override {}
    void OnLeftPress() override {}
    void OnLeftRelease() override {}
    void OnLeftDrag() override {}
    void OnRightPress() override {}
    void OnRightRelease() override {}
    void OnRightDrag() override {}
    void OnWheel(std::int32_t /*delta*/) override {}
    void OnKeyForward() override {}
    void OnKeyBack() override {}
    void OnKeyLeft() override {}
    void OnKeyRight() override {}
    void OnEdgeUp(std::int32_t /*speed*/) override {}
    void OnEdgeDown(std::int32_t /*speed*/) override {}
    void OnEdgeLeft(std::int32_t /*speed*/) override {}
    void OnEdgeRight(std::int32_t /*speed*/) override {}
};

class CViewModuleTacticsCutIn : public CViewModulePassive {};

class CViewModuleIkkiuchi : public CViewModulePassive {
public:
    void Attach(bool fresh) override;
};

class CViewModuleZessen : public CViewModulePassive {
public:
    void Attach(bool fresh) override;
};

// The fixed camera of the duel and the debate on a view: eye (1000, 1000, 1000), target the
// origin, 35 degrees, clip planes 100 and 10,000,000, the back buffer's aspect, effect scale
// 0.475.
void SetEventSceneCamera(CView& view);
