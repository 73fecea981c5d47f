// Stand-in until the map screen is built.
#include "screens/provisional_focus_city.h"

#include "screens/strategy_screen.h"

namespace {
constexpr int kFocusCityCount = 60;
}  // namespace

void SetMapScreenFocusCity(int city) { GetStrategyWinMgr().focusedCity = city >= 0 && city < kFocusCityCount ? city : -1; }
