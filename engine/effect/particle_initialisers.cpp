#include "engine/effect/particle_initialisers.h"

#include <cmath>
#include <cstring>

#include "engine/effect/attribute_program.h"
#include "engine/effect/effect_element.h"
#include "engine/effect/particle_emitter.h"
#include "engine/effect/texture_frames.h"

namespace vhgl {

namespace {

struct SpriteLayout {
    std::int32_t state;  // the frame state
    bool keepsRotation;  // the float at 0x3C from the template when the word at 0x20 is 0
    std::int32_t end;    // the bytes the layout writes end here
};
constexpr SpriteLayout kSprites[2] = {{0x60, true, 0x70}, {0x90, false, 0xA0}};

constexpr std::int32_t kCommon = 0x20;
constexpr std::int32_t kPattern = 0x2C;
constexpr std::int32_t kColour = 0x30;
constexpr std::int32_t kRotation = 0x3C;
constexpr std::int32_t kRect = 0x40;

std::uint32_t FrameNumber(float current) {
    if (!(current >= 0.0f)) return 0;
    return current < 4294967040.0f ? static_cast<std::uint32_t>(current) : 0xFFFFFF00u;
}

void Rect(const S_TEXTURE_FRAMES* anim, std::uint8_t* particle, float current, float age) {
    S_FRAME_RECT rect{};
    FrameModeOps(anim).frameRect(anim, &rect, FrameNumber(current), age);
    std::memcpy(particle + kRect, &rect, sizeof rect);
}

std::uint8_t Clamp255(float v) {
    if (!(v > 0.0f)) return 0;
    return v >= 255.0f ? 255 : static_cast<std::uint8_t>(v);
}

}  // namespace

void StartColour(std::uint8_t* d, const std::uint8_t* s, const S_SPAWN_REQUEST& r) {
    const float red = GetColour(r.emitter, 0);
    const float green = GetColour(r.emitter, 1);
    const float blue = GetColour(r.emitter, 2);
    const float alpha = GetColour(r.emitter, 3);
    d[2] = Clamp255(static_cast<float>(s[2]) * red);
    d[1] = Clamp255(static_cast<float>(s[1]) * green);
    d[0] = Clamp255(static_cast<float>(s[0]) * blue);
    d[3] = Clamp255(static_cast<float>(s[3]) * alpha);
}

void RunBirthInitialiser(int layout, S_EFFECT_ELEMENT* e, std::uint8_t* p, const S_SPAWN_REQUEST& r) {
    if (layout < 0 || layout > 1 || r.emitter == nullptr) return;
    const SpriteLayout& l = kSprites[layout];
    const std::uint8_t* t = e->Template();
    std::memcpy(p + kCommon, t + kCommon, 16);
    std::uint16_t pattern = 0;
    std::memcpy(&pattern, t + kPattern, sizeof pattern);
    pattern = static_cast<std::uint16_t>(pattern + static_cast<std::uint32_t>(GetPatternIndex(r.emitter)));
    std::memcpy(p + kPattern, &pattern, sizeof pattern);
    if (const S_TEXTURE_FRAMES* anim = e->FrameAnimation()) {
        const int offset = GetFrameOffset(r.emitter);
        auto* state = reinterpret_cast<S_FRAME_STATE*>(p + l.state);
        state->age = 0.0f;
        FrameModeOps(anim).frameReference(anim, reinterpret_cast<S_FRAME_REFERENCE*>(state),
                                          static_cast<std::uint32_t>(offset));
        Rect(anim, p, state->current, state->age);
    }
    StartColour(p + kColour, t + kColour, r);
    std::uint16_t drawType = 0;
    std::memcpy(&drawType, p + kCommon, sizeof drawType);
    if (l.keepsRotation && drawType == 0) std::memcpy(p + kRotation, t + kRotation, 4);
}

void RunRestartTimerReset(int layout, S_EFFECT_ELEMENT* e, std::uint8_t* p) {
    if (layout < 0 || layout > 1) return;
    auto* state = reinterpret_cast<S_FRAME_STATE*>(p + kSprites[layout].state);
    state->current = static_cast<float>(state->start);
    state->age = 0.0f;
    if (const S_TEXTURE_FRAMES* anim = e->FrameAnimation()) Rect(anim, p, state->current, 0.0f);
}

int PickWeightedIndex(const float* w, int n, float x) {
    for (int i = n - 1; i >= 0; --i) {
        if (w[i] > x) return i;
        x -= w[i];
    }
    return n - 1;
}

float PickBucketValue(const float* w, int n, float x) {
    const float scaled = static_cast<float>(n) * x;
    const int k = scaled >= 0.0f && scaled < static_cast<float>(n) + 1.0f ? static_cast<int>(scaled) : 0;
    return k <= 0 || k > n ? 0.0f : w[k - 1];
}

std::int32_t InitialiserExtent(int layout) {
    if (layout == 0 || layout == 1) return kSprites[layout].end;
    return layout == 9 || layout == 10 ? -1 : 0;
}

}  // namespace vhgl
