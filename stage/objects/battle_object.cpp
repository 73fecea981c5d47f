// The battle stage's structures. The least for now: the records read, nothing drawn.
#include "stage/objects/battle_object.h"

#include "app/archive.h"

CBattleObject::CBattleObject() = default;
CBattleObject::~CBattleObject() = default;

void CBattleObject::DrawOutline(vhgl::CDX9GraphicsDevice* device) { (void)device; }

void CBattleObject::Place() { matrices[0] = PlacementMatrix(height); }

const vhgl::S_MATRIX& CBattleObject::GetMatrix(int i) const { return matrices[static_cast<std::size_t>(i < 0 || i >= kMatrices ? 0 : i)]; }

std::pair<int, int> CBattleObject::GetFootprint(int objectKind) const {
    (void)objectKind;
    return {2, 2};
}

int CBattleObject::GetPartCount() const { return 3; }

int CBattleObject::GetPartModelId(int i) const {
    (void)i;
    return -1;
}

int CBattleObject::GetKindModelId() const { return -1; }

CStageModelObject* CBattleObject::GetPartModel(int i) const {
    (void)i;
    return nullptr;
}

CStageModelObject* CBattleObject::GetOwnModel(int i) { return &ownModels[static_cast<std::size_t>(i < 0 || i >= kParts ? kParts - 1 : i)]; }

void CBattleObject::AcquireModels() {}

void CBattleObject::UpdateEffects() {}

void CBattleObject::StopEffects() {}

bool CBattleObject::Load(CArchive& archive) {
    LoadBase(archive);
    archive.Transfer8(state);
    archive.Transfer32(height);
    archive.Transfer32(scale);
    return true;
}

void CBattleObject::UpdatePartSkeleton(vhgl::CModelObject* model, const vhgl::S_MATRIX& root) {
    CArtificialObject::UpdatePartSkeleton(model, root);
}

void CBattleObject::ReleaseModels() {}

int CBattleObject::GetClassValue() const { return 15; }

void CBattleObject::SetMatrix(const vhgl::S_MATRIX& m, int i) {
    (void)m;
    (void)i;
}

void CBattleObject::Setup(int structureKind, std::uint16_t x, std::uint16_t z) {
    kind = static_cast<std::uint8_t>(structureKind);
    gridX = x;
    gridZ = z;
    flags = static_cast<std::uint8_t>((flags | kInUse) & ~kVisible);
    rotation = 0;
    colorRow = 0;
    Place();
    state = 0;
    partModels.fill(nullptr);
}

void CBattleObject::GetCellRect(std::int32_t* x0, std::int32_t* z0, std::int32_t* x1, std::int32_t* z1) const {
    *x0 = *x1 = gridX / 32;
    *z0 = *z1 = gridZ / 32;
}

int CBattleObject::ModelIdForKind() const { return -1; }

CBattleObjectManager::CBattleObjectManager() : CArtificialObjectManager(kCapacity) {}

bool CBattleObjectManager::Load(CArchive& archive) {
    (void)CArtificialObjectManager::Load(archive);
    structures.fill(nullptr);
    return true;
}
