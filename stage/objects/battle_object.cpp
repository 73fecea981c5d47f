// The battle stage's structures: their placement through the registry's structure models, their
// models by kind, variant and state, the gate's swinging door, the cells they cover and their
// debug outline; and the manager's read with its structure slots.
#include "stage/objects/battle_object.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "app/archive.h"
#include "engine/device/graphics_device.h"
#include "engine/scene/model_data.h"
#include "engine/system/matrix.h"
#include "march/object_footprint.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/objects/model_resource.h"
#include "stage/objects/object_model_table.h"

namespace {

constexpr float kBattleDegreesToRadians = 0.017453292f;
constexpr float kBattleQuarterTurn = 1.5707964f;
// The structure models are built at 1/25 of world size.
constexpr float kBattleModelScale = 25.0f;
constexpr float kBattleCellSize = 250.0f;
constexpr int kBattleGateKind = 21;
constexpr std::uint32_t kBattleOutlineColour = 0xFF0000FFu;  // red, opaque
constexpr std::uint32_t kBattleOutlineBlend = 0x554400u;

// Kinds 17-35 are laid out from their model's corner rather than about their position.
bool IsCornerPlacedKind(int kind) { return kind >= 17 && kind <= 35; }

// An index outside 0-2 is clamped to the nearest part, so -1 reaches part 0 and 7 reaches part 2.
// GetPartModelId differs: it answers -1 for such an index.
std::size_t BattlePartIndex(int i) { return static_cast<std::size_t>(std::clamp(i, 0, CBattleObject::kParts - 1)); }

// Zero without model data or without its first skeleton set, which makes UpdateDoorSkeleton leave
// both door leaves alone.
std::uint32_t BattleNodeCount(const vhgl::CModelData* model) {
    const vhgl::S_MODEL_SKELETON_SET* set = model != nullptr ? model->SkeletonSet(0) : nullptr;
    return set != nullptr ? set->nodeCount : 0;
}

// A rotation about the vertical by the angle, keeping the matrix's own translation.
void SetBattleDoorLeaf(vhgl::S_MATRIX& node, float degrees) {
    const float t = degrees * kBattleDegreesToRadians;
    const float s = std::sin(t);
    const float c = std::cos(t);
    // The angle replaces whatever rotation the node had, so repeated calls do not add up. Row 3
    // holds the translation and is not written, which keeps the leaf on its hinge.
    const float rows[3][4] = {{c, 0.0f, -s, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {s, 0.0f, c, 0.0f}};
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 4; ++k) node.m[r][k] = rows[r][k];
    }
}

// (x, z) of a model-space point on the ground under the matrix, without the divide.
std::pair<float, float> BattleGroundPoint(const vhgl::S_MATRIX& m, float x, float z) {
    // Points are row vectors here: row 0 carries x, row 2 carries z and row 3 the translation. Row
    // 1 drops out because the point has y = 0.
    return {x * m.m[0][0] + z * m.m[2][0] + m.m[3][0], x * m.m[0][2] + z * m.m[2][2] + m.m[3][2]};
}

}  // namespace

CBattleObject::CBattleObject() { matrices.fill(vhgl::MatrixIdentity()); }

CBattleObject::~CBattleObject() = default;

void CBattleObject::DrawOutline(vhgl::CDX9GraphicsDevice* device) {
    if (device == nullptr || (flags & kVisible) == 0) return;
    const auto [w, d] = GetFootprint(kind);
    const vhgl::S_MATRIX& world = matrices[0];
    // With top equal to height the box has no thickness, so kinds outside 17-35 get a flat
    // outline.
    float top = height;
    if (IsCornerPlacedKind(kind)) {
        const vhgl::S_VECTOR3 a = vhgl::TransformPoint({0.0f, 0.0f, static_cast<float>(d) * kBattleCellSize}, world);
        const vhgl::S_VECTOR3 b = vhgl::TransformPoint({static_cast<float>(w) * kBattleCellSize, 0.0f, 0.0f}, world);
        const float minX = std::min(a.x, b.x);
        const float minZ = std::min(a.z, b.z);
        const float maxX = std::max({FLT_MIN, a.x, b.x});
        const float maxZ = std::max({FLT_MIN, a.z, b.z});
        const float x = world.m[3][0];
        const float z = world.m[3][2];
        // The rectangle spans the far ends of the two footprint sides. At right-angled headings
        // the structure's origin lies on its edge, so the small slack absorbs rounding and the box
        // gets its height. At a heading between, such as 45 degrees, the origin can fall outside
        // and the outline stays flat.
        if (x >= minX - 0.2f && x <= maxX + 0.02f && z >= minZ - 0.2f && z <= maxZ + 0.02f) top = height + 1024.6f;
    }
    // The corners still go through the world matrix, so the box is measured in model units: a
    // footprint two cells wide gives 2 * 250 / 25 = 20.
    const float boxW = static_cast<float>(w) * kBattleCellSize / kBattleModelScale;
    const float boxH = (top - height) / kBattleModelScale;
    const float boxD = static_cast<float>(d) * kBattleCellSize / kBattleModelScale;
    const CView& view = GetMainView();
    vhgl::S_VECTOR4 screen[8];
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of the corner number pick the far side in x, y and z: corner 5 is (boxW, 0,
        // boxD).
        const vhgl::S_VECTOR3 p{(corner & 1) != 0 ? boxW : 0.0f, (corner & 2) != 0 ? boxH : 0.0f, (corner & 4) != 0 ? boxD : 0.0f};
        const vhgl::S_VECTOR3 q = vhgl::TransformPoint(p, world);
        screen[corner] = view.WorldToScreen({q.x, q.y, q.z, 1.0f});
    }
    device->SetAlphaTestEnable(1);
    device->SetDepthTest(0);
    device->SetColorWriteEnable(0, 1, 1);
    device->SetBlendMode(kBattleOutlineBlend);
    // The twelve edges: corners that differ in one axis bit.
    for (int a = 0; a < 8; ++a) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            const int b = a | bit;
            // Skipping a bit that is already set draws each edge once: corner 1 with bit 2 draws
            // the edge to 3, and corner 3 with bit 2 is passed over. Of the 24 pairs, 12 remain.
            if (b == a) continue;
            device->DrawLine2D(screen[a].x, screen[a].y, screen[b].x, screen[b].y, kBattleOutlineColour, 0.0f);
        }
    }
}

// Reads the kind, position, heading, height and scale, so all of them must be set first. Every
// matrix starts as the plain placement matrix; without a registry the whole structure stands at
// that one pose.
void CBattleObject::Place() {
    const vhgl::S_MATRIX w = PlacementMatrix(height);
    std::array<vhgl::S_MATRIX, kMatrices> posed;
    posed.fill(w);
    if (CModelResource* registry = GetModelResource(); registry != nullptr) {
        registry->GetBattleObjectNodeMatrices(w, kind, posed.data());
    }
    for (int i = 0; i < kMatrices; ++i) SetMatrix(posed[static_cast<std::size_t>(i)], i);
}

// An index out of range reads matrix 0, while SetMatrix ignores one.
const vhgl::S_MATRIX& CBattleObject::GetMatrix(int i) const {
    return matrices[static_cast<std::size_t>(i < 0 || i >= kMatrices ? 0 : i)];
}

std::pair<int, int> CBattleObject::GetFootprint(int objectKind) const { return GetObjectFootprint(objectKind); }

int CBattleObject::GetPartCount() const { return kParts; }

int CBattleObject::GetPartModelId(int i) const {
    return i < 0 || i >= kParts ? -1 : partModelIds[static_cast<std::size_t>(i)];
}

int CBattleObject::GetKindModelId() const { return ModelIdForKind(); }

CStageModelObject* CBattleObject::GetPartModel(int i) const { return partModels[BattlePartIndex(i)]; }

CStageModelObject* CBattleObject::GetOwnModel(int i) { return &ownModels[BattlePartIndex(i)]; }

// Only part 0 is given a model; parts 1 and 2 keep what they hold.
void CBattleObject::AcquireModels() {
    const int m = ModelIdForKind();
    CModelResource* registry = GetModelResource();
    CStageModelObject* model = nullptr;
    if (registry != nullptr && registry->HasFreeInstance(m)) {
        // Counts the instance as taken for this frame, so that later structures of the same model
        // fall back to their own model object once none is left.
        ++registry->instancesUsed[static_cast<std::size_t>(m)];
        flags = static_cast<std::uint8_t>(flags | kInstanced);
        model = &registry->objects[static_cast<std::size_t>(m)];
    } else {
        flags = static_cast<std::uint8_t>(flags & ~kInstanced);
        vhgl::CModelData* data = nullptr;
        vhgl::CDX9TexContext* textures = nullptr;
        // On this return part 0 keeps its earlier model and id, with the instanced flag already
        // cleared.
        if (registry == nullptr || !registry->GetModel(m, &data, &textures, CArtificialObject::kNoPlace)) return;
        ownModels[0].Attach(data, textures);
        model = &ownModels[0];
    }
    partModelIds[0] = m;
    SetPartModel(model);
}

void CBattleObject::SetPartModel(CStageModelObject* model) {
    if (model == partModels[0]) return;
    partModels[0] = model;
    TakeBounds(model != nullptr ? model->attach.first.modelData : nullptr);
}

void CBattleObject::UpdateEffects() {}

void CBattleObject::StopEffects() {}

// The order of the reads is the layout of the record; changing it would shift every value after
// it. The matrices are not built here, so Place has to follow.
bool CBattleObject::Load(CArchive& archive) {
    LoadBase(archive);
    archive.Transfer8(state);
    archive.Transfer32(height);
    archive.Transfer32(scale);
    ShutDoor();
    return true;
}

// The pool's objects outlive their battles: a structure read or placed for a new battle starts
// with its door shut and still, whatever the last battle left swung in the slot.
void CBattleObject::ShutDoor() {
    doorOpen = 0;
    doorStep = kDoorSteps;
}

// For a gate each call also moves the door on, so a second call in one frame would double the
// speed of the swing.
void CBattleObject::UpdatePartSkeleton(vhgl::CModelObject* model, const vhgl::S_MATRIX& root) {
    if (kind == kBattleGateKind) {
        UpdateDoorSkeleton(model, root);
    } else {
        CArtificialObject::UpdatePartSkeleton(model, root);
    }
}

void CBattleObject::UpdateDoorSkeleton(vhgl::CModelObject* model, const vhgl::S_MATRIX& root) {
    // The door eases from shut to open (or back) over 15 updates of two steps; an order given
    // mid-swing starts the new swing from its beginning.
    float angle = 0.0f;
    // A swing runs only while doorStep is below 30. Changing doorOpen alone makes the door jump to
    // its new rest angle.
    if (doorStep == kDoorSteps) {
        angle = doorOpen != 0 ? 90.0f : 0.0f;
    } else {
        doorStep = std::min(doorStep + 2, kDoorSteps);
        // The turn starts slowly and gains speed. At step 10 the cosine is 0.866, which gives
        // about 12 degrees when opening and 78 when closing; at step 20 both give 45. At step 30
        // the cosine is 0, so the angle meets the rest value of 90 or 0 without a jump.
        const float c = std::cos(static_cast<float>(doorStep) / static_cast<float>(kDoorSteps) * kBattleQuarterTurn);
        angle = doorOpen != 0 ? (1.0f - c) * 90.0f : (1.0f - c) * -90.0f + 90.0f;
    }
    // Tested only after the step has advanced, so the swing goes on even when there is no model to
    // pose.
    if (model == nullptr) return;
    // This fills the node matrices from the model data, so it has to come before the leaves are
    // turned or it would overwrite them.
    model->GetModelNodeMatrices();
    // The leaves are nodes 2 and 3; a model without them has nothing to swing.
    vhgl::S_MATRIX* nodes = model->attach.first.nodeMatrices;
    const std::uint32_t count = BattleNodeCount(model->attach.first.modelData);
    if (nodes != nullptr && count > 2) SetBattleDoorLeaf(nodes[2], angle);
    // The opposite sign makes the two leaves mirror each other.
    if (nodes != nullptr && count > 3) SetBattleDoorLeaf(nodes[3], -angle);
    // The skeleton hangs from the root alone while it is updated.
    const vhgl::S_MODEL_NODE_SET linked = model->attach.second;
    model->attach.second = {};
    model->linkNode = -1;
    model->UpdateSkeleton(&root);
    model->attach.second = linked;
}

// The part pointers may point into ownModels, so they are cleared with it. The next AcquireModels
// then sees a changed pointer and takes the bounds again.
void CBattleObject::ReleaseModels() {
    for (CStageModelObject& model : ownModels) model.ReleaseResources();
    partModels.fill(nullptr);
}

int CBattleObject::GetClassValue() const { return 15; }

void CBattleObject::SetMatrix(const vhgl::S_MATRIX& m, int i) {
    if (i < 0 || i >= kMatrices) return;
    matrices[static_cast<std::size_t>(i)] = m;
}

// Height, scale and variant are not set here: Place uses the height and scale that the object
// already holds, so a caller that needs others sets them beforehand.
void CBattleObject::Setup(int structureKind, std::uint16_t x, std::uint16_t z) {
    kind = static_cast<std::uint8_t>(structureKind);
    gridX = x;
    gridZ = z;
    // Hidden until a culling pass finds it in view.
    flags = static_cast<std::uint8_t>((flags | kInUse) & ~kVisible);
    rotation = 0;
    colorRow = 0;
    Place();
    state = 0;
    partModels.fill(nullptr);
    ShutDoor();
}

void CBattleObject::GetCellRect(std::int32_t* x0, std::int32_t* z0, std::int32_t* x1, std::int32_t* z1) const {
    const auto [w, d] = GetFootprint(kind);
    if (IsCornerPlacedKind(kind)) {
        const float length = kBattleCellSize / kBattleModelScale;
        const auto [ax, az] = BattleGroundPoint(matrices[0], 0.0f, 0.0f);
        // The corner opposite the origin, in model units. With an unturned matrix of scale 25 at
        // (1000, 1000), a 2 by 1 footprint ends at (1500, 1250), which gives cells 4-6 by 4-5. A
        // turned structure can have its far corner at the lower coordinate, hence the min and max
        // below.
        const auto [bx, bz] = BattleGroundPoint(matrices[0], static_cast<float>(w) * length, static_cast<float>(d) * length);
        const auto cell = [](float v) { return static_cast<std::int32_t>(v / kBattleCellSize); };
        *x0 = std::min(cell(ax), cell(bx));
        *x1 = std::max(cell(ax), cell(bx));
        *z0 = std::min(cell(az), cell(bz));
        *z1 = std::max(cell(az), cell(bz));
        return;
    }
    // Half the footprint in position steps, 32 to a cell; the heading plays no part. With gridX 80
    // and a width of 3, hx is 48 and the cells run from 32 / 32 = 1 to 128 / 32 = 4. The division
    // truncates toward zero, so a slightly negative edge still counts as cell 0.
    const std::int32_t hx = w * 16;
    const std::int32_t hz = d * 16;
    *x0 = (static_cast<std::int32_t>(gridX) - hx) / 32;
    *x1 = (static_cast<std::int32_t>(gridX) + hx) / 32;
    *z0 = (static_cast<std::int32_t>(gridZ) - hz) / 32;
    *z1 = (static_cast<std::int32_t>(gridZ) + hz) / 32;
}

// State 2 overrides both kind and variant.
int CBattleObject::ModelIdForKind() const {
    if (state == 2) return 307;
    const int k = kind > 130 ? 0 : kind;
    // Any variant other than 0 and 1 gives 306, for this group and the next.
    if (k == 3 || k == 4) return variant == 0 ? 300 : variant == 1 ? 301 : 306;
    if (k >= 5 && k <= 12) return variant == 0 ? 304 : variant == 1 ? 305 : 306;
    return ObjectKindModelId(k);
}

CBattleObjectManager::CBattleObjectManager() : CArtificialObjectManager(kCapacity) {}

// The base class's Load is not virtual, so this one must be called on the derived type; through a
// base reference the slots would not be filled.
bool CBattleObjectManager::Load(CArchive& archive) {
    const bool read = CArtificialObjectManager::Load(archive);
    // Cleared before the result is tested, so a failed read leaves no slot from the stage before.
    structures.fill(nullptr);
    if (!read) return false;
    for (CBattleObject& object : pool) {
        if ((object.flags & CArtificialObject::kInUse) == 0 || object.kind < 3 || object.kind > 14) continue;
        // Kind 3 goes to slot 0 and kind 14 to slot 11. The pointers stay valid as long as the
        // manager, because the pool is a fixed array inside it.
        structures[static_cast<std::size_t>(object.kind - 3)] = &object;
    }
    return true;
}
