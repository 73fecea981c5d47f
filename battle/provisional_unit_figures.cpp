// Stand-in until the unit figures proper are built (see provisional_unit_figures.h).
#include "battle/provisional_unit_figures.h"

#include "battle/figures/unit_model_manager.h"
#include "battle/provisional_unit_figure_models.h"

namespace {

CMapFigureTable::SMapFigure* UnitFigureAt(int figureId) {
    CMapFigureTable* manager = GetMapFigureTable();
    return manager != nullptr ? manager->FindFigureForChange(figureId) : nullptr;
}

}  // namespace

void SetArmyFigurePose(int figureId, const vhgl::S_VECTOR4& point, float yaw) {
    CMapFigureTable::SMapFigure* figure = UnitFigureAt(figureId);
    if (figure == nullptr) return;
    figure->position = point;
    figure->heading = yaw;
    // The figure the unit-figure manager draws in the same slot follows; a rider sits above.
    vhgl::S_VECTOR4 drawn = point;
    if (figure->figureKind == kFigureKindOfficer) drawn.y += kUnitFigureSeatHeight;
    figures::SetFigurePose(figureId, drawn, yaw);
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
