/*
 * Turns a slot record into prims at fixed offsets from the button's corner, and runs a timed text
 * plate beside it. The button's draw reads its record through a pointer it does not own and writes
 * back just the blink counter; it sets or hides its parts anew on every draw, because the record
 * may have changed since the last one, then queues them as one block. The notice hangs on a single
 * counter: Show sets it to 0, Update advances it and ends it at -1, and Draw derives the alpha
 * from it.
 */
#include "screens/mission_letter_button.h"

#include <algorithm>

#include "app/frame_services.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/mission_painters.h"
#include "ui/sprites/sprite_setters.h"

namespace {

constexpr int kLetterFrameKinds = 6;
constexpr int kLetterIssuerIcons = 10;
constexpr int kLetterFaceLimit = 1400;
constexpr RSC_SPRITE_ID kLetterFrameSprite = 1583;  // + frame kind
constexpr RSC_SPRITE_ID kLetterOwnTaskSprite = 1545;
constexpr RSC_SPRITE_ID kLetterRequestSprite = 1549;
constexpr RSC_SPRITE_ID kLetterHelpSprite = 1553;
constexpr RSC_SPRITE_ID kLetterHelpDisabledSprite = 1554;
constexpr RSC_SPRITE_ID kLetterParticipationSprite = 1536;
constexpr int kLetterParticipant = 2;
constexpr int kLetterBlinkPeriod = 40;
// The text's colour slot by draw state, used while the mark is 0 or 2.
constexpr int kLetterTextColours[6] = {14, 15, 15, 16, 15, 17};
constexpr int kLetterEdgeColour = 18;
constexpr float kLetterGlyph = 20.0f;
constexpr float kLetterTextBox = 80.0f;
constexpr float kLetterPlateWidth = 118.0f;

constexpr int kNoticeSound = 7;
constexpr int kNoticeFadeFrames = 6;
constexpr int kNoticeFadeOutStart = kNinmujouNoticeFrames - kNoticeFadeFrames;
constexpr int kNoticeTextColour = 7;
constexpr int kNoticeEdgeColour = 18;

[[nodiscard]] SPrimPoint LetterPoint(const SViewPoint& origin, int dx, int dy) {
    return {static_cast<float>(origin.x + dx), static_cast<float>(origin.y + dy)};
}

// Without a resource table the prim is hidden rather than left alone, so a sprite from an earlier
// draw cannot linger.
void LetterSprite(CPrimSprt* prim, bool shown, RSC_SPRITE_ID id, const SPrimPoint& at) {
    if (!shown || g_RscStationTable == nullptr) {
        prim->SetHidden(true);
        return;
    }
    SetPrimSprite(g_RscStationTable, prim, id, at);
    prim->SetHidden(false);
}

void LetterSpriteRect(CPrimSprt* prim, bool shown, RSC_SPRITE_ID id, const SPrimPoint& at, const SPrimPoint& size) {
    if (!shown || g_RscStationTable == nullptr) {
        prim->SetHidden(true);
        return;
    }
    SetPrimSpriteRect(g_RscStationTable, prim, id, at, size);
    prim->SetHidden(false);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The letter button

void CNinmujouButton::Draw() {
    if (!IsVisible() || slot == nullptr) return;
    SNinmujouSlotInfo& r = *slot;
    const int d = GetVisualState();
    const SViewPoint o = GetAbsolutePosition(*this);
    const bool hasIcon = r.issuerIcon >= 0 && r.issuerIcon < kLetterIssuerIcons;

    // The id is computed even for a kind out of range (-1 gives 1582), which is harmless because
    // the range test makes LetterSprite return before it uses the id.
    LetterSprite(&prims.frame, r.frameKind >= 0 && r.frameKind < kLetterFrameKinds, kLetterFrameSprite + r.frameKind,
                 LetterPoint(o, 0, 0));
    if (hasIcon) {
        DrawNinmujouButtonBack(&prims.plate, LetterPoint(o, 41, 2), kLetterPlateWidth, d, -1);
        SetNinmujouIcon(&prims.issuerIcon, LetterPoint(o, 6, 2), r.issuerIcon, r.frameKind);
    } else {
        HidePrims(&prims.plate.back.mask, &prims.plate.back.glass, &prims.plate.back.frame, &prims.plate.pulse,
                  &prims.issuerIcon);
    }
    if (r.faceId >= 0 && r.faceId < kLetterFaceLimit) {
        DrawMaskedFace(&prims.face, LetterPoint(o, 35, 6), {20.0f, 20.0f}, r.faceId, 0xFFFFFFFFu);
    } else {
        HidePrims(&prims.face.mask, &prims.face.face);
    }

    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr || r.text == nullptr || r.text[0] == '\0') {
        prims.text.SetHidden(true);
    } else {
        // The draw state indexes a table of six, so it must stay within 0-5. With any mark other
        // than 0 and 2 the text keeps colour 14 whatever the state.
        const int colour = r.mark == 0 || r.mark == kLetterParticipant ? kLetterTextColours[d] : kLetterTextColours[0];
        const SPrimPoint at = LetterPoint(o, 104, 6);
        layout->Init(at.x, at.y, kLetterGlyph, kLetterGlyph, colour, kLetterEdgeColour);
        layout->anchor = kAnchorTopCentre;
        prims.text.SetHidden(false);
        (void)layout->Draw(&prims.text, r.text, kLetterTextBox);
    }
    prims.spareText.SetHidden(true);

    // This mark fills the same 20 by 20 spot as the face. The face stands later in SPrims, so it
    // covers the mark when both are shown.
    LetterSpriteRect(&prims.ownTask, r.ownTask != 0, kLetterOwnTaskSprite, LetterPoint(o, 35, 6), {20.0f, 20.0f});
    LetterSpriteRect(&prims.request, r.request != 0, kLetterRequestSprite, LetterPoint(o, 87, 6), {30.0f, 20.0f});
    const bool disabled = d == kButtonDisabled || d == kButtonDisabledHovered;
    LetterSpriteRect(&prims.helpWanted, r.helpWanted != 0, disabled ? kLetterHelpDisabledSprite : kLetterHelpSprite,
                     LetterPoint(o, 87, 6), {30.0f, 20.0f});

    if (r.gaugeShown != 0) {
        float v = std::min(r.gaugeValue, 1.0f);
        const float w = std::min(r.gaugeValue + r.gaugeAddition, 1.0f);
        // A goal that the running action will reach counts as reached: value 0.7 with addition 0.4
        // caps w at 1.0 and lifts v to 1.0, so the gauge is full and blinks. Value 0.5 with 0.2
        // stays at 0.5 and 0.7 with no blink.
        if (w >= 1.0f) v = 1.0f;
        int blink = -1;
        if (v >= 1.0f || w >= 1.0f) {
            // A negative counter starts at 0; after that it steps by 2 and wraps from 38 to 0, a
            // cycle of 20 draws.
            r.blinkCounter = r.blinkCounter < 0 ? 0 : (r.blinkCounter + 2) % kLetterBlinkPeriod;
            blink = r.blinkCounter;
        }
        DrawNinmujouGlow(&prims.gauge, LetterPoint(o, 29, 0), v, w, blink);
    } else {
        HidePrims(&prims.gauge.glow, &prims.gauge.mask);
        // A slot with an icon still gets its gauge painter, at zero. The call must follow the
        // hiding above, or its result would be hidden again.
        if (hasIcon) DrawNinmujouGlow(&prims.gauge, LetterPoint(o, 29, 0), 0.0f, 0.0f, -1);
    }

    LetterSprite(&prims.participation, r.mark == kLetterParticipant, kLetterParticipationSprite, LetterPoint(o, -3, 10));
    // The whole struct is queued as one run starting at frame, so frame must stay the first
    // member, SPrims may hold nothing but prims, and reordering its members changes what covers
    // what.
    QueueRange(&prims.frame, sizeof prims);
}

// ---------------------------------------------------------------------------------------------
// The notice plate

std::uint8_t NinmujouNoticeAlpha(int frame) {
    if (frame < 0 || frame >= kNinmujouNoticeFrames) return 0;
    // Multiplying before dividing keeps the integer steps: frame 0 gives 0, frame 3 gives 127 and
    // frame 5 gives 212.
    if (frame < kNoticeFadeFrames) return static_cast<std::uint8_t>(255 * frame / kNoticeFadeFrames);
    if (frame < kNoticeFadeOutStart) return 255;
    // Frame 54 is still 255, frame 57 gives 128 and the last frame, 59, gives 43; the plate then
    // vanishes without passing through 0.
    return static_cast<std::uint8_t>(255 - 255 * (frame - kNoticeFadeOutStart) / kNoticeFadeFrames);
}

void CNinmujouTanshuku::Show(const char* source) {
    (void)CopyBig5Text(text.data(), text.size(), source, text.size() - 1);
    counter = 0;
}

void CNinmujouTanshuku::Update() {
    if (counter < 0) return;
    // The sound waits for the first update after Show, so several calls to Show before it give one
    // sound. The count goes on even when the sound is skipped.
    if (counter == 0 && !frame_services::IsQuitRequested()) (void)PlaySe(kNoticeSound, 1.0f);
    ++counter;
    if (counter >= kNinmujouNoticeFrames) counter = -1;
}

void CNinmujouTanshuku::Draw() {
    if (counter < 0) return;
    const SViewPoint o = GetAbsolutePosition(*this);
    const SPrimPoint at{static_cast<float>(o.x), static_cast<float>(o.y)};
    alpha = NinmujouNoticeAlpha(counter);
    SetNoticePlateSprite(&prims.plate, at, static_cast<float>(width));
    // Replaces just the top byte, after the sprite setter has run, so the colour it left keeps its
    // low 24 bits.
    prims.plate.colour = (prims.plate.colour & 0x00FFFFFFu) | static_cast<std::uint32_t>(alpha) << 24;
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr || text[0] == '\0') {
        prims.text.SetHidden(true);
    } else {
        layout->Init(at.x + 96.0f, at.y + 17.0f, 48.0f, 24.0f, kNoticeTextColour, kNoticeEdgeColour);
        layout->anchor = kAnchorTopCentre;
        prims.text.SetHidden(false);
        (void)layout->Draw(&prims.text, text.data(), 96.0f);
        prims.text.alpha = alpha;
    }
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&prims.plate, sizeof prims, kDrawKeyDefault);
}
