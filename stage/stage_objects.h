// The objects that stand on the land map: the buildings (a pool of 500) and the cities (70), held
// by the stage.
//
// Provisional until the stage's objects are built: each keeps the common fields of a placed
// object with their values after construction, and nothing reads them from the stage file yet.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {
class CSceneCoordinatorBase;
}  // namespace vhgl

class CStageModelObject;
class CStageObjectCoordinator;
struct SBoundingBox;
struct SOrientedBoxList;

class CArtificialObject {
public:
    static constexpr std::uint16_t kNoPlace = 0x8000;

    // What the render passes ask of an object; the models and effects come with the objects' own
    // classes: there are no part models, nothing is added and nothing is released yet.
    void ReleaseModels() {}
    // Counted, for the callers that check it.
    void StopEffects() { ++effectStops; }
    [[nodiscard]] CStageModelObject* GetPartModel(int i) const {
        (void)i;
        return nullptr;
    }
    void SubmitMainPass(CStageObjectCoordinator& coordinator) { (void)coordinator; }
    void SubmitShadowMapCasters(SOrientedBoxList& list, const SBoundingBox& box) {
        (void)list;
        (void)box;
    }
    void SubmitShadowPass(vhgl::CSceneCoordinatorBase& coordinator) { (void)coordinator; }
    std::int32_t effectStops = 0;

    // Bit 0 in use, 1 visible this frame, 2 drawn grey, 3 drawn as an instance, 4 to be drawn this
    // frame, 5 never culled.
    std::uint8_t flags = 0;
    // The building kind or the city id.
    std::uint8_t kind = 0;
    // Heading in steps of 2 degrees.
    std::uint8_t rotation = 0;
    std::uint8_t colorRow = 0;
    // Detail level 0 (near) to 3 (far).
    std::int32_t lodLevel = 0;
    // Position in steps of 7.8125 world units.
    std::uint16_t gridX = 0;
    std::uint16_t gridZ = 0;
    float height = 0.0f;
    float scale = 1.0f;
    vhgl::S_VECTOR4 boundsMin{0.0f, 0.0f, 0.0f, 1.0f};
    vhgl::S_VECTOR4 boundsMax{0.0f, 0.0f, 0.0f, 1.0f};
    // The map place the object belongs to; kNoPlace for none.
    std::uint16_t placeIndex = kNoPlace;
    std::uint8_t state = 0;
};

class CBuildingObject : public CArtificialObject {
public:
    static constexpr std::uint32_t kCount = 500;
};

class CCityObject : public CArtificialObject {
public:
    static constexpr std::uint32_t kCount = 70;

    // Shows what changed on the city's model (a new facility: its kind and slot); kept here.
    void StartChangeDisplay(int first, int second) {
        changeFirst = first;
        changeSecond = second;
        ++changeShows;
    }

    std::int32_t changeFirst = -1;
    std::int32_t changeSecond = -1;
    std::int32_t changeShows = 0;
};

// Building object `index` of the stage's pool; null for 500 or more. The stage is built on first
// use.
[[nodiscard]] CBuildingObject* GetBuildingObject(std::uint32_t index);
// City object `index` of the stage's 70; null for 70 or more.
[[nodiscard]] CCityObject* GetCityObject(std::uint32_t index);
