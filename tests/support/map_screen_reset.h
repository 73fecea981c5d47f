// Tests' reset of the strategic-map screen: the screen object built afresh in its place, no
// screen current, and the start-of-play flags cleared.
#pragma once

#include <new>

#include "screens/strategy_screen.h"

inline void ResetMapScreen() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_HeaderWin.timeControl.RemoveFromFrame();
    screen.~CStrategyWinMgr();
    new (&screen) CStrategyWinMgr();
    g_StrategyScreen = nullptr;
    g_CityFocusOn = 0;
    MapIntroPending = false;
    FreshStartFlag = false;
    PlayStartCounter = 0;
}

// The screen as play shows it over a focused city: the header up and the city focused, its
// information window not opened yet.
inline void FocusMapScreenCity(int city) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_HeaderWin.SetVisible(true);
    screen.m_CityFocusOn = true;
    screen.m_FocusCity = city;
}
