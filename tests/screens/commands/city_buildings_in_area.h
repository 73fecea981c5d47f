// A city of the map fixture whose buildings stand inside the command area while the object lives:
// the main bar floats its city buttons over them. The city's stage object and its place's binding
// are put back at the end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "march/target_func.h"
#include "screens/commands/main_command_bar.h"
#include "screens/commands/player_dispatch.h"
#include "stage/core/stage.h"
#include "stage/objects/city_object.h"
#include "tests/screens/map_fixture.h"

namespace zorel::test {

class CityBuildingsInArea {
public:
    CityBuildingsInArea(const MapFixture& map, int city)
        : object_(static_cast<CCityObject*>(map.PlaceObject(city))), place_(GetPlaceFunc(static_cast<std::uint32_t>(city))) {
        if (object_ == nullptr || place_ == nullptr) return;
        savedIndex_ = place_->mapObjectIndex;
        savedMatrices_ = object_->matrices;
        place_->mapObjectIndex = static_cast<std::int32_t>(object_ - GetStage().cityObjects.pool.data());
        const SViewRect area = GetCommandArea();
        const vhgl::S_VECTOR4 w = MapFixture::WorldAt({float(area.x + 300), float(area.y + 200)});
        for (int node : kMainBarCityNodes) {
            vhgl::S_MATRIX& m = object_->matrices[static_cast<std::size_t>(node)];
            m.m[3][0] = w.x;
            m.m[3][1] = w.y;
            m.m[3][2] = w.z;
        }
    }
    ~CityBuildingsInArea() {
        if (object_ == nullptr || place_ == nullptr) return;
        object_->matrices = savedMatrices_;
        place_->mapObjectIndex = savedIndex_;
    }
    CityBuildingsInArea(const CityBuildingsInArea&) = delete;
    CityBuildingsInArea& operator=(const CityBuildingsInArea&) = delete;

    // The city has a stage object to stand in.
    [[nodiscard]] bool Placed() const { return object_ != nullptr && place_ != nullptr; }

private:
    CCityObject* object_;
    CPlaceFunc* place_;
    std::int32_t savedIndex_ = 0;
    decltype(CCityObject::matrices) savedMatrices_{};
};

}  // namespace zorel::test
