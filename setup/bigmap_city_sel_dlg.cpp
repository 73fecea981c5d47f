// Until the map is built nothing is chosen on it.
#include "setup/bigmap_city_sel_dlg.h"

void CBigmapCitySelDlg::SetMode(int mode, const std::vector<CCity*>* cities, const std::vector<CBushou*>* officers) {
    mode_ = mode;
    cities_ = cities;
    officers_ = officers;
}

std::uint8_t CBigmapCitySelDlg::Run() {
    resultCity = -1;
    resultOfficer = -1;
    return 0;
}
