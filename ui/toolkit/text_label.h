// Text labels and the string controls. A text label is a small value object holding a text (a
// pointer, or its own copy of at most 64 bytes), its glyph size, colour slots, effect and anchor;
// it draws the text into its own font prim through the text layout and queues it. The string
// controls show one or more labels, some on a plate: a plain text, a caption on a plate, a value,
// a caption with its value, and a caption with an old and a new value and an animated arrow.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/font_layout.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/view.h"

inline constexpr std::size_t kTextLabelBytes = 64;
inline constexpr int kTextStyleRows = 7;

// Rows A-G of six colour slots, one per visual state: entry n is state n mod 6 of row n / 6.
extern const std::int32_t g_TextStyleColorMap[kTextStyleRows * 6];

// The point a label's text is anchored at in the box (integer halves); anchors outside 0-8 use
// the top-left corner.
[[nodiscard]] SViewPoint GetLabelAnchorPoint(int anchor, int x, int y, int width, int height);
// The colour slot a label draws with: its own below index 1, else that entry of the colour map
// (indexes past the map keep the label's own).
[[nodiscard]] int GetLabelColourSlot(int ownSlot, int colourIndex);

class CTextLabel {
public:
    // None, or the label's own copy of the text, cut at the last whole character within 64
    // bytes.
    void SetText(const char* source);
    // Lays the text out at the box's anchor point, fitted to the box width unless it wraps, and
    // queues the font prim under the key. Nothing without a text or a text layout.
    void Draw(int colourIndex, int key, int x, int y, int width, int height);
    // The text's size at the label's glyph size (no spacing, effect, anchor or wrap).
    void Measure(STextSize* size) const;

    const char* text = nullptr;
    char buffer[kTextLabelBytes + 1] = {};
    float glyphSize = 32.0f;
    float lineSpacing = 0.0f;
    std::int32_t colourSlot = 7;
    std::int32_t effectColourSlot = 0;
    std::int32_t anchor = 0;
    std::int32_t effect = 0;
    CPrimFont prim;
    std::uint8_t wrap = 0;
    float wrapWidth = 0.0f;
};

// ---------------------------------------------------------------------------------------------
// String controls

class CCmnString : public CCmnControl {
public:
    // Sets the id and rectangle through SetIdAndRect.
    void Setup(int id, int px, int py, int w, int h) { SetIdAndRect(id, px, py, w, h); }
    // The id and rectangle; the plain string also takes the height as its glyph size.
    virtual void SetIdAndRect(int id, int px, int py, int w, int h);
    [[nodiscard]] virtual const char* GetText() const { return label.text; }
    virtual void SetText(const char* source) { label.SetText(source); }
    // The text's width and height at the string's text size.
    void MeasureText(STextSize* size) const { label.Measure(size); }
    void Draw() override;

    CTextLabel label;

protected:
    void SetIdAndRectOnly(int id, int px, int py, int w, int h);
};

// A caption on an item-label plate.
class CKoumokuString : public CCmnString {
public:
    CKoumokuString();
    void SetIdAndRect(int id, int px, int py, int w, int h) override { SetIdAndRectOnly(id, px, py, w, h); }
    [[nodiscard]] float GetTextWidth() const { return static_cast<float>(width - 8); }
    void Draw() override;

    CPrimStretch9 plate;
    std::int32_t word = 0;
};

// A right-aligned value (the first label is not drawn).
class CParamString : public CCmnString {
public:
    CParamString();
    void SetIdAndRect(int id, int px, int py, int w, int h) override { SetIdAndRectOnly(id, px, py, w, h); }
    [[nodiscard]] const char* GetText() const override { return value.text; }
    void SetText(const char* source) override { value.SetText(source); }
    void Draw() override;

    CTextLabel value;
    std::int32_t word = 0;
};
using CImageListParamString = CParamString;

// A caption and its value.
class CKoumokuParamString : public CCmnString {
public:
    CKoumokuParamString();
    void SetIdAndRect(int id, int px, int py, int w, int h) override { SetIdAndRectOnly(id, px, py, w, h); }
    // Label 0 the caption, 1 the value; none for another index.
    [[nodiscard]] virtual const char* GetItemText(int i) const;
    virtual void SetItemText(int i, const char* source);
    void SetItemTexts(const char* caption, const char* itemValue) {
        SetItemText(0, caption);
        SetItemText(1, itemValue);
    }
    // The caption's box width: glyph size x 0.5 x the caption characters (4 when below 1).
    [[nodiscard]] int CaptionWidth() const;
    void Draw() override;

    CTextLabel caption;
    CTextLabel value;
    std::int32_t captionChars = 0;
};

// The same with no gap between caption and value.
class CImageListKoumokuParamString : public CKoumokuParamString {
public:
    void Draw() override;
};

// Rows (x, y, width, height) of the plated caption-and-value layout.
extern const SViewRect g_SpStringLayout[4];
// Row j's left edge (kind 0), centre (1) or right edge (2) less row i's right edge; 0 for another
// kind or a row outside 0-3.
[[nodiscard]] int GetLayoutRowOffset(int i, int kind, int j);

class CSpKoumokuParamString : public CKoumokuParamString {
public:
    void Draw() override;

    CPrimStretch9 plate;
};

// A caption, the old and new values, and an arrow between them cycling through three sprites.
class CSuiiString : public CKoumokuParamString {
public:
    CSuiiString();
    [[nodiscard]] const char* GetItemText(int i) const override;
    void SetItemText(int i, const char* source) override;
    void Update() override { arrowCounter = (arrowCounter + 2) % 30; }
    // 293 for counters 0-9, 294 for 10-19, 295 for 20-29.
    [[nodiscard]] std::int32_t ArrowSprite() const;
    void Draw() override;

    CTextLabel newValue;
    CPrimSprt arrow;
    std::int32_t oldValueChars = 0;
    std::int32_t arrowCounter = 0;
};
