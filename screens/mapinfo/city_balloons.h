// The city balloons beside the pointer over a city on the map that show only the city's figures:
// the domestic balloon (gold, prosperity and the development value of the running development
// order, with its gauge) and the training balloon (soldiers, gold, officers and the three
// military values). The map's balloon manager owns one of each for the session. Main thread only.
#pragma once

#include <array>

#include "screens/mapinfo/city_ref.h"
#include "screens/provisional_city_balloon.h"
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
    void Text(const char* text, float px, float py, int colour, float fit, int anchor);
    std::size_t nextText_ = 0;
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
    void Text(const char* text, float px, float py, int colour, float fit, int anchor);
    std::size_t nextText_ = 0;
};
