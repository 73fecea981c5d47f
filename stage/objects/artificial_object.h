// The buildings, cities and battle structures that stand on the 3-D map: fixed-size records kept
// in three pools of the stage (500 buildings, 200 battle objects, 70 cities). They share one base
// class and one manager base, which owns a pool, hands out free objects, reads a pool from a
// stage file and runs the per-frame passes over it: the visibility reset, the culling with the
// choice of a detail level, the pose and submission of the parts to the stage's scene passes,
// the shadow submission and the picking of the object under a point.
//
// An object draws one or more parts, each a stage model object posed at one of the object's world
// matrices; a part's model is the registry's instancing object of its model id while the
// registry has an instance of it left this frame, or the object's own model object attached to
// the registry's model of that id.
//
// Positions are in steps of 7.8125 world units (32 to a terrain cell of 250); an object stands at
// the centre of its step.
//
// Main thread only, but for the stage file's reads on the stage's loader job.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/system/math_types.h"
#include "stage/core/stage_base.h"

namespace vhgl {
class CCamera;
class CDX9GraphicsDevice;
class CModelData;
class CModelObject;
class CSceneCoordinatorBase;
}  // namespace vhgl

class CArchive;
class CStageModelObject;
class CStageObjectCoordinator;
struct SBoundingBox;
struct SOrientedBoxList;

inline constexpr float kObjectStepSize = 7.8125f;
// The model id of the invisible marker: culled like any other, never drawn.
inline constexpr int kMarkerModelId = 289;

// The stage's cell-grid object: where it stands.
class CCellObject : public CStageBase {
public:
    CCellObject() = default;

protected:
    ~CCellObject() = default;
};

class CArtificialObject : public CCellObject {
public:
    static constexpr std::uint16_t kNoPlace = 0x8000;
    static constexpr std::uint8_t kInUse = 0x01;
    static constexpr std::uint8_t kVisible = 0x02;
    static constexpr std::uint8_t kGrey = 0x04;
    static constexpr std::uint8_t kInstanced = 0x08;
    static constexpr std::uint8_t kToDraw = 0x10;
    static constexpr std::uint8_t kNeverCulled = 0x20;

    CArtificialObject();
    virtual ~CArtificialObject();

    // Debug outline of the object's box as red 2-D lines (per class; nothing unless visible).
    virtual void DrawOutline(vhgl::CDX9GraphicsDevice* device) = 0;
    // The world matrices from position, height, rotation and scale.
    virtual void Place() = 0;
    [[nodiscard]] virtual const vhgl::S_MATRIX& GetMatrix(int i) const = 0;
    // (width, depth) of the kind's footprint in terrain cells.
    [[nodiscard]] virtual std::pair<int, int> GetFootprint(int kind) const = 0;
    [[nodiscard]] virtual int GetPartCount() const = 0;
    // The model id part i uses now, -1 when none.
    [[nodiscard]] virtual int GetPartModelId(int i) const = 0;
    // The model id of part 0 for the object's kind and place.
    [[nodiscard]] virtual int GetKindModelId() const = 0;
    // What part i draws now (the registry's instancing object or the object's own), null for none.
    [[nodiscard]] virtual CStageModelObject* GetPartModel(int i) const = 0;
    [[nodiscard]] virtual CStageModelObject* GetOwnModel(int i) = 0;
    // Takes the part models for this frame.
    virtual void AcquireModels() = 0;
    // Starts or stops the object's map effects by the game's state.
    virtual void UpdateEffects() = 0;
    // Stops and drops every effect and figure of the object.
    virtual void StopEffects() = 0;
    // Reads the object's record from a stage file; true.
    virtual bool Load(CArchive& archive) = 0;
    // The model's node matrices from its model data, its skeleton from the root matrix.
    virtual void UpdatePartSkeleton(vhgl::CModelObject* model, const vhgl::S_MATRIX& root);
    // Lets every own model object go and forgets the parts' models.
    virtual void ReleaseModels() = 0;
    // 15 for buildings and battle objects, 7 for cities.
    [[nodiscard]] virtual int GetClassValue() const = 0;
    // Copies a matrix into world matrix i (buildings and battle objects; cities have none).
    virtual void SetMatrix(const vhgl::S_MATRIX& matrix, int i);

    // The common record: gridX, gridZ (16 bits each), rotation, kind (8 bits each); sets in use,
    // clears visible, colour row 0.
    void LoadBase(CArchive& archive);
    // The placement matrix every class starts from: the heading, the centre of the position step
    // at height y, the uniform scale.
    [[nodiscard]] vhgl::S_MATRIX PlacementMatrix(float y) const;
    // Part 0's bounding box from its model data (the FLT_MAX / FLT_MIN start without one).
    void TakeBounds(const vhgl::CModelData* model);

    // The stage's passes, each for one object and one pass (only while to be drawn this frame).
    void SubmitMainPass(CStageObjectCoordinator& coordinator);
    void SubmitShadowMapCasters(SOrientedBoxList& list, const SBoundingBox& box);
    void SubmitShadowPass(vhgl::CSceneCoordinatorBase& coordinator);

    std::uint8_t flags = 0;
    // The building kind, battle structure kind or city id.
    std::uint8_t kind = 0;
    // Heading in steps of 2 degrees.
    std::uint8_t rotation = 0;
    // Bit 0 picks the second row of the part colour table.
    std::uint8_t colorRow = 0;
    // Detail level 0 (near) to 3 (far).
    std::int32_t lodLevel = 0;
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

// The debug outline of a model's box under the matrix: the four sides of the screen rectangle
// around the box's corners, as red lines in the device's 2-D batch.
void DrawModelBoxOutline(vhgl::CDX9GraphicsDevice& device, const vhgl::CModelData& model, const vhgl::S_MATRIX& matrix);

// The part colour table's two rows, and the grey of a greyed object.
inline constexpr float kPartColours[2][3] = {{1.0f, 1.0f, 1.0f}, {5.0f, 5.0f, 5.0f}};
inline constexpr float kGreyColour = 0.4f;

// The three detail distances of artificial objects, set by every visibility reset.
struct SObjectDetailDistances {
    float near = 4000.0f;
    float middle = 8000.0f;
    float far = 15000.0f;
};
[[nodiscard]] SObjectDetailDistances& ObjectDetailDistances();

// The pool's manager: capacity objects, never created or freed one by one, only marked in use.
class CArtificialObjectManager : public CStageBase {
public:
    explicit CArtificialObjectManager(std::uint32_t poolCapacity) : capacity(poolCapacity) {}
    virtual ~CArtificialObjectManager() = default;

    // Object i of the pool (callers keep i below the capacity).
    [[nodiscard]] virtual CArtificialObject& GetObject(std::uint32_t i) = 0;

    // The index of a free object, searched from nextFree round to it, or -1.
    [[nodiscard]] std::int32_t Allocate();
    // A count, then that many records into the first objects, each placed; true.
    bool Load(CArchive& archive);
    // Every object's models released and the object freed.
    void ReleaseAll();
    // Nobody visible this frame; the detail distances set again.
    void ResetVisibility();
    // The objects in view of the camera and within reach join the draw list with their detail
    // level and their models for the frame.
    void CullAndSelectLevels(const vhgl::CCamera& camera, std::vector<CArtificialObject*>& drawList,
                             float maxDistance);
    // The first visible object whose model box holds the point, or -1.
    [[nodiscard]] std::int32_t FindObjectAtPoint(const vhgl::S_VECTOR4& point, float scaleFactor);

    std::uint32_t capacity;
    std::uint32_t nextFree = 0;
};

// Whether the point lies in the model data's box (scaled by s and extended downward by a quarter
// of its height) under the matrix; false without model data.
[[nodiscard]] bool IsPointInModelBox(const vhgl::S_MATRIX& matrix, const vhgl::CModelData* modelData,
                                     const vhgl::S_VECTOR4& point, float s);

// Adds a stage model to a coordinator of stage models: the stage's own by its key bucket, any
// other in its last bucket. False when the coordinator takes no stage models or has no room. Mode 5
// is an instancing object's shadow caster: one instanced node of the copy at its root matrix.
bool AddStageModelToCoordinator(vhgl::CSceneCoordinatorBase& coordinator, CStageModelObject* model, std::uint32_t mode);
