// The artificial objects' common operations and the pool manager: the record's common fields,
// the placement matrix, part 0's bounds, the pool's allocation, load and release, the culling
// with the choice of a detail level, the passes that pose and submit the parts, and the picking.
#include "stage/objects/artificial_object.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>

#include "app/archive.h"
#include "engine/device/graphics_device.h"
#include "engine/scene/camera.h"
#include "engine/scene/model_data.h"
#include "engine/scene/model_object.h"
#include "engine/system/matrix.h"
#include "render/scene_coordinator.h"
#include "render/shadow_scene.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/render_helpers.h"
#include "stage/core/stage_allocator.h"
#include "stage/objects/model_resource.h"
#include "stage/objects/stage_model_object.h"
#include "stage/objects/stage_object_coordinator.h"

namespace {

constexpr float kDegree = 0.017453292f;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;
// The culling camera sees a little more than the view: its eye this far back along the sight,
// its far plane this much further.
constexpr float kCullPullBack = 3750.0f;
constexpr float kCullNear = 1.0f;
// How far in the radius around the look-at point shrinks for a camera that looks down steeply.
constexpr float kRadiusFloor = 0.75f;
constexpr float kRadiusPerReach = 3.0f;

// The draw and shadow modes the coordinators take: a model of the registry that draws through
// its instance buffers, or an object's own posed model.
constexpr std::uint32_t kDrawInstanced = 2;
constexpr std::uint32_t kDrawPosed = 0;
constexpr std::uint32_t kShadowInstanced = 5;
constexpr std::uint32_t kShadowPosed = 0;
constexpr std::int32_t kCasterInstanced = 4;
constexpr std::int32_t kCasterPosed = 2;

// The picking box reaches a quarter of its height below the model.
constexpr float kPickBoxDrop = 0.25f;

constexpr std::uint32_t kOutlineColour = 0xFF0000FFu;  // red, opaque (red in the low byte)
constexpr std::uint32_t kOutlineBlend = 0x554400;
constexpr std::uint32_t kCompareLessEqual = 3;

using Object = CArtificialObject;

const vhgl::CModelData* ModelDataOf(const CStageModelObject* model) {
    return model != nullptr ? model->attach.first.modelData : nullptr;
}

// A model of the registry that draws many placed objects through its instance buffers.
bool IsInstancing(const CStageModelObject& model) { return model.instanceContext != nullptr; }

std::uint32_t NodeCountOf(const vhgl::CModelData& data) {
    const vhgl::S_MODEL_SKELETON_SET* set = data.SkeletonSet(0);
    return set != nullptr ? set->nodeCount : 0;
}

// Odd model ids up to 103 (the cities' full-detail models and the gate) throw no shadow.
bool CastsShadow(int modelId) { return !IsEvenIndexBelow103(modelId - 1); }

void SetPartColour(CStageModelObject& model, const CArtificialObject& object) {
    if ((object.flags & CArtificialObject::kGrey) != 0) {
        model.colorScale[0] = model.colorScale[1] = model.colorScale[2] = kGreyColour;
    } else {
        const float* row = kPartColours[object.colorRow & 1];
        model.colorScale[0] = row[0];
        model.colorScale[1] = row[1];
        model.colorScale[2] = row[2];
    }
}

}  // namespace

bool AddStageModelToCoordinator(vhgl::CSceneCoordinatorBase& coordinator, CStageModelObject* model, std::uint32_t mode) {
    if (model == nullptr) return false;
    // An instancing object's shadow caster is one copy of the many it draws: the node keeps the
    // copy's own matrix and colour (the next copy overwrites the object's root matrix), in scratch
    // B, and draws with every other copy of the object in its run.
    const SStageInstance* instance = nullptr;
    if (mode == kShadowInstanced) {
        if (model->rootMatrix == nullptr) return false;
        CStageAllocator* allocator = GetStageAllocator();
        void* room = allocator != nullptr ? allocator->scratchB.Take(sizeof(SStageInstance)) : nullptr;
        if (room == nullptr) return false;
        instance = new (room) SStageInstance{*model->rootMatrix, model->colorScale};
        mode = vhgl::kDrawNodeInstanced;
    }
    const float* colour = instance != nullptr ? instance->colour.data() : model->colorScale.data();
    if (auto* shadow = dynamic_cast<CStgShadowSceneCoordinator*>(&coordinator)) {
        return shadow->AddCaster(model, mode, colour, instance);
    }
    if (auto* stage = dynamic_cast<CStageObjectCoordinator*>(&coordinator)) {
        return stage->AddModel(model, mode, colour, instance);
    }
    using StageModels =
        vhgl::CSceneCoordinatorTemplate<vhgl::S_SG_PRIMSET<CStageModelObject, vhgl::S_SG_PRIMSET_DRAW_STATE>>;
    if (auto* models = dynamic_cast<StageModels*>(&coordinator); models != nullptr && models->BucketCount() > 0) {
        return models->AddPrimitive(model, models->BucketCount() - 1, mode, colour, instance);
    }
    return false;
}

CArtificialObject::CArtificialObject() = default;
CArtificialObject::~CArtificialObject() = default;

void CArtificialObject::UpdatePartSkeleton(vhgl::CModelObject* model, const vhgl::S_MATRIX& root) {
    if (model == nullptr) return;
    model->GetModelNodeMatrices();
    model->UpdateSkeleton(&root);
}

void CArtificialObject::SetMatrix(const vhgl::S_MATRIX& matrix, int i) {
    (void)matrix;
    (void)i;
}

void CArtificialObject::LoadBase(CArchive& archive) {
    archive.Transfer16(gridX);
    archive.Transfer16(gridZ);
    archive.Transfer8(rotation);
    archive.Transfer8(kind);
    flags = static_cast<std::uint8_t>((flags | kInUse) & ~kVisible);
    colorRow = 0;
}

vhgl::S_MATRIX CArtificialObject::PlacementMatrix(float y) const {
    float theta = static_cast<float>(rotation) * 2.0f * kDegree;
    while (theta >= kPi) theta -= kTwoPi;
    while (theta < -kPi) theta += kTwoPi;
    float s = 0.0f;
    float c = 1.0f;
    vhgl::SinCos(theta, &s, &c);
    const float S = scale;
    vhgl::S_MATRIX m{};
    m.m[0][0] = c * S;
    m.m[0][2] = -s * S;
    m.m[1][1] = S;
    m.m[2][0] = s * S;
    m.m[2][2] = c * S;
    m.m[3][0] = (static_cast<float>(gridX) + 0.5f) * kObjectStepSize;
    m.m[3][1] = y;
    m.m[3][2] = (static_cast<float>(gridZ) + 0.5f) * kObjectStepSize;
    m.m[3][3] = 1.0f;
    return m;
}

void CArtificialObject::TakeBounds(const vhgl::CModelData* model) {
    boundsMin = {FLT_MAX, FLT_MAX, FLT_MAX, 1.0f};
    boundsMax = {FLT_MIN, FLT_MIN, FLT_MIN, 1.0f};
    if (model == nullptr) return;
    boundsMin.x = std::min(model->boundsMin.x, FLT_MAX);
    boundsMin.y = std::min(model->boundsMin.y, FLT_MAX);
    boundsMin.z = std::min(model->boundsMin.z, FLT_MAX);
    boundsMax.x = std::max(model->boundsMax.x, FLT_MIN);
    boundsMax.y = std::max(model->boundsMax.y, FLT_MIN);
    boundsMax.z = std::max(model->boundsMax.z, FLT_MIN);
}

void CArtificialObject::SubmitMainPass(CStageObjectCoordinator& coordinator) {
    if ((flags & kToDraw) == 0) return;
    CStageAllocator* allocator = GetStageAllocator();
    const int parts = GetPartCount();
    // Pose the object's own models; the registry's instancing models are posed by their buffers.
    for (int i = 0; i < parts; ++i) {
        CStageModelObject* model = GetPartModel(i);
        const vhgl::CModelData* data = ModelDataOf(model);
        if (data == nullptr || IsInstancing(*model)) continue;
        model->attach.first.nodeMatrices = nullptr;
        // One slot before the node matrices answers for nodes the model's map does not have.
        const std::uint32_t nodes = NodeCountOf(*data);
        void* buffer = allocator != nullptr ? allocator->scratchB.Take((nodes + 1) * sizeof(vhgl::S_MATRIX)) : nullptr;
        if (buffer == nullptr) continue;
        auto* matrices = static_cast<vhgl::S_MATRIX*>(buffer);
        matrices[0] = vhgl::MatrixIdentity();
        model->attach.first.nodeMatrices = matrices + 1;
        UpdatePartSkeleton(model, GetMatrix(i));
    }
    for (int i = 0; i < parts; ++i) {
        CStageModelObject* model = GetPartModel(i);
        if (ModelDataOf(model) == nullptr) continue;
        if (IsInstancing(*model)) {
            model->rootMatrix = &GetMatrix(i);
            model->linkNode = -1;
            SetPartColour(*model, *this);
            // The registry's object is shared by every copy drawn this frame and the next copy
            // overwrites its root matrix and colour: the node keeps this copy's own, in scratch B.
            void* room = allocator != nullptr ? allocator->scratchB.Take(sizeof(SStageInstance)) : nullptr;
            if (room == nullptr) continue;
            auto* copy = new (room) SStageInstance{GetMatrix(i), model->colorScale};
            (void)coordinator.AddModel(model, kDrawInstanced, copy->colour.data(), copy);
        } else if (model->attach.first.nodeMatrices != nullptr) {
            SetPartColour(*model, *this);
            (void)coordinator.AddModel(model, kDrawPosed, model->colorScale.data());
        }
    }
}

void CArtificialObject::SubmitShadowMapCasters(SOrientedBoxList& list, const SBoundingBox& box) {
    if ((flags & kToDraw) == 0) return;
    SShadowRecord& record = WriteStageShadowBuffer().shadow;
    for (int i = 0; i < GetPartCount(); ++i) {
        CStageModelObject* model = GetPartModel(i);
        if (ModelDataOf(model) == nullptr || !CastsShadow(GetPartModelId(i))) continue;
        SShadowRecordEntry* entry = record.count < kShadowRecordEntries ? &record.entries[record.count++] : &record.overflow;
        entry->kind = IsInstancing(*model) ? kCasterInstanced : kCasterPosed;
        entry->model = model;
        model->shadowEntry = entry;
    }
    (void)AddBoundingBox(&list, box);
}

void CArtificialObject::SubmitShadowPass(vhgl::CSceneCoordinatorBase& coordinator) {
    if ((flags & kToDraw) == 0) return;
    for (int i = 0; i < GetPartCount(); ++i) {
        CStageModelObject* model = GetPartModel(i);
        if (ModelDataOf(model) == nullptr || !CastsShadow(GetPartModelId(i))) continue;
        model->rootMatrix = &GetMatrix(i);
        model->linkNode = -1;
        (void)AddStageModelToCoordinator(coordinator, model, IsInstancing(*model) ? kShadowInstanced : kShadowPosed);
    }
}

void DrawModelBoxOutline(vhgl::CDX9GraphicsDevice& device, const vhgl::CModelData& model, const vhgl::S_MATRIX& matrix) {
    const CView& view = GetMainView();
    float left = FLT_MAX;
    float top = FLT_MAX;
    float right = -FLT_MAX;
    float bottom = -FLT_MAX;
    float nearest = FLT_MAX;
    bool any = false;
    for (int i = 0; i < 8; ++i) {
        const vhgl::S_VECTOR4 corner{(i & 1) != 0 ? model.boundsMax.x : model.boundsMin.x,
                                     (i & 2) != 0 ? model.boundsMax.y : model.boundsMin.y,
                                     (i & 4) != 0 ? model.boundsMax.z : model.boundsMin.z, 1.0f};
        // The view's screen transform: the view-projection followed by the viewport, in pixels.
        const vhgl::S_VECTOR4 screen = view.WorldToScreen(vhgl::Vec4Transform(corner, matrix));
        if (screen.w == 0.0f) continue;
        any = true;
        left = std::min(left, screen.x);
        right = std::max(right, screen.x);
        top = std::min(top, screen.y);
        bottom = std::max(bottom, screen.y);
        nearest = std::min(nearest, screen.z);
    }
    if (!any) return;
    device.SetColorWriteEnable(0, 1, 1);
    device.SetAlphaTestEnable(1);
    device.SetDepthTest(1);
    device.SetDepthFunc(kCompareLessEqual);
    device.SetBlendMode(kOutlineBlend);
    device.DrawLine2D(left, top, right, top, kOutlineColour, nearest);
    device.DrawLine2D(right, top, right, bottom, kOutlineColour, nearest);
    device.DrawLine2D(right, bottom, left, bottom, kOutlineColour, nearest);
    device.DrawLine2D(left, bottom, left, top, kOutlineColour, nearest);
}

SObjectDetailDistances& ObjectDetailDistances() {
    static SObjectDetailDistances distances;
    return distances;
}

// ---- the manager

std::int32_t CArtificialObjectManager::Allocate() {
    for (std::uint32_t n = 0; n < capacity; ++n) {
        const std::uint32_t i = (nextFree + n) % capacity;
        if ((GetObject(i).flags & Object::kInUse) == 0) {
            nextFree = i + 1;
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

bool CArtificialObjectManager::Load(CArchive& archive) {
    std::uint32_t n = 0;
    bool loaded = archive.Transfer32(n) != 0 && n <= capacity;
    for (std::uint32_t i = 0; loaded && i < n; ++i) {
        CArtificialObject& object = GetObject(i);
        (void)object.Load(archive);
        // A record cut short by the end of the entry fails the archive.
        loaded = !archive.Failed();
        if (loaded) object.Place();
    }
    // A count the pool cannot hold or records the entry does not have leave the pool empty.
    if (!loaded) ReleaseAll();
    return loaded;
}

void CArtificialObjectManager::ReleaseAll() {
    for (std::uint32_t i = 0; i < capacity; ++i) {
        CArtificialObject& object = GetObject(i);
        object.ReleaseModels();
        object.flags = static_cast<std::uint8_t>(object.flags & ~(Object::kInUse | Object::kVisible));
    }
}

void CArtificialObjectManager::ResetVisibility() {
    for (std::uint32_t i = 0; i < capacity; ++i) {
        CArtificialObject& object = GetObject(i);
        object.flags = static_cast<std::uint8_t>(object.flags & ~Object::kVisible);
    }
    ObjectDetailDistances() = SObjectDetailDistances{};
}

void CArtificialObjectManager::CullAndSelectLevels(const vhgl::CCamera& camera, std::vector<CArtificialObject*>& drawList,
                                                   float maxDistance) {
    // The radius around the look-at point: smaller for a camera that looks down steeply.
    const float hx = camera.target.x - camera.eye.x;
    const float hz = camera.target.z - camera.eye.z;
    const float reach = std::sqrt(hx * hx + hz * hz);
    const float radius = std::min(maxDistance, std::max(kRadiusFloor * maxDistance, kRadiusPerReach * reach));
    const float radius2 = radius * radius;

    vhgl::CCamera culling(static_cast<const vhgl::S_CAMERA&>(camera));
    culling.SetClipPlanes(kCullNear, camera.farClip + kCullPullBack);
    culling.SetFieldOfView(camera.fieldOfView + kDegree);
    culling.Dolly(-kCullPullBack);
    (void)culling.UpdateMatrices(true, true);

    const SObjectDetailDistances& levels = ObjectDetailDistances();
    for (std::uint32_t i = 0; i < capacity; ++i) {
        CArtificialObject& object = GetObject(i);
        if ((object.flags & Object::kInUse) == 0 || (object.flags & Object::kVisible) != 0) continue;
        const vhgl::S_MATRIX& world = object.GetMatrix(0);
        const float x = world.m[3][0];
        const float y = world.m[3][1];
        const float z = world.m[3][2];
        if ((object.flags & Object::kNeverCulled) == 0) {
            float depth = 0.0f;
            const vhgl::S_VECTOR3 low{object.boundsMin.x, object.boundsMin.y, object.boundsMin.z};
            const vhgl::S_VECTOR3 high{object.boundsMax.x, object.boundsMax.y, object.boundsMax.z};
            if (!vhgl::GetBoxScreenExtent(&depth, culling, world, low, high)) {
                object.StopEffects();
                continue;
            }
            const float dx = camera.target.x - x;
            const float dz = camera.target.z - z;
            if (dx * dx + dz * dz >= radius2) {
                object.StopEffects();
                continue;
            }
        }
        const float ex = x - camera.eye.x;
        const float ey = y - camera.eye.y;
        const float ez = z - camera.eye.z;
        const float d = std::sqrt(ex * ex + ey * ey + ez * ez);
        object.lodLevel = d > levels.far ? 3 : d > levels.middle ? 2 : d > levels.near ? 1 : 0;
        object.AcquireModels();
        drawList.push_back(&object);
        object.flags = static_cast<std::uint8_t>(object.flags | Object::kVisible | Object::kToDraw);
        // The marker model keeps the object's effects and draws nothing.
        if (object.GetPartModelId(0) == kMarkerModelId) {
            object.flags = static_cast<std::uint8_t>(object.flags & ~Object::kToDraw);
        }
    }
}

std::int32_t CArtificialObjectManager::FindObjectAtPoint(const vhgl::S_VECTOR4& point, float scaleFactor) {
    const CModelResource* registry = GetModelResource();
    constexpr std::uint8_t kShown = Object::kInUse | Object::kVisible;
    for (std::uint32_t i = 0; i < capacity; ++i) {
        CArtificialObject& object = GetObject(i);
        if ((object.flags & kShown) != kShown) continue;
        const int id = object.GetKindModelId();
        if (id > kLastStageModelId) continue;
        const vhgl::CModelData* data =
            registry != nullptr && id >= 0 ? registry->models[static_cast<std::size_t>(id)] : nullptr;
        if (IsPointInModelBox(object.GetMatrix(0), data, point, object.scale * scaleFactor)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

bool IsPointInModelBox(const vhgl::S_MATRIX& matrix, const vhgl::CModelData* modelData, const vhgl::S_VECTOR4& point,
                       float s) {
    if (modelData == nullptr) return false;
    vhgl::S_MATRIX inverse{};
    if (!vhgl::MatrixInverse(inverse, matrix)) return false;
    const vhgl::S_VECTOR3 p = vhgl::TransformPoint({point.x, point.y, point.z}, inverse);
    const float minX = modelData->boundsMin.x * s;
    const float minY = modelData->boundsMin.y * s;
    const float minZ = modelData->boundsMin.z * s;
    const float maxX = modelData->boundsMax.x * s;
    const float maxY = modelData->boundsMax.y * s;
    const float maxZ = modelData->boundsMax.z * s;
    const float drop = (maxY - minY) * kPickBoxDrop;
    return minX <= p.x && p.x <= maxX && minY - drop <= p.y && p.y <= maxY && minZ <= p.z && p.z <= maxZ;
}
