// What the player sees of a formation: its soldier, rider, boat and flag figures in the
// unit-figure table, or its far marker; a travelling party's rider and flag; the sideways shift of
// formations standing together; and the stop of everything the formation shows and plays.
#include <algorithm>
#include <cmath>

#include "battle/figures/figure_kinds.h"
#include "battle/figures/figure_model.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/war_mode.h"
#include "data/force.h"
#include "engine/system/matrix.h"
#include "data/game.h"
#include "march/figures/formation_figures.h"
#include "march/figures/gunzei_formation.h"
#include "march/figures/gunzei_manager.h"
#include "march/figures/gunzei_squad.h"
#include "march/gunzei_func.h"
#include "march/map_army_index.h"
#include "march/road_graph.h"
#include "render/render_manager.h"
#include "rules/gunzei_rules.h"
#include "stage/camera/focus_moves.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_grid.h"

namespace {

constexpr int kFigLeaderIdLimit = 1300;
constexpr int kFigSquadsDrawn = 8;
constexpr int kFigPartyMountParameter = 10;
constexpr int kFigSquadMountParameter = 11;
constexpr int kFigBattleState = 13;
constexpr int kFigStandingState = 1;
constexpr int kFigBobBattleMaximum = 20;
constexpr float kFigDirectionLength = 32768.0f;
// Afloat soldiers take the special-figure type 3; on land the type is the formation's shape.
constexpr int kFigAfloatType = 3;

// The world offsets of formations 1-5 standing at one spot (x across, z along).
constexpr float kFigNeighbourShift[6][2] = {{0, 0}, {250, 0}, {-250, 0}, {0, -160}, {250, -160}, {-250, -160}};

// Figure motions: standing, walking and the battle stance.
constexpr int kFigMotionStand = 0;
constexpr int kFigMotionWalk = 1;
constexpr int kFigMotionBattle = 2;
// The boat of the plain type; the rider's seat on his mount, and how far above the mount's point
// he sits while the mount's model has no seat node.
constexpr int kFigBoatType = 22;
constexpr int kFigSeatNode = 13;
constexpr float kFigSeatHeight = 90.0f;
// The map units' figure kind and the boats' models.
constexpr int kFigMapUnitKind = 10;
constexpr int kFigFirstBoatModel = 63;
constexpr int kFigLastBoatModel = 66;

figures::CUnitModelManager* FigManager() { return figures::GetUnitModelManager(); }

void FigDestroy(std::int32_t& figure) {
    if (figure != -1) {
        if (figures::CUnitModelManager* manager = FigManager()) manager->DestroyFigureAt(figure);
    }
    figure = -1;
}

// The rider off his mount, then both gone: the rider never hangs on a mount that is no more.
void FigDestroyMounted(std::int32_t& mount, std::int32_t& rider) {
    if (rider != -1) figures::DetachFigure(rider);
    FigDestroy(rider);
    FigDestroy(mount);
}

// The rider's point on his mount.
vhgl::S_VECTOR4 FigSeat(vhgl::S_VECTOR4 point) {
    point.y += kFigSeatHeight;
    return point;
}

// A mount at the point with the rider on its back, each made where it is missing; or both posed.
void FigPlaceMounted(std::int32_t& mount, std::int32_t& rider, const vhgl::S_VECTOR4& point, float yaw, int parameter,
                     int officer) {
    if (mount != -1 && rider != -1) {
        figures::SetFigurePose(mount, point, yaw);
        figures::SetFigurePose(rider, FigSeat(point), yaw);
        return;
    }
    if (mount == -1) mount = figures::CreateMapHorseFigure(point, parameter, yaw);
    if (rider == -1) rider = figures::CreateMapOfficerFigure(FigSeat(point), officer, yaw);
    if (mount != -1 && rider != -1) figures::AttachFigure(mount, rider, kFigSeatNode);
}

// A flag on a pole in the first free slot in the force's colours: the commander's (a large flag
// keyed by the force and the officer) or the force's (a small flag); its slot, or -1.
int FigCreateFlag(bool commander, const vhgl::S_VECTOR4& point, float yaw, int force, int officer) {
    const figures::CUnitModelManager* manager = FigManager();
    const int slot = manager != nullptr ? manager->FindFreeSlot() : -1;
    if (slot < 0) return -1;
    const CUnitDataBase* flag = commander ? figures::CreateLargeFlagFigure(slot, point, yaw)
                                          : figures::CreateSmallFlagFigure(slot, point, yaw);
    if (flag == nullptr) return -1;
    figures::SetFlagFigureDesign(slot, force, commander ? officer : -1, 0);
    return slot;
}

// The figure's motion and its size (0-1).
void FigAnimate(int figure, int motion, float scale) {
    if (figure == -1) return;
    figures::PlayFigureAction(figure, motion);
    const figures::CUnitModelManager* manager = FigManager();
    if (CUnitDataBase* f = manager != nullptr ? manager->GetFigure(figure) : nullptr)
        f->GetModelComponent()->SetScale(scale);
}

// The soldier's display point in the world: the one kept while the point and the ground stay.
vhgl::S_VECTOR4 FigSoldierWorldPoint(CGunzeiSoldier& soldier, std::uint32_t ground) {
    if (soldier.keptGround != ground || !(soldier.keptPoint == soldier.displayPosition)) {
        GridToWorldPosition(&soldier.keptWorld, SGridPoint{soldier.displayPosition.x, soldier.displayPosition.z});
        soldier.keptPoint = soldier.displayPosition;
        soldier.keptGround = ground;
    }
    return soldier.keptWorld;
}

int FigForceOf(const CGunzeiFunc& army) {
    const CForce* force = army.GetForce();
    return force != nullptr ? force->id : -1;
}

// A force flag at the point, facing the yaw, in the army's colours; or the one there moved.
void FigPlaceForceFlag(std::int32_t& figure, const vhgl::S_VECTOR4& point, float yaw, int force) {
    if (figure != -1) {
        figures::SetFigurePose(figure, point, yaw);
        return;
    }
    figure = FigCreateFlag(false, point, yaw, force, -1);
}

bool FigWarModeBusy() {
    const CWarMode* war = GetWarMode();
    return war != nullptr && (war->state == kWarStateStart || war->state == kWarStateRun);
}

// The distance from the army to the city near it when that is a city's place; a negative value
// for none.
float FigCityDistance(const CGunzeiFunc& army) {
    const SIntVector at = army.Position();
    const CNode* city = FindNearGunzeiCity(&army, at.x, at.z);
    if (city == nullptr || !city->IsCityNode()) return -1.0f;
    const double dx = static_cast<double>(city->x) - at.x;
    const double dz = static_cast<double>(city->z) - at.z;
    return static_cast<float>(std::sqrt(dx * dx + dz * dz));
}

}  // namespace

float GetHeadingYaw(SIntVector heading) {
    const double x = heading.x;
    const double z = heading.z;
    const double length = std::sqrt(x * x + z * z);
    if (length == 0.0) return 0.0f;
    const double angle = std::acos(std::clamp(z / length, -1.0, 1.0));
    return static_cast<float>(x < 0.0 ? -angle : angle);
}

bool IsFigurePointAfloat(const vhgl::S_VECTOR4& point) {
    return GetTerrainCellHeight(point.x, point.z) > GetTerrainHeightAt(point.x, point.z);
}

bool IsPairedSoldier(int shape, int squadNumber, int soldierNumber) {
    switch (shape) {
        case 0:
            return squadNumber == 0 && soldierNumber == 14;
        case 1:
            return squadNumber == 4 && soldierNumber == 2;
        case 2:
            return squadNumber == 1 && soldierNumber == 14;
        default:
            return false;
    }
}

bool IsBoatSoldier(int squadNumber, int soldierNumber) {
    return (squadNumber == 0 && soldierNumber == 7) || (squadNumber == 1 && soldierNumber >= 0 && soldierNumber <= 4) ||
           (squadNumber == 2 && soldierNumber >= 10 && soldierNumber <= 14);
}

bool IsBoatFigure(int figureId) {
    const figures::CUnitModelManager* manager = FigManager();
    CUnitDataBase* figure = manager != nullptr && figureId >= 0 ? manager->GetFigure(figureId) : nullptr;
    if (figure == nullptr) return false;
    const CUnitMdStatusBase* status = figure->GetStatusComponent();
    return status->figureKind == kFigMapUnitKind && status->modelId >= kFigFirstBoatModel &&
           status->modelId <= kFigLastBoatModel;
}

void ShiftNeighbourFormation(const CGunzeiFormation* formation, float angle, vhgl::S_VECTOR4* point) {
    if (formation == nullptr || point == nullptr) return;
    const int n = formation->neighbourNumber;
    if (n < 1 || n > 5) return;
    const float dx = kFigNeighbourShift[n][0];
    const float dz = kFigNeighbourShift[n][1];
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    point->x += dz * s + dx * c;
    point->z += dz * c - dx * s;
}

// ---------------------------------------------------------------------------------------------
// The figures of a visible formation

void CGunzeiFormation::DrawFigures() {
    vhgl::S_MATRIX m = vhgl::MatrixIdentity();
    m.m[3][0] = worldPosition.x;
    m.m[3][1] = worldPosition.y;
    m.m[3][2] = worldPosition.z;
    const float s = HasValidArmy() ? scale * kArmyFigureScale : scale;
    if (bob.maximum == kFigBobBattleMaximum && bob.value != 0) {
        const auto k = static_cast<int>(s * 32.0f * static_cast<float>(bob.value) / 20.0f);
        if (k != 0) {
            // k map units along the display heading.
            m.m[3][0] += static_cast<float>(displayHeading.x) / kFigDirectionLength * static_cast<float>(k) * kGridUnit;
            m.m[3][2] += static_cast<float>(displayHeading.z) / kFigDirectionLength * static_cast<float>(k) * kGridUnit;
        }
    }
    if (GetFigureFadeAlpha(*this) == 0) return;
    const float yaw = GetHeadingYaw(displayHeading);
    if ((flags & formation_flag::kHidden) != 0 || army == nullptr) return;
    const CGunzei* record = army->GetRecord();
    if (record == nullptr) return;
    if (detail == 0) {
        GetGunzeiManager().DrawGunzeiMarker(army);
    } else if (detail == 1) {
        if (army->IsTravellingParty()) {
            DrawTravellerFigure(yaw, record, m);
        } else {
            DrawSquadFigures(yaw, record);
        }
    }
}

// A travelling party: its officer on a mount (or in a boat on water) with its force's flag; near
// a city it shrinks, and at the city only the flag stays.
void CGunzeiFormation::DrawTravellerFigure(float yaw, const CGunzei* record, const vhgl::S_MATRIX& matrix) {
    if (record == nullptr || army == nullptr || record->leaderId >= kFigLeaderIdLimit) return;
    flags &= static_cast<std::uint16_t>(~formation_flag::kNearCity);
    vhgl::S_VECTOR4 point{matrix.m[3][0], matrix.m[3][1], matrix.m[3][2], 1.0f};
    const float windYaw = GetSeasonalHeading();
    const int force = FigForceOf(*army);
    std::int32_t& mount = soldierFigures[0];
    std::int32_t& rider = pairedFigure;
    std::int32_t& flag = specialFigures[0];

    float x = 1.0f;
    bool atCity = false;
    const float d = FigCityDistance(*army);
    if (d >= 0.0f && d < kCityApproach) {
        flags |= formation_flag::kNearCity;
        x = d <= 1.0f ? 0.0f : std::clamp(d / kCityApproach, 0.0f, 1.0f);
        atCity = x == 0.0f;
    }
    if (atCity) {
        FigDestroyMounted(mount, rider);
        if (IsMapFocusMoving() && army->CurrentState() == kFigStandingState) {
            FigDestroy(flag);
            return;
        }
        FigPlaceForceFlag(flag, point, windYaw, force);
        return;
    }

    if (IsFigurePointAfloat(point)) {
        if (!IsBoatFigure(mount)) FigDestroyMounted(mount, rider);
        if (mount == -1) {
            mount = figures::CreateShipFigure(point, kFigBoatType, yaw);
        } else {
            figures::SetFigurePose(mount, point, yaw);
        }
    } else {
        if (IsBoatFigure(mount)) FigDestroy(mount);
        FigPlaceMounted(mount, rider, point, yaw, kFigPartyMountParameter, record->leaderId);
        point.y += kPartyFlagRaise;
    }
    FigPlaceForceFlag(flag, point, windYaw, force);

    const int motion = displayPosition != previousPosition ? kFigMotionWalk : kFigMotionStand;
    for (const std::int32_t figure : {mount, rider}) FigAnimate(figure, motion, x);
}

// An army: a figure for each soldier of its squads (boats for a few of them on water), the
// leader on a mount, and its flags; near a city the figures go unless the player is in the army,
// whose figures shrink instead.
void CGunzeiFormation::DrawSquadFigures(float yaw, const CGunzei* record) {
    if (record == nullptr || army == nullptr || record->leaderId >= kFigLeaderIdLimit) return;
    const float cityDistance = FigCityDistance(*army);
    const int unit = FindBushouInGunzei(record, record->leaderId);
    const bool playerIn = IsPlayerInGunzei(record);
    const bool battleStance = army->CurrentState() == kFigBattleState;
    const float windYaw = GetSeasonalHeading();
    const SFormationSlot* slot = formationSlot != kNoFormationSlot ? GetFormationSlotByIndex(formationSlot) : nullptr;
    if (slot == nullptr) return;
    const std::uint32_t ground = GroundStamp();

    int squadNumber = 0;
    for (const CGunzeiSquad* squad = slot->head; squad != nullptr && squadNumber < kFigSquadsDrawn;
         squad = squad->next, ++squadNumber) {
        const float angle = GetHeadingYaw(squad->displayHeading);
        int soldierNumber = 0;
        for (CGunzeiSoldier* soldier = squad->FirstSoldier();
             soldier != nullptr && soldierNumber < static_cast<int>(kSoldiersPerSquad);
             soldier = soldier->next, ++soldierNumber) {
            vhgl::S_VECTOR4 w = FigSoldierWorldPoint(*soldier, ground);
            ShiftNeighbourFormation(this, angle, &w);
            flags &= static_cast<std::uint16_t>(~formation_flag::kNearCity);
            float f = 1.0f;
            if (cityDistance >= 0.0f && cityDistance < kCityApproach) {
                flags |= formation_flag::kNearCity;
                f = cityDistance <= 1.0f || !playerIn ? 0.0f : cityDistance / kCityApproach;
            }
            const float figureYaw = f > 0.0f ? yaw : windYaw;
            const bool afloat = (soldier->flags & soldier_flag::kAfloat) != 0;
            const bool paired = IsPairedSoldier(shape, squadNumber, soldierNumber);
            UpdateSpecialFigure(figureYaw, f, paired, afloat ? kFigAfloatType : shape, squadNumber, soldierNumber, w);

            std::int32_t& figure = soldierFigures[squadNumber * kSoldiersPerSquad + soldierNumber];
            if (f <= 0.0f) {
                if (paired) FigDestroyMounted(figure, pairedFigure);
                FigDestroy(figure);
                continue;
            }
            if (afloat) {
                if ((soldier->flags & soldier_flag::kBoat) == 0) {
                    soldier->flags |= soldier_flag::kBoat;
                    if (paired) FigDestroyMounted(figure, pairedFigure);
                    FigDestroy(figure);
                }
                if (figure != -1) {
                    figures::SetFigurePose(figure, w, figureYaw);
                } else if (squadNumber == 0 && soldierNumber == 7) {
                    figure = figures::CreateMapArmyShipFigure(w, unit, figureYaw);
                } else if (IsBoatSoldier(squadNumber, soldierNumber)) {
                    figure = figures::CreateShipFigure(w, kFigBoatType, figureYaw);
                }
            } else {
                if ((soldier->flags & soldier_flag::kBoat) != 0) {
                    soldier->flags &= static_cast<std::uint8_t>(~soldier_flag::kBoat);
                    if (paired) FigDestroyMounted(figure, pairedFigure);
                    FigDestroy(figure);
                }
                if (paired) {
                    FigPlaceMounted(figure, pairedFigure, w, figureYaw, kFigSquadMountParameter, record->leaderId);
                } else if (figure == -1) {
                    figure = figures::CreateMapUnitFigure(w, unit, figureYaw);
                } else {
                    figures::SetFigurePose(figure, w, figureYaw);
                }
            }
            const int motion = (soldier->flags & soldier_flag::kMoving) != 0 ? kFigMotionWalk
                               : battleStance                                 ? kFigMotionBattle
                                                                              : kFigMotionStand;
            FigAnimate(figure, motion, f);
            if (paired) FigAnimate(pairedFigure, motion, f);
        }
    }
}

// The flags carried by a few soldiers: the commander's below zoom level 4, the force's only at
// the nearest zoom.
void CGunzeiFormation::UpdateSpecialFigure(float yaw, float /*scale*/, bool /*leader*/, int type, int squadNumber,
                                           int soldierNumber, const vhgl::S_VECTOR4& point) {
    if (FigWarModeBusy() || army == nullptr) return;
    const int zoom = GetStage().cameraCtrl.ZoomLevel();
    int special = -1;
    bool commander = false;
    if (squadNumber == 1 && type == kFigAfloatType && soldierNumber == 7) {
        special = 1;
    } else if (squadNumber == 2 && type == 1 && soldierNumber == 14) {
        special = 0;
        commander = true;
    } else if (squadNumber == 2 && (type == 0 || type == kFigAfloatType) && soldierNumber == 7) {
        special = type == 0 ? 1 : 2;
    } else if ((squadNumber == 0 && type == 0 && soldierNumber == 14) || (squadNumber == 3 && soldierNumber == 7)) {
        special = 0;
        commander = true;
    } else {
        return;
    }
    std::int32_t& figure = specialFigures[special];
    if (commander ? zoom >= 4 : zoom != 0) {
        FigDestroy(figure);
        return;
    }
    if (figure != -1) {
        figures::SetFigurePose(figure, point, yaw);
        return;
    }
    const CGunzei* record = army->GetRecord();
    figure = FigCreateFlag(commander, point, yaw, FigForceOf(*army), record != nullptr ? record->leaderId : -1);
}

// ---------------------------------------------------------------------------------------------
// Everything stopped

void CGunzeiFormation::StopAll() {
    StopFormationMarchSound(this);
    StopGroundEffect();
    if (pairedFigure != -1) figures::DetachFigure(pairedFigure);
    for (std::int32_t& figure : soldierFigures) FigDestroy(figure);
    FigDestroy(pairedFigure);
    for (std::int32_t& figure : specialFigures) FigDestroy(figure);
    for (CEffectSlot*& slot : effectSlots) ReleaseEffectSlot(slot);
    StopSounds();
}
