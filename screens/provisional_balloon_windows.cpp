// Stand-in until the map information windows are built.
#include "screens/provisional_balloon_windows.h"

#include <algorithm>

#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gate.h"
#include "data/town.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "ui/toolkit/window_layers.h"

// The order matters: the copied reference is updated first, because the refresh takes the caption
// from its city pointer. A reference that ends without a city passes null, which leaves the
// caption empty.
void CMapCityBalloonBase::SetCityRef(const CityInfoRef& reference) {
    ref = reference;
    ref.Update();
    Refresh();
}

void CMapCityBalloonBase::Refresh() {
    SetCaption(ref.city != nullptr ? ref.city->GetName() : nullptr);
    ++refreshes;
}

