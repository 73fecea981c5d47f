// The land map's cities. The least for now: the records read, nothing drawn.
#include "stage/objects/city_object.h"

#include "app/archive.h"

CCityObject::CCityObject() { guardFigures.fill(-1); }
CCityObject::~CCityObject() = default;

void CCityObject::DrawOutline(vhgl::CDX9GraphicsDevice* device) { (void)device; }

void CCityObject::Place() { matrices[0] = PlacementMatrix(height - 10.0f); }

const vhgl::S_MATRIX& CCityObject::GetMatrix(int i) const { return matrices[static_cast<std::size_t>(i < 0 || i >= kMatrices ? 0 : i)]; }

std::pair<int, int> CCityObject::GetFootprint(int objectKind) const {
    (void)objectKind;
    return {2, 2};
}

int CCityObject::GetPartCount() const { return 22; }

int CCityObject::GetPartModelId(int i) const {
    (void)i;
    return -1;
}

int CCityObject::GetKindModelId() const { return -1; }

CStageModelObject* CCityObject::GetPartModel(int i) const {
    (void)i;
    return nullptr;
}

CStageModelObject* CCityObject::GetOwnModel(int i) { return &ownModels[static_cast<std::size_t>(i < 0 || i >= kParts ? kParts - 1 : i)]; }

void CCityObject::AcquireModels() {}

void CCityObject::UpdateEffects() {}

void CCityObject::StopEffects() {}

bool CCityObject::Load(CArchive& archive) {
    LoadBase(archive);
    archive.Transfer8(state);
    return true;
}

void CCityObject::ReleaseModels() {}

int CCityObject::GetClassValue() const { return 7; }

void CCityObject::PlayFacilityEffect(int facilityKind, int slot) {
    (void)facilityKind;
    (void)slot;
}

void CCityObject::SetPlacement(const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& orientation) {
    (void)position;
    (void)orientation;
}

bool PlayCityAmbientSe(int level) {
    (void)level;
    return false;
}

bool IsStageAmbientSePlaying() { return false; }

std::pair<int, int> GetCityMapPosition(int cityId) {
    (void)cityId;
    return {0, 0};
}
