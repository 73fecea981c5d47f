// The city panel page a story event turned to.
#include "screens/city_panel_page.h"

namespace {

int g_cityPanelPage = -1;

}  // namespace

void SelectCityPanelPage(int page) {
    if (page >= 0 && page < kCityPanelPageSlots) g_cityPanelPage = page;
}

int GetSelectedCityPanelPage() { return g_cityPanelPage; }

void ResetCityPanelPage() { g_cityPanelPage = -1; }
