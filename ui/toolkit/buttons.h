// The button base and the common buttons. A button's look is its visual state, a number 0-5
// computed from its control state bits each time it draws (0 normal, 1 hovered, 2 pressed,
// 3 disabled, 4 pressed and hovered with the toggle bit, 5 disabled and hovered; the pressed bit
// goes before the enabled bit). The kinds: image buttons (one sprite of the image-button table),
// dialog buttons (an image button with a glass under-layer in its disabled states), portrait
// buttons, flat coloured buttons with a centred text, and the text buttons on stretched faces.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/image_buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/view.h"

enum EButtonVisualState : int {
    kButtonNormal = 0,
    kButtonHovered = 1,
    kButtonPressed = 2,
    kButtonDisabled = 3,
    kButtonPressedHovered = 4,
    kButtonDisabledHovered = 5,
};

// The visual state of a set of control state bits.
[[nodiscard]] int GetButtonVisualState(std::uint16_t state);

class CCmnButton : public CCmnControl {
public:
    CCmnButton() {
        pressSound = 0;
        refusedSound = 3;
    }
    [[nodiscard]] virtual int GetVisualState() const { return GetButtonVisualState(state); }

protected:
    // Queues a range of prims under key -1 (nothing without a draw context).
    static void QueueRange(CPrim* first, std::size_t bytes);
};

class CImageButton : public CCmnButton {
public:
    // Id, position, kind, press sound (2 for kinds 11, 17, 22, 62 and 185) and scale; the size is
    // the kind's normal sprite at full size whatever the scale (0 x 0 when it does not resolve).
    void Setup(int id, int kind, int px, int py, float buttonScale);
    void SetPosition(int px, int py);
    void Draw() override;

    std::int32_t imageKind = -1;
    float scale = 1.0f;
    SImageButtonPrims prims;
    std::uint8_t forcedHover = 0;

protected:
    void DrawImage();
    void TakeSizeFromKind();
};

class CDlgButton : public CImageButton {
public:
    void Draw() override;

    SGlassPrims underLayer;
};

class CKaoButton : public CCmnButton {
public:
    void Draw() override;

    std::int32_t faceId = -1;
    CPrimSprt sprite;
};

inline constexpr int kTmpButtonColourCount = 3;
inline constexpr int kTmpButtonTextBytes = 64;
struct STmpButtonColour {
    std::uint8_t r, g, b;
};
extern const STmpButtonColour g_TmpButtonColors[kTmpButtonColourCount];

class CTmpButton : public CCmnButton {
public:
    // The face's colour before it is stored linear; an index outside 0-2 is clamped into it.
    [[nodiscard]] STmpButtonColour FaceColour(int visualState) const;
    // Glyph size: height - 16 within 16-32.
    [[nodiscard]] int GlyphSize() const;
    virtual void DrawFace();
    virtual void DrawText();
    void Draw() override;

    std::int32_t colourIndex = 2;
    char text[kTmpButtonTextBytes] = {};
    CPrimBoxFill boxes[4];  // face, a hidden second face, the vertical strip, the horizontal strip
    CPrimFont textPrim;
};

class CStringButtonBase : public CCmnButton {
public:
    CStringButtonBase();
    [[nodiscard]] virtual const char* GetText() const { return label.text; }
    virtual void SetText(const char* source) { label.SetText(source); }

    CTextLabel label;
};

class CStringButton : public CStringButtonBase {
public:
    void Draw() override;

    SFace3Prims face;
};

// The three switch looks differ only in their face sprites.
template <int Look>
class TStringButtonSwitch : public CStringButtonBase {
public:
    void Draw() override;

    SFace3Prims face;
};
using CStringButtonSwitch0 = TStringButtonSwitch<0>;
using CStringButtonSwitch1 = TStringButtonSwitch<1>;
using CStringButtonSwitch2 = TStringButtonSwitch<2>;
extern template class TStringButtonSwitch<0>;
extern template class TStringButtonSwitch<1>;
extern template class TStringButtonSwitch<2>;

// Ticked through its pressed bit (visual states 2 and 4).
class CCheckButton : public CStringButtonBase {
public:
    void Draw() override;

    CPrimStretch3 face;
};
