// The officer cards of the command dialogs' horizontal scroll lists: an 88-pixel-wide card with
// the officer's portrait, his name and one or two lines of the values the dialog needs, over a
// plate that shows the visual state. Twelve kinds share the layout and the drawing frame and differ
// in their height and in the lines under the name. A card given a rectangle other than its full
// size draws shrunk and faded. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/hscroll_button.h"
#include "ui/sprites/flag_painters.h"
#include "ui/sprites/image_buttons.h"

inline constexpr int kBushouCardWidth = 88;
inline constexpr int kBushouColumnKinds = 8;
// Officer list columns by column kind (the default kind 4 is column 26).
extern const std::int32_t g_BushouButtonColumnTable[kBushouColumnKinds];
// A list card's text fades with the card: the glyphs' fill and edge take the alpha.
void SetCardTextAlpha(CPrimFont* prim, std::uint32_t alpha);
// The dark veil over a disabled card (an untextured box over the card's rectangle); hidden while enabled.
void SetCardVeil(CPrimSprt* veil, bool enabled, float x, float y, int w, int h);

// What a list card's last draw laid out on a text prim (empty while hidden), in which colour slot.
struct SListCardText {
    std::string text;
    int colour = -1;
};
// Where and how a list card draws this frame.
struct SListCard {
    float x = 0.0f;
    float y = 0.0f;
    float s = 1.0f;  // scale
    float a = 1.0f;  // alpha
    int state = 0;
    int caption = 0;  // colour slots of row C and row D at the state
    int value = 0;
};
// At full size: scale 1, alpha 1 and the visual state; otherwise 0.7, 0.4 and pressed while
// selected, else normal. At the button's absolute position.
[[nodiscard]] SListCard GetListCardLook(const CHScrollButtonBase& button, bool fullSize);

class CBushouButtonBase : public CHScrollButtonBase {
public:
    void Draw() override;
    [[nodiscard]] virtual int FullHeight() const { return 144; }

    // The item record the scroll list copies from its row (the kinds add their own values).
    std::int32_t bushouId = -1;
    std::int32_t mark = -1;
    bool itemEnabled = true;

    // One line's texts: caption (top left), value (top right) and a centred text.
    struct SLinePrims {
        CPrimFont caption;
        CPrimFont value;
        CPrimFont centre;
    };
    // The prims in drawing order, queued as one range.
    struct SPrims {
        SFace9Prims plate;
        CPrimSprt portrait;
        CPrimFont name;
        SLinePrims lines[2];
        CPrimStretch3 skillPlate;
        CPrimFont skillText;
        CPrimStretch3 iconPlate;
        SForceFlagPrims flags[2];
        CPrimSprt veil;
        CPrimSprt markSprite;
        CPrimSprt frame;
    } prims;
    // What the last draw laid out on each text prim (empty while hidden) and in which colour
    // slot: the name, then line 0 and line 1 each caption, value and centred text.
    using SShownText = SListCardText;
    static constexpr int kTextPrims = 7;
    SShownText shown[kTextPrims];

protected:
    using SCard = SListCard;
    [[nodiscard]] virtual bool HasSomethingToDraw() const;
    virtual void DrawLines(const SCard& card) = 0;

    // Text at the card point (lx, ly), anchor and colour slot, alpha a.
    void Text(CPrimFont* prim, const char* text, float lx, float ly, int anchor, int colour, const SCard& card);
    void Name(const SCard& card);
    // A caption and value row of line 0 or 1, at the card height y.
    void Row(int line, float y, const char* caption, const char* value, const SCard& card);
    void ColumnRow(int line, float y, int column, const SCard& card);
    void Centre(int line, float y, const char* text, int colour, const SCard& card);
    // The skill plate at (15, plateY) with its text at (44, textY).
    void SkillPlate(int skill, float plateY, float textY, const SCard& card);
    // The stratagem card's lines: the name, the column row of the kind and the skill plate.
    void StratagemLines(int columnKind, int skill, const SCard& card);
};

// Recruitment: a column row, then the skill plate of skill 8, the approach's refusal or whether
// the partner knows him.
class CBushouTouyouButton : public CBushouButtonBase {
public:
    std::int32_t columnKind = 4;
    std::int32_t partnerId = -1;

protected:
    [[nodiscard]] bool HasSomethingToDraw() const override;
    void DrawLines(const SCard& card) override;
};

class CBushouSimpleButton : public CBushouButtonBase {
public:
    [[nodiscard]] int FullHeight() const override { return 96; }

protected:
    void DrawLines(const SCard& card) override { Name(card); }
};

// Domestic work: a column row where the name stands, the skill plate, the number.
class CBushouNaiseiButton : public CBushouButtonBase {
public:
    std::int32_t columnKind = 4;
    std::int32_t skill = -1;
    std::int32_t number = 0;

protected:
    void DrawLines(const SCard& card) override;
};

// Stratagems: a column row and the skill plate.
class CBushouKeiryakuButton : public CBushouButtonBase {
public:
    std::int32_t columnKind = 4;
    std::int32_t skill = -1;

protected:
    void DrawLines(const SCard& card) override;
};

// Investigation: his intelligence and the number; the captions are fetched on the first draw.
class CBushouChousaButton : public CBushouButtonBase {
public:
    std::int32_t number = 0;

protected:
    void DrawLines(const SCard& card) override;

private:
    const char* captions_[2] = {nullptr, nullptr};
};

// Mission release: the mission's name and the days remaining (system text 1521 below 0).
class CBushouNinmuKaijoButton : public CBushouButtonBase {
public:
    std::int32_t missionKind = 0;
    std::int32_t remaining = 0;
    // The remaining value as the card writes it: at most four characters.
    char remainingText[5] = {};

protected:
    void DrawLines(const SCard& card) override;
};

// Domestic help: the number and his intimacy with the other officer.
class CBushouNaiseiHelpButton : public CBushouButtonBase {
public:
    std::int32_t number = 0;
    std::int32_t otherId = -1;

protected:
    void DrawLines(const SCard& card) override;

private:
    const char* captions_[2] = {nullptr, nullptr};
};

class CBushouKoumokuParamSkillButton : public CBushouButtonBase {
public:
    std::int32_t skill = -1;
    std::int32_t captionText = -1;
    std::int32_t number = 0;

protected:
    void DrawLines(const SCard& card) override;
};

// Two column rows; column 140 shows his force's flag instead of a value.
class CBushouParamParamButton : public CBushouButtonBase {
public:
    std::int32_t firstColumn = 27;
    std::int32_t secondColumn = 28;

protected:
    void DrawLines(const SCard& card) override;
    void FlagRow(int line, float y, int column, const SCard& card);
};

// Council: whether he holds a mission letter, and the number with its unit.
class CBushouHyoujouButton : public CBushouButtonBase {
public:
    std::int32_t number = 0;

protected:
    void DrawLines(const SCard& card) override;
};

// Key retainer: his key-retainer skill on an icon plate, then a column row.
class CBushouJuushinButton : public CBushouButtonBase {
public:
    std::int32_t column = 114;

protected:
    void DrawLines(const SCard& card) override;
};

class CBushouParam1ParamButton : public CBushouButtonBase {
public:
    [[nodiscard]] int FullHeight() const override { return 120; }
    std::int32_t column = 27;

protected:
    void DrawLines(const SCard& card) override;
};
