// The set-up screens' kit: the centred dialog rectangle, the painters that put one sprite of the
// set-up atlas on a prim, the command button and the small music button drawn from it.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"

namespace vhgl {
class CDX9TexContext;
}
struct SRscSpriteRect;
class CWindowLayerSet;

// The set-up atlas's texture pack while a setup flow runs (null otherwise): sprites take their
// texture from it, and have none without it.
extern vhgl::CDX9TexContext* SetupAtlas;

// Row n (0-112) of the set-up atlas's sprite table; null outside it.
[[nodiscard]] const SRscSpriteRect* GetSetupSprite(int n);

// 1000 x 542, centred on the screen in effect and 11 above the middle.
void InitCenteredDialogRect(SViewRect* rect);

// The set-up dialogs' way back besides their back button: a right click or the Escape key in
// this pass.
[[nodiscard]] bool IsSetupBackAsked();
// When the way back is asked: system sound 2, and the dialog's back button pressed on the layers.
void PressSetupBackWhenAsked(CWindowLayerSet& layers, CCmnControl& back);

// The painters: each shows its prim with the sprite at the placement, or hides it when the sprite
// does not exist. Colours are given as stored (linear) prim colour words.
void PaintStartMenuPanel(CPrimSprt* prim, const SPrimPoint& at);
// Image kind 0-8 (any other kind counts as 0) and a button visual state 0-5; alpha 0-255.
void PaintStartMenuButton(CPrimSprt* prim, int imageKind, int visualState, const SPrimPoint& at, int alpha);
[[nodiscard]] int StartMenuButtonSprite(int imageKind, int visualState);
void PaintSetupCmdButtonFrame(CPrimStretch3* prim, int visualState, const SPrimPoint& at, const SPrimPoint& size);
// Set 0 or 1; any other set hides the prim.
void PaintSetupSmallButton(CPrimSprt* prim, int set, int visualState, const SPrimPoint& at);
[[nodiscard]] int SetupSmallButtonSprite(int set, int visualState);
void PaintForceColorSwatch(CPrimSprt* swatch, CPrimSprt* frame, int colorIndex, const SPrimPoint& at);
void PaintScenarioTitleBanner(CPrimStretch3* prim, const SPrimPoint& at, float width);
// A city marker: sprite 42 at the box in the main colour of the force's colour record (record 69
// for no force), and on the label the first character of the force's name, its glyph scaled to
// the box (0.583 of its width) and centred; the caller draws the label over the flag.
void PaintForceFlag(CPrimSprt* flag, CTextLabel* initial, int forceId, const SPrimPoint& at, const SPrimPoint& size);
void PaintColorChip(CPrimSprt* prim, int colorIndex, bool selected, const SPrimPoint& at, const SPrimPoint& size);
void PaintPictureFrame(CPrimSprt* prim, const SPrimPoint& at, const SPrimPoint& size);
void PaintFilmThumbnail(CPrimSprt* prim, int film, const SPrimPoint& at, const SPrimPoint& size);
// The thumbnail sprite of a film: its own once seen (films 0-33), the placeholder 80 otherwise.
[[nodiscard]] int FilmThumbnailSprite(int film);
void PaintBgmSelectButton(CPrimSprt* prim, int visualState, const SPrimPoint& at);

// The colour index a force colour record is read at: 69 (no force) for 70 or more.
[[nodiscard]] int SetupColorIndex(int colorIndex);

inline constexpr int kSetupLabelBytes = 64;
inline constexpr int kSetupCmdButtonWidth = 348;
inline constexpr int kSetupCmdButtonHeight = 48;

// A 348 x 48 button of the set-up dialogs with a centred label on the set-up frame.
class CSetupCmdButton : public CCmnButton {
public:
    CSetupCmdButton();
    // The label's copy: at most 63 bytes, cut where a whole character ends; null empties it.
    void SetLabel(const char* text);
    void Update() override;
    void Draw() override;

    CPrimStretch3 frame;
    CPrimStretch3 padFrame;
    CTextLabel text;
    char label[kSetupLabelBytes] = {};
    std::int32_t pulse = 0;
    // The colour index the label was last drawn in.
    std::int32_t labelColour = 14;
};

// The small music button: one sprite by visual state.
class CSetupBgmSelectButton : public CCmnButton {
public:
    void Update() override;
    void Draw() override;

    CPrimSprt sprite;
    CPrimSprt second;
    std::int32_t pulse = 0;
};
