// The choice of a city, or of an officer through a city, on the map of the whole land.
#pragma once

#include <cstdint>
#include <vector>

class CBushou;
class CCity;

class CBigmapCitySelDlg {
public:
    // 0 a city; 1 a city to place the officers in; 2 an officer in the city; 3 an officer of the
    // city's force. The lists are the clickable cities (modes 0 and 1) and the officers placed or
    // offered; either may be null.
    void SetMode(int mode, const std::vector<CCity*>* cities, const std::vector<CBushou*>* officers);
    // 1 when a city (modes 0 and 1) or an officer (modes 2 and 3) was chosen, 0 otherwise.
    [[nodiscard]] std::uint8_t Run();

    int resultCity = -1;
    int resultOfficer = -1;

private:
    int mode_ = 2;
    const std::vector<CCity*>* cities_ = nullptr;
    const std::vector<CBushou*>* officers_ = nullptr;
};
