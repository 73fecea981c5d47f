/*
 * Keeps three portrait slots, animates them and draws them. SetSpeaker and Leave set a slot's face
 * and its fade and slide states; Update then moves alpha and offset one step per call and empties
 * the slot once a fade-out has ended. Draw places each slot by the layout in use, shifts it by the
 * slide offset, shrinks listeners, and queues the fade, the sprites and the restoring primitive in
 * that order.
 */
#include "ui/system/message_faces.h"

#include <algorithm>

#include "app/screen_settings.h"
#include "rules/bushou_getters.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/system/message_win.h"

namespace {

constexpr float kFaceStep = 1.0f / 24.0f;
constexpr float kFaceEpsilon = 0.0000119f;
// Update adds twice the fade step but a single slide step, so a full fade takes 12 updates and a
// full slide 24.
constexpr float kSlideStep = kFaceSlideUnits / 24.0f;

constexpr SFaceRect kThreeFaces[kFaceSlots] = {{88, 63, 422, 600}, {430, 63, 422, 600}, {770, 63, 422, 600}};
constexpr SFaceRect kTwoFaces[kFaceSlots] = {{169, 63, 422, 600}, {}, {689, 63, 422, 600}};
constexpr SFaceRect kEventFaces[kFaceSlots] = {{0, 300, 422, 600}, {430, 63, 422, 600}, {860, 300, 422, 600}};

bool Near(float value, float target) { return value >= target - kFaceEpsilon && value <= target + kFaceEpsilon; }

// With a step of zero alpha would never move and a started fade would never return to idle, so
// callers test this first.
bool StepIsSet(const SMessageFaceSlot& slot) { return !Near(slot.fade.speed, 0.0f); }

bool CanQueue() { return g_Prim2DContext != nullptr && g_Prim2DContext->RangeCount() < kDrawListMaxRanges; }

template <class P>
void Queue(P& prim, std::int32_t key) {
    if (CanQueue()) g_Prim2DContext->QueuePrims(&prim, sizeof prim, key);
}

}  // namespace

SFaceRect ScaleFaceRect(const SFaceRect& design, int screenWidth, int screenHeight) {
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    float g = 0.0f;
    float ox = 0.0f;
    float oy = 0.0f;
    // The larger of the two scales is used, so the design can overhang the screen on one axis. At
    // 1024 x 768, g is about 1.067 and a design x of 0 lands at -170.
    if (h / w >= 0.5625f) {
        g = h / 720.0f;
        ox = (w - 1280.0f * g) / 2.0f;
    } else {
        g = w / 1280.0f;
        oy = (h - 720.0f * g) / 2.0f;
    }
    return SFaceRect{static_cast<int>(static_cast<float>(design.x) * g + ox),
                     static_cast<int>(static_cast<float>(design.y) * g + oy),
                     static_cast<int>(static_cast<float>(design.width) * g),
                     static_cast<int>(static_cast<float>(design.height) * g)};
}

CMessageKaoGroupWin::CMessageKaoGroupWin() {
    for (SMessageFaceSlot& slot : slots) slot.fade.speed = kFaceStep;
}

void CMessageKaoGroupWin::SetSpeaker(int officer, int index, int variant) {
    if (index < 0 || index >= kFaceSlots) return;
    SMessageFaceSlot& slot = slots[static_cast<std::size_t>(index)];
    // An id outside the officers takes the face away: a shown one fades out and Update empties the
    // slot at the end, while a slot not shown loses its face at once.
    if (officer >= kMessageNoOfficer || officer < 0) {
        if (slot.shown) {
            if (StepIsSet(slot)) slot.fade.state = CPrimTransparencyAnime::kFadingOut;
            if (slot.slide == 1) slot.slide = 2;
            slot.shown = false;
        } else {
            slot.officer = officer;
            slot.face = -1;
        }
        return;
    }
    const int face = GetBushouKaoIdById(static_cast<std::uint32_t>(officer), variant);
    const int previous = slot.face;
    slot.face = face;
    slot.shown = true;
    // The same face again keeps its alpha and offset, so a speaker who goes on talking does not
    // blink; a new face starts transparent and, in the side slots, 50 units out.
    if (previous > kLastFaceId || previous != face) {
        slot.fade.alpha = 0.0f;
        if (index != 1) {
            slot.slide = 1;
            slot.offset = kFaceSlideUnits;
        } else {
            slot.slide = 0;
        }
    }
    // This also turns round a fade-out still running, from the alpha it has reached.
    if (StepIsSet(slot)) slot.fade.state = CPrimTransparencyAnime::kFadingIn;
    slot.officer = officer;
}

void CMessageKaoGroupWin::Leave(int index) {
    SMessageFaceSlot& slot = slots[static_cast<std::size_t>(index)];
    if (slot.face >= 0 && slot.face <= kLastFaceId) {
        if (StepIsSet(slot)) slot.fade.state = CPrimTransparencyAnime::kFadingOut;
        // slide stays 1 after a face has slid in, which marks it as able to slide out; Update
        // resets it to 0 while plain is off, so such a face only fades.
        if (slot.slide == 1) slot.slide = 2;
        slot.shown = false;
    } else {
        slot.officer = -1;
        slot.face = -1;
        slot.shown = false;
    }
}

void CMessageKaoGroupWin::Update() {
    for (SMessageFaceSlot& slot : slots) {
        if (slot.slide == 1) {
            if (plain) {
                slot.offset = std::max(slot.offset - kSlideStep, 0.0f);
                if (Near(slot.offset, 0.0f)) slot.offset = 0.0f;
            } else {
                slot.slide = 0;
                slot.offset = 0.0f;
            }
        } else if (slot.slide == 2) {
            slot.offset = std::min(slot.offset + kSlideStep, kFaceSlideUnits);
            if (Near(slot.offset, kFaceSlideUnits)) slot.offset = kFaceSlideUnits;
        }
        if (slot.fade.state == CPrimTransparencyAnime::kFadingIn) {
            slot.fade.alpha = std::min(slot.fade.alpha + 2.0f * slot.fade.speed, 1.0f);
            if (Near(slot.fade.alpha, 1.0f)) slot.fade.state = CPrimTransparencyAnime::kIdle;
        } else if (slot.fade.state == CPrimTransparencyAnime::kFadingOut) {
            slot.fade.alpha = std::max(slot.fade.alpha - 2.0f * slot.fade.speed, 0.0f);
            if (Near(slot.fade.alpha, 0.0f)) slot.fade.state = CPrimTransparencyAnime::kIdle;
        }
        // Alpha 0 alone is not enough, since a newly set face also starts there; that one is
        // fading in, not idle, and is kept.
        if (Near(slot.fade.alpha, 0.0f) && slot.fade.state == CPrimTransparencyAnime::kIdle) {
            slot.officer = -1;
            slot.face = -1;
        }
    }
}

std::array<int, kFaceSlots> CMessageKaoGroupWin::DrawOrder() const {
    // The last slot in the order is drawn on top: with the left face speaking and the middle one
    // listening, 2, 1, 0 puts the left face over the middle.
    if (!slots[0].listener && slots[1].listener) return {2, 1, 0};
    if (!slots[2].listener && slots[1].listener) return {0, 1, 2};
    return {0, 2, 1};
}

bool CMessageKaoGroupWin::UsesTwoFaceLayout() const {
    if (layoutMode == kLayoutTwo) return true;
    if (layoutMode == kLayoutThree) return false;
    return slots[1].face > kLastFaceId || slots[1].face < 0;
}

SFaceRect CMessageKaoGroupWin::SlotRect(int index, bool twoFaces) const {
    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    const std::size_t i = static_cast<std::size_t>(index);
    if (eventLayout) {
        SFaceRect rect = ScaleFaceRect(kEventFaces[i], w, h);
        // Scaling can push the outer faces past the screen edges, so they are moved back to the
        // edge with their size kept.
        if (rect.x < 0) rect.x = 0;
        if (rect.x + rect.width > w) rect.x = w - rect.width;
        return rect;
    }
    const SFaceRect& design = twoFaces ? kTwoFaces[i] : kThreeFaces[i];
    if (design.width == 0) return SFaceRect{};
    return ScaleFaceRect(design, w, h);
}

void CMessageKaoGroupWin::Draw() {
    if (!IsVisible()) return;
    const bool twoFaces = UsesTwoFaceLayout();
    const std::int32_t key = GetMessageDrawKey();
    for (int index : DrawOrder()) {
        SMessageFaceSlot& slot = slots[static_cast<std::size_t>(index)];
        if (slot.face < 0 || slot.face > kLastFaceId) continue;
        const SFaceRect rect = SlotRect(index, twoFaces);
        float x = static_cast<float>(rect.x);
        float y = static_cast<float>(rect.y);
        float fw = static_cast<float>(rect.width);
        float fh = static_cast<float>(rect.height);
        if (slot.offset != 0.0f) x += index == 0 ? -slot.offset : (index == 2 ? slot.offset : 0.0f);
        if (slot.listener) {
            // s recovers the layout's scale from the width. The smaller box is centred to within a
            // unit, and as 24 + 576 is 600 its bottom edge stays level with a full-size face.
            const float s = fw / 422.0f;
            x += 9.0f * s;
            y += 24.0f * s;
            fw = 405.0f * s;
            fh = 576.0f * s;
        }
        Queue(slot.fade, key);
        if (DrawBushouFaceEx(slot.sprites.data(), slot.face, index, slot.listener, plain, true, x, y, fw, fh)) {
            if (CanQueue()) g_Prim2DContext->QueuePrims(slot.sprites.data(), sizeof slot.sprites, key);
        }
        // Queued even when no sprites were, because the fade that it follows is already in the
        // list.
        Queue(slot.restore, key);
    }
}
