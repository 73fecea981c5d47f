// Animators: each changes one property of one 2-D prim over a number of ticks (1/60 s): its
// opacity, its size about its centre, its position, or the strength of a blur. They are the items
// of the timed sequence (anim_sequence.h), kept by value by the window that owns the prim; the
// sequence applies them once per frame and advances their elapsed count by 2.
//
// lerp(a, b, k) = a + (b - a) / duration x k. The opacity, scale and blur kinds use k = elapsed
// + 2 (the end of the current step, so the last application lands exactly on the target); the
// position kind uses k = elapsed (the first application lands exactly on the start). A duration
// of 0 or less, or a null prim, changes nothing.
#pragma once

#include <cmath>
#include <cstdint>

#include "rules/random.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/prims/prim_stretch.h"

// What the sequence sees of every animator, whatever its prim type.
class CAnimatorItem {
public:
    CAnimatorItem() = default;
    CAnimatorItem(const CAnimatorItem&) = default;
    CAnimatorItem& operator=(const CAnimatorItem&) = default;
    virtual ~CAnimatorItem() = default;
    // Applies the animator to the sequence's prim, which must be of the animator's prim type.
    virtual void ApplyToPrim(CPrim* prim) = 0;

    std::int32_t startTime = 0;
    std::int32_t elapsed = 0;
    std::int32_t duration = 0;

protected:
    [[nodiscard]] float Lerp(float from, float to, std::int32_t count) const {
        return from + (to - from) / static_cast<float>(duration) * static_cast<float>(count);
    }
};

// The alpha byte of a prim's colour.
inline void SetPrimAlpha(CPrimSprt& prim, std::uint8_t alpha) { prim.colour = WithAlpha(prim.colour, alpha); }
inline void SetPrimAlpha(CPrimFont& prim, std::uint8_t alpha) { prim.alpha = alpha; }

template <class T>
class CAnimatorBase : public CAnimatorItem {
public:
    virtual void Apply(T* target) = 0;
    void ApplyToPrim(CPrim* prim) override { Apply(static_cast<T*>(prim)); }

protected:
    [[nodiscard]] bool Idle(const T* target) const { return target == nullptr || duration <= 0; }
    // A new size about the prim's present centre.
    static void ResizeAboutCentre(T* target, float width, float height) {
        SPrimPoint position;
        SPrimPoint size;
        target->GetPosition(&position.x, &position.y);
        target->GetSize(&size.x, &size.y);
        const float cx = position.x + size.x * 0.5f;
        const float cy = position.y + size.y * 0.5f;
        target->SetBox({cx - width * 0.5f, cy - height * 0.5f}, {width, height});
    }
};

template <class T>
class CAnimatorAlpha : public CAnimatorBase<T> {
public:
    // From the start alpha at the start frame to the end alpha over the duration; the prim is
    // left alone until the first application, but the last value already reads the start.
    void Setup(float startAlpha, std::int32_t startFrame, std::int32_t length, float endAlpha) {
        from = startAlpha;
        to = endAlpha;
        this->startTime = startFrame;
        this->duration = length;
        this->elapsed = 0;
        lastValue = static_cast<std::uint8_t>(startAlpha * 255.0f);
    }
    void Apply(T* target) override {
        if (this->Idle(target)) return;
        float v = this->Lerp(from, to, this->elapsed + 2);
        v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        lastValue = static_cast<std::uint8_t>(v * 255.0f);
        SetPrimAlpha(*target, lastValue);
    }

    float from = 0.0f;
    float to = 0.0f;
    std::uint8_t lastValue = 0;
};

// The base size is the animator's own, so a prim another animator has scaled is scaled from it
// again, about its present centre. A negative factor counts as 0.
template <class T>
class CAnimatorScale : public CAnimatorBase<T> {
public:
    void Apply(T* target) override {
        if (this->Idle(target)) return;
        float s = this->Lerp(from, to, this->elapsed + 2);
        if (s < 0.0f) s = 0.0f;
        this->ResizeAboutCentre(target, baseWidth * s, baseHeight * s);
    }

    float from = 0.0f;
    float to = 0.0f;
    float baseWidth = 0.0f;
    float baseHeight = 0.0f;
};

template <class T>
class CAnimatorScaleWH : public CAnimatorBase<T> {
public:
    void Apply(T* target) override {
        if (this->Idle(target)) return;
        float sx = this->Lerp(fromX, toX, this->elapsed + 2);
        float sy = this->Lerp(fromY, toY, this->elapsed + 2);
        if (sx < 0.0f) sx = 0.0f;
        if (sy < 0.0f) sy = 0.0f;
        this->ResizeAboutCentre(target, baseWidth * sx, baseHeight * sy);
    }

    float fromX = 0.0f;
    float fromY = 0.0f;
    float toX = 0.0f;
    float toY = 0.0f;
    float baseWidth = 0.0f;
    float baseHeight = 0.0f;
};

// Moves the prim's centre; the size is kept.
template <class T>
class CAnimatorPos : public CAnimatorBase<T> {
public:
    void Apply(T* target) override {
        if (this->Idle(target)) return;
        const float cx = this->Lerp(fromX, toX, this->elapsed);
        const float cy = this->Lerp(fromY, toY, this->elapsed);
        SPrimPoint size;
        target->GetSize(&size.x, &size.y);
        target->SetBox({cx - size.x * 0.5f, cy - size.y * 0.5f}, size);
    }

    float fromX = 0.0f;
    float fromY = 0.0f;
    float toX = 0.0f;
    float toY = 0.0f;
};

// The blur switches copied as they are and the blur strength, not clamped.
template <class T>
class CAnimatorGaussBlur : public CAnimatorBase<T> {
public:
    void Apply(T* target) override {
        if (this->Idle(target)) return;
        target->direction = switches;
        target->coefficient = this->Lerp(from, to, this->elapsed + 2);
    }

    std::uint32_t switches = 0;
    float from = 0.0f;
    float to = 0.0f;
};

// Shakes the prim about where it stood at its first application: every 60 / factor ticks (whole
// ticks) a new direction is drawn, and the distance swings with sin(elapsed x 0.0523599 / factor)
// times the amplitude. A factor of 0 or less, a duration below 1 or no prim changes nothing.
template <class T>
class CAnimatorWiggle : public CAnimatorBase<T> {
public:
    void Apply(T* target) override {
        if (target == nullptr || this->duration < 1 || !(factor > 0.0f)) return;
        const std::int32_t period = static_cast<std::int32_t>(60.0f / factor);
        const std::int32_t count = this->elapsed;
        if (count == 0) target->GetPosition(&startX, &startY);
        if (period > 0 && count % period == 0) {
            const int r = SeededRandom(360, 1, count / period, count, 0, 0, 0);
            angle = 6.2831855f / static_cast<float>(r + 1);
            turns += 1;
        }
        const float length = amplitude * std::sin(static_cast<float>(count) * 0.0523599f / factor);
        SPrimPoint size;
        target->GetSize(&size.x, &size.y);
        target->SetBox({startX + length * std::cos(angle), startY + length * std::sin(angle)}, size);
    }

    float amplitude = 0.0f;
    float factor = 0.0f;
    float startX = 0.0f;
    float startY = 0.0f;
    float angle = 0.0f;
    // Directions drawn so far.
    std::int32_t turns = 0;
};
