/*
 * Builds a unit figure of a given kind in storage the caller supplies, fills it from a description
 * record, and moves and resets it. The base class reaches the six components through virtual
 * getters, so the same code serves every kind whatever component classes it is made of. Setup
 * links the components by raw pointers into the same figure, so a figure must stay at the address
 * it was constructed at.
 */
#include "battle/figures/figure_kinds.h"

#include <algorithm>
#include <new>

void CUnitDataBase::Setup(const SUnitFigureDesc& desc) {
    CUnitMdStatusBase* status = GetStatusComponent();
    CUnitMdPositionBase* position = GetPositionComponent();
    CUnitMdActionBase* action = GetActionComponent();
    CUnitMdModelBase* model = GetModelComponent();
    CUnitMdMotionBase* motion = GetMotionComponent();
    CUnitMdBillboardBase* billboard = GetBillboardComponent();
    status->owner = this;
    status->figureIndex = desc.slot;
    status->figureKind = desc.kind;
    status->troopKind = desc.troopKind;
    status->modelId = desc.modelId;
    status->textureId = desc.textureId;
    status->SetWeapon(desc.weapon);
    status->paramIndex = desc.paramIndex;
    status->side = desc.side;
    status->SetMotionSet(desc.motionSet);
    status->SetDuelColumn(desc.duelColumn);
    position->position = desc.position;
    // Both positions start equal, so a new figure shows no movement until the first SetPose.
    position->previousPosition = desc.position;
    position->angles = desc.angles;
    model->action = action;
    model->motion = motion;
    model->status = status;
    action->status = status;
    action->model = model;
    action->billboard = billboard;
    billboard->action = action;
    billboard->position = position;
    billboard->motion = motion;
    billboard->status = status;
}

void CUnitDataBase::Start() {
    deletionMark = 0;
    GetStatusComponent()->Reset();
    GetActionComponent()->Reset();
}

void CUnitDataBase::ResetComponents() {
    GetMotionComponent()->Reset();
    GetPositionComponent()->Reset();
    // The model gives its objects back while the status still names the weapon's.
    GetModelComponent()->Reset();
    GetStatusComponent()->Clear();
    deletionMark = 0;
}

void CUnitDataBase::SetPose(const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& angles) {
    CUnitMdPositionBase* p = GetPositionComponent();
    // Saved before the overwrite, or the last position would be lost; the angles keep no previous
    // value.
    p->previousPosition = p->position;
    p->position = position;
    p->angles = angles;
}

std::size_t FigureSlotSize() {
    // A new kind class belongs here as well as in ConstructFigureKind, or a slot could be too
    // small for it.
    constexpr std::size_t sizes[] = {sizeof(CUnitData),          sizeof(CBushouUnitData),    sizeof(CBushouHorseUnitData),
                                     sizeof(CBushouShipUnitData), sizeof(CInstanceUnitData),  sizeof(CHeikiUnitData),
                                     sizeof(CLargeFlagUnitData),  sizeof(CSmallFlagUnitData), sizeof(CKomaUnitData),
                                     sizeof(CMapUnitData),        sizeof(CIkkiuchiUnitData),  sizeof(CShipCrewUnitData)};
    const std::size_t largest = *std::max_element(std::begin(sizes), std::end(sizes));
    // Adding 15 and clearing the low four bits rounds up: 1000 gives 1008, and 1008 stays 1008.
    return (largest + 15u) & ~std::size_t{15};
}

// The storage must be aligned and large enough for the class. Placement new allocates nothing, so
// a figure ends by a destructor call, not by delete.
CUnitDataBase* ConstructFigureKind(int kind, void* storage) {
    switch (kind) {
        // Kinds 0 and 1 share a class, as do 10 and 11; only the status's figureKind, set in
        // Setup, tells them apart.
        case 0: case 1: return ::new (storage) CUnitData();
        case 2: return ::new (storage) CBushouUnitData();
        case 3: return ::new (storage) CBushouHorseUnitData();
        case 4: return ::new (storage) CBushouShipUnitData();
        case 5: return ::new (storage) CInstanceUnitData();
        case 6: return ::new (storage) CHeikiUnitData();
        case 7: return ::new (storage) CLargeFlagUnitData();
        case 8: return ::new (storage) CSmallFlagUnitData();
        case 9: return ::new (storage) CKomaUnitData();
        case 10: case 11: return ::new (storage) CMapUnitData();
        case 12: return ::new (storage) CIkkiuchiUnitData();
        case 13: return ::new (storage) CShipCrewUnitData();
        default: return nullptr;
    }
}
