// Button faces: the image-button table with its painter, and the painters that stretch a state
// sprite over the rectangle of the other button kinds (string, check, switch, list, calculator,
// save-slot and officer buttons), the disabled under-layer of dialog buttons and a few single
// sprites. Every painter takes the button's visual state 0-5 and hides its prims without the
// station table or for a state above 5.
#pragma once

#include <array>
#include <cstdint>

#include "ui/sprites/painter_common.h"

inline constexpr int kImageButtonKinds = 210;
inline constexpr int kButtonStates = 6;

// Kind k, state s at index k x 6 + s.
extern const std::array<RSC_SPRITE_ID, kImageButtonKinds * kButtonStates> g_ImageButtonTable;
// The entry, or -1 for a kind outside 0-209 or a state outside 0-5.
[[nodiscard]] RSC_SPRITE_ID GetImageButtonSprite(int kind, int state);

struct SImageButtonPrims {
    CPrimSprt image;
    CPrimSprt highlight;
};

// The sprite of the kind and state at the position, its size times the scale, scale mode 1.
void DrawImageButtonSprite(SImageButtonPrims* prims, const SPrimPoint& position, int kind, int state, float scale);

// A face with its highlight prim (kept hidden).
template <class Face>
struct TFacePrims {
    Face face;
    Face highlight;
};
using SFace3Prims = TFacePrims<CPrimStretch3>;

void SetStringButtonFace(SFace3Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state);
void SetCheckButtonFace(CPrimStretch3* face, const SPrimPoint& position, const SPrimPoint& size, int state);
void SetSwitchButtonFace0(SFace3Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state);
void SetSwitchButtonFace1(SFace3Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state);
void SetSwitchButtonFace2(SFace3Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state);
void SetMapCommandButtonFace(SFace3Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state);
void SetHenseiButtonFace(SFace3Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state);
void SetListTabButtonSprite(CPrimStretch3* face, const SPrimPoint& position, const SPrimPoint& size, int state);
void SetListColumnButtonSprite(CPrimStretch3* face, const SPrimPoint& position, const SPrimPoint& size, int state);
void SetListLineBack(SFace3Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state);
void SetChoiceButtonFace(SFace3Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state);
void SetSaveSlotButtonFace(CPrimStretch3* face, const SPrimPoint& position, const SPrimPoint& size, int state);
void SetCalcButtonFace(CPrimStretch3* face, const SPrimPoint& position, const SPrimPoint& size, int state);
void SetCalcEnterButtonFace(CPrimStretch3* face, const SPrimPoint& position, const SPrimPoint& size, int state);

// The system-list button: in the disabled states, with a captured screen, the glass of sprite 26
// under the face (mask, glass, face, highlight in drawing order).
struct SSystemListFacePrims {
    CPrimStretch3 mask;
    CPrimSprt glass;
    CPrimStretch3 face;
    CPrimStretch3 highlight;
};
void SetSystemListButtonFace(SSystemListFacePrims* prims, const SPrimPoint& position, float width, int state);

// The officer button's back: alpha 0-1; the highlight is hidden only with the face.
using SFace9Prims = TFacePrims<CPrimStretch9>;
void SetBushouButtonBack(SFace9Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state,
                         float alpha);

// The dialog button's under-layer: the glass of sprite 123 (state 3) or 124 (state 5).
void SetDlgButtonDisabledLayer(SGlassPrims* prims, const SPrimPoint& position, int state);
void SetConfigVolumeButtonSprite(CPrimSprt* prim, const SPrimPoint& position, const SPrimPoint& size, int state);
void SetConfigSoundOffButtonSprite(CPrimSprt* prim, const SPrimPoint& position, const SPrimPoint& size, int state);
// Frame style 0-5.
void SetEditFrameSprite(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size, int style);
