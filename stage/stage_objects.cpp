/*
 * Checks the index before asking for the stage, so an out-of-range index returns null without
 * building it.
 */
#include "stage/stage_objects.h"

#include "stage/core/stage.h"

CBuildingObject* GetBuildingObject(std::uint32_t index) {
    return index < CBuildingObject::kCount ? &GetStage().buildingObjects.pool[index] : nullptr;
}

CCityObject* GetCityObject(std::uint32_t index) { return index < CCityObject::kCount ? &GetStage().cityObjects.pool[index] : nullptr; }
