// Scroll bars: which part of a longer list is visible, moved with the arrows, the track, the
// thumb, the mouse wheel and the keys. The logic bars hold the counts (total, visible, position:
// the first shown item) and four part controls (track, first arrow, second arrow, thumb); the
// standard bars add the look; the army-list pager shows only its arrows. The owner reads the
// position after each pass.
//
// One thumb at a time is dragged, for all bars together; while it is, no bar takes clicks, the
// wheel or keys.
#pragma once

#include <cstdint>

#include "ui/prims/prim_stretch.h"
#include "ui/sprites/image_buttons.h"
#include "ui/toolkit/buttons.h"

class CCmnScrollBar : public CCmnControl {
public:
    // Counts, arrows' and thumb's enabled bits and the thumb's place (see the source).
    void SetRange(std::uint32_t newTotal, std::uint32_t newVisible, std::uint32_t newPosition);
    [[nodiscard]] std::uint32_t LargestPosition() const { return visibleCount <= total ? total - visibleCount : 0; }
    // The bar, then its track, arrows and thumb, on their layers (or all five taken off).
    void AddToFrame();
    void RemoveFromFrame();

    void Update() override;
    void Input() override;
    void Draw() override;
    // The four parts' looks, in drawing order; empty here.
    virtual void DrawTrack() {}
    virtual void DrawFirstArrow() {}
    virtual void DrawSecondArrow() {}
    virtual void DrawThumb() {}

    std::uint32_t total = 0;
    std::uint32_t visibleCount = 1;
    std::uint32_t position = 0;
    CCmnView* owner = nullptr;
    CCmnControl track;
    CCmnButton firstArrow;
    CCmnButton secondArrow;
    CCmnButton thumb;
    std::int32_t grabX = 0;
    std::int32_t grabY = 0;

protected:
    explicit CCmnScrollBar(bool vertical) : vertical_(vertical) {}
    void SetupCommon(int barId, CCmnView* barOwner, int px, int py, int w, int h);
    void LayoutParts();
    void SetArrowsEnabled();
    // The thumb's press handler.
    void GrabThumb();
    [[nodiscard]] virtual bool Wraps() const { return false; }
    [[nodiscard]] virtual bool TakesWheel(int /*mx*/, int /*my*/) const { return false; }
    [[nodiscard]] virtual int KeyStep(int p) const = 0;

    bool vertical_;
};

// The thumb being dragged, of whichever bar; none most of the time.
[[nodiscard]] CCmnButton* GetDraggedScrollThumb();
void ResetDraggedScrollThumb();

class CCmnVScrollBar : public CCmnScrollBar {
public:
    CCmnVScrollBar();
    void Setup(int barId, CCmnView* barOwner, int px, int py, int w, int h, std::uint32_t newTotal,
               std::uint32_t newVisible, std::uint32_t newPosition);
    // New place and height; the width becomes 16.
    void Resize(int px, int py, int h);
    void Draw() override;

    // Relative to the bar; a width or height below 1 means the wheel works anywhere.
    std::int32_t wheelX = 0;
    std::int32_t wheelY = 0;
    std::int32_t wheelWidth = 0;
    std::int32_t wheelHeight = 0;

protected:
    [[nodiscard]] bool TakesWheel(int mx, int my) const override;
    [[nodiscard]] int KeyStep(int p) const override;
};

class CCmnHScrollBar : public CCmnScrollBar {
public:
    CCmnHScrollBar();
    void Setup(int barId, CCmnView* barOwner, int px, int py, int w, int h, std::uint32_t newTotal,
               std::uint32_t newVisible, std::uint32_t newPosition, bool barWraps);

    std::uint8_t wrap = 0;
    std::uint8_t keys = 1;

protected:
    [[nodiscard]] bool Wraps() const override { return wrap != 0; }
    [[nodiscard]] int KeyStep(int p) const override;
};

class CVScrollBar : public CCmnVScrollBar {
public:
    void DrawTrack() override;
    void DrawFirstArrow() override;
    void DrawSecondArrow() override;
    void DrawThumb() override;

    CPrimStretch3 trackPrim;
    SImageButtonPrims upPrims;
    SImageButtonPrims downPrims;
    CPrimStretch3 thumbPrim;
};

class CHScrollBar : public CCmnHScrollBar {
public:
    void DrawTrack() override;
    void DrawFirstArrow() override;
    void DrawSecondArrow() override;
    void DrawThumb() override;

    CPrimStretch3 trackPrim;
    SImageButtonPrims leftPrims;
    SImageButtonPrims rightPrims;
    CPrimStretch3 thumbPrim;
};

// Only the two arrows: the track and thumb are hidden and take no mouse, the keys are off.
class CGunzeiHScrollBar : public CCmnHScrollBar {
public:
    void SetupPager(int barId, CCmnView* barOwner, int px, int py, int w, int h, std::uint32_t newTotal,
                    std::uint32_t newVisible, std::uint32_t newPosition, bool barWraps);
    void DrawFirstArrow() override;
    void DrawSecondArrow() override;

    SImageButtonPrims leftPrims;
    SImageButtonPrims rightPrims;
};
