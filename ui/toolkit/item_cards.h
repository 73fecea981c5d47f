// The item cards of the item lists (an officer's items, the item holders, the
// item shop) and the army cards of the map screen's army list: horizontal
// scroll-list buttons with the officer cards' drawing frame (shrunk and faded
// off their full size, the disabled veil, the state plate and the selection
// frame). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/hscroll_button.h"
#include "ui/pictures/picture_caches.h"
#include "ui/sprites/image_buttons.h"
#include "ui/sprites/map_info_painters.h"
#include "ui/toolkit/bushou_buttons.h"

inline constexpr int kItemCardWidth = 128;

class CItemButtonBase : public CHScrollButtonBase {
public:
    void Draw() override;
    [[nodiscard]] virtual int FullHeight() const { return 176; }

    // The item record the scroll list copies in.
    std::int32_t itemId = -1;
    bool itemEnabled = true;
    std::int32_t pictureSlot = 0;  // 0-5; any other value reads 0
    [[nodiscard]] int PictureSlot() const {
        return pictureSlot >= 0 && pictureSlot < kItemPictureSlots ? pictureSlot : 0;
    }

    struct SPrims {
        SFace9Prims plate;
        CPrimStretch9 highlight;  // never filled
        CPrimSprt picture;
        CPrimFont texts[3];
        CPrimSprt veil;
        CPrimSprt frame;
    } prims;
    using SShownText = SListCardText;
    SShownText shown[3];

protected:
    using SCard = SListCard;
    [[nodiscard]] virtual bool AlwaysFullSize() const { return false; }
    virtual void DrawTexts(const SCard& card) = 0;
    void Text(int n, const char* text, float lx, float ly, int anchor, int colour, const SCard& card);
    // Column 1 centred under the picture, a caption and a column of line 2.
    void ColumnTexts(int caption, int column, const SCard& card);
};

class CItemSimpleButton : public CItemButtonBase {
public:
    [[nodiscard]] int FullHeight() const override { return 152; }
    std::int32_t secondValue = 0;  // not shown

protected:
    void DrawTexts(const SCard& card) override;
};

class CItemOwnerButton : public CItemButtonBase {
public:
    std::int32_t secondValue = -1;  // not shown

protected:
    void DrawTexts(const SCard& card) override { ColumnTexts(1120, 16, card); }
};

// The shop's card: always full size.
class CItemKounyuuButton : public CItemButtonBase {
protected:
    [[nodiscard]] bool AlwaysFullSize() const override { return true; }
    void DrawTexts(const SCard& card) override { ColumnTexts(927, 10, card); }
};

// How full an army card's face plate is: the route length over the divisor (0
// and 1 read 1), within 0-1.
[[nodiscard]] float GetGunzeiCardFill(int routeLength, int param);

class CGunzeiListButton : public CHScrollButtonBase {
public:
    // An army of the map screen's army strip: the army's number (-1 none) and whether its
    // button may be chosen.
    struct Entry {
        std::int32_t key = -1;
        std::uint8_t enabled = 1;
    };

    void Draw() override;

    Entry entry;
    std::int32_t gunzeiIndex = -1;
    bool itemEnabled = true;

    struct SPrims {
        SFacePlatePrims face;
        CPrimSprt frame;
        CPrimSprt veil;
    } prims;
    // What the last draw gave the face plate.
    SFacePlateArgs plate;
};
