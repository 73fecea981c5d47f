#include "stage/stage_objects.h"

#include "stage/stage.h"

CBuildingObject* GetBuildingObject(std::uint32_t index) {
    return index < CBuildingObject::kCount ? &GetStage().BuildingObjects()[index] : nullptr;
}

CCityObject* GetCityObject(std::uint32_t index) { return index < CCityObject::kCount ? &GetStage().CityObjects()[index] : nullptr; }
