// The city balloons beside the pointer over a city on the map that show only the city's figures:
// the city balloon (governor, soldiers, durability, officers, the three military values as icons,
// the town and retainer bonus and the town yield), the domestic balloon (gold, prosperity and the
// development value of the running development order, with its gauge) and the training balloon
// (soldiers, gold, officers and the three military values). The map's balloon manager owns one of
// each for the session; the game set-up's big map holds a city balloon of its own. Main thread only.
#pragma once

#include <array>
#include <cstddef>

#include "screens/mapinfo/city_ref.h"
#include "screens/mapinfo/info_text.h"
#include "screens/mapinfo/map_balloon_base.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/sprites/gauge_painters.h"

// A balloon of a city: its reference, refreshed to the city's name.
class CMapCityBalloonBase : public CMapBalloonWinBase {
public:
    void SetCityRef(const CityInfoRef& reference);
    void Refresh() override;

    CityInfoRef ref;
    int refreshes = 0;
};

// What the domestic balloon shows in a screen mode: the label (system text, -1 none), the value,
// the gauge's full scale and the city's own part; the mode 6 value (public support) takes the
// one-part gauge.
struct SNaiseiBalloonValue {
    int label = -1;
    int value = 0;
    int full = 0;
    int own = 0;
    bool support = false;
};
[[nodiscard]] SNaiseiBalloonValue GetNaiseiBalloonValue(const CCity* city, int screenMode);
// The city's serving officers without a mission letter, and all of them.
void CountCityFreeHands(const CCity* city, int* withoutLetter, int* serving);

// While the balloon is shown and a command menu has just opened (the map screen's flag, which this
// clears), the balloon moves beside the pointer clear of the menu.
void MoveCityBalloonClearOfMenu(CCmnWindow& balloon);

// The city balloon's figures that are not column texts: the weakest wall or gate and the
// durability ceiling, the icon level (0-2) of each military value (columns 36, 37, 38), the town
// and retainer bonus as shown (hundredths dropped) and the town yield.
struct SCityBalloonFigures {
    int weakest = 0;
    int ceiling = 0;
    std::array<int, 3> iconLevel{};
    int bonus = 0;
    int yield = 0;
};
[[nodiscard]] SCityBalloonFigures GetCityBalloonFigures(const CCity* city);
// A military value's icon level: 0 below 1000, 1 below 2000, else 2.
[[nodiscard]] int GetCityMilitaryIconLevel(int value);

class CBalloonCityInfoWinBase : public CMapCityBalloonBase {
public:
    static constexpr int kWidth = 188;
    static constexpr int kHeight = 192;
    // The set-up's big map: the city by id (out of range: none), refreshed at once.
    void SetCity(int id);
    void Update() override;
    // Not drawn while the map's balloon layer is switched off, unless a map-target selection runs.
    void Draw() override;

    struct SPrims {
        CPrimStretch9 frame;
        SForceFlagPrims flag;
        std::array<CPrimSprt, 3> icons;
        std::array<CPrimFont, 15> texts;
    } prims;

private:
    CInfoTextRun texts_;
};

class CBalloonNaiseiInfoWinBase : public CMapCityBalloonBase {
public:
    static constexpr int kWidth = 184;
    static constexpr int kHeight = 108;
    void Draw() override;

    struct SPrims {
        CPrimStretch9 frame;
        SForceFlagPrims flag;
        SLevelGaugePrims gauge;
        SGaugeBarPrims bar;
        std::array<CPrimFont, 9> texts;
    } prims;

private:
    CInfoTextRun texts_;
};

class CBalloonKunrenInfoWinBase : public CMapCityBalloonBase {
public:
    static constexpr int kWidth = 290;
    static constexpr int kHeight = 108;
    void Draw() override;

    struct SPrims {
        CPrimStretch9 frame;
        SForceFlagPrims flag;
        std::array<CPrimFont, 13> texts;
    } prims;

private:
    CInfoTextRun texts_;
};
