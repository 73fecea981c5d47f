// Stand-in until the battle screen and its unit figures are built (see provisional_battle_figures.h).
#include "battle/provisional_battle_figures.h"

#include <cstdint>

#include "battle/battle_records.h"
#include "battle/figures/figure_kinds.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/provisional_unit_figure_models.h"
#include "battle/provisional_unit_figures.h"
#include "battle/provisional_unit_models.h"
#include "rules/bushou_getters.h"

namespace {

int g_battleFigureDetailCondition = 0;
// Officer ids stop below it.
constexpr int kBattleFigureOfficers = 1300;

// The setters below go through this lookup and test for null, so a call without a table or for a
// figure that is not found changes nothing.
CMapFigureTable::SMapFigure* BattleFigureAt(int figure) {
    CMapFigureTable* manager = GetMapFigureTable();
    return manager != nullptr ? manager->FindFigureForChange(figure) : nullptr;
}

int BattleFigureOfficerForce(int officer) {
    // The range is tested before the cast, which would turn the -1 of "no officer" into
    // 4294967295. Ids outside 0-1299 get force -1.
    return officer >= 0 && officer < kBattleFigureOfficers ? GetBushouForceIdById(static_cast<std::uint32_t>(officer)) : -1;
}

// The figure the unit-figure manager draws for a battle figure of the table: in the same slot, a
// plain figure of the model (its texture the model's own) that becomes a billboard when far.
void MirrorBattleFigure(int id, const vhgl::S_VECTOR4& at, float heading, int model, int force) {
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    // A failed creation (negative id) or a manager without a pool leaves the figure in the table
    // alone, undrawn by this manager.
    if (manager == nullptr || id < 0 || !manager->HasPool()) return;
    SUnitFigureDesc desc;
    desc.kind = 0;
    // The table's id doubles as the slot, so both sides name the figure by one number.
    desc.slot = id;
    desc.modelId = model;
    desc.textureId = model;
    desc.position = at;
    desc.angles = {0.0f, heading, 0.0f, 0.0f};
    desc.side = force;
    (void)manager->CreateFigure(desc);
}

int MakeBattleFigure(const vhgl::S_VECTOR4& at, float heading, int kind, int model, int force, int officer) {
    const int id = CreateMapFigure(at, force, heading, officer);
    // CreateMapFigure takes neither kind nor model, so they are written into the new entry
    // afterwards. The id is handed on as it came, and callers must expect a negative one.
    if (CMapFigureTable::SMapFigure* f = BattleFigureAt(id)) {
        f->figureKind = kind;
        f->model = model;
    }
    return id;
}

}  // namespace

int CreateBattleSoldierFigure(const vhgl::S_VECTOR4& at, float heading, int model, int model2, int animSet, int force) {
    const int id = MakeBattleFigure(at, heading, kFigureKindSoldier, model, force, -1);
    MirrorBattleFigure(id, at, heading, model, force);
    // The second model and the animation set are kept in the table entry only; the mirrored figure
    // is made from the first model.
    if (CMapFigureTable::SMapFigure* f = BattleFigureAt(id)) {
        f->model2 = model2;
        f->animSet = animSet;
    }
    return id;
}

int CreateBattleOfficerFigure(const vhgl::S_VECTOR4& at, float heading, int officer) {
    // The force is worked out from the officer, so an id outside the officer range still makes a
    // figure, with force -1.
    const int id = MakeBattleFigure(at, heading, kFigureKindOfficer, kFigureModelOfficer, BattleFigureOfficerForce(officer), officer);
    if (id >= 0 && figures::GetUnitModelManager() != nullptr && figures::GetUnitModelManager()->HasPool()) {
        // The officer in his own model, seated on the mount he rides.
        vhgl::S_VECTOR4 seat = at;
        // Only the drawn figure is raised to the seat; the table entry keeps the ground position
        // it was created with.
        seat.y += kUnitFigureSeatHeight;
        // When the officer's own figure cannot be made, a plain one of the common officer model
        // takes its slot at the same seat height.
        if (figures::CreateOfficerFigure(id, officer, figures::GetOfficerMotionSet(officer), seat, heading) == nullptr)
            MirrorBattleFigure(id, seat, heading, kFigureModelOfficer, BattleFigureOfficerForce(officer));
    }
    return id;
}

int CreateBattleMountFigure(const vhgl::S_VECTOR4& at, float heading) {
    // A mount belongs to no force and no officer, hence the two -1. The table entry is made even
    // when there is no pool to draw from.
    const int id = MakeBattleFigure(at, heading, kFigureKindMount, kBattleFigureModelMount, -1, -1);
    if (id >= 0 && figures::GetUnitModelManager() != nullptr && figures::GetUnitModelManager()->HasPool())
        (void)figures::CreateHorseFigure(id, -1, at, heading);
    return id;
}

int CreateBattleBannerFigure(const vhgl::S_VECTOR4& at, float heading, int officer, int force) {
    // The officer's force goes before the force given, and officer 0 counts as an officer. The
    // passed force is used only for a negative officer; an id of 1300 or more gives -1, not the
    // passed force.
    const int colours = officer >= 0 ? BattleFigureOfficerForce(officer) : force;
    const int id = MakeBattleFigure(at, heading, kBattleFigureKindBanner, kBattleFigureModelBanner, colours, officer);
    MirrorBattleFigure(id, at, heading, kBattleFigureModelBanner, colours);
    return id;
}

int CreateBattleShipFigure(const vhgl::S_VECTOR4& at, float heading, int model, int force) {
    // Ships get a table entry only; no figure is mirrored for them, nor for crews and flags.
    return MakeBattleFigure(at, heading, kBattleFigureKindShip, model, force, -1);
}

int CreateBattleCrewFigure(int ship, int point, int model, int force) {
    const CMapFigureTable::SMapFigure* s = BattleFigureAt(ship);
    if (s == nullptr) return -1;
    // Position and heading are copied out before the crew figure is created, since the creation
    // works on the same table that s points into. s is not used after it.
    const vhgl::S_VECTOR4 at = s->position;
    const float heading = s->heading;
    const int id = MakeBattleFigure(at, heading, kBattleFigureKindCrew, model, force, -1);
    if (CMapFigureTable::SMapFigure* f = BattleFigureAt(id)) {
        // The crew starts at the ship's own position; ship and point record where it belongs.
        // DetachBattleCrewFigure sets both back to -1.
        f->ship = ship;
        f->attachPoint = point;
    }
    return id;
}

int CreateBattleFlagFigure(const vhgl::S_VECTOR4& at, float facing, int side, int pose) {
    // Side 0 takes model 166, every other side 167. The figure is filed under the soldier kind,
    // with neither force nor officer; its side is kept in variant.
    const int id = MakeBattleFigure(at, facing, kFigureKindSoldier, side == 0 ? 166 : 167, -1, -1);
    if (CMapFigureTable::SMapFigure* f = BattleFigureAt(id)) {
        f->model2 = 38;
        f->parameter = pose;
        // The flag motions follow on from 11: pose 0 plays 11, pose 2 plays 13.
        f->motion = 11 + pose;
        f->variant = side;
    }
    return id;
}

void DetachBattleCrewFigure(int crew) {
    if (CMapFigureTable::SMapFigure* f = BattleFigureAt(crew)) {
        // Only the link is cut; the figure keeps the position and heading stored in its entry.
        f->ship = -1;
        f->attachPoint = -1;
    }
}

void SetBattleFigureAnimState(int figure, int state) {
    if (CMapFigureTable::SMapFigure* f = BattleFigureAt(figure)) f->animState = state;
}

void SetBattleFigureStatusFlags(int figure, int flags) {
    if (CMapFigureTable::SMapFigure* f = BattleFigureAt(figure)) f->statusFlags = flags;
}

void SetBattleFigureReduced(int figure, bool reduced) {
    if (CMapFigureTable::SMapFigure* f = BattleFigureAt(figure)) f->reduced = reduced;
}

void SetBattleFigureAction(int figure, int action) {
    if (CMapFigureTable::SMapFigure* f = BattleFigureAt(figure)) f->action = action;
}

void RecolourBattleBanner(int figure, int officer) {
    if (CMapFigureTable::SMapFigure* f = BattleFigureAt(figure)) {
        f->officer = officer;
        // Officer and force change together so that they cannot disagree; an officer outside the
        // id range leaves the banner with force -1.
        f->force = BattleFigureOfficerForce(officer);
    }
}

void ResetBattleFigureComponents(int figure) {
    if (CMapFigureTable::SMapFigure* f = BattleFigureAt(figure)) {
        // Clears the state, flags and action alone; the reduced switch, the motion and the models
        // stay.
        f->animState = 0;
        f->statusFlags = 0;
        f->action = 0;
    }
}

void ReleaseBattleFigure(int figure) {
    CMapFigureTable* manager = GetMapFigureTable();
    if (manager == nullptr) return;
    // With deferred release the entry keeps its state, flags and action. Otherwise they are
    // cleared first, while the figure can still be looked up by its id.
    if (!manager->deferredRelease) ResetBattleFigureComponents(figure);
    manager->DestroyFigure(figure);
}

int GetBattleCameraDetailCondition() { return g_battleFigureDetailCondition; }
void SetBattleCameraDetailCondition(int condition) { g_battleFigureDetailCondition = condition; }
