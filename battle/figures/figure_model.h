// The model and billboard components of a unit figure as far as the figure table uses them:
// the wiring to the other components, the parent a figure is attached to (a model and one of its
// nodes), the texture refresh that a new flag key asks for, the distance byte that the far
// decision reads, and the billboard's clock and pose. The figure drawing (body objects, node
// matrices, the draw lists) fills them in.
#pragma once

#include <array>
#include <cstdint>

#include "battle/figures/figure_components.h"
#include "battle/figures/figure_lists.h"
#include "engine/system/math_types.h"

namespace vhgl {
class CModelData;
struct S_FRUSTUM;
}  // namespace vhgl

class CUnitMdActionBase;
class CUnitMainModelObject;
class CUnitModelObjectPool;
class CClothDrawSection;
class CSceneCoordinatorCloth;
class CUnitModelOpQueue;
struct SCrowdGroup;
struct SScratchBlock;
class CUnitMdModelBase;
// The frame's figures drawn as models.
inline constexpr int kModelDrawListSize = 8000;
using CModelDrawList = SFigurePointerList<CUnitMdModelBase, kModelDrawListSize>;

// The model flags.
inline constexpr std::uint32_t kModelNodesValid = 1u << 0;
inline constexpr std::uint32_t kModelHasBody = 1u << 1;
inline constexpr std::uint32_t kModelTexturesBound = 1u << 3;
inline constexpr std::uint32_t kModelHierarchyPending = 1u << 4;
inline constexpr std::uint32_t kModelSharesInstance = 1u << 5;
inline constexpr std::uint32_t kModelTextureRefresh = 1u << 6;
inline constexpr std::uint32_t kModelRimHighlight = 1u << 7;
// The models a figure's draw record may name (the billboard planes and the scenes' own beyond).
inline constexpr int kLastFigureModel = 391;

class CUnitMdModelBase {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::None;
    virtual ~CUnitMdModelBase() = default;
    // The figure ends: its objects given back, no parent, no node, no flags.
    virtual void Reset();
    virtual void RequestTextureRefresh() { modelFlags |= kModelTextureRefresh; }
    // Whether the figure's body follows its parent's node each frame (the ship crew).
    [[nodiscard]] virtual bool FollowsParentNode() const { return false; }
    // Whether the figure has a body (its model object was taken).
    [[nodiscard]] bool HasBodyObject() const { return (modelFlags & kModelHasBody) != 0; }
    [[nodiscard]] bool NodesReady() const { return HasBodyObject() && (modelFlags & kModelNodesValid) != 0; }
    // The node's world matrix; false while the nodes are not ready or the node is unknown.
    [[nodiscard]] bool GetNodeMatrix(int node, vhgl::S_MATRIX* out) const;
    [[nodiscard]] int GetDistanceByte() const { return distanceByte; }
    // The distance from the camera to the figure and its class: 127 at 10000 or more, 0 at 0 or
    // less, else the whole part of d / 10000 x 127. An attached figure keeps its own.
    void UpdateDistance(const vhgl::S_VECTOR4& figure, const vhgl::S_VECTOR4& camera);
    // Siege weapons are always in view.
    [[nodiscard]] virtual bool SkipsViewTest() const { return false; }
    // The status's cull flags: outside when the figure lies beyond any of the view's planes by
    // more than its cull radius; hidden by its hidden byte.
    void TestView(const vhgl::S_FRUSTUM& frustum, CUnitMdStatusBase& status, const vhgl::S_VECTOR4& figure) const;
    // The figure is attached to the parent's node (-1: none).
    void SetParent(CUnitMdModelBase* parentModel, int node) {
        parent = parentModel;
        parentNode = node;
    }
    [[nodiscard]] bool IsInScene() const { return inScene != 0; }
    // Turns off a horse or duel figure's link to the figure it follows.
    virtual void SetLink(int /*figure*/) {}
    [[nodiscard]] virtual int GetLink() const { return -1; }
    // Once the frame's nodes are computed: a horse or duel figure linked to a live figure with a
    // body takes that body's node 23 as its own node 38 (a horse only from a posed body of at
    // least 24 nodes). Nothing in the other kinds.
    virtual void FollowLink() {}

    // ---- the body objects
    // The frame's decision: a figure drawn as a model takes its body (when the pool has one) and
    // joins the draw list while its model is one of the figures'; any other gives its objects
    // back. Its resources follow either way.
    virtual void RegisterForDraw(CModelDrawList& list);
    // While the figure has no body: its model resource and, when it carries a weapon and is
    // drawn as a model, the weapon's object from the pool.
    virtual void PrepareResources();
    // The body object from the pool with the model and the figure's texture, the weapon on its
    // node; nothing when the pool is spent.
    virtual void AcquireBody();
    // The weapon's and the body's objects back to the pool.
    virtual void ReleaseObjects();
    // The textures bound once, and again after a refresh request.
    void EnsureTextures();
    virtual void BindTextures();
    // The colour the figure is drawn with: white, or the glow's (100, 100, 100, 2).
    void ApplyGlow();
    // The action component's tint.
    void TakeTint();
    [[nodiscard]] virtual bool IsTranslucent() const { return modelTint.w < 1.0f; }
    // The first highlight set gets an entry of the buffer's rim colours (none when the table
    // is full or no highlight is set).
    void UpdateHighlight(CClothDrawSection& section, int buffer);
    // The figure's records into the coordinator (nothing for a tint alpha of 0.01 or less).
    virtual void Draw(CClothDrawSection& section, CSceneCoordinatorCloth& coordinator, int buffer);
    // The body's nodes computed at once under the figure's pose (or its parent's node when it is
    // attached), the weapon's under its node of the body; bit 0 set when they are.
    void ComputeHierarchyNow(const CUnitMdPositionBase& position);
    // The body hangs under its parent's body at the parent's node while the figure is attached to
    // a figure with a body, else under nothing: a change re-binds (or unbinds) its cloth. Nothing
    // without a body, or for a crowd sharing its group's object.
    void AttachToParent();
    [[nodiscard]] CUnitMainModelObject* GetBodyObject() const { return bodyObject; }

    // ---- the frame's model work on the worker channels (the figure system's update)
    // The channel the figure's work goes to (0-2; 3 none), or its parent's when asked to follow it.
    void SetChannel(int n, bool follow) { channel = follow && parent != nullptr ? parent->GetChannel() : n; }
    [[nodiscard]] int GetChannel() const { return channel; }
    // The body's skeleton nodes; 0 without a body.
    [[nodiscard]] std::uint32_t GetNodeCount() const;
    // Whether the frame's skeleton and hierarchy of the body go to the channels: a body of its
    // own whose skeleton fits a channel's work area (any other is computed at once).
    [[nodiscard]] bool DefersModelWork() const;
    // The frame's node stores from the frame's linear block: the body's (one matrix a node), then
    // the weapon's when the body had room and the kind carries its weapon's nodes; bit 0
    // cleared. A body that finds no room has no nodes this frame: it is neither posed nor drawn.
    // False when the figure's body got none (true without a body).
    virtual bool ReserveNodeMatrices(SScratchBlock& block);
    // Whether the body's and weapon's nodes are the frame's to pose and draw (for a crowd sharing
    // its group's object: whether it has its copy's matrix).
    [[nodiscard]] virtual bool HasFrameNodes() const;
    // No nodes this frame for the body and the weapon (a crowd's group keeps its object's).
    void DropFrameNodes();
    // The body's and the weapon's pose at rest, each a record of its own on the current channel.
    void EnqueueSkeleton(CUnitModelOpQueue& queue);
    // The world matrix from the position component's angles and place, at the figure's size.
    void TakePose(const CUnitMdPositionBase& position);
    // The body's hierarchy under the world matrix (or its parent's node when it is attached), the
    // weapon's under its node of the body, on the current channel.
    void EnqueueHierarchy(CUnitModelOpQueue& queue);
    // After the body's hierarchy, on the same record: a body with cloth has it stepped by 1/30 s
    // (reset first when a reset time is set, in the figure's wind), with its skinning palette
    // drawn after the step when it draws through a matrix palette; a body without cloth has that
    // palette drawn from the nodes; a body with a parameter block has it refreshed.
    void EnqueueClothAndPalette(CUnitModelOpQueue& queue);
    // The same at once: the reset, a cloth step of 1/30 s (without the wind) and the palette
    // (the parameter block is the worker's).
    void ClothAndPaletteNow();
    // The wind the cloth is blown by, from the next cloth step on.
    void SetWind(const vhgl::S_VECTOR4& value) { wind = value; }
    // At the next cloth step the cloth is reset, settling for this time in seconds (0: none).
    void SetClothResetTime(float seconds) { clothResetTime = seconds; }
    [[nodiscard]] bool HasCloth() const;
    // The body's cloth meets the shapes of the scene's body (its colliders of kind 2 placed on
    // that body's nodes), or stops meeting them.
    void AddClothToScene(const CUnitMdModelBase& scene);
    void RemoveClothFromScene(const CUnitMdModelBase& scene);
    // The nodes the channels computed are the frame's: bit 0 set.
    void MarkNodesValid();
    // The figure's size against its model's (1 at creation); kept within 0-1, a NaN as 0.
    void SetScale(float value) { scale = value >= 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; }
    [[nodiscard]] float GetScale() const { return scale; }
    [[nodiscard]] const vhgl::CModelData* GetBodyResource() const { return bodyResource; }
    // Two bytes the callers keep (1 at creation); option A clear keeps the figure from casting a
    // shadow.
    void SetOptionA(std::uint8_t value) { optionA = value; }
    [[nodiscard]] std::uint8_t GetOptionA() const { return optionA; }
    void SetOptionB(std::uint8_t value) { optionB = value; }
    [[nodiscard]] std::uint8_t GetOptionB() const { return optionB; }
    // The box round the figure's origin, along the axes of the matrix it belongs to (its parent's
    // world matrix when attached, else its own): from its nodes when they are computed (the floor
    // at the origin's height or below), else from its model's own box; widened by its parameter
    // class's value (at most 1) x 1.75, once across and twice upwards.
    void UpdateBounds();
    [[nodiscard]] const std::array<vhgl::S_VECTOR4, 2>& GetBounds() const { return bounds; }
    [[nodiscard]] const vhgl::S_MATRIX& GetWorldMatrix() const;
    // The box in the world: its half extents along its axes in the rows, its middle as the
    // translation.
    [[nodiscard]] vhgl::S_MATRIX BoundsBoxMatrix() const;

    CUnitMdActionBase* action = nullptr;
    CUnitMdMotionBase* motion = nullptr;
    CUnitMdStatusBase* status = nullptr;
    std::uint32_t modelFlags = 0;
    CUnitMainModelObject* bodyObject = nullptr;
    // The pool the body came from (it takes the objects back).
    CUnitModelObjectPool* objectPool = nullptr;
    vhgl::CModelData* bodyResource = nullptr;
    vhgl::S_VECTOR4 modelTint{1.0f, 1.0f, 1.0f, 1.0f};
    vhgl::S_MATRIX worldMatrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    // The node matrices of the frame, once the body's nodes are computed.
    const vhgl::S_MATRIX* nodeMatrices = nullptr;
    int nodeCount = 0;
    CUnitMdModelBase* parent = nullptr;
    int parentNode = -1;
    std::uint8_t inScene = 0;
    vhgl::S_VECTOR4 wind{0.0f, 0.0f, 0.0f, 1.0f};
    float clothResetTime = 0.0f;
    std::uint8_t distanceByte = 0;
    float cameraDistance = 15000.0f;
    float scale = 1.0f;
    std::uint8_t optionA = 1;
    std::uint8_t optionB = 1;
    int channel = 3;
    std::array<vhgl::S_VECTOR4, 2> bounds{vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f}, vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f}};

protected:
    // The weapon's node matrices are reserved with the body's (not the mounted officer's).
    [[nodiscard]] virtual bool ReservesWeaponNodes() const { return true; }
    // The palette rows the body's node store is taken with (the duel figure's).
    [[nodiscard]] virtual std::uint32_t BodyPaletteRows() const { return 0; }
    // A body object of the pool holding the model and texture; null when the pool is spent.
    CUnitMainModelObject* TakeObject(vhgl::CModelData* model, int textureId);
    void GiveObject(CUnitMainModelObject*& object);
};

class CUnitMdModelCommon : public CUnitMdModelBase {};

class CUnitMdModel : public CUnitMdModelCommon {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::Model;
};

// The node of a linked figure a horse or duel figure takes, and the node it takes it into.
inline constexpr int kFigureLinkSourceNode = 23;
inline constexpr int kFigureLinkNode = 38;
// The link's copy for the model (figure -1: none); a horse asks the linked body to be posed and
// to have the source node among at least 24.
void FollowFigureLink(CUnitMdModelBase& model, int figure, bool horse);

// The horse and the duel figure follow another figure through a link.
template <EFigureComponentClass C, typename Base>
class CUnitMdModelLinked final : public Base {
public:
    static constexpr EFigureComponentClass kClass = C;
    void Reset() override {
        Base::Reset();
        linkFlag = 0;
        linkFigure = -1;
    }
    void SetLink(int figure) override {
        linkFigure = figure;
        linkFlag = figure >= 0 ? 1 : 0;
    }
    [[nodiscard]] int GetLink() const override { return linkFigure; }
    void FollowLink() override { FollowFigureLink(*this, linkFlag != 0 ? linkFigure : -1, C == EFigureComponentClass::ModelHorse); }
    std::uint8_t linkFlag = 0;
    int linkFigure = -1;

protected:
    // The mounted officer reserves his nodes without a weapon's.
    [[nodiscard]] bool ReservesWeaponNodes() const override { return C != EFigureComponentClass::ModelHorse; }
};

template <EFigureComponentClass C>
class CUnitMdModelOf final : public CUnitMdModel {
public:
    static constexpr EFigureComponentClass kClass = C;
};

class CUnitMdModelShipCrew final : public CUnitMdModel {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::ModelShipCrew;
    [[nodiscard]] bool FollowsParentNode() const override { return true; }
};

// A crowd figure shares the body object of an instance group with the figures of its model,
// texture and motion; without a group it takes an own body.
class CUnitMdModelInstance final : public CUnitMdModel {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::ModelInstance;
    void Reset() override {
        CUnitMdModel::Reset();
        instanceGroup = nullptr;
        instanceMatrix = nullptr;
    }
    // A sharing figure takes one matrix, its copy's, from the block (none when it is full); any
    // other its own nodes.
    bool ReserveNodeMatrices(SScratchBlock& block) override;
    [[nodiscard]] bool HasFrameNodes() const override;
    void RegisterForDraw(CModelDrawList& list) override;
    void AcquireBody() override;
    void ReleaseObjects() override;
    // A sharing figure places its copy in its group's batch (where it stands, or on its parent's
    // node), and the first of the frame puts the group's object in the coordinator.
    void Draw(CClothDrawSection& section, CSceneCoordinatorCloth& coordinator, int buffer) override;
    [[nodiscard]] bool SharesGroup() const { return (modelFlags & kModelSharesInstance) != 0; }
    SCrowdGroup* instanceGroup = nullptr;
    // The matrix the figure's copy is drawn at, the frame's (null: none this frame).
    vhgl::S_MATRIX* instanceMatrix = nullptr;
};

// The duel figure takes its body's palette with its node matrices.
class CUnitMdModelFixedChannel : public CUnitMdModel {
protected:
    [[nodiscard]] std::uint32_t BodyPaletteRows() const override;
};

using CUnitMdModelHorse = CUnitMdModelLinked<EFigureComponentClass::ModelHorse, CUnitMdModel>;
using CUnitMdModelIkkiuchiFixedChannel =
    CUnitMdModelLinked<EFigureComponentClass::ModelIkkiuchiFixedChannel, CUnitMdModelFixedChannel>;
class CUnitMdHeikiModel final : public CUnitMdModel {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::HeikiModel;
    [[nodiscard]] bool SkipsViewTest() const override { return true; }
};
// The body takes the texture list of the flag texture manager's slot for a flag or piece of the
// class (large flags 0-61, small flags and pieces 0-19); none for any other slot or without the
// manager.
void AttachFlagSlotTextures(CUnitMainModelObject* body, vhgl::CModelData* resource, EFigureComponentClass kind, int slot);
// Flags and pieces wear the painted textures of their status's slot in place of their model's.
template <EFigureComponentClass C, typename Base = CUnitMdModel>
class CUnitMdModelSlotTex : public Base {
public:
    static constexpr EFigureComponentClass kClass = C;
    void AcquireBody() override {
        Base::AcquireBody();
        BindTextures();
    }
    void BindTextures() override {
        if (this->bodyObject == nullptr || this->status == nullptr) return;
        AttachFlagSlotTextures(this->bodyObject, this->bodyResource, C, this->status->GetTextureSlot());
    }
};
using CUnitMdModelLargeFlagTex = CUnitMdModelSlotTex<EFigureComponentClass::ModelLargeFlagTex>;
using CUnitMdModelSmallFlagTex = CUnitMdModelSlotTex<EFigureComponentClass::ModelSmallFlagTex>;
// A map piece scales its two nodes by its own size. Each display buffer has its own record,
// written on the main thread before the buffer's work goes to the workers, so a record they may
// still read is never rewritten while they do.
inline constexpr int kFigureDisplayBuffers = 3;
inline constexpr int kPieceParamNodes = 2;
class CUnitMdModelKomaTex final : public CUnitMdModelSlotTex<EFigureComponentClass::ModelKomaTex> {
public:
    [[nodiscard]] bool IsTranslucent() const override { return true; }
    // The buffer's record filled with (scale, scale, scale, 1) for both nodes.
    [[nodiscard]] const float* PieceNodeParams(int buffer, float scale);
    std::array<std::array<float, 4 * kPieceParamNodes>, kFigureDisplayBuffers> pieceParams{};
};

class CBillboardSpriteSet;
class CBillboardAnimationManager;
struct SBillboardRecord;
class CUnitMdBillboardBase;
using CBillboardDrawList = SFigurePointerList<CUnitMdBillboardBase, 8000>;

class CUnitMdBillboardBase {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::None;
    virtual ~CUnitMdBillboardBase() = default;
    // A far figure in view and not hidden joins the frame's billboard list.
    virtual void RegisterBillboard(CBillboardDrawList& /*list*/) {}
    // Room for the figure's record in its sprite image's segment, seen from the camera's sector.
    virtual bool ReserveRecord(int /*sector*/, CBillboardSpriteSet& /*sprites*/) { return false; }
    // The figure's record written into that segment; false when it has none or the segment is full.
    virtual bool WriteRecord(int /*sector*/, CBillboardSpriteSet& /*sprites*/, const CBillboardAnimationManager* /*animations*/) {
        return false;
    }
    [[nodiscard]] virtual bool IsBillboardDrawable() const { return false; }
    // The billboard's clock moves on by the step.
    void AdvanceTime(float step) { billboardClock += step; }
    [[nodiscard]] float GetTime() const { return billboardClock; }
    void SetTime(float t) { billboardClock = t; }
    // The billboard stands where the figure's position component says.
    void TakePoseFrom(const CUnitMdPositionBase& from) {
        pose = from.position;
        heading = from.angles.y;
    }

    CUnitMdActionBase* action = nullptr;
    CUnitMdPositionBase* position = nullptr;
    CUnitMdMotionBase* motion = nullptr;
    CUnitMdStatusBase* status = nullptr;
    float billboardClock = 0.0f;
    vhgl::S_VECTOR4 pose{0.0f, 0.0f, 0.0f, 1.0f};
    float heading = 0.0f;
};

class CUnitMdBillboard final : public CUnitMdBillboardBase {
public:
    static constexpr EFigureComponentClass kClass = EFigureComponentClass::Billboard;
    void RegisterBillboard(CBillboardDrawList& list) override;
    bool ReserveRecord(int sector, CBillboardSpriteSet& sprites) override;
    bool WriteRecord(int sector, CBillboardSpriteSet& sprites, const CBillboardAnimationManager* animations) override;
    [[nodiscard]] bool IsBillboardDrawable() const override { return true; }
    // The record as WriteRecord makes it (false for a side without sprites).
    bool MakeRecord(int sector, const CBillboardAnimationManager* animations, SBillboardRecord* record, int* image) const;
    // BillboardDirection(sector, yaw), kept for the last sector and yaw it was worked out for:
    // each frame asks it twice (the room, then the record), and again in the next frame while
    // neither the figure nor the camera turns.
    [[nodiscard]] int DirectionFor(int sector, float yaw) const;

private:
    mutable int directionSector_ = -1;
    mutable float directionYaw_ = 0.0f;
    mutable int direction_ = 0;
};

// The troop type a far figure's sprites are drawn for: 1 cavalry, 2 bow, 0 the rest.
[[nodiscard]] int BillboardTroopType(int troopKind);
// The first sprite image of the row for the troop type and action kind. Bow troops doing
// anything but actions 0-3 show the cavalry's waiting row, 60.
[[nodiscard]] int BillboardRowBase(int troopType, int actionKind);
// The row of the image's animation for the action kind.
[[nodiscard]] int BillboardAnimationRow(int troopType, int actionKind);
// The image's direction (0-11) for a figure turned by yaw and a camera in the sector.
[[nodiscard]] int BillboardDirection(int cameraSector, float yaw);
// The weapon model of a weapon code: 41 + code for 0-10, 45 for 11 (the same as 4), 41 for 12,
// 50 for 13; -1 (no weapon) for any other.
[[nodiscard]] int FigureWeaponModel(int weaponId);
// The body node a weapon hangs on: 67 on model 39, 21 for weapons 9 and 13, else 22.
[[nodiscard]] int FigureWeaponNode(int modelId, int weaponId);
// Only the duel figures are drawn in the one-on-one scenes.
[[nodiscard]] bool FigureDrawsInOneOnOne(const CUnitMdModelBase& model);
// A figure whose tint alpha is 0.01 or less is not drawn.
[[nodiscard]] bool IsFigureTintDrawn(const vhgl::S_VECTOR4& tint);
// The tint is handed to the draw only when its alpha is not 1 (within 0.0000119).
[[nodiscard]] bool FigureTintNeedsColour(const vhgl::S_VECTOR4& tint);
// The billboard's colour by the first highlight set (white for none).
[[nodiscard]] std::array<float, 4> BillboardHighlightColour(const std::array<std::uint8_t, 6>& highlight);
