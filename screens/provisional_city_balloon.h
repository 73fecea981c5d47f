// Stand-in until the map information windows are built.
// The city balloon of the map information windows, until they are built. It keeps
// the city it was given and how often it was refreshed, and draws nothing.
#pragma once

#include "ui/toolkit/window.h"

class CCity;

class CBalloonCityInfoWinBase : public CCmnWindow {
public:
    // The city the balloon shows (id and record), refreshed at once.
    void SetCity(int id, const CCity* record);
    void Draw() override {}

    int cityId = -1;
    const CCity* city = nullptr;
    int refreshes = 0;
};
