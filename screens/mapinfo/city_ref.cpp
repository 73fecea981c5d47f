#include "screens/mapinfo/city_ref.h"

#include "data/city.h"
#include "data/game.h"

void CityInfoRef::Update() {
    if (cityId >= 0 && cityId < static_cast<std::int32_t>(CCity::kCount)) {
        city = &GetGameData().cities[static_cast<std::size_t>(cityId)];
        return;
    }
    cityId = -1;
    city = nullptr;
    state = kCityRefNoCity;
}
