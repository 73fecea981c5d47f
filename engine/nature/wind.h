// Wind for the grass: the gust that starts at random moments, rises and falls along a sine curve
// to a chosen peak (holding a while at the top) and turns its direction towards a target, and the
// grass wind that turns the gust into the direction, power, sway amplitude and sway phase the
// grass shader reads. The grass renderer steps the gust, then the wind, once a frame.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"
#include "engine/system/resource.h"

namespace vhgl {

class IMemoryAllocator;

class CGust final : public CResource {
public:
    // A new gust with one reference (null allocator: the system's); null when there is no room.
    [[nodiscard]] static CGust* Create(IMemoryAllocator* allocator);
    void OnLastRelease() override;

    // The frequency, and a new pause: draw / f x 100 when f > 0, else 1.
    void SetFrequency(float f);
    void SetTargetDirection(float x, float y, float z, float w);
    // One time step.
    void Update(float dt);

    IMemoryAllocator* allocator = nullptr;
    float frequency = 0.0f;  // 1 or more: start when the pause runs out; below 1: the chance then
    float strengthMin = 0.0f;
    float strengthMax = 0.0f;
    float holdTime = 0.0f;  // in phase units
    float blendRate = 0.0f;
    float phaseSpeed = 0.0f;
    S_VECTOR4 currentDirection = {};
    S_VECTOR4 targetDirection = {};
    float strength = 0.0f;
    float peak = 0.0f;
    std::uint8_t active = 0;
    float countdown = 100.0f;
    float phase = 0.0f;  // 0 .. 2 pi along the curve
    float held = 0.0f;
    float lastStep = 0.0f;

private:
    CGust();
    ~CGust() override;
};

// The generator every gust shares: state x 69069 + 1, the value (state >> 16) / 65535. Seeded
// with 12345 by the first gust made; tests put it back to unseeded.
[[nodiscard]] float GustRandom();
void ResetGustRandom();

namespace grass {

class CWind final : public CResource {
public:
    [[nodiscard]] static CWind* Create(IMemoryAllocator* allocator);
    void OnLastRelease() override;

    // Follows the gust by its last time step.
    void Update(const CGust& gust);

    IMemoryAllocator* allocator = nullptr;
    S_VECTOR4 attribute = {};  // the shader's sway attribute; z is the amplitude Update writes
    S_VECTOR4 direction = {};
    float power = 0.0f;
    float speedCalm = 0.0f;
    float speedGust = 0.0f;
    float amplitudeCalm = 0.0f;
    float amplitudeGust = 0.0f;
    float phase = 0.0f;  // 0 .. 2 pi

private:
    CWind() = default;
    ~CWind() override;
};

}  // namespace grass
}  // namespace vhgl
