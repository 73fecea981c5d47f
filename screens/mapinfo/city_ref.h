// The city reference that the map's information windows hold: a city id with its resolved record
// and a state word. Main thread only.
#pragma once

#include <cstdint>

class CCity;

inline constexpr std::uint16_t kCityRefNoCity = 0x100;

struct CityInfoRef {
    std::int32_t cityId = -1;
    const CCity* city = nullptr;
    std::uint16_t state = kCityRefNoCity;

    // A city id below 60 gets its record; any other becomes -1 with no record and the state word
    // 256.
    void Update();
};
