// The diplomacy city balloon beside the pointer over a force's capital while the map's diplomacy
// display is on: the force's name, ruler and coalition standing, its target, the player's
// standing toward it, and a grid of the forces that hold an agreement with it (alliances first,
// then truces, eleven at most, then an overflow mark). The map's balloon manager owns one for the
// session. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "screens/mapinfo/city_balloons.h"
#include "screens/mapinfo/info_text.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"

// One place of the relation grid: the other force, the agreement (0 alliance, 1 truce) and the
// periods it still runs.
struct SGaikouCityRelation {
    int force = -1;
    int agreement = 0;
    int value = 0;
};
// The relation grid of force f: up to eleven places; overflow is set when a twelfth force would
// have come. Alliances (by the force list column 15, the player's force as second force) before
// truces (by column 16); a force with both is listed once, as an alliance.
struct SGaikouCityGrid {
    std::array<SGaikouCityRelation, 11> places{};
    int count = 0;
    bool overflow = false;
};
[[nodiscard]] SGaikouCityGrid GetGaikouCityGrid(int forceId);
// The frame's height for the relation count (12 with the overflow mark) and the shift (24 on the
// player's own capital, else 0).
[[nodiscard]] int GetGaikouCityBalloonHeight(int relationCount, int shift);

class CBalloonGaikouCityInfoWinBase : public CMapCityBalloonBase {
public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 166;
    static constexpr std::size_t kCells = 11;
    // The set-up: the markers and labels placed at their rectangles, all hidden.
    bool Init();
    // The relation count back to 0.
    void OnClose() override { relationCount = 0; }
    void Update() override;
    void Draw() override;

    std::array<CCmnString, 6> labels;
    // Markers 0-10 belong to the grid's cells, 11 is the coalition marker.
    std::array<CCmnMarkerString, 12> markers;
    CCmnMarkerString linkMarker;
    std::uint32_t relationCount = 0;
    struct SPrims {
        CPrimStretch9 frame;
        SForceFlagPrims flag;
        std::array<CPrimFont, 21> texts;
        std::array<SForceFlagPrims, kCells> cellFlags;
        CPrimStretch3 separator;
    } prims;

private:
    CInfoTextRun texts_;
};
