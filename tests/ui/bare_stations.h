// The ten station classes without packs, as a station table: lookups and rectangles work, every
// texture is none. Tests that paint install it as the current table.
#pragma once

#include <gtest/gtest.h>

#include "ui/prims/prim.h"
#include "ui/sprites/rsc_station.h"

namespace zorel::test {

struct BareStations {
    RscStationStuff::CRscStation_00_common s0;
    RscStationStuff::CRscStation_15_jisetsu s1;
    RscStationStuff::CRscStation_20_seiryoku s2;
    RscStationStuff::CRscStation_25_bushou s3;
    RscStationStuff::CRscStation_27_bushou_shinkou s4;
    RscStationStuff::CRscStation_37_battle_shinkou s5;
    RscStationStuff::CRscStation_45_hanyou s6;
    RscStationStuff::CRscStation_50_main s7;
    RscStationStuff::CRscStation_51_duel s8;
    RscStationStuff::CRscStation_55_info s9;
    RscStationTable table{{&s0, &s1, &s2, &s3, &s4, &s5, &s6, &s7, &s8, &s9}};
};

// Makes the bare table current for the scope.
class ScopedBareStations {
public:
    ScopedBareStations() : saved_(g_RscStationTable) { g_RscStationTable = &bare_.table; }
    ~ScopedBareStations() { g_RscStationTable = saved_; }
    ScopedBareStations(const ScopedBareStations&) = delete;
    ScopedBareStations& operator=(const ScopedBareStations&) = delete;

private:
    BareStations bare_;
    RscStationTable* saved_;
};

// The sprite's row in the program's tables.
inline const SRscSpriteRect& RowOf(RSC_SPRITE_ID id) {
    for (int slot = kRscStationCount - 1; slot >= 0; --slot) {
        const SRscStationInfo& info = GetRscStationInfo(slot);
        if (id >= info.firstId) return info.rects[id - info.firstId];
    }
    return GetRscStationInfo(0).rects[0];
}

// The prim shows the sprite: shown, with its UV rectangle.
template <class P>
::testing::AssertionResult ShowsSprite(const P& prim, RSC_SPRITE_ID id) {
    if (prim.IsHidden()) return ::testing::AssertionFailure() << "hidden, wanted sprite " << id;
    const SPrimUvRect uv = UvRectOf(RowOf(id));
    if (prim.uvLeft != uv.left || prim.uvTop != uv.top || prim.uvRight != uv.right || prim.uvBottom != uv.bottom) {
        return ::testing::AssertionFailure() << "UVs (" << prim.uvLeft << ", " << prim.uvTop << ", " << prim.uvRight
                                             << ", " << prim.uvBottom << ") are not those of sprite " << id;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace zorel::test
