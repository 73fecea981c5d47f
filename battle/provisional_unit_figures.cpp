// Stand-in until the unit figures proper are built (see provisional_unit_figures.h).
#include "battle/provisional_unit_figures.h"

#include <algorithm>
#include <cmath>

#include "data/game.h"
#include "rules/butai_values.h"
#include "rules/city_troop_types.h"
#include "rules/gunzei_rules.h"
#include "rules/record_ids.h"

namespace {

// The troop kind whose soldiers ride.
constexpr int kUnitFigureHorseKind = 1;

CMapFigureTable::SMapFigure* UnitFigureAt(int figureId) {
    CMapFigureTable* manager = GetMapFigureTable();
    return manager != nullptr ? manager->FindFigureForChange(figureId) : nullptr;
}

// A figure of the kind and model in the first free slot; its id or -1.
int MakeUnitFigure(const vhgl::S_VECTOR4& point, float yaw, int kind, int model, int force) {
    const int id = CreateMapFigure(point, force, yaw, -1);
    if (CMapFigureTable::SMapFigure* figure = UnitFigureAt(id)) {
        figure->figureKind = kind;
        figure->model = model;
    }
    return id;
}

// The force a unit's soldiers show: its army's when it marches, else its city's.
int UnitFigureForce(const CButai* unit) {
    if (unit == nullptr) return -1;
    if (const int army = GetGunzeiForceIdById(unit->gunzeiId); army >= 0) return army;
    return GetButaiForceId(unit);
}

int UnitFigureSoldierModel(const CButai* unit) {
    if (unit == nullptr || unit->heikaId >= CHeika::kCount) return kFigureModelFootSoldier;
    const CHeika& heika = GetGameData().heikas[unit->heikaId];
    return GetHeikaKind(&heika) == kUnitFigureHorseKind ? kFigureModelHorseSoldier : kFigureModelFootSoldier;
}

}  // namespace

void DestroyFigureIfAny(int figureId) {
    if (figureId == -1) return;
    if (CMapFigureTable* manager = GetMapFigureTable()) manager->DestroyFigure(figureId);
}

int CreateSoldierFigure(const vhgl::S_VECTOR4& point, int unitId, float yaw) {
    const CButai* unit = FindButai(unitId);
    const int id = MakeUnitFigure(point, yaw, kFigureKindSoldier, UnitFigureSoldierModel(unit), UnitFigureForce(unit));
    if (CMapFigureTable::SMapFigure* figure = UnitFigureAt(id)) figure->unit = unitId;
    return id;
}

int CreateArmyOfficerFigure(const vhgl::S_VECTOR4& point, int officerId, float yaw) {
    const CForce* force = FindBushouForce(FindBushou(officerId));
    const int id = MakeUnitFigure(point, yaw, kFigureKindOfficer, kFigureModelOfficer,
                                  force != nullptr && force->IsValid() ? static_cast<int>(force->id) : -1);
    if (CMapFigureTable::SMapFigure* figure = UnitFigureAt(id)) figure->officer = officerId;
    return id;
}

int CreateMountFigure(const vhgl::S_VECTOR4& point, int parameter, float yaw) {
    const int id = MakeUnitFigure(point, yaw, kFigureKindMount, kFigureModelMount, -1);
    if (CMapFigureTable::SMapFigure* figure = UnitFigureAt(id)) figure->parameter = parameter;
    return id;
}

int CreateBoatFigure(const vhgl::S_VECTOR4& point, int type, float yaw) {
    const int id = MakeUnitFigure(point, yaw, kFigureKindMount, kFigureModelBoat, -1);
    if (CMapFigureTable::SMapFigure* figure = UnitFigureAt(id)) figure->parameter = type;
    return id;
}

int CreateUnitBoatFigure(const vhgl::S_VECTOR4& point, int unitId, float yaw) {
    const CButai* unit = FindButai(unitId);
    const int type = unit != nullptr ? unit->kindId3 : kFigureBoatType;
    int model = kFigureModelBoat;
    if (type == 23) model = kFigureModelBoat23;
    if (type == 24) model = kFigureModelBoat24;
    if (type == 25) model = kFigureModelBoat25;
    const int id = MakeUnitFigure(point, yaw, kFigureKindMount, model, -1);
    if (CMapFigureTable::SMapFigure* figure = UnitFigureAt(id)) {
        figure->parameter = type;
        figure->unit = unitId;
    }
    return id;
}

int CreateCommanderFlagFigure(const vhgl::S_VECTOR4& point, float yaw) {
    return MakeUnitFigure(point, yaw, kFigureKindCommanderFlag, kFigureModelCommanderFlag, -1);
}

int CreateForceFlagFigure(const vhgl::S_VECTOR4& point, float yaw) {
    return MakeUnitFigure(point, yaw, kFigureKindForceFlag, kFigureModelForceFlag, -1);
}

void SetArmyFigurePose(int figureId, const vhgl::S_VECTOR4& point, float yaw) {
    CMapFigureTable::SMapFigure* figure = UnitFigureAt(figureId);
    if (figure == nullptr) return;
    figure->position = point;
    figure->heading = yaw;
}

void SetFigureMotion(int figureId, int motion) {
    if (motion < 0 || motion > kFigureMotionLast) return;
    if (CMapFigureTable::SMapFigure* figure = UnitFigureAt(figureId)) figure->motion = motion;
}

void SetFigureForce(int figureId, int forceId, float yaw, int variant) {
    CMapFigureTable::SMapFigure* figure = UnitFigureAt(figureId);
    if (figure == nullptr) return;
    figure->force = forceId;
    figure->heading = yaw;
    figure->variant = variant;
}

void MountFigure(int mountId, int riderId, int seat) {
    if (mountId == riderId) return;
    CMapFigureTable::SMapFigure* mount = UnitFigureAt(mountId);
    CMapFigureTable::SMapFigure* rider = UnitFigureAt(riderId);
    if (mount == nullptr || rider == nullptr) return;
    // A rider moving to another mount leaves the old one, and a mount takes one rider.
    if (CMapFigureTable::SMapFigure* old = UnitFigureAt(rider->mount)) old->rider = -1;
    if (CMapFigureTable::SMapFigure* old = UnitFigureAt(mount->rider)) old->mount = -1;
    mount->rider = riderId;
    rider->mount = mountId;
    rider->seat = seat;
}

void SetFigureScale(int figureId, float scale) {
    CMapFigureTable::SMapFigure* figure = UnitFigureAt(figureId);
    if (figure == nullptr) return;
    figure->scale = std::isnan(scale) ? 0.0f : std::clamp(scale, 0.0f, 1.0f);
}

bool HitTestArmyFigure(int figureId, const SScreenPoint& /*point*/, const SFigurePickRay& ray) {
    CMapFigureTable* manager = GetMapFigureTable();
    const CMapFigureTable::SMapFigure* figure = manager != nullptr ? manager->FindFigure(figureId) : nullptr;
    if (figure == nullptr || figure->releaseMarked || figure->scale <= 0.0f) return false;
    // The ray against the box standing on the figure's point, slab by slab.
    const float half = kFigurePickWidth * 0.5f * figure->scale;
    const float lo[3] = {figure->position.x - half, figure->position.y, figure->position.z - half};
    const float hi[3] = {figure->position.x + half, figure->position.y + kFigurePickHeight * figure->scale,
                         figure->position.z + half};
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    float enter = 0.0f;
    float leave = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(direction[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / direction[axis];
        float t1 = (hi[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}
