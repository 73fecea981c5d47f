/*
 * Turns a particle's age or step count into a frame of its texture and then into a rectangle, with
 * one row of functions per mode. The step functions write the new value into the state, while the
 * compute functions return it and change nothing. The code relies on CheckTextureFrames having
 * accepted the record: the mode indexes the table, the frame count is a divisor, and the
 * rectangles are read straight after the header.
 */
#include "engine/effect/texture_frames.h"

#include <cmath>
#include <cstring>

namespace vhgl {

namespace {

float Count(const S_TEXTURE_FRAMES* f) { return static_cast<float>(f->frameCount); }

// The negated comparison also catches NaN, which fmod yields for a zero divisor. The upper bound
// is 2^32, past which the conversion would be undefined.
std::uint32_t Truncate(float v) {
    // Frame values are never negative here; anything a frame index cannot be reads as frame 0.
    if (!(v >= 0.0f) || v >= 4294967296.0f) return 0;
    return static_cast<std::uint32_t>(v);
}

// --- modes 0, 1, 2 and 4: the value is a frame number ---------------------------------------

void StepNothing(const S_TEXTURE_FRAMES*, S_FRAME_STATE*) {}
float ComputeUnchanged(const S_TEXTURE_FRAMES*, float current, std::uint32_t, float, float) { return current; }

// With 8 frames, speed 10, start 3 and age 1.25, 12.5 + 3 = 15.5 wraps to 7.5; the fraction is
// kept.
float ComputeByTime(const S_TEXTURE_FRAMES* f, float, std::uint32_t start, float age, float) {
    return std::fmod(age * f->speed + static_cast<float>(start), Count(f));
}
// Derived afresh from the age, so missed steps cause no drift. The caller has to advance the age
// first.
void StepByTime(const S_TEXTURE_FRAMES* f, S_FRAME_STATE* s) {
    s->current = ComputeByTime(f, s->current, s->start, s->age, s->lifetime);
}

// Here speed is the number of frames passed in a whole life: with 4 frames, speed 4, start 0, age
// 1.5 and life 2 the value is 3.
float ComputeOverLife(const S_TEXTURE_FRAMES* f, float, std::uint32_t start, float age, float life) {
    return std::fmod(age * f->speed / life + static_cast<float>(start), Count(f));
}
void StepOverLife(const S_TEXTURE_FRAMES* f, S_FRAME_STATE* s) {
    s->current = ComputeOverLife(f, s->current, s->start, s->age, s->lifetime);
}

S_FRAME_REFERENCE* ReferenceByNumber(const S_TEXTURE_FRAMES* f, S_FRAME_REFERENCE* out, std::uint32_t value) {
    out->index = value % f->frameCount;
    out->value = static_cast<float>(out->index);
    return out;
}
std::uint32_t IndexByNumber(const S_TEXTURE_FRAMES* f, std::uint32_t value) { return value % f->frameCount; }

S_FRAME_RECT* RectByNumber(const S_TEXTURE_FRAMES* f, S_FRAME_RECT* out, std::uint32_t index, float) {
    std::memcpy(out, &f->Frames()[index % f->frameCount], sizeof *out);
    return out;
}

// --- mode 3: the value counts steps, `speed` steps a frame -----------------------------------

void StepTicks(const S_TEXTURE_FRAMES* f, S_FRAME_STATE* s) { s->current = std::fmod(s->current + 1.0f, Count(f) * f->speed); }
// Advances per call and not by age. With 4 frames and speed 3 the cycle is 12 steps, so 11 is
// followed by 0.
float ComputeTicks(const S_TEXTURE_FRAMES* f, float current, std::uint32_t, float, float) {
    return std::fmod(current + 1.0f, Count(f) * f->speed);
}
// Converts a frame number into the step at which that frame begins: frame 5 of 4 at speed 3 gives
// 15 mod 12 = 3, the first step of frame 1.
S_FRAME_REFERENCE* ReferenceTicks(const S_TEXTURE_FRAMES* f, S_FRAME_REFERENCE* out, std::uint32_t value) {
    out->index = Truncate(std::fmod(static_cast<float>(value) * f->speed, Count(f) * f->speed));
    out->value = static_cast<float>(out->index);
    return out;
}
std::uint32_t IndexTicks(const S_TEXTURE_FRAMES* f, std::uint32_t value) {
    return Truncate(static_cast<float>(value % f->frameCount) * f->speed);
}
S_FRAME_RECT* RectTicks(const S_TEXTURE_FRAMES* f, S_FRAME_RECT* out, std::uint32_t index, float) {
    // The way back from steps to frames: step 7 at speed 3 is 2.33, so frame 2.
    const std::uint32_t frame = Truncate(static_cast<float>(index) / f->speed);
    std::memcpy(out, &f->Frames()[frame % f->frameCount], sizeof *out);
    return out;
}

// --- mode 4: the frame scrolls across the texture -------------------------------------------

S_FRAME_RECT* RectScrolling(const S_TEXTURE_FRAMES* f, S_FRAME_RECT* out, std::uint32_t index, float time) {
    const S_FRAME_RECT& r = f->Frames()[index % f->frameCount];
    // The shift wraps at the width rounded up to whole units, which goes unseen on a repeating
    // texture. For width 0.25, scrollU 512 and time 3, 1.5 wraps to 0.5. fabs admits mirrored
    // rectangles.
    const float du = std::fmod(static_cast<float>(f->scroll.scrollU) * time / 1024.0f, std::ceil(std::fabs(r.right - r.left)));
    const float dv = std::fmod(static_cast<float>(f->scroll.scrollV) * time / 1024.0f, std::ceil(std::fabs(r.bottom - r.top)));
    *out = {r.left + du, r.top + dv, r.right + du, r.bottom + dv};
    return out;
}

}  // namespace

// The frame index is taken modulo the count everywhere a rectangle is read, so that a running
// value never reads past the frames.
constexpr S_FRAME_MODE_OPS g_FrameModeOps[kFrameModeCount] = {
    {StepNothing, ComputeUnchanged, ReferenceByNumber, RectByNumber, IndexByNumber},
    {StepByTime, ComputeByTime, ReferenceByNumber, RectByNumber, IndexByNumber},
    {StepOverLife, ComputeOverLife, ReferenceByNumber, RectByNumber, IndexByNumber},
    {StepTicks, ComputeTicks, ReferenceTicks, RectTicks, IndexTicks},
    {StepNothing, ComputeUnchanged, ReferenceByNumber, RectScrolling, IndexByNumber},
};

bool CheckTextureFrames(const std::uint8_t* record, std::size_t available) {
    // Must come first: it covers the copy below and keeps the unsigned subtraction at the end from
    // wrapping.
    if (available < sizeof(S_TEXTURE_FRAMES)) return false;
    S_TEXTURE_FRAMES head;
    std::memcpy(&head, record, sizeof head);
    if (head.mode >= kFrameModeCount || head.frameCount == 0) return false;
    // Dividing avoids the overflow that frameCount x 16 could cause. With 100 bytes, 84 / 16
    // allows 5 frames.
    return head.frameCount <= (available - sizeof head) / sizeof(S_FRAME_RECT);
}

}  // namespace vhgl
