// The land map's buildings: the record, the model by kind, place and ground, the registry's
// models for the frame, the kind's looping effect and a gate's damage effect, and the outline.
#include "stage/objects/building_object.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "app/archive.h"
#include "data/game.h"
#include "data/gate.h"
#include "data/town.h"
#include "march/object_footprint.h"
#include "render/render_manager.h"
#include "stage/objects/model_resource.h"
#include "stage/objects/object_model_table.h"
#include "stage/terrain/stage_desc.h"

namespace {

// Place numbers.
constexpr int kFirstTownPlace = 60;
constexpr int kLastTownPlace = 359;
constexpr int kFirstGatePlace = 360;
constexpr int kLastGatePlace = 379;
constexpr int kFirstOtherPlace = 380;
constexpr int kLastOtherPlace = 459;

constexpr int kGateBuildingKind = 123;
constexpr int kGateDamageEffect = 311;
// A gate shows its damage at or below this share of its ceiling.
constexpr int kDamageDivisor = 5;
// The models of kinds 107-118, which stand however far away they are.
constexpr int kFirstUnculledModel = 277;
constexpr int kLastUnculledModel = 288;
constexpr int kPlainHouseModel = 246;

// The effect needs 16 bits because its ids exceed 255.
struct SKindEffect {
    std::uint8_t kind;
    std::int16_t effect;
};

// The ids do not rise with the kinds (122 has 308, 124 has 300) and some kinds are absent, so the
// pairs are listed rather than computed. The gate kind 123 has no row; its effect comes from
// UpdateDamageEffect.
constexpr std::array<SKindEffect, 26> kKindEffects{{
    {88, 283},  {89, 284},  {90, 285},  {91, 286},  {92, 287},  {93, 288},  {94, 289},  {95, 290},  {96, 291},
    {98, 292},  {99, 293},  {102, 294}, {105, 295}, {107, 296}, {108, 297}, {109, 298}, {110, 299}, {119, 305},
    {120, 306}, {121, 307}, {122, 308}, {124, 300}, {125, 301}, {126, 302}, {127, 303}, {128, 304},
}};

// The house of a town by the town's kind and the ground byte of its cell.
int TownHouseModel(int townKind, int ground) {
    // The ground matters only for town kinds 6-8: kind 7 gives 249 on ground 1, 251 on ground 6
    // and 248 elsewhere. Kinds outside the listed ranges, negative ones included, get the plain
    // house.
    if (townKind >= 0 && townKind <= 2) return 247;
    if (townKind >= 6 && townKind <= 8) return ground == 1 ? 249 : ground == 6 ? 251 : 248;
    if (townKind >= 15 && townKind <= 17) return 252;
    if (townKind >= 18 && townKind <= 20) return 253;
    return kPlainHouseModel;
}

}  // namespace

// Kind 88 gives 283; kind 97 has no row and gives -1, which StartKindEffect takes as nothing to
// play.
int BuildingKindEffectId(int kind) {
    for (const SKindEffect& row : kKindEffects) {
        if (row.kind == kind) return row.effect;
    }
    return -1;
}

CBuildingObject::CBuildingObject() = default;
CBuildingObject::~CBuildingObject() = default;

void CBuildingObject::DrawOutline(vhgl::CDX9GraphicsDevice* device) {
    if (device == nullptr || (flags & kVisible) == 0) return;
    const CStageModelObject* model = GetPartModel(0);
    if (model == nullptr || model->attach.first.modelData == nullptr) return;
    DrawModelBoxOutline(*device, *model->attach.first.modelData, GetMatrix(0));
}

void CBuildingObject::Place() { matrix = PlacementMatrix(height); }

const vhgl::S_MATRIX& CBuildingObject::GetMatrix(int i) const {
    (void)i;
    return matrix;
}

std::pair<int, int> CBuildingObject::GetFootprint(int objectKind) const { return GetObjectFootprint(objectKind); }

int CBuildingObject::GetPartCount() const { return 1; }

int CBuildingObject::GetPartModelId(int i) const {
    (void)i;
    return modelId;
}

int CBuildingObject::GetKindModelId() const { return ModelIdForKind(); }

CStageModelObject* CBuildingObject::GetPartModel(int i) const {
    (void)i;
    return partModel;
}

CStageModelObject* CBuildingObject::GetOwnModel(int i) {
    (void)i;
    return &ownModel;
}

void CBuildingObject::SetPartModel(CStageModelObject* model, int m) {
    // The id is compared as well as the pointer, because ownModel keeps its address when another
    // model is attached to it. By the pointer alone the bounds would stay those of the old model.
    if (model == partModel && m == modelId) return;
    partModel = model;
    modelId = m;
    TakeBounds(model != nullptr ? model->attach.first.modelData : nullptr);
}

void CBuildingObject::AcquireModels() {
    const int m = GetKindModelId();
    CModelResource* registry = GetModelResource();
    // An id outside the registry's range must not reach the arrays indexed below. The part then
    // draws nothing but still records the id.
    if (registry == nullptr || m < 0 || m > kLastStageModelId) {
        SetPartModel(nullptr, m);
        return;
    }
    const auto id = static_cast<std::size_t>(m);
    if (registry->HasFreeInstance(m)) {
        ++registry->instancesUsed[id];
        flags = static_cast<std::uint8_t>(flags | kInstanced);
        SetPartModel(&registry->objects[id], m);
        return;
    }
    flags = static_cast<std::uint8_t>(flags & ~kInstanced);
    // The own object is attached again only if the part last drew something else or the id has
    // changed. A building that stays on its own model from frame to frame skips the lookup.
    if (partModel != &ownModel || modelId != m) {
        vhgl::CModelData* data = nullptr;
        vhgl::CDX9TexContext* textures = nullptr;
        (void)registry->GetModel(m, &data, &textures, placeIndex);
        ownModel.Attach(data, textures);
    }
    SetPartModel(&ownModel, m);
}

void CBuildingObject::UpdateEffects() {
    // Ids above the last stage model stop both effects from being started or updated.
    if (GetKindModelId() > kLastStageModelId) return;
    UpdateDamageEffect();
    StartKindEffect();
}

void CBuildingObject::UpdateDamageEffect() {
    // The place range is checked before it becomes an index: places 360-379 map to gates 0-19.
    if (kind != kGateBuildingKind || placeIndex < kFirstGatePlace || placeIndex > kLastGatePlace) return;
    const CGate& gate = GetGameData().gates[static_cast<std::size_t>(placeIndex - kFirstGatePlace)];
    const int ceiling = gate.GetDurabilityCap();
    const int durability = gate.GetDurability();
    // With a ceiling of 1000 the effect runs at 200 and is released at 201. The division drops the
    // remainder, so a ceiling of 1004 has the same limit.
    if (durability > ceiling / kDamageDivisor) {
        ReleaseEffectSlot(damageEffect);
    } else if (damageEffect == nullptr) {
        // The effect manager also receives the address of the member; buildings live in the pool's
        // fixed array, so that address does not move.
        if (CRenderManager* effects = GetRenderManager()) damageEffect = effects->PlayEffect(kGateDamageEffect, GetMatrix(0), &damageEffect, 0);
    }
}

void CBuildingObject::StartKindEffect() {
    // UpdateEffects can run again and again, and this test keeps it from starting a second copy
    // over the first.
    if (kindEffect != nullptr) return;
    const int effect = BuildingKindEffectId(kind);
    CRenderManager* effects = GetRenderManager();
    if (effect >= 0 && effects != nullptr) kindEffect = effects->PlayEffect(effect, GetMatrix(0), &kindEffect, 0);
}

void CBuildingObject::StopEffects() {
    ReleaseEffectSlot(kindEffect);
    ReleaseEffectSlot(damageEffect);
}

bool CBuildingObject::Load(CArchive& archive) {
    LoadBase(archive);
    archive.Transfer8(state);
    archive.Transfer32(height);
    archive.Transfer32(scale);
    const int m = GetKindModelId();
    // Needs the kind, so it follows LoadBase. Kinds whose model depends on the place give 246-255,
    // below this range, so the place has no influence on the flag.
    if (m >= kFirstUnculledModel && m <= kLastUnculledModel) flags = static_cast<std::uint8_t>(flags | kNeverCulled);
    return true;
}

// Clearing partModel makes the next AcquireModels attach the own object again even though modelId
// keeps its value.
void CBuildingObject::ReleaseModels() {
    ownModel.ReleaseResources();
    partModel = nullptr;
}

int CBuildingObject::GetClassValue() const { return 15; }

void CBuildingObject::SetMatrix(const vhgl::S_MATRIX& m, int i) {
    (void)i;
    matrix = m;
}

int CBuildingObject::ModelIdForKind() const {
    const bool byPlace = kind == 0 || (kind >= 78 && kind <= 87);
    if (!byPlace) return ObjectKindModelId(kind);
    // 32 position steps make a cell, so gridX 100 lies in cell 3.
    const CTerrainCell* cell = GetStageDesc().Cell(gridX / 32u, gridZ / 32u);
    if (cell == nullptr) return kPlainHouseModel;
    const int ground = cell->fourth;
    const int p = placeIndex;
    if (p >= kFirstTownPlace && p <= kLastTownPlace) {
        // Place 75 is town 15.
        const CTown& town = GetGameData().towns[static_cast<std::size_t>(p - kFirstTownPlace)];
        // The code is read as a signed byte, so 0xFF becomes -1 and ends at the plain house.
        return TownHouseModel(static_cast<std::int8_t>(town.scenarioCode), ground);
    }
    if (p >= kFirstOtherPlace && p <= kLastOtherPlace) return ground == 1 || ground == 5 || ground == 6 ? 255 : 254;
    // Reached by gate places, by places below 60 or above 459, and by kNoPlace.
    return kPlainHouseModel;
}
