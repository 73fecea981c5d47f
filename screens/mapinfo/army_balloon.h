// The army balloon beside the pointer over an army on the map: its force's flag and name, its
// units and troops, provisions, strength, order and target, with a marker of its state. The map's
// balloon manager owns one for the session. Main thread only.
#pragma once

#include <array>

#include "screens/mapinfo/city_ref.h"
#include "screens/mapinfo/info_text.h"
#include "screens/mapinfo/map_balloon_base.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/toolkit/marker_strings.h"

// A balloon of an army: its reference; the caption its leader's name.
class CMapArmyBalloonBase : public CMapBalloonWinBase {
public:
    void SetArmyRef(const GunzeiInfoRef& reference);
    void Refresh() override;
    GunzeiInfoRef ref;
};

class CBalloonGunzeiInfoWinBase : public CMapArmyBalloonBase {
public:
    static constexpr int kWidth = 188;
    static constexpr int kHeight = 180;

    // The state marker: 1406 in states 9 and 13, 1320 in state 10, hidden otherwise.
    void Update() override;
    void Draw() override;

    CCmnMarkerString stateMarker;
    struct SPrims {
        CPrimStretch9 frame;
        SForceFlagPrims flag;
        std::array<CPrimFont, 15> texts;
    } prims;

private:
    CInfoTextRun texts_;
};
