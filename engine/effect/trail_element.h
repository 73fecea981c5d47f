// The trail elements: kind 4 a camera-facing strip, kind 5 a line strip, kind 6 a ribbon between
// two recorded edges. Every particle keeps a ring of the places it passed, recorded by its step;
// the cull registers its draw item, and the display list calls the kind's draw callback, which
// writes the strip through the draw context.
//
// Tail after the single-layer tail: +0x230 trailFlags (u16), +0x232 the ring length N (u16),
// +0x234 the seconds between points, +0x238 the fade rate, +0x23C the curve stiffness, +0x240 a
// self-relative link to the second frame animation (kinds 4 and 6).
//
// Particle fields of kinds 4 and 5: the callback item at +0x20 (callback +0x30, element +0x38),
// position +0x40, ring head +0x50 and tail +0x51, frame bytes +0x52/+0x53, colour +0x54, start
// fade +0x58, half-width +0x5C, frame block +0x60 (lifetime +0x68, age +0x6C), stored velocity
// +0x70 and second term +0x80, then N points of 32 bytes from +0x90. Kind 6: its matrix at +0x40
// (edge axis row 1, position row 3), ring head +0x80, tail +0x81, frame bytes +0x82/+0x83, colour
// +0x84, start fade +0x88, ribbon width +0x8C, head quad width +0x90, frame block +0xA0, velocities
// +0xB0/+0xC0, second terms +0xD0/+0xE0, then N points of 48 bytes from +0xF0.
#pragma once

#include <cstdint>

#include "engine/effect/effect_element.h"
#include "engine/system/math_types.h"

namespace vhgl {

struct S_EFFECT_DRAW_CONTEXT;
struct S_PRIM_CALLBACK;
struct S_TEXTURE_FRAMES;

inline constexpr std::uint32_t kTrailFlags = 0x230, kTrailLength = 0x232, kTrailSegmentTime = 0x234,
                               kTrailWidthFade = 0x238, kTrailStiffness = 0x23C, kTrailAnimation = 0x240;
inline constexpr std::uint32_t kTrailElementSize = 0x248;

// trailFlags.
inline constexpr std::uint16_t kTrailHeadSprite = 1;
inline constexpr std::uint16_t kTrailFadeWithEffect = 2;
inline constexpr std::uint16_t kTrailAlongV = 4;
inline constexpr std::uint16_t kTrailReversed = 8;
inline constexpr std::uint16_t kTrailSmoothed = 0x10;

// The ring's first point and the point size, by kind (4 and 5, or 6).
inline constexpr std::uint32_t kTrailRing = 0x90, kRibbonRing = 0xF0;
inline constexpr std::uint32_t kTrailPointSize = 32, kRibbonPointSize = 48;
inline constexpr std::uint32_t kMaxTrailLength = 255;

// The record a particle of the kind needs for a ring of n points.
[[nodiscard]] constexpr std::uint32_t TrailRecordSize(std::uint32_t kind, std::uint32_t n) {
    return kind == EK_RIBBON_TRAIL ? kRibbonRing + kRibbonPointSize * n : kTrailRing + kTrailPointSize * n;
}

// The second frame animation of kinds 4 and 6; null for none and for every other kind.
[[nodiscard]] const S_TEXTURE_FRAMES* TrailAnimation(const S_EFFECT_ELEMENT* element);

// What the step of kinds 4-6 runs after the frame animation: the second animation (kinds 4 and 6)
// and the recording.
void StepTrailTail(S_EFFECT_ELEMENT* element, std::uint8_t* particle, float dt);
// The ring's recording for one particle and one step.
void RecordTrail(S_EFFECT_ELEMENT* element, std::uint8_t* particle, float dt);

// Slot 4 of kinds 4-6.
void CullTrails(S_EFFECT_ELEMENT* element, IEffectEngine* displayList, S_EFFECT_CAMERA* camera);
// Slot 2: the single-layer binding, then the kind's callback and the element into the template.
void BindTrail(S_EFFECT_ELEMENT* element);
// Slot 20: the shared clearing, and the template's callback and element cleared.
void ClearTrailRuntime(S_EFFECT_ELEMENT* element);
// Slot 10.
[[nodiscard]] int TrailVerticesPerParticle(S_EFFECT_ELEMENT* element);
// Slot 11: +0x54 or +0x84.
[[nodiscard]] std::uint8_t* TrailBaseColour(S_EFFECT_ELEMENT* element, std::uint8_t* particleOrTemplate);
// Slot 17: the callback and the element into every node of a null-ended list of items.
void SetTrailDrawCallback(S_EFFECT_ELEMENT* element, void* drawNodes);

// The draw callbacks: false only when a head sprite's dispatch answers false.
bool DrawFacingTrail(S_PRIM_CALLBACK* item, S_EFFECT_DRAW_CONTEXT* context, const S_MATRIX* matrix);
bool DrawLineTrail(S_PRIM_CALLBACK* item, S_EFFECT_DRAW_CONTEXT* context, const S_MATRIX* matrix);
bool DrawRibbonTrail(S_PRIM_CALLBACK* item, S_EFFECT_DRAW_CONTEXT* context, const S_MATRIX* matrix);

// What the kinds that draw through a callback share: the callback and the element stored into a
// callback item, and the load check's test that the template's item is a callback item whose
// callback and element the file leaves zero.
using ElementDrawCallback = bool (*)(S_PRIM_CALLBACK* item, S_EFFECT_DRAW_CONTEXT* context, const S_MATRIX* matrix);
void StoreDrawCallback(S_EFFECT_ELEMENT* element, std::uint8_t* item, ElementDrawCallback callback);
[[nodiscard]] bool IsEmptyCallbackItem(const std::uint8_t* item);

// The load check of the tail (the template at `tmpl` already checked to hold `recordSize` bytes):
// a ring of 1-255 points spaced by a positive time, the record holding the ring ahead of the birth
// frame's reference, the second animation inside the block, the template's item a callback item.
[[nodiscard]] bool CheckTrailTail(const std::uint8_t* block, std::uint32_t size, std::uint32_t item, std::int64_t tmpl,
                                  std::uint32_t recordSize);

}  // namespace vhgl
