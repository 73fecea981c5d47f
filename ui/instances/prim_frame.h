// A sprite laid out in the 1280 x 720 design frame: its rectangle is kept in design units and
// mapped to the screen only while it draws, scaled uniformly and centred, either covering the
// whole screen (the frame's overflow cut off) or fitting the whole frame inside it (bars left
// empty). Read back at any other time the rectangle is the design one, so the animators work in
// design units.
#pragma once

#include "ui/prims/prim.h"

inline constexpr float kDesignFrameWidth = 1280.0f;
inline constexpr float kDesignFrameHeight = 720.0f;

// The mapping from design units to the screen in effect: screen = design x scale + offset.
struct SDesignFrameMap {
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};
// For a screen of the size given; a screen at least as tall as 16:9 is scaled by height when
// covering, by width when fitting (and the other way round for a wider one).
[[nodiscard]] SDesignFrameMap MapDesignFrame(float screenWidth, float screenHeight, bool fitWholeFrame);
// For the screen in effect.
[[nodiscard]] SDesignFrameMap MapDesignFrame(bool fitWholeFrame);

template <class T>
class CPrimFrame : public T {
public:
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override {
        SPrimPoint position;
        SPrimPoint size;
        this->GetPosition(&position.x, &position.y);
        this->GetSize(&size.x, &size.y);
        const SDesignFrameMap map = MapDesignFrame(fitWholeFrame);
        this->SetBox({map.scale * position.x + map.offsetX, map.scale * position.y + map.offsetY},
                     {map.scale * size.x, map.scale * size.y});
        (void)T::Draw(device, context);
        this->SetBox(position, size);
        return Next();
    }
    CPrim* Next() override { return CPrim::After(this); }

    // false: cover the screen; true: show the whole design frame.
    bool fitWholeFrame = false;
};
