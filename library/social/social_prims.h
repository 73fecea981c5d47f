// The relationship screen's own primitives: the clear that empties the depth buffer before the
// graph, and the switch between the draw list's 2-D state and a 3-D state seen through the
// screen's camera, so the graph plane is drawn in perspective inside the ordinary draw list.
#pragma once

#include <cstdint>

#include "engine/scene/camera.h"
#include "ui/prims/prim.h"

inline constexpr std::uint32_t kPrimKindUtil = 9;

// Clears parts of the render target when the draw list reaches it: mask bit 3 the colour, 4
// the depth, 5 the stencil (the device's clear flags are the mask shifted right by three).
class CPrimUtil : public CPrim {
public:
    CPrimUtil();
    // Mask 0 does nothing, not even the flush.
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }

    std::uint32_t clearMask = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;
    float depth = 1.0f;
    std::uint32_t stencil = 0;
};

// Mode 1 switches the device to 3-D with the primitive's camera; any other mode back to 2-D.
class CPrimSocial2D : public CPrim {
public:
    CPrimSocial2D();
    // Nothing while hidden.
    CPrim* Draw(vhgl::CDX9GraphicsDevice* device, Prim2DContext* context) override;
    CPrim* Next() override { return After(this); }
    // With a graphics device: the camera that draws the plane z = 0 at screen pixels for a
    // back buffer of the screen's size. Without one the camera stays as it is.
    void SetScreenCamera();
    // The same for the given size.
    void SetScreenCamera(int w, int h);

    std::int32_t mode = 0;
    std::int32_t valueB = 0;
    std::int32_t valueC = 0;
    vhgl::CCamera camera;
};

// One step of the screen's effect layers (after an announcement's messages).
void StepSocialEffectLayers();
