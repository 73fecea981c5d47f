// Windows: controls that open on the current frame's window layers and close again, and hang
// other views on themselves as children; the window the player drags inside a bounding
// rectangle; the control that fades everything drawn between it and its reset control; and the
// pair of controls that move, scale and fade a window as it opens and closes. Windows are built
// by value and own their children by value. Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim_modifiers.h"
#include "ui/toolkit/view.h"

class CCmnWindow : public CCmnControl {
public:
    virtual void Setup(int windowId, int px, int py, int w, int h) { SetIdAndRect(windowId, SViewRect{px, py, w, h}); }
    virtual void SetIdAndRect(int windowId, const SViewRect& rect);
    // On its layer of the current frame, visible and active; the input states run once more, so
    // that the key or click that opened it reads as held inside it.
    virtual void Open();
    // Hidden, off its layer, and the focus cleared.
    virtual void Close();
    // The view's parent becomes this window; a layer of 19 or more stands for the window's own,
    // a negative one leaves the view's layer; the view joins its layer after everything there.
    void AddChild(CCmnControl* view, int childLayer);
    void RemoveChild(CCmnControl* view);
};

class CMoveWindow : public CCmnWindow {
public:
    CMoveWindow();
    void Open() override;
    // The press handler: the drag starts where the window was grabbed.
    void BeginDrag();
    void Update() override;

    SViewRect bounds;
    std::int32_t grabX = 0;
    std::int32_t grabY = 0;
    bool dragging = false;
};

class CCmnTransparency : public CCmnControl {
public:
    // Alpha outside 1 +/- 0.0000119.
    [[nodiscard]] bool IsTranslucent() const;
    // Advances the fade and queues the prim while translucent and visible.
    void Draw() override;

    CPrimTransparencyAnime prim;
};

// Placed before a window on its layer: transforms every prim queued after it. Under a hidden
// window (the control's parent) it and its reset control queue nothing.
class CCmnSetVSTrans2D : public CCmnControl {
public:
    enum : std::int32_t { kNone = -1, kOpen = 0, kClose = 1 };

    void Start(int animationKind, int steps, float startAlpha, float startScale, const SPrimPoint& startOffset,
               int delayUpdates);
    // Running, or a finished close (which keeps its end transform).
    [[nodiscard]] bool IsTransformActive() const;
    void Update() override;
    void Draw() override;

    CPrimVSTrans2D prim;
    std::int32_t kind = kNone;
    std::int32_t counter = 0;
    std::int32_t duration = 0;
    float alpha = 1.0f;
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    std::int32_t delayCounter = 0;
    std::int32_t delay = 0;
};

// Idle again with an identity prim (counter and duration stay).
void ResetControlTransform(CCmnSetVSTrans2D& control);

// Placed after a window: ends the transform or the fade of its owner (or, without one, every
// frame).
class CCmnResetVSTrans2D : public CCmnControl {
public:
    CCmnResetVSTrans2D() = default;
    explicit CCmnResetVSTrans2D(const CCmnSetVSTrans2D* owner) : transform_(owner) {}
    explicit CCmnResetVSTrans2D(const CCmnTransparency* owner) : fade_(owner) {}
    void Draw() override;

    CPrimVSTrans2D prim;

private:
    const CCmnSetVSTrans2D* transform_ = nullptr;
    const CCmnTransparency* fade_ = nullptr;
};
