// The officer reference of the information windows, and the two side panels of the message
// window: the chart of an officer's type beside the middle face (a shell: the message window
// fills and draws its parts) and the notice of one or two officers' skills rising by a level.
// The message window owns both for the whole game and fills their officers before it opens
// them. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/window.h"

class CBushou;

// An officer as an information window reads him: id, record and his relation level to the
// player's officer.
struct BushouInfoRef {
    std::int32_t id = -1;
    const CBushou* record = nullptr;
    std::int32_t relation = 11;
    // An officer below 1300 gives his record and his relation level to the player's officer (the
    // player's own officer keeps the level held before); any other id gives -1, none and 11.
    void Update(int officerId);
};

class CTypeRadarChartWin : public CCmnWindow {
public:
    void Open() override { SetVisible(true); }
    void Close() override { SetVisible(false); }
    // The message window fills and draws the chart's parts; the window itself draws nothing.
    void Draw() override {}

    BushouInfoRef officer;
    std::array<std::int32_t, 3> values{};
    struct SPrims {
        CPrimSprt back;
        std::array<CPrimFont, 3> texts;
        std::array<CPrimLine, 3> lines;
        std::array<CPrimTriangle, 3> triangles;
    } prims;
};

inline constexpr int kSkillNoticeWidth = 482;
inline constexpr int kSkillNoticeHeight = 276;

class CSkillLvUpWin : public CCmnWindow {
public:
    // Shown, with the dimming filter and its caption brought in.
    void Open() override;
    // Hidden; the filter's parts go out again when this window brought them in.
    void Close() override;
    void Draw() override;
    // After use: the four values none and the four font prims hidden.
    void Clear();

    BushouInfoRef officer;
    // Up to two officers, each with the skill that rose.
    std::array<std::int32_t, 2> officers{-1, -1};
    std::array<std::int32_t, 2> skills{-1, -1};
    struct SPrims {
        SWinBack9 back;
        std::array<CPrimStretch9, 2> plates;
        std::array<CPrimSprt, 2> faces;
        std::array<CPrimFont, 4> texts;
    } prims;
    // The levels before (even) and after (odd) for each officer's skill.
    std::array<CCmnSkillMarkerString, 4> markers;
    std::uint8_t filterRestarted = 0;
};
