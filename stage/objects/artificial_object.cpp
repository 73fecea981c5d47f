// The artificial objects' common operations and the pool manager. The least for now: the
// passes draw nothing.
#include "stage/objects/artificial_object.h"

#include "app/archive.h"

CArtificialObject::CArtificialObject() = default;
CArtificialObject::~CArtificialObject() = default;

void CArtificialObject::UpdatePartSkeleton(vhgl::CModelObject* model, const vhgl::S_MATRIX& root) {
    (void)model;
    (void)root;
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
    vhgl::S_MATRIX m{};
    m.m[0][0] = m.m[1][1] = m.m[2][2] = scale;
    m.m[3][0] = (static_cast<float>(gridX) + 0.5f) * kObjectStepSize;
    m.m[3][1] = y;
    m.m[3][2] = (static_cast<float>(gridZ) + 0.5f) * kObjectStepSize;
    m.m[3][3] = 1.0f;
    return m;
}

void CArtificialObject::TakeBounds(const vhgl::CModelData* model) { (void)model; }

void CArtificialObject::SubmitMainPass(CStageObjectCoordinator& coordinator) { (void)coordinator; }

void CArtificialObject::SubmitShadowMapCasters(SOrientedBoxList& list, const SBoundingBox& box) {
    (void)list;
    (void)box;
}

void CArtificialObject::SubmitShadowPass(vhgl::CSceneCoordinatorBase& coordinator) { (void)coordinator; }

SObjectDetailDistances& ObjectDetailDistances() {
    static SObjectDetailDistances distances;
    return distances;
}

std::int32_t CArtificialObjectManager::Allocate() {
    for (std::uint32_t n = 0; n < capacity; ++n) {
        const std::uint32_t i = (nextFree + n) % capacity;
        if ((GetObject(i).flags & CArtificialObject::kInUse) == 0) {
            nextFree = i + 1;
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

bool CArtificialObjectManager::Load(CArchive& archive) {
    std::uint32_t n = 0;
    archive.Transfer32(n);
    for (std::uint32_t i = 0; i < n && i < capacity; ++i) {
        (void)GetObject(i).Load(archive);
        GetObject(i).Place();
    }
    return true;
}

void CArtificialObjectManager::ReleaseAll() {
    for (std::uint32_t i = 0; i < capacity; ++i) {
        CArtificialObject& object = GetObject(i);
        object.ReleaseModels();
        object.flags = static_cast<std::uint8_t>(object.flags & ~(CArtificialObject::kInUse | CArtificialObject::kVisible));
    }
}

void CArtificialObjectManager::ResetVisibility() {
    for (std::uint32_t i = 0; i < capacity; ++i) {
        CArtificialObject& object = GetObject(i);
        object.flags = static_cast<std::uint8_t>(object.flags & ~CArtificialObject::kVisible);
    }
    ObjectDetailDistances() = SObjectDetailDistances{};
}

void CArtificialObjectManager::CullAndSelectLevels(const vhgl::CCamera& camera, std::vector<CArtificialObject*>& drawList,
                                                   float maxDistance) {
    (void)camera;
    (void)maxDistance;
    for (std::uint32_t i = 0; i < capacity; ++i) {
        CArtificialObject& object = GetObject(i);
        if ((object.flags & CArtificialObject::kInUse) == 0 || (object.flags & CArtificialObject::kVisible) != 0) continue;
        object.flags = static_cast<std::uint8_t>(object.flags | CArtificialObject::kVisible);
        drawList.push_back(&object);
    }
}

std::int32_t CArtificialObjectManager::FindObjectAtPoint(const vhgl::S_VECTOR4& point, float scaleFactor) {
    (void)point;
    (void)scaleFactor;
    return -1;
}

bool IsPointInModelBox(const vhgl::S_MATRIX& matrix, const vhgl::CModelData* modelData, const vhgl::S_VECTOR4& point,
                       float s) {
    (void)matrix;
    (void)point;
    (void)s;
    return modelData != nullptr && false;
}
