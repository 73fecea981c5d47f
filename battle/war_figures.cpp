// The battle's figures in the unit-figure manager (see war_figures.h).
#include "battle/war_figures.h"

#include <cstddef>
#include <cstdint>

#include "battle/battle_records.h"
#include "battle/figures/figure_components.h"
#include "battle/figures/figure_kinds.h"
#include "battle/figures/flag_textures.h"
#include "battle/figures/unit_model_manager.h"
#include "rules/bushou_getters.h"

namespace {

// The figure kinds the battle makes itself.
constexpr int kWarKindCamp = 1;
// These numbers pick the kind in FigureDescAt; officers, horses, ships, flags and pieces go
// through the manager's own creation functions instead.
constexpr int kWarKindRolling = 4;
constexpr int kWarKindCrowd = 5;
constexpr int kWarKindHeiki = 6;
constexpr int kWarKindCrew = 13;
// The horse's node the rider sits on: its seat, on its back.
constexpr int kWarSeatNode = 13;
// The camps' flag bearers: the soldier's model in the flag's texture of the side.
constexpr int kWarCampBearerModel = 38;
constexpr int kWarCampOwnTexture = 166;
constexpr int kWarCampOtherTexture = 167;
// The pose is added to this, so pose 0 gives weapon 11 and pose 2 gives weapon 13.
constexpr int kWarCampFirstWeapon = 11;
// The weapons of the troops.
constexpr int kWarWeaponSpear = 11;
constexpr int kWarWeaponBow = 13;
// The hidden byte: hidden by the sub-unit, hidden by the reduced detail.
constexpr std::uint8_t kWarHiddenShown = 1;
// The two bits are independent: 3 means hidden for both reasons, and clearing one leaves the other
// in force.
constexpr std::uint8_t kWarHiddenReduced = 2;
// What the battle keeps in the status's integers.
constexpr std::size_t kKeptFlags = 0;
// Indexes into the status component's kept array; each value needs an index of its own or it
// overwrites another.
constexpr std::size_t kKeptModel2 = 1;
constexpr std::size_t kKeptAnimSet = 2;
constexpr std::size_t kKeptForce = 3;

// Null without a manager, for an index outside the table and for an empty slot. The lookups below
// rest on this, so their callers may pass -1.
CUnitDataBase* WarFigureAt(int slot) {
    const figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    return manager != nullptr && IsWarFigureSlot(slot) ? manager->GetFigure(slot) : nullptr;
}

CUnitMdStatusBase* WarStatusAt(int slot) {
    CUnitDataBase* figure = WarFigureAt(slot);
    return figure != nullptr ? figure->GetStatusComponent() : nullptr;
}

// The slot is only looked up here. It is taken once a figure is made in it, so each creation
// builds its figure straight after the search, before another search could return the same number.
int WarFreeSlot() {
    const figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    return manager != nullptr ? manager->FindFreeSlot() : -1;
}

CUnitDataBase* WarCreate(const SUnitFigureDesc& desc) {
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    return manager != nullptr ? manager->CreateFigure(desc) : nullptr;
}

// The range is tested before the cast, as -1 would turn into a huge unsigned id. Officers outside
// the range give force -1.
int WarOfficerForce(int officer) {
    return officer >= 0 && officer < figures::kFigureOfficerLimit ? GetBushouForceIdById(static_cast<std::uint32_t>(officer)) : -1;
}

// Changes the one bit and keeps the rest: with hidden at 3, clearing bit 1 leaves 2. An empty slot
// is ignored.
void WarSetHidden(int slot, std::uint8_t bit, bool on) {
    if (CUnitMdStatusBase* status = WarStatusAt(slot)) {
        status->hidden = static_cast<std::uint8_t>(on ? (status->hidden | bit) : (status->hidden & ~bit));
    }
}

}  // namespace

// The header repeats the table size so that IsWarFigureSlot can be inline; this stops the build if
// the two numbers drift apart.
static_assert(kWarFigureSlots == figures::kFigureSlots);

bool WarFigureExists(int slot) { return WarFigureAt(slot) != nullptr; }

int CreateWarSoldierFigure(const vhgl::S_VECTOR4& at, float heading, int troopKind, int model, int model2, int animSet, int side,
                           int force) {
    const int slot = WarFreeSlot();
    if (slot < 0) return -1;
    SUnitFigureDesc desc = figures::FigureDescAt(kWarKindCrowd, slot, at, heading);
    // A kind outside 0-39 is stored as -1, while the weapon choice below still tests the value as
    // it was passed.
    desc.troopKind = troopKind >= 0 && troopKind < 40 ? troopKind : -1;
    desc.modelId = desc.textureId = model;
    // Kinds that match none of these tests keep the weapon FigureDescAt put in the description.
    if (IsHeikaType0(troopKind) || IsHeikaType1(troopKind)) {
        desc.weapon = kWarWeaponSpear;
    } else if (IsHeikaType2(troopKind)) {
        desc.weapon = kWarWeaponBow;
    }
    desc.side = side;
    // The kept values lie in the figure's own status component, so they can be written only after
    // the figure is made.
    if (CUnitDataBase* figure = WarCreate(desc)) {
        CUnitMdStatusBase* status = figure->GetStatusComponent();
        status->kept[kKeptModel2] = model2;
        status->kept[kKeptAnimSet] = animSet;
        status->kept[kKeptForce] = force;
    }
    // Returned even when no figure was made, so a slot of 0 or more doesn't prove that one stands
    // there; WarFigureExists does.
    return slot;
}

int CreateWarOfficerFigure(const vhgl::S_VECTOR4& at, float heading, int officer) {
    const int slot = WarFreeSlot();
    if (slot >= 0) (void)figures::CreateOfficerFigure(slot, officer, figures::GetOfficerMotionSet(officer), at, heading);
    return slot;
}

int CreateWarMountFigure(const vhgl::S_VECTOR4& at, float heading, int officer) {
    const int slot = WarFreeSlot();
    if (slot >= 0) (void)figures::CreateHorseFigure(slot, officer, at, heading);
    return slot;
}

void MountWarFigure(int mount, int rider) {
    // A figure is never attached to itself, and both must exist, so a creation that gave no figure
    // is harmless here.
    if (mount != rider && WarFigureExists(mount) && WarFigureExists(rider)) figures::AttachFigure(mount, rider, kWarSeatNode);
}

int CreateWarBannerFigure(const vhgl::S_VECTOR4& at, float heading, int officer, int force) {
    const int slot = WarFreeSlot();
    if (slot < 0) return -1;
    // The officer decides when one is given: with officer 5 and force 2 the banner takes officer
    // 5's force and the 2 is ignored. The force argument counts only for a negative officer.
    if (figures::CreateSmallFlagFigure(slot, at, heading) != nullptr) SetWarFigureForce(slot, officer >= 0 ? WarOfficerForce(officer) : force);
    return slot;
}

void RecolourWarBanner(int slot, int officer) { SetWarFigureForce(slot, WarOfficerForce(officer)); }

void SetWarFigureForce(int slot, int force) {
    CUnitMdStatusBase* status = WarStatusAt(slot);
    if (status == nullptr) return;
    // Figure kinds 7 and 8 are flags and need their design redrawn for the new force; for other
    // kinds the number is merely stored.
    if (status->figureKind == 7 || status->figureKind == 8) figures::SetFlagFigureDesign(slot, force, -1, 0);
    status->kept[kKeptForce] = force;
}

int GetWarFigureForce(int slot) {
    const CUnitMdStatusBase* status = WarStatusAt(slot);
    return status != nullptr ? status->kept[kKeptForce] : -1;
}

int CreateWarShipFigure(const vhgl::S_VECTOR4& at, float heading, int troopKind, int model, int side) {
    const int slot = WarFreeSlot();
    // The side is handed on as a yes or no for side 0, and the one model number serves for both
    // model arguments.
    if (slot >= 0) (void)figures::CreateShipOfficerFigure(slot, side == 0, troopKind, model, model, at, heading);
    return slot;
}

int CreateWarCrewFigure(int ship, int point, int model, int side) {
    CUnitDataBase* carrier = WarFigureAt(ship);
    // The ship is checked before a slot is sought, because the position and heading below are read
    // from it.
    if (carrier == nullptr) return -1;
    const int slot = WarFreeSlot();
    if (slot < 0) return -1;
    const CUnitMdPositionBase* on = carrier->GetPositionComponent();
    // The crew figure starts at the ship's own position and heading, and AttachFigure then ties it
    // to the given point.
    SUnitFigureDesc desc = figures::FigureDescAt(kWarKindCrew, slot, on->position, on->angles.y);
    desc.troopKind = 0;
    desc.modelId = desc.textureId = model;
    desc.weapon = kWarWeaponSpear;
    desc.side = side;
    if (WarCreate(desc) != nullptr) figures::AttachFigure(ship, slot, point);
    return slot;
}

int CreateWarUnitPiece(const vhgl::S_VECTOR4& at, float heading, int leader, int markerKind) {
    const int slot = WarFreeSlot();
    // The marker is written into the new figure's status, so it is set only when the piece was
    // really made.
    if (slot >= 0 && figures::CreateKomaFigure(slot, at, heading) != nullptr) SetWarUnitPieceMarker(slot, leader, markerKind);
    return slot;
}

void SetWarUnitPieceMarker(int slot, int leader, int markerKind) {
    CUnitMdStatusBase* status = WarStatusAt(slot);
    if (status == nullptr) return;
    // A new face gives the piece's old slot back first.
    if (CFlagTextureManager* flags = GetFlagTextureManager(); flags != nullptr && status->GetTextureSlot() >= 0)
        flags->ReleasePiece(status->GetTextureSlot());
    // The key is set after the old texture slot was released, since that slot is read from the
    // same status. The force is then taken from the leader, and a leader outside the officer range
    // stores -1.
    status->SetPieceKey(leader, markerKind, 0, 0);
    status->kept[kKeptForce] = WarOfficerForce(leader);
}

int CreateWarHeikiFigure(const vhgl::S_VECTOR4& at, float facing, int heikiKind, int model, bool rolling) {
    const int slot = WarFreeSlot();
    if (slot < 0) return -1;
    // The position is copied with its fourth component forced to 1, whatever the caller passed.
    SUnitFigureDesc desc = figures::FigureDescAt(rolling ? kWarKindRolling : kWarKindHeiki, slot, {at.x, at.y, at.z, 1.0f}, facing);
    desc.troopKind = heikiKind;
    desc.modelId = desc.textureId = model;
    desc.weapon = -1;
    // The parameter set must follow the kind chosen above: 3 goes with rolling, 5 with placed.
    desc.paramIndex = rolling ? 3 : 5;
    desc.side = 1;
    desc.motionSet = 2;
    (void)WarCreate(desc);
    return slot;
}

int CreateWarCampFlagFigure(const vhgl::S_VECTOR4& at, float facing, int side, int pose) {
    const int slot = WarFreeSlot();
    if (slot < 0) return -1;
    SUnitFigureDesc desc = figures::FigureDescAt(kWarKindCamp, slot, at, facing);
    // Any side other than 0 counts as 1, in step with the texture choice below.
    desc.side = side == 0 ? 0 : 1;
    desc.troopKind = pose;
    desc.modelId = kWarCampBearerModel;
    desc.textureId = side == 0 ? kWarCampOwnTexture : kWarCampOtherTexture;
    desc.paramIndex = 0;
    desc.weapon = kWarCampFirstWeapon + pose;
    (void)WarCreate(desc);
    return slot;
}

void SetWarFigureStatusFlags(int slot, int flags) {
    // Replaces the whole set of flags. To add one, read the old value and combine: selected (1)
    // with own side (8) is stored as 9.
    if (CUnitMdStatusBase* status = WarStatusAt(slot)) status->kept[kKeptFlags] = flags;
}

int GetWarFigureStatusFlags(int slot) {
    const CUnitMdStatusBase* status = WarStatusAt(slot);
    return status != nullptr ? status->kept[kKeptFlags] : 0;
}

void SetWarFigureReduced(int slot, bool reduced) { WarSetHidden(slot, kWarHiddenReduced, reduced); }

bool IsWarFigureReduced(int slot) {
    const CUnitMdStatusBase* status = WarStatusAt(slot);
    return status != nullptr && (status->hidden & kWarHiddenReduced) != 0;
}

// The stored bit means hidden, so the argument is turned round. Showing a figure leaves the
// reduced-detail bit alone.
void SetWarFigureVisible(int slot, bool visible) { WarSetHidden(slot, kWarHiddenShown, !visible); }

bool IsWarFigureVisible(int slot) {
    const CUnitMdStatusBase* status = WarStatusAt(slot);
    return status != nullptr && (status->hidden & kWarHiddenShown) == 0;
}

int GetWarFigureModel2(int slot) {
    const CUnitMdStatusBase* status = WarStatusAt(slot);
    return status != nullptr ? status->kept[kKeptModel2] : -1;
}

int GetWarFigureAnimSet(int slot) {
    const CUnitMdStatusBase* status = WarStatusAt(slot);
    return status != nullptr ? status->kept[kKeptAnimSet] : 0;
}

void ReleaseWarFigure(int slot) {
    // The index is checked before it reaches the manager, so releasing -1 does nothing.
    if (figures::CUnitModelManager* manager = figures::GetUnitModelManager(); manager != nullptr && IsWarFigureSlot(slot))
        manager->DestroyFigureAt(slot);
}
