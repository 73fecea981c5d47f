// Stand-in until the soldiers of a battle unit are built (see provisional_war_sub_units.h).
#include "battle/provisional_war_sub_units.h"

#include "battle/provisional_unit_models.h"
#include "battle/war_unit.h"

// A null unit is ignored, and a repeated call leaves the count at 1.
void BuildWarUnitSubUnits(CWarUnit* unit, bool /*playerSide*/, bool /*ships*/) {
    if (unit != nullptr) unit->subUnitCount = 1;
}

void SetUnitFigureVisible(int figureId, bool visible) {
    // Without a model manager the call does nothing, the same as for an unknown id.
    CUnitModelManager* manager = GetUnitModelManager();
    if (CUnitModelManager::SMapFigure* figure = manager != nullptr ? manager->FindFigureForChange(figureId) : nullptr)
        figure->visible = visible;
}

bool IsUnitFigureVisible(int figureId) {
    const CUnitModelManager* manager = GetUnitModelManager();
    const CUnitModelManager::SMapFigure* figure = manager != nullptr ? manager->FindFigure(figureId) : nullptr;
    // A missing manager leaves the figure null, so it reads as hidden.
    return figure != nullptr && figure->visible;
}
