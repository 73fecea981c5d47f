// One-picture controls that rows, map windows and dialogs place as children: a force's flag in
// lists and on the map, a troop-kind icon, a mission-target marker and the backs and divider
// lines of windows. Each draws through its painter at its absolute position while visible and
// queues its prims.
#pragma once

#include <cstdint>

#include "ui/sprites/flag_painters.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/window.h"

class CIconFlagSeiryokuWin : public CCmnControl {
public:
    // Stores both; the label keeps the text's first character.
    void SetFlag(int colourId, const char* text);
    // The city's force colour and the first character of its force's name (empty above 59).
    void SetFlagFromCity(int cityId);
    void SetFlagFromOfficer(int officerId);
    void Draw() override;

    SForceFlagPrims prims;
    std::int32_t colourId = -1;
    char label[4] = {};
    std::uint8_t labelAlpha = 255;
    std::uint8_t dimmed = 0;
};

class CIconFlagMapCityWin : public CIconFlagSeiryokuWin {
public:
    void Draw() override;
};

class CIconFlagMapShuurakuWin : public CCmnControl {
public:
    void Draw() override;

    CPrimSprt flag;
    std::int32_t colourId = -1;
    std::uint8_t alpha = 255;
    std::uint8_t dimmed = 0;
};

// Troop-kind icons: 1993 + index, none for index 34.
class CInfoHeikaIconWin : public CCmnControl {
public:
    static constexpr int kNoIcon = 34;
    [[nodiscard]] static int IconForKind(int kind);
    void SetKind(int kind) { icon = IconForKind(kind); }
    void Draw() override;

    CPrimSprt prim;
    std::int32_t icon = 0;
};

// Army icons: kinds 18-25 give 2027 + 0..7; any other none.
class CInfoHeikaGunzeiIconWin : public CCmnControl {
public:
    static constexpr int kNoIcon = 8;
    [[nodiscard]] static int IconForKind(int kind);
    void SetKind(int kind) { icon = IconForKind(kind); }
    void Draw() override;

    CPrimSprt prim;
    std::int32_t icon = 0;
};

class CMrkTargetNinmuWin : public CCmnWindow {
public:
    void Draw() override;

    CPrimSprt prim;
};

class CWinCommonWin : public CCmnWindow {
public:
    void Draw() override;

    SWinBack9 back;
};

class CWinDlgWin : public CCmnWindow {
public:
    void Draw() override;

    SWinBack9 back;
};

class CPrtLineWWin : public CCmnWindow {
public:
    void Draw() override;

    CPrimStretch3 line;
};

class CBattlePrtLineW : public CCmnControl {
public:
    void Draw() override;

    CPrimStretch3 line;
};

// Queues a control's prims under the default key (nothing without a draw context).
void QueueControlPrims(CPrim* first, std::size_t bytes);
template <class P>
void QueueControlPrims(P* prims) {
    QueueControlPrims(reinterpret_cast<CPrim*>(prims), sizeof(P));
}
// The control's absolute position as a prim point.
[[nodiscard]] SPrimPoint ControlOrigin(const CCmnView& view);
