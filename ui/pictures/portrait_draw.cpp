// The portrait drawing operations of the portrait cache.
#include <cmath>
#include <numbers>

#include "app/ui_colors.h"
#include "engine/device/texture_context.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/pictures/portrait_cache_state.h"

namespace {

// These are 633/1024 and 900/1024. On a 1024 by 1024 texture they crop to the 633 by 900 box that
// DrawBushouFaceLarge falls back on, so one texel lands on one pixel.
constexpr float kSpeakerU = 0.6181640625f;
constexpr float kSpeakerV = 0.87890625f;

const vhgl::S_DX9_GD_TEX_CTX* EntryOf(const vhgl::CDX9TexContext* context) {
    return context != nullptr ? context->GetEntry(0) : nullptr;
}

void PutFace(CPrimSprt* prim, const vhgl::S_DX9_GD_TEX_CTX* texture, const SPrimPoint& position,
             const SPrimPoint& size, float u, float v) {
    prim->texture = texture;
    prim->uvLeft = 0.0f;
    prim->uvTop = 0.0f;
    prim->uvRight = u;
    prim->uvBottom = v;
    prim->SetBox(position, size);
}

// Faces index arrays further on, so this check must pass before a face number is used as an index.
bool IsDrawableFace(int face) { return FaceCache().created && face >= 0 && face < kPortraitCount; }

// The slot of a cached size when it holds the face; null after requesting it otherwise. Clears
// the slot-drawn flag, and sets it for a slot that is the pending load's target.
const SFaceSlot* CachedSlot(int face, int slot) {
    CBushouFaceCache& c = FaceCache();
    // The flag drops before the range check, so a call that fails for whatever reason leaves it
    // false.
    c.slotDrawn = false;
    if (slot < 0 || slot >= kFaceSlotCount) return nullptr;
    const SFaceSlot& s = c.slots[static_cast<std::size_t>(slot)];
    // The face is read first, with acquire: a loader that fills the slot and then stores the face
    // with release has its texture and context pointers visible to the reads that follow.
    if (s.face.load(std::memory_order_acquire) != face || s.textures[0] == nullptr || s.contexts[0] == nullptr) {
        RequestPortrait(face, slot);
        return nullptr;
    }
    if (slot == c.request.slot) c.slotDrawn = true;
    return &s;
}

// False leaves the prim as it was. When only the picture was missing, CachedSlot has requested it,
// so the caller can simply try again on a later frame.
bool DrawCached(CPrimSprt* prim, int face, int slot, int layer, const SPrimPoint* position, const SPrimPoint* size,
                SPrimPoint fallback, float u, float v, std::uint32_t mode) {
    if (prim == nullptr || !IsDrawableFace(face)) return false;
    const SFaceSlot* s = CachedSlot(face, slot);
    if (s == nullptr) return false;
    PutFace(prim, EntryOf(s->contexts[static_cast<std::size_t>(layer)]), position != nullptr ? *position : SPrimPoint{},
            size != nullptr ? *size : fallback, u, v);
    prim->SetPixelIndex(mode);
    return true;
}

// Only the alpha byte of the current colour survives. The rest becomes grey: 255, or 153 (60
// percent) for a listener, before the conversion.
std::uint32_t LayerColour(std::uint32_t current, bool listener) {
    UiColor linear;
    const std::uint8_t level = listener ? 153 : 255;
    MakeLinearColor(linear, level, level, level, static_cast<std::uint8_t>(current >> 24));
    return std::uint32_t{linear.r} | std::uint32_t{linear.g} << 8 | std::uint32_t{linear.b} << 16 |
           std::uint32_t{linear.a} << 24;
}

}  // namespace

// Eases from 1 up to the amplitude and back once per period. With period 60 and amplitude 1.1, t
// 15 gives k 15, a cosine of 0 and scale 1.05; t 30 gives 1.1; t 45 folds back to k 15 and 1.05.
float FacePulseScale(std::int32_t period, float amplitude, std::int32_t t) {
    if (period == 0) return 1.0f;
    const std::uint32_t p = static_cast<std::uint32_t>(period);
    // The unsigned remainder stays within 0 to p - 1 even for a negative t.
    const std::uint32_t m = static_cast<std::uint32_t>(t) % p;
    const std::uint32_t half = p / 2;
    // A period of 1 halves to 0, which would be the divisor below.
    if (half == 0) return 1.0f;
    const std::uint32_t k = m < half ? m : p - m;
    const double angle = std::numbers::pi * static_cast<double>(k) / static_cast<double>(half);
    return static_cast<float>(1.0 + (1.0 - std::cos(angle)) * (static_cast<double>(amplitude) - 1.0) * 0.5);
}

bool DrawBushouFace(CPrimSprt* prim, int face, const SPrimPoint& position, const SPrimPoint& size) {
    if (prim == nullptr || !IsDrawableFace(face)) return false;
    const CBushouFaceCache& c = FaceCache();
    const vhgl::S_DX9_GD_TEX_CTX* texture = nullptr;
    if (face >= kFirstExtraFace) {
        texture = EntryOf(c.extra[static_cast<std::size_t>(face - kFirstExtraFace)].contexts[0]);
    } else if (c.smallPack != nullptr) {
        // A face beyond the end of the pack shows entry 0 instead.
        const auto index = static_cast<std::uint32_t>(face) < c.smallPack->GetCount() ? static_cast<std::uint32_t>(face) : 0u;
        texture = c.smallPack->GetEntry(index);
    }
    if (texture == nullptr) return false;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.75f;
    float bottom = 0.75f;
    const float w = size.x;
    const float h = size.y;
    // The picture fills 0.75 of the texture each way, and a box that is not square shows a centred
    // strip of it undistorted. A 200 by 100 box gives top 0.1875 and bottom 0.5625, half the
    // height.
    if (w > h && w > 0.0f) {
        top = (1.0f - h / w) * 0.5f * 0.75f;
        bottom = top + h / w * 0.75f;
    } else if (h > w && h > 0.0f) {
        left = (1.0f - w / h) * 0.5f * 0.75f;
        right = left + w / h * 0.75f;
    }
    prim->texture = texture;
    prim->uvLeft = left;
    prim->uvTop = top;
    prim->uvRight = right;
    prim->uvBottom = bottom;
    prim->SetBox(position, size);
    return true;
}

// Position and size are always passed on, so the 72 by 72 fallback is not reached from here.
bool DrawBushouFaceSmall(CPrimSprt* prim, int face, const SPrimPoint& position, const SPrimPoint& size, int slot,
                         bool blend) {
    return DrawCached(prim, face, slot, 0, &position, &size, {72.0f, 72.0f}, 0.5625f, 0.5625f, blend ? 2u : 0u);
}

bool DrawBushouFaceLarge(CPrimSprt* prim, int face, const SPrimPoint* position, const SPrimPoint* size) {
    return DrawCached(prim, face, 0, 2, position, size, {633.0f, 900.0f}, kSpeakerU, kSpeakerV, 2u);
}

bool DrawBushouFaceFull(CPrimSprt* prim, int face, const SPrimPoint* position, const SPrimPoint* size, int slot) {
    return DrawCached(prim, face, slot, 0, position, size, {1024.0f, 1024.0f}, 1.0f, 1.0f, 0u);
}

// The UV corner matches the fallback size on a 256 by 128 texture: 186/256 and 90/128.
bool DrawBushouFaceMedium(CPrimSprt* prim, int face, const SPrimPoint* position, const SPrimPoint* size, int slot) {
    return DrawCached(prim, face, slot, 0, position, size, {186.0f, 90.0f}, 0.7265625f, 0.703125f, 2u);
}

bool DrawBushouFaceEx(CPrimSprt* prims, int face, int slot, bool listener, bool plain, bool animate, float x, float y,
                      float w, float h) {
    if (prims == nullptr) return false;
    if (!IsDrawableFace(face)) {
        for (int i = 0; i < 3; ++i) prims[i].SetHidden(true);
        return false;
    }
    // Unlike an undrawable face, one still to be loaded leaves the three prims untouched, hidden
    // state included.
    const SFaceSlot* s = CachedSlot(face, slot);
    if (s == nullptr) return false;
    const SFaceMotion& row = GetFaceMotion(face);
    // Slots run 80 ticks apart so that faces shown together do not pulse in step. A listener stays
    // at time 0, where a pulse without a phase has scale 1.
    const std::int32_t t = animate && !listener ? slot * 80 + FaceCache().motionCounter : 0;
    // Layer 0 always goes to a and layer 1 to b; the row only decides which of the first two prims
    // each one occupies.
    CPrimSprt* a = &prims[row.layerOrder != 0 ? 1 : 0];
    CPrimSprt* b = &prims[row.layerOrder != 0 ? 0 : 1];
    CPrimSprt* layers[3] = {a, b, &prims[2]};
    for (int j = 0; j < 3; ++j) {
        CPrimSprt* layer = layers[j];
        PutFace(layer, EntryOf(s->contexts[static_cast<std::size_t>(j)]), {x, y}, {w, h}, kSpeakerU, kSpeakerV);
        layer->SetPixelIndex(0);
        layer->colour = LayerColour(layer->colour, listener);
    }
    // A pulsing layer grows about its bottom centre.
    const auto grow = [x, y, w, h](CPrimSprt* layer, float scale) {
        // With w 100, h 200 and scale 1.1 the box moves 5 left and 20 up and becomes 110 by 220,
        // so its bottom edge stays at y + 200.
        layer->SetBox({x - (w * scale - w) * 0.5f, y - (h * scale - h)}, {w * scale, h * scale});
    };
    if (row.period != 0) {
        const float scale = FacePulseScale(row.period, row.amplitude, t);
        grow(a, scale);
        // The third layer keeps its size and rides on the pulse of layer 0: anchorH 1 shifts it
        // right by half the added width, anchorV 1 lifts it by the whole added height, and 0 holds
        // it still.
        prims[2].SetBox({x + (w * scale - w) * 0.5f * row.anchorH, y - (h * scale - h) * row.anchorV}, {w, h});
    }
    if (row.period2 != 0) grow(b, FacePulseScale(row.period2, row.amplitude2, t + row.phase2));
    for (int i = 0; i < 3; ++i) {
        prims[i].SetPixelIndex(plain ? 0u : 11u);
        prims[i].SetHidden(false);
    }
    if (slot == FaceCache().request.slot) FaceCache().slotDrawn = true;
    return true;
}
