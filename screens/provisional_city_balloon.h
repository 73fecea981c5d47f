// Stand-in until the map information windows are built.
// The city balloon of the map information windows, and the plain balloon panel the map's balloons
// share until they are built: a framed panel with one caption line (the name of what it shows).
// Each keeps what it was given; a refresh brings its caption up to date.
#pragma once

#include <cstdint>

#include "screens/mapinfo/city_ref.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

class CCity;

inline constexpr std::size_t kBalloonCaptionBytes = 64;

class CMapBalloonWinBase : public CCmnWindow {
public:
    // The set-up: the id and rectangle of its slot of the map's balloon table (when it has one),
    // then on its layer of the current frame once, hidden and taking no input.
    bool Init();
    // What the balloon shows brought up to date (its caption).
    virtual void Refresh() {}
    // The framed panel with the caption, while visible.
    void Draw() override;
    // The caption, cut at the last whole character within 64 bytes; none for null.
    void SetCaption(const char* text);

    char caption[kBalloonCaptionBytes + 1] = {};
    // Its slot of the map's balloon table; -1 for a balloon of another screen.
    int balloonSlot = -1;

protected:
    CPrimStretch9 frame_;
    CTextLabel label_;
};

class CBalloonCityInfoWinBase : public CMapBalloonWinBase {
public:
    // The city the balloon shows (id and record), refreshed at once.
    void SetCity(int id, const CCity* record);
    // The reference given, resolved; the caption its city's name.
    void SetCityRef(const CityInfoRef& reference);
    void Refresh() override;

    int cityId = -1;
    const CCity* city = nullptr;
    CityInfoRef ref;
    int refreshes = 0;
};
