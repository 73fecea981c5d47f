// The small controls of the battle screen: the line of the selection rectangle dragged over the
// field, an officer's speech plate, the field's name on the result screen, one line of a unit's
// information plate, and the filter that softens the field behind the battle's windows. Where
// they stand and when they show is the battle screen's; each draws what it holds while visible.
// Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window.h"

// The texts the controls keep, in bytes with the end.
inline constexpr int kBattleSpeechBytes = 128;
inline constexpr int kBattleFieldNameBytes = 128;
inline constexpr int kBattlePlateLineBytes = 32;
// The speech plate's kinds (its colours).
inline constexpr int kBattleSpeechKinds = 3;

// The outline of the selection rectangle: white, one pixel wide.
class CBattleRectLine : public CCmnControl {
public:
    // The rectangle between two corners of the drag, in screen pixels, in either order.
    void SetCorners(int x0, int y0, int x1, int y1);
    void Draw() override;

    CPrimBoxLine line;
};

// An officer's line of speech on a plate sized to it.
class CBattleSerifuPlate : public CCmnWindow {
public:
    // The speech (cut on a character at the buffer's end) and the plate's kind (0-2; another kind
    // shows no plate).
    void SetSpeech(const char* text, int plateKind);
    void Draw() override;

    struct SPrims {
        CPrimStretch3 plate;
        CPrimFont text;
    };
    SPrims prims;
    char speech[kBattleSpeechBytes] = {};
    std::int32_t kind = 0;
};

// The header of the merit ranking: a window back over the control and the battlefield's name
// in its caption message, centred 340 pixels in.
class CBattleResultFieldName : public CCmnControl {
public:
    void SetName(const char* text);
    // The caption: message 12861 with the name as its first string.
    void BuildCaption();
    void Draw() override;

    struct SPrims {
        SWinBack9 back;
        CPrimFont text;
    };
    SPrims prims;
    char name[kBattleFieldNameBytes] = {};
    char caption[kBattleFieldNameBytes] = {};
};

// A caption and its value on a line of the panel frame, the value at the right end.
class CBattleButaiInfoPlateLine : public CCmnControl {
public:
    void SetLine(const char* captionText, const char* valueText);
    void Draw() override;

    struct SPrims {
        CPrimStretch3 back;
        CPrimFont caption;
        CPrimFont value;
    };
    SPrims prims;
    char caption[kBattlePlateLineBytes] = {};
    char value[kBattlePlateLineBytes] = {};
};

// The soft copy of the screen behind the battle's windows, left out while a still background
// covers the screen.
class CBattleUiBgFirter : public CCmnControl {
public:
    void Draw() override;
};
