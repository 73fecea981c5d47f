// The land map's cities: their record, their part models by prosperity, facilities and detail,
// their world matrices on the city layout, the facility-built effect and the debug outline. The
// garrison and the effects are in city_garrison.cpp, the ambient sound and the map positions in
// city_services.cpp.
//
// The 105 world matrices after Place (out[k] are the posed layout model's matrices, out[0] the
// city's own):
//   0, 1      the city's own matrix              parts 0 and 1 (the two main models)
//   2; 3-6    out[7]; its facility places (B)    district 1: part 2, parts 3-6
//   7; 8-11   out[6]; its facility places (A)    district 2: parts 7-11
//   12; 13-16 out[4]; its facility places (A)    district 3: parts 12-16
//   17; 18-21 out[5]; its facility places (A)    district 4: parts 17-21
//   22-24     out[3], out[1], out[2]
//   25-104    out[8] .. out[87]: guard stands 25-54, torch points 55-68, fire points 103-104
// A facility place is the district's matrix moved by its offset in the district's own frame.
#include "stage/objects/city_object.h"

#include <algorithm>
#include <cstddef>

#include "app/archive.h"
#include "app/screen_settings.h"
#include "data/city.h"
#include "data/game.h"
#include "engine/device/graphics_device.h"
#include "engine/scene/model_data.h"
#include "engine/system/matrix.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "stage/objects/model_resource.h"

namespace {

constexpr int kCities = 60;
constexpr int kLastCity = 59;
constexpr int kLowDetailOffset = 52;
constexpr int kFacilityEffect = 317;

struct SOffset {
    float x, y, z;
};
// The four facility places of a district around its centre.
constexpr SOffset kOffsetsA[4] = {{-63.0f, 1.0f, -45.0f}, {-63.0f, 1.0f, 45.0f}, {63.0f, 1.0f, -45.0f}, {63.0f, 1.0f, 45.0f}};
constexpr SOffset kOffsetsB[4] = {{-70.0f, 1.0f, -25.0f}, {-70.0f, 1.0f, 25.0f}, {70.0f, 1.0f, -25.0f}, {70.0f, 1.0f, 25.0f}};

struct SDistrict {
    int firstMatrix;  // the centre's; its four places follow
    int source;       // the layout model's matrix it stands on
    const SOffset* offsets;
    int centreModel;
    int firstKind;  // facility kinds firstKind .. firstKind + 5 belong here
};
constexpr SDistrict kDistricts[4] = {
    {2, 7, kOffsetsB, 218, 1},
    {7, 6, kOffsetsA, 225, 8},
    {12, 4, kOffsetsA, 232, 15},
    {17, 5, kOffsetsA, 239, 22},
};

// The fixed box every city gets with its main model.
constexpr vhgl::S_VECTOR4 kCityBoxMin{-3.0f, 0.0f, -3.0f, 1.0f};
constexpr vhgl::S_VECTOR4 kCityBoxMax{3.0f, 6.0f, 3.0f, 1.0f};


vhgl::S_MATRIX Translation(const SOffset& offset) {
    vhgl::S_MATRIX t = vhgl::MatrixIdentity();
    t.m[3][0] = offset.x;
    t.m[3][1] = offset.y;
    t.m[3][2] = offset.z;
    return t;
}

// The kind of the facility built in slot s of group g (1-4), -1 when the slot holds none.
int FacilityKind(const CCity& city, int group, int slot) {
    const auto s = static_cast<unsigned>(slot);
    switch (group) {
        case 1: return city.GetShougyouHouseLevel(s) != 0 ? city.GetShougyouHouseId(s) : -1;
        case 2: return city.GetNougyouHouseLevel(s) != 0 ? city.GetNougyouHouseId(s) : -1;
        case 3: return city.GetBunkaHouseLevel(s) != 0 ? city.GetBunkaHouseId(s) : -1;
        case 4: return city.GetExtraHouseLevel(s) != 0 ? city.GetExtraHouseId(s) : -1;
        default: return -1;
    }
}

std::size_t PartIndex(int i) { return static_cast<std::size_t>(std::clamp(i, 0, CCityObject::kParts - 1)); }

}  // namespace

bool IsCityLowDetail() {
    if (std::min<int>(GetScreenSettings().cgQuality, 2) == 2) return true;
    const CModelResource* registry = GetModelResource();
    return registry == nullptr || registry->models[0] == nullptr;
}

CCityObject::CCityObject() {
    guardFigures.fill(-1);
    partModelIds.fill(-1);
}
CCityObject::~CCityObject() = default;

bool CCityObject::IsFigureIndex(std::int32_t index) { return index >= 0 && index < 15660; }

void CCityObject::DrawOutline(vhgl::CDX9GraphicsDevice* device) {
    if (device == nullptr || (flags & kVisible) == 0) return;
    const CStageModelObject* model = partModels[0];
    const vhgl::CModelData* data = model != nullptr ? model->attach.first.modelData : nullptr;
    if (data == nullptr) return;
    DrawModelBoxOutline(*device, *data, GetMatrix(0));
}

void CCityObject::ComposeMatrices(const vhgl::S_MATRIX* out, std::array<vhgl::S_MATRIX, kMatrices>& m) {
    m[0] = out[0];
    m[1] = out[0];
    for (const SDistrict& district : kDistricts) {
        const vhgl::S_MATRIX& base = out[district.source];
        const auto first = static_cast<std::size_t>(district.firstMatrix);
        m[first] = base;
        for (std::size_t k = 0; k < 4; ++k) m[first + 1 + k] = vhgl::MatrixMultiply(Translation(district.offsets[k]), base);
    }
    m[22] = out[3];
    m[23] = out[1];
    m[24] = out[2];
    for (std::size_t j = 0; j < 80; ++j) m[25 + j] = out[8 + j];
}

void CCityObject::Place() {
    const vhgl::S_MATRIX w = PlacementMatrix(height - 10.0f);
    matrices.fill(vhgl::S_MATRIX{});
    std::array<vhgl::S_MATRIX, kMatrices> out{};
    out[0] = w;
    if (CModelResource* registry = GetModelResource()) registry->GetCityNodeMatrices(w, kind, out.data());
    ComposeMatrices(out.data(), matrices);
}

const vhgl::S_MATRIX& CCityObject::GetMatrix(int i) const { return matrices[static_cast<std::size_t>(i < 0 || i >= kMatrices ? 0 : i)]; }

std::pair<int, int> CCityObject::GetFootprint(int objectKind) const {
    (void)objectKind;
    return {5, 5};
}

int CCityObject::GetPartCount() const { return kParts; }

int CCityObject::GetPartModelId(int i) const { return i >= 0 && i < kParts ? partModelIds[static_cast<std::size_t>(i)] : -1; }

int CCityObject::GetKindModelId() const {
    const int layout = kind < kCities ? CityLayoutEntries()[kind] : 0;
    return layout + (IsCityLowDetail() ? kLowDetailOffset : 0);
}

int CCityObject::PartModelId(int i) const {
    if (kind > kLastCity || i < 0 || i >= kParts) return -1;
    const CCity& city = GetGameData().cities[kind];
    const int layout = CityLayoutEntries()[kind];
    const bool lowDetail = (lodLevel >= 1 && lodLevel <= 3) || IsCityLowDetail();
    const int main = layout + (lowDetail ? kLowDetailOffset : 0);
    if (i == 0) return main + 1;
    if (i == 1) return main;
    if (city.hanei == 0) return -1;
    const SDistrict& district = kDistricts[(i - 2) / 5];
    const int slot = (i - 2) % 5 - 1;
    if (slot < 0) return district.centreModel;
    const int facility = FacilityKind(city, (i - 2) / 5 + 1, slot);
    if (facility < district.firstKind || facility > district.firstKind + 5) return -1;
    return kFirstDistrictModel + facility;
}

CStageModelObject* CCityObject::GetPartModel(int i) const { return partModels[PartIndex(i)]; }

CStageModelObject* CCityObject::GetOwnModel(int i) { return &ownModels[PartIndex(i)]; }

void CCityObject::SetPartModel(int i, CStageModelObject* model) {
    const std::size_t part = PartIndex(i);
    if (model == partModels[part]) return;
    partModels[part] = model;
    if (model != nullptr && part == 0) {
        boundsMin = kCityBoxMin;
        boundsMax = kCityBoxMax;
    }
}

void CCityObject::AcquireModels() {
    if (kind > kLastCity) return;
    const int prosperity = GetGameData().cities[kind].hanei;
    if (prosperity > 3) return;
    CModelResource* registry = GetModelResource();
    for (int i = 0; i < kParts; ++i) {
        // Far away only the two main models are taken.
        if (lodLevel > 2 && i >= 2) break;
        const int m = PartModelId(i);
        const auto part = static_cast<std::size_t>(i);
        if (m < 0 || m > kLastStageModelId) {
            partModelIds[part] = -1;
            SetPartModel(i, nullptr);
            continue;
        }
        CStageModelObject* model = nullptr;
        if (registry != nullptr && registry->HasFreeInstance(m)) {
            ++registry->instancesUsed[static_cast<std::size_t>(m)];
            flags = static_cast<std::uint8_t>(flags | kInstanced);
            model = &registry->objects[static_cast<std::size_t>(m)];
        } else {
            flags = static_cast<std::uint8_t>(flags & ~kInstanced);
            vhgl::CModelData* data = nullptr;
            vhgl::CDX9TexContext* textures = nullptr;
            if (registry != nullptr) (void)registry->GetCityModel(prosperity, m, &data, &textures);
            ownModels[part].Attach(data, textures);
            model = &ownModels[part];
        }
        partModelIds[part] = m;
        SetPartModel(i, model);
    }
}

bool CCityObject::Load(CArchive& archive) {
    LoadBase(archive);
    archive.Transfer8(state);
    return true;
}

void CCityObject::ReleaseModels() {
    for (CStageModelObject& model : ownModels) model.ReleaseResources();
    partModels.fill(nullptr);
}

int CCityObject::GetClassValue() const { return 7; }

void CCityObject::PlayFacilityEffect(int facilityKind, int slot) {
    if (slot < 0 || slot > 3) return;
    int part = -1;
    if (facilityKind >= 1 && facilityKind <= 6) part = slot + 3;
    if (facilityKind >= 8 && facilityKind <= 13) part = slot + 8;
    if (facilityKind >= 22 && facilityKind <= 27) part = slot + 18;
    if (part < 0) return;
    vhgl::S_MATRIX block = vhgl::MatrixIdentity();
    const vhgl::S_MATRIX& at = GetMatrix(part);
    block.m[3][0] = at.m[3][0];
    block.m[3][1] = at.m[3][1];
    block.m[3][2] = at.m[3][2];
    if (CRenderManager* effects = GetRenderManager()) (void)effects->PlayEffect(kFacilityEffect, block, nullptr, 0);
}

void CCityObject::SetPlacement(const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& orientation) {
    placementPosition = position;
    placementOrientation = orientation;
}
