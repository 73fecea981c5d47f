/*
 * Carries a unit figure from registration to its draw records. Registration takes a body object
 * and perhaps a weapon object from a shared pool, or gives them back when the figure is no longer
 * drawn as a model. Each frame then reserves node memory, poses the body and after it the weapon,
 * and adds records for the draw. The pose is either queued as operations, skeleton before
 * hierarchy, or computed at once; modelFlags tells the steps which nodes, textures and objects may
 * be used. Crowd figures follow the same path but borrow one body object from their group.
 */
#include "battle/figures/figure_model.h"

#include <cmath>

#include "battle/figures/figure_action.h"
#include "battle/figures/figure_draw.h"
#include "battle/figures/figure_kinds.h"
#include "battle/figures/figure_math.h"
#include "battle/figures/figure_resources.h"
#include "battle/figures/flag_textures.h"
#include "battle/figures/instanced_crowds.h"
#include "battle/figures/model_ops.h"
#include "battle/figures/unit_main_model.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/figures/unit_model_system.h"
#include "engine/cloth/cloth_set.h"
#include "engine/scene/model_data.h"
#include "engine/system/frustum.h"
#include "render/scratch_block.h"
#include "render/view_module.h"

void CUnitMdModelBase::Reset() {
    ReleaseObjects();
    parent = nullptr;
    parentNode = -1;
    inScene = 0;
    modelFlags = 0;
    modelTint = {1.0f, 1.0f, 1.0f, 1.0f};
    scale = 1.0f;
}

bool CUnitMdModelBase::GetNodeMatrix(int node, vhgl::S_MATRIX* out) const {
    // On a failed check the caller's matrix stays as it was. Nodes can be read only after they are
    // marked valid and until they are next reserved or dropped.
    if (!NodesReady() || nodeMatrices == nullptr || node < 0 || node >= nodeCount || out == nullptr) return false;
    *out = nodeMatrices[node];
    return true;
}

// A figure with a parent returns at once and keeps the distance it already holds. For the others
// the byte runs from 0 to 127 over 10000 units: a distance of 5000 gives 63.5, stored as 63.
void CUnitMdModelBase::UpdateDistance(const vhgl::S_VECTOR4& figure, const vhgl::S_VECTOR4& camera) {
    if (parent != nullptr) return;
    const float dx = figure.x - camera.x;
    const float dy = figure.y - camera.y;
    const float dz = figure.z - camera.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    cameraDistance = d;
    if (d >= 10000.0f) {
        distanceByte = 127;
    } else if (d <= 0.0f) {
        distanceByte = 0;
    } else {
        distanceByte = static_cast<std::uint8_t>(d / 10000.0f * 127.0f);
    }
}

// Sets or clears both cull bits on each call, so neither keeps an earlier answer. The figure is
// outside once its centre lies more than the cull radius beyond a plane: with radius 100, a
// distance of 120 is culled and 100 is not. A figure that skips the view test can still be culled
// as hidden.
void CUnitMdModelBase::TestView(const vhgl::S_FRUSTUM& frustum, CUnitMdStatusBase& status,
                                const vhgl::S_VECTOR4& figure) const {
    bool outside = false;
    if (!SkipsViewTest()) {
        const float radius = status.CullRadius();
        for (const vhgl::S_PLANE& plane : frustum.planes) {
            // The planes face out of the view.
            if (plane.a * figure.x + plane.b * figure.y + plane.c * figure.z + plane.d > radius) outside = true;
        }
    }
    if (outside) {
        status.cullFlags = static_cast<std::uint8_t>(status.cullFlags | kFigureCullOutside);
    } else {
        status.cullFlags = static_cast<std::uint8_t>(status.cullFlags & ~kFigureCullOutside);
    }
    if (status.hidden != 0) {
        status.cullFlags = static_cast<std::uint8_t>(status.cullFlags | kFigureCullHidden);
    } else {
        status.cullFlags = static_cast<std::uint8_t>(status.cullFlags & ~kFigureCullHidden);
    }
}

// Each node gets the same scale and a fourth value of 1. The pointer leads into this component,
// and the next call for the same buffer overwrites the record. A buffer number out of range uses
// record 0.
const float* CUnitMdModelKomaTex::PieceNodeParams(int buffer, float scale) {
    const int b = buffer < 0 || buffer >= kFigureDisplayBuffers ? 0 : buffer;
    std::array<float, 4 * kPieceParamNodes>& record = pieceParams[static_cast<std::size_t>(b)];
    for (int n = 0; n < kPieceParamNodes; ++n) {
        const std::size_t at = static_cast<std::size_t>(4 * n);
        record[at] = scale;
        record[at + 1] = scale;
        record[at + 2] = scale;
        record[at + 3] = 1.0f;
    }
    return record.data();
}

// Ids 0 to 10 map straight to models 41 to 51. Ids 11, 12 and 13 reuse the models of ids 4, 0 and
// 9, and other ids give -1, which PrepareResources takes as no weapon.
int FigureWeaponModel(int weaponId) {
    if (weaponId >= 0 && weaponId <= 10) return 41 + weaponId;
    switch (weaponId) {
        case 11: return 45;
        case 12: return 41;
        case 13: return 50;
        default: return -1;
    }
}

// The model is looked at before the weapon, so model 39 uses node 67 whatever it carries.
// Otherwise ids 9 and 13, which share model 50, hang at node 21 and the rest at node 22.
int FigureWeaponNode(int modelId, int weaponId) {
    if (modelId == 39) return 67;
    return weaponId == 9 || weaponId == 13 ? 21 : 22;
}

bool IsFigureTintDrawn(const vhgl::S_VECTOR4& tint) { return tint.w > 0.01f; }

// Only w is compared: a tint whose w is 1 is drawn without its own colour whatever x, y and z
// hold.
bool FigureTintNeedsColour(const vhgl::S_VECTOR4& tint) { return std::fabs(tint.w - 1.0f) > 0.0000119f; }

// ---- the body objects ----

namespace {

// The rim colours of the four highlights.
constexpr std::array<std::array<float, 4>, 4> kFigureRimColours = {{
    {0.2f, 0.4f, 0.2f, 1.0f},
    {0.2f, 0.2f, 0.4f, 1.0f},
    {1.0f, 0.0f, 0.0f, 1.0f},
    {-0.5f, -0.5f, -0.5f, 1.0f},
}};

constexpr int kDuelFigureKind = 12;

}  // namespace

// Gives null when the manager, its allocator or a pooled object is lacking. The pool is remembered
// in objectPool because GiveObject returns the object there without asking the manager. A negative
// textureId, as used for weapons, attaches the model with no texture.
CUnitMainModelObject* CUnitMdModelBase::TakeObject(vhgl::CModelData* model, int textureId) {
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    // The object keeps its node buffers and cloth in the model section's heap.
    if (manager == nullptr || manager->ModelAllocator() == nullptr) return nullptr;
    CUnitMainModelObject* object = manager->ObjectPool().Take(manager->ModelAllocator());
    if (object == nullptr) return nullptr;
    objectPool = &manager->ObjectPool();
    const CFigureResourceSet* set = GetFigureResourceSet();
    object->Attach(model, set != nullptr && textureId >= 0 ? set->GetTexture(textureId) : nullptr);
    object->ClearRimSlots();
    return object;
}

// Nulls the caller's pointer, so a second call does nothing. A weapon is passed as a local copy,
// so its callers must clear status->weaponObject themselves.
void CUnitMdModelBase::GiveObject(CUnitMainModelObject*& object) {
    if (object == nullptr) return;
    if (objectPool != nullptr) objectPool->Give(object);
    object = nullptr;
}

// Takes a body only while the status says the figure is drawn as a model, and releases it once
// that ends. The last call still looks up the model of a figure without a body, because
// UpdateBounds takes its box from there.
void CUnitMdModelBase::RegisterForDraw(CModelDrawList& list) {
    if (status == nullptr) return;
    if (status->DrawsAsModel()) {
        if (!HasBodyObject()) AcquireBody();
        const bool listed = HasBodyObject() && status->modelId >= 0 && status->modelId <= kLastFigureModel && list.Add(this);
        // A body left out of the list reserves nothing this frame: it keeps no store of a block
        // that is used again.
        if (HasBodyObject() && !listed) DropFrameNodes();
    } else if (HasBodyObject()) {
        ReleaseObjects();
    }
    PrepareResources();
}

void CUnitMdModelBase::PrepareResources() {
    if (HasBodyObject() || status == nullptr) return;
    const CFigureResourceSet* set = GetFigureResourceSet();
    bodyResource = set != nullptr ? set->GetModel(status->modelId) : nullptr;
    // Only a figure drawn as a model takes its weapon's object: the far figures would otherwise
    // hold one each and spend the pool the near figures' bodies come from.
    const int weaponModel = FigureWeaponModel(status->weaponId);
    // A weapon already held is kept, so repeated calls do not take a second one from the pool.
    if (weaponModel < 0 || status->weaponObject != nullptr || !status->DrawsAsModel()) return;
    CUnitMainModelObject* weapon = TakeObject(set != nullptr ? set->GetModel(weaponModel) : nullptr, -1);
    if (weapon == nullptr) return;
    status->weaponObject = weapon;
    status->weaponNode = FigureWeaponNode(status->modelId, status->weaponId);
}

// PrepareResources comes first because TakeObject needs the model it finds. If no object can be
// had the flags are not set, and the figure goes without a body until a later registration
// succeeds.
void CUnitMdModelBase::AcquireBody() {
    PrepareResources();
    if (status == nullptr) return;
    bodyObject = TakeObject(bodyResource, status->textureId);
    if (bodyObject == nullptr) return;
    // The body wears the cloth of its model, from rest.
    (void)bodyObject->WearCloth();
    modelFlags |= kModelHasBody | kModelTexturesBound;
}

// The weapon is held by the status, not by this component, so its pointer and node are reset
// there. The other bits of modelFlags stay, and a second call finds nothing to give back.
void CUnitMdModelBase::ReleaseObjects() {
    if (status != nullptr && status->weaponObject != nullptr) {
        auto* weapon = static_cast<CUnitMainModelObject*>(status->weaponObject);
        GiveObject(weapon);
        status->weaponObject = nullptr;
        status->weaponNode = -1;
    }
    GiveObject(bodyObject);
    bodyResource = nullptr;
    modelFlags &= ~(kModelHasBody | kModelTexturesBound);
}

void CUnitMdModelBase::BindTextures() {
    if (bodyObject == nullptr || status == nullptr) return;
    const CFigureResourceSet* set = GetFigureResourceSet();
    if (set == nullptr) return;
    bodyObject->Attach(bodyResource, set->GetTexture(status->textureId));
}

// For a class without flag or piece textures, or with no flag manager, the list stays null and the
// body is attached without textures.
void AttachFlagSlotTextures(CUnitMainModelObject* body, vhgl::CModelData* resource, EFigureComponentClass kind, int slot) {
    if (body == nullptr) return;
    const CFlagTextureManager* flags = GetFlagTextureManager();
    vhgl::CDX9TexContext* list = nullptr;
    if (flags != nullptr) {
        switch (kind) {
            case EFigureComponentClass::ModelLargeFlagTex: list = flags->LargeFlagList(slot); break;
            case EFigureComponentClass::ModelSmallFlagTex: list = flags->SmallFlagList(slot); break;
            case EFigureComponentClass::ModelKomaTex: list = flags->PieceList(slot); break;
            default: break;
        }
    }
    body->Attach(resource, list);
}

void CUnitMdModelBase::EnsureTextures() {
    if ((modelFlags & kModelTexturesBound) == 0) {
        BindTextures();
        modelFlags |= kModelTexturesBound;
    }
    if ((modelFlags & kModelTextureRefresh) != 0) {
        BindTextures();
        modelFlags &= ~kModelTextureRefresh;
    }
}

// Replaces the whole tint. The glow's w of 2 passes both tint tests, so Draw sends the colour;
// without a glow w is 1 and none is sent.
void CUnitMdModelBase::ApplyGlow() {
    const bool glowing = status != nullptr && status->glow != 0;
    modelTint = glowing ? vhgl::S_VECTOR4{100.0f, 100.0f, 100.0f, 2.0f} : vhgl::S_VECTOR4{1.0f, 1.0f, 1.0f, 1.0f};
}

void CUnitMdModelBase::TakeTint() {
    if (action != nullptr) modelTint = *action->GetTint();
}

// At most one highlight shows, the lowest index that is set: with 1 and 3 lit, entry 1 of the
// table is used. Each display buffer has its own slot, so writing one leaves the others alone.
void CUnitMdModelBase::UpdateHighlight(CClothDrawSection& section, int buffer) {
    const std::size_t b = static_cast<std::size_t>(buffer < 0 ? 0 : buffer % kClothDisplayBuffers);
    int lit = -1;
    for (int i = 0; status != nullptr && i < 4; ++i) {
        if (status->highlight[static_cast<std::size_t>(i)] != 0) {
            lit = i;
            break;
        }
    }
    int entry = -1;
    if (lit >= 0) entry = section.AddRimColour(buffer, kFigureRimColours[static_cast<std::size_t>(lit)]);
    if (bodyObject != nullptr) bodyObject->rimSlots[b] = entry >= 0 ? static_cast<std::uint16_t>(entry) : kNoRimSlot;
    if (entry >= 0) {
        modelFlags |= kModelRimHighlight;
    } else if (lit < 0) {
        modelFlags &= ~kModelRimHighlight;
    }
}

// The weapon gets a record of its own with the body's distance, translucency and colour, so both
// are treated alike. A null colour means the tint needs none.
void CUnitMdModelBase::Draw(CClothDrawSection& section, CSceneCoordinatorCloth& coordinator, int buffer) {
    // A body without the frame's nodes is not drawn: they were not computed.
    if (!IsFigureTintDrawn(modelTint) || !HasFrameNodes()) return;
    EnsureTextures();
    const bool translucent = IsTranslucent();
    const float* colour = FigureTintNeedsColour(modelTint) ? section.KeepColour(buffer, modelTint) : nullptr;
    (void)coordinator.AddRecord(bodyObject, distanceByte, translucent, colour);
    if (status == nullptr || status->weaponObject == nullptr || (modelFlags & kModelSharesInstance) != 0) return;
    auto* weapon = static_cast<CUnitMainModelObject*>(status->weaponObject);
    if (weapon->attach.first.modelData != nullptr && weapon->NodesReserved())
        (void)coordinator.AddRecord(weapon, distanceByte, translucent, colour);
}

// The scale goes into the three axis rows only. Row 3 holds the position, so the figure shrinks
// about its own origin instead of moving.
void CUnitMdModelBase::TakePose(const CUnitMdPositionBase& position) {
    worldMatrix = AnglesToMatrix(position.angles, position.position);
    // A figure shrunk by its caller (the map's armies near a city) is drawn at that size.
    if (scale != 1.0f) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) worldMatrix.m[row][column] *= scale;
        }
    }
}

namespace {

// Where a figure's body hangs: its parent's node when it is attached to a posed parent, else its
// own world matrix.
const vhgl::S_MATRIX* FigureRoot(const CUnitMdModelBase& model) {
    // A parent without a body, or a node it cannot give, falls back to the figure's own matrix.
    // Otherwise the root is the parent's node, so the parent has to be posed before the figure
    // under it.
    if (model.parent != nullptr && model.parent->bodyObject != nullptr) {
        if (const vhgl::S_MATRIX* node = model.parent->bodyObject->PosedNode(model.parentNode)) return node;
    }
    return &model.worldMatrix;
}

// The weapon's object when it has a model.
CUnitMainModelObject* FigureWeapon(const CUnitMdStatusBase* status) {
    auto* weapon = status != nullptr ? static_cast<CUnitMainModelObject*>(status->weaponObject) : nullptr;
    return weapon != nullptr && weapon->attach.first.modelData != nullptr ? weapon : nullptr;
}

// The motion the figure's motion component plays, with its time in seconds; null when it plays
// none with data.
const vhgl::CMotionData2* FigurePlayingMotion(const CUnitMdMotionBase* motion, float* seconds) {
    float at = 0.0f;
    if (motion == nullptr || motion->GetHandle() == nullptr || !motion->ApplyTime(&at)) return nullptr;
    if (seconds != nullptr) *seconds = at;
    return *motion->GetHandle();
}

// The node scale record the body's hierarchy takes: its class's row, a map piece's own, a large
// flag of the zoomed class the camera's zoom (the current camera module's figure scale, 1 without
// one), for the display buffer being written; null without a figure or a manager.
const float* FigureBodyNodeScales(const CUnitMdModelBase& model) {
    CUnitDataBase* owner = model.status != nullptr ? model.status->owner : nullptr;
    if (owner == nullptr) return nullptr;
    const CViewModuleBase* camera = GetCurrentViewModule();
    const float zoom = camera != nullptr ? camera->GetFigureScale() : 1.0f;
    return figures::FigureNodeParams(*owner, UnitModelDisplayBuffer(), zoom);
}

// A body with a parameter block (its blending palette) has it refreshed after its hierarchy.
bool DrawsWithBlendingPalette(const CUnitMainModelObject& body) { return body.attachments != nullptr; }

// The records of a channel's work area hold this many nodes.
constexpr std::uint32_t kFigureChannelNodes = 128;

}  // namespace

std::uint32_t CUnitMdModelBase::GetNodeCount() const { return bodyObject != nullptr ? bodyObject->SkeletonNodeCount() : 0; }

bool CUnitMdModelBase::DefersModelWork() const {
    // Work is deferred only if it fits the channel's records: a body of 1 to 128 nodes, and a
    // weapon, if there is one, of at most 128. A body of 129 nodes gives false.
    if (bodyObject == nullptr || (modelFlags & kModelSharesInstance) != 0) return false;
    const std::uint32_t nodes = bodyObject->SkeletonNodeCount();
    const CUnitMainModelObject* weapon = FigureWeapon(status);
    return nodes > 0 && nodes <= kFigureChannelNodes && (weapon == nullptr || weapon->SkeletonNodeCount() <= kFigureChannelNodes);
}

// The old node pointer is withdrawn before anything can fail, so a failure leaves no stale nodes.
// False means that the body found no room; a figure without a body needs none and gives true. A
// weapon that finds no room is passed over, and Draw leaves it out.
bool CUnitMdModelBase::ReserveNodeMatrices(SScratchBlock& block) {
    modelFlags &= ~kModelNodesValid;
    nodeMatrices = nullptr;
    nodeCount = 0;
    CUnitMainModelObject* weapon = FigureWeapon(status);
    if (weapon != nullptr) weapon->DropNodeStore();
    if (bodyObject == nullptr) return true;
    if (!bodyObject->ReserveFrameNodes(block, BodyPaletteRows())) return false;
    // A weapon is posed on its body's hand: without the body's nodes it takes none either.
    if (weapon != nullptr && ReservesWeaponNodes()) (void)weapon->ReserveFrameNodes(block);
    return true;
}

void CUnitMdModelBase::DropFrameNodes() {
    modelFlags &= ~kModelNodesValid;
    nodeMatrices = nullptr;
    nodeCount = 0;
    if (CUnitMainModelObject* weapon = FigureWeapon(status)) weapon->DropNodeStore();
    // A shared body keeps its store, because the other figures of the group draw from it.
    if (bodyObject != nullptr && (modelFlags & kModelSharesInstance) == 0) bodyObject->DropNodeStore();
}

bool CUnitMdModelBase::HasFrameNodes() const { return bodyObject != nullptr && bodyObject->NodesReserved(); }

std::uint32_t CUnitMdModelFixedChannel::BodyPaletteRows() const { return bodyObject != nullptr ? bodyObject->MatrixPaletteRows() : 0; }

// Queues the pose of body and weapon before the hierarchy places it. The default motion goes
// first, so a figure that plays nothing still has a pose; the playing motion follows, then the
// skeleton. The weapon plays the body's motion at the same time.
void CUnitMdModelBase::EnqueueSkeleton(CUnitModelOpQueue& queue) {
    for (CUnitMainModelObject* object : {bodyObject, FigureWeapon(status)}) {
        if (object == nullptr || object->attach.first.nodeMatrices == nullptr) continue;
        queue.SetTarget(object->RecordHead());
        (void)queue.Append(UnitOpDefaultMotion());
        if (const vhgl::CMotionData2* playing = FigurePlayingMotion(motion, nullptr)) {
            float seconds = 0.0f;
            (void)FigurePlayingMotion(motion, &seconds);
            (void)queue.Append(UnitOpApplyMotion(playing, seconds));
        }
        (void)queue.Append(UnitOpApplySkeleton());
        queue.Flush();
    }
}

// Follows EnqueueSkeleton. The body goes first because the weapon's root is the body's hand node;
// when that node is missing the weapon hangs from the figure's own root.
void CUnitMdModelBase::EnqueueHierarchy(CUnitModelOpQueue& queue) {
    modelFlags &= ~kModelHierarchyPending;
    if (bodyObject == nullptr || bodyObject->attach.first.nodeMatrices == nullptr) return;
    queue.SetTarget(bodyObject->RecordHead());
    (void)queue.Append(UnitOpCalcHierarchy(bodyObject->updatePath, FigureRoot(*this), FigureBodyNodeScales(*this)));
    EnqueueClothAndPalette(queue);
    queue.Flush();
    CUnitMainModelObject* weapon = FigureWeapon(status);
    if (weapon == nullptr || weapon->attach.first.nodeMatrices == nullptr) return;
    const vhgl::S_MATRIX* hand = bodyObject->PosedNode(status->weaponNode);
    queue.SetTarget(weapon->RecordHead());
    (void)queue.Append(UnitOpCalcHierarchy(weapon->updatePath, hand != nullptr ? hand : FigureRoot(*this), nullptr));
    queue.Flush();
}

namespace {

// The step a figure's cloth takes each frame.
constexpr float kFigureClothStep = 1.0f / 30.0f;
// The colliders a cloth places on the body of the scene it joins.
constexpr std::int32_t kClothSceneColliders = 2;

// A reset time set for the cloth is used at its next step, and then forgotten.
void ResetFigureCloth(vhgl::S_CLOTH_SET& cloth, float& resetTime) {
    if (!(resetTime > 0.0f)) return;
    vhgl::RequestClothAdoptRoot(cloth, resetTime);
    vhgl::RequestClothReset(cloth);
    resetTime = 0.0f;
}

}  // namespace

bool CUnitMdModelBase::HasCloth() const { return bodyObject != nullptr && bodyObject->HasCloth(); }

// Expects the body to be the queue's target already and leaves the flush to the caller. The reset
// and the wind are set before the cloth step is appended, so that step works with them.
void CUnitMdModelBase::EnqueueClothAndPalette(CUnitModelOpQueue& queue) {
    if (bodyObject == nullptr) return;
    if (vhgl::S_CLOTH_SET* cloth = bodyObject->clothSet) {
        ResetFigureCloth(*cloth, clothResetTime);
        vhgl::SetClothWind(*cloth, wind.x, wind.y, wind.z);
        AppendClothStep(queue, *bodyObject, *cloth, kFigureClothStep);
    } else {
        AppendDrawPalette(queue, *bodyObject);
    }
    if (DrawsWithBlendingPalette(*bodyObject)) (void)queue.Append(UnitOpBlendingPalette(bodyObject->attachments));
}

// The direct twin of EnqueueClothAndPalette. The cloth moves before the palette is built, or the
// palette would show the cloth of the step before.
void CUnitMdModelBase::ClothAndPaletteNow() {
    if (bodyObject == nullptr) return;
    if (vhgl::S_CLOTH_SET* cloth = bodyObject->clothSet) {
        ResetFigureCloth(*cloth, clothResetTime);
        vhgl::StepClothSetDirect(*cloth, kFigureClothStep);
    }
    (void)bodyObject->BuildMatrixPalette();
}

void CUnitMdModelBase::AddClothToScene(const CUnitMdModelBase& scene) {
    if (HasCloth() && scene.bodyObject != nullptr) vhgl::AddClothSetToScene(*bodyObject->clothSet, scene.bodyObject, kClothSceneColliders);
    inScene = 1;
}

void CUnitMdModelBase::RemoveClothFromScene(const CUnitMdModelBase& scene) {
    if (HasCloth() && scene.bodyObject != nullptr) vhgl::RemoveClothSetFromScene(*bodyObject->clothSet, scene.bodyObject);
    inScene = 0;
}

// Overwrites one posed node of this body with a node of the linked figure, so it has to come after
// both are posed. A missing figure, body or node leaves the pose as it is; for a horse the linked
// nodes must also be ready.
void FollowFigureLink(CUnitMdModelBase& model, int figure, bool horse) {
    CUnitMainModelObject* body = model.bodyObject;
    const figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    if (figure < 0 || body == nullptr || manager == nullptr || body->PosedNodeCount() <= kFigureLinkNode) return;
    CUnitDataBase* linked = manager->GetFigure(figure);
    CUnitMdModelBase* other = linked != nullptr ? linked->GetModelComponent() : nullptr;
    if (other == nullptr || !other->HasBodyObject() || other->bodyObject == nullptr) return;
    if (horse && !other->NodesReady()) return;
    const vhgl::S_MATRIX* from = other->bodyObject->PosedNode(kFigureLinkSourceNode);
    if (from == nullptr) return;
    // The node store keeps one slot before the nodes.
    body->NodeStore()[static_cast<std::size_t>(kFigureLinkNode) + 1] = *from;
}

// Without a parent that has a body, null is passed, so an earlier link does not linger. A shared
// body is left alone, as it belongs to the group and not to this figure.
void CUnitMdModelBase::AttachToParent() {
    if (bodyObject == nullptr || (modelFlags & kModelSharesInstance) != 0) return;
    const bool hung = parent != nullptr && parent->HasBodyObject() && parent->bodyObject != nullptr;
    bodyObject->HangUnder(hung ? parent->bodyObject : nullptr, parentNode);
}

// Closes the queued path and must wait until the hierarchy has run, because it opens the body's
// nodes to GetNodeMatrix and UpdateBounds. ComputeHierarchyNow does the same for itself.
void CUnitMdModelBase::MarkNodesValid() {
    if (bodyObject == nullptr || bodyObject->attach.first.nodeMatrices == nullptr) return;
    nodeMatrices = bodyObject->attach.first.nodeMatrices;
    nodeCount = bodyObject->PosedNodeCount();
    modelFlags |= kModelNodesValid;
}

// Does in one call what the queue does in steps: place, motion, hierarchy, cloth, palette, then
// the weapon. The valid flag is cleared first and set only after the pose succeeds, so a failure
// leaves no stale nodes in use. The parent must already be posed, because its node is read here as
// the root.
void CUnitMdModelBase::ComputeHierarchyNow(const CUnitMdPositionBase& position) {
    modelFlags &= ~kModelNodesValid;
    if (bodyObject == nullptr) return;
    // A crowd sharing its group's object takes its place only: the group poses the skeleton.
    TakePose(position);
    if ((modelFlags & kModelSharesInstance) != 0) return;
    const vhgl::S_MATRIX* root = FigureRoot(*this);
    // The pose the worker channels give: the motion played at its time, as EnqueueSkeleton
    // queues it, then the hierarchy under the root.
    float seconds = 0.0f;
    const vhgl::CMotionData2* playing = FigurePlayingMotion(motion, &seconds);
    if (!bodyObject->PoseInMotion(*root, playing, seconds, FigureBodyNodeScales(*this))) return;
    nodeMatrices = bodyObject->attach.first.nodeMatrices;
    nodeCount = bodyObject->PosedNodeCount();
    modelFlags |= kModelNodesValid;
    ClothAndPaletteNow();
    if (status == nullptr || status->weaponObject == nullptr) return;
    const vhgl::S_MATRIX* hand = bodyObject->PosedNode(status->weaponNode);
    (void)static_cast<CUnitMainModelObject*>(status->weaponObject)->PoseInMotion(hand != nullptr ? *hand : *root, playing, seconds);
}

namespace {

// The matrix's axis, of unit length (the figure's own scale lives in its nodes already).
vhgl::S_VECTOR4 BoundsAxis(const vhgl::S_MATRIX& m, int row) {
    const float x = m.m[row][0], y = m.m[row][1], z = m.m[row][2];
    const float length = std::sqrt(x * x + y * y + z * z);
    // A row of no length gives the plain axis of its own number, so nothing is divided by zero.
    // Otherwise a row of (0, 0, 2) gives (0, 0, 1).
    if (!(length > 0.0f)) return vhgl::S_VECTOR4{row == 0 ? 1.0f : 0.0f, row == 1 ? 1.0f : 0.0f, row == 2 ? 1.0f : 0.0f, 0.0f};
    return vhgl::S_VECTOR4{x / length, y / length, z / length, 0.0f};
}

}  // namespace

const vhgl::S_MATRIX& CUnitMdModelBase::GetWorldMatrix() const {
    // An attached figure is placed where the top of its chain stands (a duel's weapon on a rider
    // on a horse takes the horse's); a chain that runs in a ring stops after the table's length.
    const CUnitMdModelBase* top = this;
    for (int depth = 0; top->parent != nullptr && depth < figures::kFigureSlots; ++depth) top = top->parent;
    return top->worldMatrix;
}

// Sets a box along the figure's own axes, measured from its origin: from the posed nodes when they
// are valid, otherwise from the model's stored bounds.
void CUnitMdModelBase::UpdateBounds() {
    // The factor is the parameter, at most 1, times 1.75: 0.8 gives 1.4, and 2 gives 1.75.
    float f = status != nullptr ? figures::GetUnitModelParam(status->paramIndex) : 1.0f;
    if (f > 1.0f) f = 1.0f;
    f *= 1.75f;
    const vhgl::S_MATRIX& place = GetWorldMatrix();
    vhgl::S_VECTOR4& low = bounds[0];
    vhgl::S_VECTOR4& high = bounds[1];
    if (NodesReady() && nodeMatrices != nullptr && nodeCount > 0) {
        // Each node's offset from the origin, along the figure's own axes. The nodes stand at the
        // figure's drawn size already, so its scale is not applied twice.
        const vhgl::S_VECTOR4 axes[3] = {BoundsAxis(place, 0), BoundsAxis(place, 1), BoundsAxis(place, 2)};
        low = vhgl::S_VECTOR4{INFINITY, INFINITY, INFINITY, 1.0f};
        high = vhgl::S_VECTOR4{-INFINITY, -INFINITY, -INFINITY, 1.0f};
        for (int n = 0; n < nodeCount; ++n) {
            const float d[3] = {nodeMatrices[n].m[3][0] - place.m[3][0], nodeMatrices[n].m[3][1] - place.m[3][1],
                                nodeMatrices[n].m[3][2] - place.m[3][2]};
            float local[3];
            // The dot product with each unit axis undoes the figure's turn, so the box does not
            // change when the figure only faces another way.
            for (int a = 0; a < 3; ++a) local[a] = d[0] * axes[a].x + d[1] * axes[a].y + d[2] * axes[a].z;
            low = vhgl::S_VECTOR4{std::fmin(low.x, local[0]), std::fmin(low.y, local[1]), std::fmin(low.z, local[2]), 1.0f};
            high = vhgl::S_VECTOR4{std::fmax(high.x, local[0]), std::fmax(high.y, local[1]), std::fmax(high.z, local[2]), 1.0f};
        }
        // The box does not reach below the figure's origin, even when a node does.
        if (low.y < 0.0f) low.y = 0.0f;
        low = vhgl::S_VECTOR4{low.x * f, low.y * f, low.z * f, 1.0f};
        // The top takes the factor twice: with f 1.4 a highest node at 10 gives 19.6, while a side
        // at 10 gives 14.
        high = vhgl::S_VECTOR4{high.x * f, high.y * f * f, high.z * f, 1.0f};
        return;
    }
    const vhgl::S_VECTOR4 modelLow = bodyResource != nullptr ? bodyResource->boundsMin : vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
    const vhgl::S_VECTOR4 modelHigh = bodyResource != nullptr ? bodyResource->boundsMax : vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
    // The figure's scale applies across but not in height: scale 0.5 with f 1.75 gives 0.875 for x
    // and z and 1.75 for y. Without a model the box is a point at the origin.
    const float across = scale * f;
    low = vhgl::S_VECTOR4{modelLow.x * across, modelLow.y * f, modelLow.z * across, modelLow.w};
    high = vhgl::S_VECTOR4{modelHigh.x * across, modelHigh.y * f, modelHigh.z * across, modelHigh.w};
}

// Gives the matrix that carries a cube from -1 to 1 onto the bounds. Each axis row is a unit axis
// times half the box's size. With x from -1 to 3 the middle is 1 and the half size 2, so 1 in the
// cube lands on 3.
vhgl::S_MATRIX CUnitMdModelBase::BoundsBoxMatrix() const {
    const vhgl::S_MATRIX& place = GetWorldMatrix();
    const float middle[3] = {0.5f * (bounds[0].x + bounds[1].x), 0.5f * (bounds[0].y + bounds[1].y),
                             0.5f * (bounds[0].z + bounds[1].z)};
    const float half[3] = {0.5f * (bounds[1].x - bounds[0].x), 0.5f * (bounds[1].y - bounds[0].y),
                           0.5f * (bounds[1].z - bounds[0].z)};
    vhgl::S_MATRIX out{};
    out.m[3][0] = place.m[3][0];
    out.m[3][1] = place.m[3][1];
    out.m[3][2] = place.m[3][2];
    out.m[3][3] = 1.0f;
    for (int a = 0; a < 3; ++a) {
        const vhgl::S_VECTOR4 axis = BoundsAxis(place, a);
        out.m[a][0] = axis.x * half[a];
        out.m[a][1] = axis.y * half[a];
        out.m[a][2] = axis.z * half[a];
        out.m[3][0] += axis.x * middle[a];
        out.m[3][1] += axis.y * middle[a];
        out.m[3][2] += axis.z * middle[a];
    }
    return out;
}

bool FigureDrawsInOneOnOne(const CUnitMdModelBase& model) {
    return model.status != nullptr && model.status->figureKind == kDuelFigureKind;
}

// ---- crowds ----

void CUnitMdModelInstance::RegisterForDraw(CModelDrawList& list) {
    CUnitMdModel::RegisterForDraw(list);
    // A sharing figure takes the group's object of the new buffer.
    if (SharesGroup()) AcquireBody();
}

// Ends with the group's body, or with an own one when no group is found or the group has no body
// for this display buffer. A figure already in a group stays in it and only picks up the body of
// the current buffer.
void CUnitMdModelInstance::AcquireBody() {
    PrepareResources();
    if (status == nullptr) return;
    CInstancedSection* crowds = GetInstancedSection();
    if (!SharesGroup() && crowds != nullptr) {
        instanceGroup = crowds->AcquireInstanceGroup(status->modelId, status->textureId,
                                                     motion != nullptr ? motion->GetHandle() : nullptr, status->paramIndex);
        if (instanceGroup != nullptr) modelFlags |= kModelSharesInstance;
    }
    if (instanceGroup == nullptr) {
        modelFlags &= ~kModelSharesInstance;
        CUnitMdModel::AcquireBody();
        return;
    }
    bodyObject = crowds != nullptr ? crowds->GroupObject(*instanceGroup, UnitModelDisplayBuffer(), bodyResource) : nullptr;
    if (bodyObject == nullptr) {
        // The group has no object for this buffer: the figure leaves it and takes its own.
        crowds->DropInstanceGroup(instanceGroup);
        instanceGroup = nullptr;
        modelFlags &= ~kModelSharesInstance;
        CUnitMdModel::AcquireBody();
        return;
    }
    modelFlags |= kModelHasBody | kModelTexturesBound | kModelSharesInstance;
}

// A sharing figure needs a single matrix of the block, not a skeleton. The old pointer is nulled
// first, so a failed allocation leaves the figure undrawn.
bool CUnitMdModelInstance::ReserveNodeMatrices(SScratchBlock& block) {
    instanceMatrix = nullptr;
    if (!SharesGroup()) return CUnitMdModel::ReserveNodeMatrices(block);
    modelFlags &= ~kModelNodesValid;
    // The group poses one skeleton for its figures and draws no weapon of theirs.
    if (CUnitMainModelObject* weapon = FigureWeapon(status)) weapon->DropNodeStore();
    instanceMatrix = static_cast<vhgl::S_MATRIX*>(ScratchAlloc(block, sizeof(vhgl::S_MATRIX)));
    return instanceMatrix != nullptr;
}

bool CUnitMdModelInstance::HasFrameNodes() const {
    if (!SharesGroup()) return CUnitMdModel::HasFrameNodes();
    // The group's object of the buffer has its nodes from the same block.
    return instanceMatrix != nullptr && bodyObject != nullptr && bodyObject->NodesReserved();
}

// HasFrameNodes has to hold before the matrix is written, as it proves that instanceMatrix and the
// body exist. The tint goes to the group with the copy, so the record itself carries no colour.
void CUnitMdModelInstance::Draw(CClothDrawSection& section, CSceneCoordinatorCloth& coordinator, int buffer) {
    if (!SharesGroup()) {
        CUnitMdModel::Draw(section, coordinator, buffer);
        return;
    }
    CInstancedSection* crowds = GetInstancedSection();
    if (!IsFigureTintDrawn(modelTint) || !HasFrameNodes() || instanceGroup == nullptr || crowds == nullptr) return;
    const vhgl::S_VECTOR4* colour = FigureTintNeedsColour(modelTint) ? &modelTint : nullptr;
    // The copy stands where the figure does (or on its parent's node) this frame.
    *instanceMatrix = *FigureRoot(*this);
    // PlaceCopy decides whether this copy also needs a record; when it returns false nothing is
    // added for the figure.
    if (crowds->PlaceCopy(*instanceGroup, buffer, *bodyObject, instanceMatrix, colour))
        (void)coordinator.AddRecord(bodyObject, distanceByte, IsTranslucent(), nullptr);
}

// Leaves the group without giving its body to the pool, since other figures may still use it; the
// pointer is only forgotten. The weapon is the figure's own and does go back.
void CUnitMdModelInstance::ReleaseObjects() {
    if (!SharesGroup()) {
        CUnitMdModel::ReleaseObjects();
        return;
    }
    bodyObject = nullptr;
    if (CInstancedSection* crowds = GetInstancedSection(); crowds != nullptr) crowds->DropInstanceGroup(instanceGroup);
    instanceGroup = nullptr;
    instanceMatrix = nullptr;
    if (status != nullptr && status->weaponObject != nullptr) {
        auto* weapon = static_cast<CUnitMainModelObject*>(status->weaponObject);
        GiveObject(weapon);
        status->weaponObject = nullptr;
        status->weaponNode = -1;
    }
    bodyResource = nullptr;
    modelFlags &= ~(kModelHasBody | kModelTexturesBound | kModelSharesInstance);
}
