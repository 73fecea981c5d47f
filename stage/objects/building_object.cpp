// The land map's buildings. The least for now: the records read, nothing drawn.
#include "stage/objects/building_object.h"

#include "app/archive.h"

CBuildingObject::CBuildingObject() = default;
CBuildingObject::~CBuildingObject() = default;

void CBuildingObject::DrawOutline(vhgl::CDX9GraphicsDevice* device) { (void)device; }

void CBuildingObject::Place() { matrix = PlacementMatrix(height); }

const vhgl::S_MATRIX& CBuildingObject::GetMatrix(int i) const { (void)i;
    return matrix; }

std::pair<int, int> CBuildingObject::GetFootprint(int objectKind) const {
    (void)objectKind;
    return {2, 2};
}

int CBuildingObject::GetPartCount() const { return 1; }

int CBuildingObject::GetPartModelId(int i) const {
    (void)i;
    return -1;
}

int CBuildingObject::GetKindModelId() const { return -1; }

CStageModelObject* CBuildingObject::GetPartModel(int i) const {
    (void)i;
    return nullptr;
}

CStageModelObject* CBuildingObject::GetOwnModel(int i) { (void)i;
    return &ownModel; }

void CBuildingObject::AcquireModels() {}

void CBuildingObject::UpdateEffects() {}

void CBuildingObject::StopEffects() { ++effectStops; }

bool CBuildingObject::Load(CArchive& archive) {
    LoadBase(archive);
    archive.Transfer8(state);
    archive.Transfer32(height);
    archive.Transfer32(scale);
    return true;
}

void CBuildingObject::ReleaseModels() {}

int CBuildingObject::GetClassValue() const { return 15; }

void CBuildingObject::SetMatrix(const vhgl::S_MATRIX& m, int i) {
    (void)m;
    (void)i;
}

int CBuildingObject::ModelIdForKind() const { return -1; }
