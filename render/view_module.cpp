// The camera-module holder and the base module (see view_module.h).
#include "render/view_module.h"

#include <algorithm>
#include <new>

#include "app/game_heap.h"
#include "app/screen_settings.h"
#include "data/environment.h"
#include "platform/window.h"
#include "render/view_module_battle.h"
#include "render/view_module_events.h"
#include "render/view_module_normal.h"
#include "render/view_set.h"
#include "ui/toolkit/input_state.h"

namespace {

constexpr std::size_t kStorageBytes =
    std::max({sizeof(CViewModuleNormal), sizeof(CViewModuleBattle), sizeof(CViewModuleTacticsCutIn),
              sizeof(CViewModuleIkkiuchi), sizeof(CViewModuleZessen)});

// The holder of the run and its storage come from the game heap at start-up. Before start-up (and
// in a run without one, such as a test) a holder and a block of static storage serve instead, so
// the camera works all the same.
ViewModuleSlot* g_slot = nullptr;
alignas(16) unsigned char g_spareStorage[kStorageBytes];

ViewModuleSlot& SpareHolder() {
    static ViewModuleSlot holder;
    return holder;
}

ViewModuleSlot& Holder() { return g_slot != nullptr ? *g_slot : SpareHolder(); }

// Where the modules of the holder are built: its storage, or the static block when it has none.
void* ModuleStorage(ViewModuleSlot& slot) { return slot.storage != nullptr ? slot.storage : g_spareStorage; }

bool IsKeyHeld(int usage) { return IsPadKeyDown(usage); }

bool IsGameWindowActive() {
    const platform::Window* window = GetInputHostWindow();
    return window != nullptr && window->IsActive();
}

ViewModuleFactory g_factory = nullptr;

CViewModuleBase* Construct(std::int32_t kind, void* storage) {
    if (g_factory != nullptr) {
        if (CViewModuleBase* module = g_factory(kind, storage, kStorageBytes); module != nullptr) return module;
    }
    switch (kind) {
        case kViewModuleMap:
            return new (storage) CViewModuleNormal();
        case kViewModuleBattle:
            return new (storage) CViewModuleBattle();
        case kViewModuleCutIn:
            return new (storage) CViewModuleTacticsCutIn();
        case kViewModuleDuel:
            return new (storage) CViewModuleIkkiuchi();
        case kViewModuleDebate:
            return new (storage) CViewModuleZessen();
        default:
            return nullptr;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The base module

CViewModuleBase::CViewModuleBase() = default;
CViewModuleBase::~CViewModuleBase() = default;

std::int32_t GetEdgeScrollSpeed() {
    const std::int32_t s = GetEnvironment().playConfig[CEnvironment::kEdgeScroll];
    return std::min(s, 3);
}

void CViewModuleBase::HandleInput() {
    CMouseState* mouse = FindMouseState();
    const bool inClient = mouse != nullptr && IsMouseInClient();
    const std::int32_t pressed = mouse != nullptr ? mouse->pressed : 0;
    const std::int32_t released = mouse != nullptr ? mouse->released : 0;
    const std::int32_t held = mouse != nullptr ? mouse->held : 0;
    // 1-2. The left button: a press inside the client area captures it until its release.
    if ((pressed & kMouseLeft) != 0 && inClient) {
        leftCaptured = 1;
        OnLeftPress();
    } else if (leftCaptured != 0 && (released & kMouseLeft) != 0) {
        OnLeftRelease();
        leftCaptured = 0;
    }
    if (inClient && (held & kMouseLeft) != 0 && leftCaptured != 0) OnLeftDrag();
    // 3. The right button the same way.
    if ((pressed & kMouseRight) != 0 && inClient) {
        rightCaptured = 1;
        OnRightPress();
    } else if (rightCaptured != 0 && (released & kMouseRight) != 0) {
        OnRightRelease();
        rightCaptured = 0;
    }
    if (inClient && (held & kMouseRight) != 0 && rightCaptured != 0) OnRightDrag();
    // 4. The wheel.
    if (mouse != nullptr && mouse->wheel != 0) OnWheel(mouse->wheel);
    // 5. The movement keys, W A S D first, then the arrows.
    if (IsKeyHeld(kKeyUsageW)) OnKeyForward();
    if (IsKeyHeld(kKeyUsageA)) OnKeyLeft();
    if (IsKeyHeld(kKeyUsageS)) OnKeyBack();
    if (IsKeyHeld(kKeyUsageD)) OnKeyRight();
    if (IsKeyHeld(kKeyUsageUp)) OnKeyForward();
    if (IsKeyHeld(kKeyUsageLeft)) OnKeyLeft();
    if (IsKeyHeld(kKeyUsageDown)) OnKeyBack();
    if (IsKeyHeld(kKeyUsageRight)) OnKeyRight();
    // 6. The screen edges. Without a mouse state nothing scrolls: there is no pointer at an edge.
    const std::int32_t speed = GetEdgeScrollSpeed();
    if (speed <= 0 || mouse == nullptr || !IsGameWindowActive()) return;
    const float mx = mouse->x;
    const float my = mouse->y;
    if (mx <= 0.0f) {
        OnEdgeLeft(speed);
    } else if (mx >= static_cast<float>(GetScreenWidth() - 1)) {
        OnEdgeRight(speed);
    }
    if (my <= 0.0f) {
        OnEdgeUp(speed);
    } else if (my >= static_cast<float>(GetScreenHeight() - 1)) {
        OnEdgeDown(speed);
    }
}

// The field of view in degrees goes with the camera part: the matrix update takes the camera's
// field of view from it, so a restore without it would keep the angle of whatever scene moved the
// view meanwhile (the duel and the debate set 35 degrees).
void CViewModuleBase::SaveView() {
    if (backup == nullptr || view == nullptr) return;
    backup->CopyCameraFrom(*view);
    backup->fovDegrees = view->fovDegrees;
}

void CViewModuleBase::RestoreView() {
    if (backup == nullptr || view == nullptr) return;
    view->CopyCameraFrom(*backup);
    view->fovDegrees = backup->fovDegrees;
    view->UpdateMatrices();
}

// ---------------------------------------------------------------------------------------------
// The holder

bool ViewModuleSlot::AllocStorage() {
    if (storage == nullptr) storage = GameHeapAlloc(16, kStorageBytes);
    resetRequest = 0;
    return storage != nullptr;
}

std::size_t ViewModuleStorageBytes() { return kStorageBytes; }

void SetViewModuleFactoryForTests(ViewModuleFactory factory) { g_factory = factory; }

ViewModuleSlot* GetViewModuleSlot() { return &Holder(); }

bool IsViewModuleSlotCreated() { return g_slot != nullptr; }

bool CreateViewModuleSlot() {
    if (g_slot != nullptr) return true;
    // A module the spare holder built before start-up goes: its storage is not the new holder's.
    DestroyViewModule();
    ViewModuleSlot& spare = SpareHolder();
    spare.previousKind = kViewModuleNone;
    spare.requestedKind = kViewModuleNone;
    spare.fresh = 1;
    spare.resetRequest = 0;
    g_slot = GameNew<ViewModuleSlot>();
    return g_slot != nullptr;
}

void ReleaseViewModuleSlot() {
    DestroyViewModule();
    ViewModuleSlot& holder = Holder();
    holder.previousKind = kViewModuleNone;
    holder.requestedKind = kViewModuleNone;
    if (g_slot == nullptr) return;
    GameHeapFree(g_slot->storage);
    GameDelete(g_slot);
    g_slot = nullptr;
}

CViewModuleBase* GetCurrentViewModule() { return Holder().module; }

bool IsPieceView() {
    const CViewModuleBase* module = GetCurrentViewModule();
    return module != nullptr && module->IsPieceView();
}

bool IsFreeCameraCurrent() {
    const CViewModuleBase* module = GetCurrentViewModule();
    return module != nullptr && module->IsFreeCamera();
}

FigureDetailRequest GetFigureDetailRequest(const CViewModuleBase& module) {
    if (module.IsZooming()) return FigureDetailRequest::kKeep;
    if (module.IsTopView() || module.IsHighView()) return FigureDetailRequest::kReduced;
    return FigureDetailRequest::kFull;
}

FigureDetailRequest GetFigureDetailRequest() {
    const CViewModuleBase* module = GetCurrentViewModule();
    return module != nullptr ? GetFigureDetailRequest(*module) : FigureDetailRequest::kFull;
}

void CreateViewModule(std::int32_t kind) {
    ViewModuleSlot* slot = &Holder();
    if (kind < 0 || kind >= kViewModuleKinds) return;
    CViewModuleBase* module = Construct(kind, ModuleStorage(*slot));
    module->backup = &slot->savedView;
    module->view = &GetMainView();
    module->kind = kind;
    slot->module = module;
    module->Attach(slot->fresh != 0);
    if (slot->resetRequest != 0) {
        module->Reset();
        slot->resetRequest = 0;
    }
}

void DestroyViewModule() {
    ViewModuleSlot* slot = &Holder();
    if (slot->module == nullptr) return;
    CViewModuleBase* module = slot->module;
    module->Detach();
    module->~CViewModuleBase();
    slot->module = nullptr;
}

void SwitchViewModule() {
    ViewModuleSlot* slot = &Holder();
    const std::int32_t requested = slot->requestedKind;
    if (requested < 0 || requested >= kViewModuleKinds) return;
    slot->previousKind = slot->module != nullptr ? slot->module->kind : kViewModuleNone;
    DestroyViewModule();
    CreateViewModule(requested);
    slot->requestedKind = kViewModuleNone;
    slot->fresh = 1;
}

void StepViewModule() {
    CViewModuleBase* module = GetCurrentViewModule();
    if (module == nullptr) return;
    ViewModuleSlot* slot = &Holder();
    module->PreUpdate();
    module->Update();
    module->PostUpdate();
    if (slot->resetRequest != 0) {
        module->Reset();
        slot->resetRequest = 0;
    }
}

void HandleCurrentModuleInput() {
    if (CViewModuleBase* module = GetCurrentViewModule(); module != nullptr) module->HandleInput();
}

void RequestViewModule(std::int32_t kind, bool fresh) {
    ViewModuleSlot* slot = &Holder();
    slot->requestedKind = kind;
    slot->fresh = fresh ? 1 : 0;
}

void EnterSceneViewModule(std::int32_t kind) {
    if (CViewModuleBase* module = GetCurrentViewModule(); module != nullptr) module->SaveView();
    RequestViewModule(kind, true);
    SwitchViewModule();
    StepViewModule();
}

void LeaveSceneViewModule() {
    ViewModuleSlot* slot = &Holder();
    RequestViewModule(slot->previousKind >= 0 ? slot->previousKind : kViewModuleMap, false);
    SwitchViewModule();
    StepViewModule();
    if (CViewModuleBase* module = GetCurrentViewModule(); module != nullptr) module->RestoreView();
}
