/*
 * Steps a gust through pause, rise, hold and fall, and derives from it the values a grass wind
 * carries. The gust's Update stores its time step, strength and direction, and the wind's Update
 * reads them back, so the gust has to be stepped first. Gusts share one generator state, so the
 * order in which they are made and updated changes the numbers each one draws. Objects of both
 * classes are built in zeroed allocator memory, start with one reference and give that memory back
 * in OnLastRelease.
 */
#include "engine/nature/wind.h"

#include <cmath>
#include <new>

#include "engine/system/allocator.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

std::uint32_t g_gustState = 0;
bool g_gustSeeded = false;

template <class T>
T* CreateIn(IMemoryAllocator* allocator) {
    IMemoryAllocator* from = ResolveAllocator(allocator);
    if (from == nullptr) return nullptr;
    void* memory = from->AllocZero(static_cast<std::int32_t>(sizeof(T)), S_ALLOC_TAG{kAllocCategoryEnvironment, 0});
    if (memory == nullptr) return nullptr;
    return static_cast<T*>(memory);
}

}  // namespace

float GustRandom() {
    // Unsigned overflow wraps, which the generator relies on. From the seed 12345 the state
    // becomes 852656806, whose upper half is 13010, so the first value is about 0.199. Both 0 and
    // 1 can come out.
    g_gustState = g_gustState * 69069u + 1u;
    return static_cast<float>(g_gustState >> 16) / 65535.0f;
}

void ResetGustRandom() {
    g_gustState = 0;
    g_gustSeeded = false;
}

CGust::CGust() {
    if (!g_gustSeeded) {
        g_gustState = 12345;
        g_gustSeeded = true;
    }
}

CGust::~CGust() = default;

CGust* CGust::Create(IMemoryAllocator* allocator) {
    void* memory = CreateIn<CGust>(allocator);
    if (memory == nullptr) return nullptr;
    auto* gust = ::new (memory) CGust;
    gust->allocator = ResolveAllocator(allocator);
    gust->SetRefCount(1);
    return gust;
}

void CGust::OnLastRelease() {
    // The pointer is a member, so it is copied out before the destructor ends the object.
    IMemoryAllocator* from = allocator;
    this->~CGust();
    from->Free(this);
}

void CGust::SetFrequency(float f) {
    frequency = f;
    // A draw of 0.5 at f = 2 gives a pause of 25, in the units of dt.
    countdown = f > 0.0f ? GustRandom() / f * 100.0f : 1.0f;
}

void CGust::SetTargetDirection(float x, float y, float z, float w) { targetDirection = {x, y, z, w}; }

void CGust::Update(float dt) {
    lastStep = dt;
    if (active == 0) {
        countdown -= dt;
        if (countdown < 0.0f) {
            // A failed draw leaves countdown below zero, so the chance is drawn again on each
            // later update until a gust starts.
            const bool start = frequency >= 1.0f || (frequency > 0.0f && GustRandom() < frequency);
            if (start) {
                active = 1;
                strength = 0.0f;
                peak = GustRandom() * (strengthMax - strengthMin) + strengthMin;
                // The next pause is drawn now but runs only once active is 0 again.
                countdown = GustRandom() / frequency * 100.0f;
            }
        }
    } else {
        // Past pi the curve is at its top: phase stands still until held reaches holdTime.
        if (phase > kPi && held < holdTime) {
            held += phaseSpeed * dt;
        } else {
            float step = phaseSpeed * dt;
            // Half steps make the fall last twice as long as the rise.
            if (phase > kPi) step *= 0.5f;
            phase += step;
            if (phase > kTwoPi) {
                phase = 0.0f;
                held = 0.0f;
                active = 0;
            }
        }
        // Phase 0 gives sine -1 and strength 0, pi gives the full peak, and 2 pi gives 0 again.
        strength = (SinApprox(phase - kHalfPi) + 1.0f) * 0.5f * peak;
    }
    float t = blendRate * dt;
    // Without the clamp a long step would carry the direction past its target.
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    float* c = &currentDirection.x;
    const float* target = &targetDirection.x;
    for (int i = 0; i < 4; ++i) c[i] = c[i] * (1.0f - t) + target[i] * t;
    const float squared = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    // Only x, y and z are normalized; a zero direction stays as it is, since it has no length to
    // divide by.
    if (squared > 0.0f) {
        const float length = std::sqrt(squared);
        for (int i = 0; i < 3; ++i) c[i] /= length;
    }
}

namespace grass {

CWind::~CWind() = default;

CWind* CWind::Create(IMemoryAllocator* allocator) {
    void* memory = CreateIn<CWind>(allocator);
    if (memory == nullptr) return nullptr;
    auto* wind = ::new (memory) CWind;
    wind->allocator = ResolveAllocator(allocator);
    wind->SetRefCount(1);
    return wind;
}

void CWind::OnLastRelease() {
    IMemoryAllocator* from = allocator;
    this->~CWind();
    from->Free(this);
}

void CWind::Update(const CGust& gust) {
    const float dt = gust.lastStep;
    direction = gust.currentDirection;
    power = gust.strength;
    float d = 0.0f;
    if (gust.peak >= 0.00001f) {
        // With minimum 2, maximum 6, peak 5 and strength 2.5, d is 0.5 on the curve, then 3 x 0.5
        // / 4 = 0.375. A weak gust therefore moves the grass less even at its own top.
        d = gust.strength / gust.peak;
        const float range = gust.strengthMax - gust.strengthMin;
        if (range >= 0.00001f) d = (gust.peak - gust.strengthMin) * d / range;
    }
    attribute.z = amplitudeCalm + (amplitudeGust - amplitudeCalm) * d;
    phase += (speedCalm + (speedGust - speedCalm) * d) * dt / 30.0f;
    while (phase > kTwoPi) phase -= kTwoPi;
}

}  // namespace grass
}  // namespace vhgl
