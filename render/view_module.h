// The camera modules: exactly one module moves view 0 at a time, one class per kind of scene
// (0 the strategic map, 1 the field battle, 2 the tactic cut-in, 3 the duel, 4 the debate). The
// holder builds every module in one shared storage, remembers which kind is wanted next and which
// was current before, and is driven by the frames: they request a kind, a switch destroys the
// current module and builds the new one, and each frame the module reads the mouse and keyboard
// and moves the camera. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/view.h"

inline constexpr std::int32_t kViewModuleNone = -1;
inline constexpr std::int32_t kViewModuleMap = 0;
inline constexpr std::int32_t kViewModuleBattle = 1;
inline constexpr std::int32_t kViewModuleCutIn = 2;
inline constexpr std::int32_t kViewModuleDuel = 3;
inline constexpr std::int32_t kViewModuleDebate = 4;
inline constexpr std::int32_t kViewModuleKinds = 5;

// Key usages the modules read.
inline constexpr int kKeyUsageW = 26;
inline constexpr int kKeyUsageA = 4;
inline constexpr int kKeyUsageS = 22;
inline constexpr int kKeyUsageD = 7;
inline constexpr int kKeyUsageUp = 82;
inline constexpr int kKeyUsageLeft = 80;
inline constexpr int kKeyUsageDown = 81;
inline constexpr int kKeyUsageRight = 79;
inline constexpr int kKeyUsagePageUp = 75;
inline constexpr int kKeyUsagePageDown = 78;

class CViewModuleBase {
public:
    CViewModuleBase();
    virtual ~CViewModuleBase();
    CViewModuleBase(const CViewModuleBase&) = delete;
    CViewModuleBase& operator=(const CViewModuleBase&) = delete;

    virtual void PreUpdate() = 0;
    virtual void Update() = 0;
    virtual void PostUpdate() = 0;
    // Once a frame: the mouse buttons, the wheel, the movement keys and the screen edges handed
    // to the operations below.
    virtual void HandleInput();
    virtual void Attach(bool fresh) = 0;
    virtual void Detach() = 0;
    virtual void SetTarget(const vhgl::S_VECTOR4& point) = 0;
    virtual void ResetState() {}
    virtual void Reset() {}
    // The camera part of the view and its field of view in degrees into the holder's saved view,
    // and back (then the view updated).
    virtual void SaveView();
    virtual void RestoreView();
    [[nodiscard]] virtual bool IsZooming() const { return false; }
    [[nodiscard]] virtual bool IsTopView() const { return false; }
    [[nodiscard]] virtual bool IsHighView() const { return false; }
    [[nodiscard]] virtual bool IsMiddleView() const { return false; }
    [[nodiscard]] virtual bool IsLowView() const { return false; }
    [[nodiscard]] virtual bool IsClosestView() const { return false; }
    // Whether the camera is far enough out for the map's pieces to stand in for the figures.
    [[nodiscard]] virtual bool IsPieceView() const { return false; }
    // Whether the module is the free camera, which flies on its own over the scene.
    [[nodiscard]] virtual bool IsFreeCamera() const { return false; }
    [[nodiscard]] virtual float GetFigureScale() const { return 1.0f; }
    [[nodiscard]] virtual float GetScreenAnchorDistance() const { return 650.0f; }
    [[nodiscard]] virtual float GetZoomFactor() const { return 1.0f; }
    virtual void GetZoomFactorPair(float& a, float& b) const {
        a = 2.0f;
        b = 2.0f;
    }
    virtual void OnScreenReset() {}
    virtual void OnLeftPress() = 0;
    virtual void OnLeftRelease() = 0;
    virtual void OnLeftDrag() = 0;
    virtual void OnRightPress() = 0;
    virtual void OnRightRelease() = 0;
    virtual void OnRightDrag() = 0;
    // One notch is +-120.
    virtual void OnWheel(std::int32_t delta) = 0;
    virtual void OnKeyForward() = 0;
    virtual void OnKeyBack() = 0;
    virtual void OnKeyLeft() = 0;
    virtual void OnKeyRight() = 0;
    // Speed 1-3.
    virtual void OnEdgeUp(std::int32_t speed) = 0;
    virtual void OnEdgeDown(std::int32_t speed) = 0;
    virtual void OnEdgeLeft(std::int32_t speed) = 0;
    virtual void OnEdgeRight(std::int32_t speed) = 0;

    // The holder's saved view: it outlives the module, so a restore on a later module returns the
    // camera of the last save, whichever module saved it.
    CView* backup = nullptr;
    // The view the module moves (view 0 of the view set).
    CView* view = nullptr;
    std::int32_t kind = kViewModuleNone;
    std::uint8_t leftCaptured = 0;
    std::uint8_t rightCaptured = 0;
};

// The screen-edge scrolling speed of the settings (0 off, 1-3, larger as 3).
[[nodiscard]] std::int32_t GetEdgeScrollSpeed();

struct ViewModuleSlot {
    // Room for the largest module, 16-byte aligned, from the game heap; null until AllocStorage
    // (the modules are then built in a static block of the same size).
    void* storage = nullptr;
    CViewModuleBase* module = nullptr;
    std::int32_t previousKind = kViewModuleNone;
    std::int32_t requestedKind = kViewModuleNone;
    // Passed to a new module's Attach: 1 when a scene is entered anew, 0 on the way back.
    std::uint8_t fresh = 1;
    // The module's Reset runs once after the next step.
    std::uint8_t resetRequest = 0;
    // What SaveView keeps; a view as the view set sets its views up until the first save.
    CView savedView;

    ViewModuleSlot() { savedView.Setup(nullptr); }

    // The module storage taken from the game heap (once); resetRequest cleared. False when the
    // heap has no room.
    bool AllocStorage();
};

// The bytes of the module storage: room for the largest module.
[[nodiscard]] std::size_t ViewModuleStorageBytes();

// For tests: a factory asked first whenever a module is built; it constructs a module of its own
// in the storage (of the given bytes) and returns it, or returns null to build the kind's own
// module. Null removes it.
using ViewModuleFactory = CViewModuleBase* (*)(std::int32_t kind, void* storage, std::size_t bytes);
void SetViewModuleFactoryForTests(ViewModuleFactory factory);

// The holder: the one CreateViewModuleSlot took from the game heap, or, before start-up, without
// one and when the heap had no room, a static holder of its own (never null).
[[nodiscard]] ViewModuleSlot* GetViewModuleSlot();
// Start-up made the holder on the game heap.
[[nodiscard]] bool IsViewModuleSlotCreated();
// Start-up: the holder taken from the game heap (kinds -1, fresh 1, no storage yet) and kept; a
// module built before is destroyed first. False when the heap has no room.
[[nodiscard]] bool CreateViewModuleSlot();
// Shut-down: the module destroyed, the kinds -1, the storage and the holder given back to the
// game heap.
void ReleaseViewModuleSlot();
// The current module, null without one.
[[nodiscard]] CViewModuleBase* GetCurrentViewModule();
// Whether the current module shows the map's pieces; false without one.
[[nodiscard]] bool IsPieceView();
// Whether the current module is the free camera; false without one.
[[nodiscard]] bool IsFreeCameraCurrent();
// What the current module asks of the figures' detail: while it zooms the figures keep what they
// have; in its top and high views every second soldier figure is reduced; in its other views, and
// without a module, all are drawn in full.
enum class FigureDetailRequest { kKeep, kReduced, kFull };
[[nodiscard]] FigureDetailRequest GetFigureDetailRequest(const CViewModuleBase& module);
[[nodiscard]] FigureDetailRequest GetFigureDetailRequest();

// The module of the kind (0-4) built in the storage on view 0, attached with the fresh flag (and
// its Reset run when asked for).
void CreateViewModule(std::int32_t kind);
// The current module detached and destroyed (the storage stays).
void DestroyViewModule();
// A requested kind 0-4 made current: previousKind = the current kind, the module rebuilt, the
// request cleared, fresh 1. Nothing without a request.
void SwitchViewModule();
// The current module's PreUpdate, Update and PostUpdate, then its Reset when asked for.
void StepViewModule();
// The current module's HandleInput (nothing without one).
void HandleCurrentModuleInput();
// A request of the kind with the fresh flag.
void RequestViewModule(std::int32_t kind, bool fresh);
// An event scene entering: SaveView on the current module, its kind requested fresh, switched and
// stepped at once. Leaving: back to the previous kind (0 when none) not fresh, switched, stepped,
// RestoreView.
void EnterSceneViewModule(std::int32_t kind);
void LeaveSceneViewModule();
