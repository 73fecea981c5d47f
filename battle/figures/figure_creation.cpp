// The manager's creation operations (officers, units, ships, flags, pieces and townsfolk into
// creation records) and its operations on a figure by slot.
#include <cmath>

#include "battle/battle_records.h"
#include "battle/figures/unit_model_manager.h"
#include "data/butai.h"
#include "data/bushou.h"
#include "rules/bushou_figures.h"
#include "rules/record_ids.h"

namespace figures {

namespace {

// Model, weapon and texture numbers used by the creation operations below; those shared by several
// of them are named here so that they stay in step.
constexpr int kFigureWeaponSpear = 11;
constexpr int kFigureWeaponBow = 13;
constexpr int kFigureModelInfantry = 38;
constexpr int kFigureModelCavalry = 39;
constexpr int kFigureModelHorse = 40;
constexpr int kFigureModelLargeFlag = 53;
constexpr int kFigureModelSmallFlag = 54;
constexpr int kFigureModelPiece = 55;
constexpr int kFigureModelDuelAnimal = 378;
// Map unit ids run from 0 to 999. The check comes before each FindButai call, so the lookup never
// sees an id outside that range.
constexpr int kFigureMapUnitLimit = 1000;
constexpr int kFigureLastAction = 49;
// The pick shape of HitTestFigure is an upright cylinder of this radius that stands on the
// figure's position and reaches the pick height above it.
constexpr float kFigurePickRadius = 450.0f;
constexpr float kFigurePickHeight = 720.0f;

// Every creation operation of this file ends here. Without a manager it gives null, which
// FigureSetAction accepts, so the two can be nested without a check between them.
CUnitDataBase* FigureCreate(const SUnitFigureDesc& desc) {
    CUnitModelManager* manager = GetUnitModelManager();
    return manager != nullptr ? manager->CreateFigure(desc) : nullptr;
}

// The first free slot, or -1 (no manager or a full table).
int FigureFreeSlot() {
    const CUnitModelManager* manager = GetUnitModelManager();
    return manager != nullptr ? manager->FindFreeSlot() : -1;
}

// Operations by slot fetch the figure anew on every call and keep no pointer, so a null result
// simply makes them do nothing or return their empty value.
CUnitDataBase* FigureAt(int slot) {
    const CUnitModelManager* manager = GetUnitModelManager();
    return manager != nullptr ? manager->GetFigure(slot) : nullptr;
}

// Takes null so that a failed creation or an empty slot needs no test at the call.
void FigureSetAction(CUnitDataBase* figure, int action) {
    if (figure != nullptr) figure->GetActionComponent()->SetActionKind(action);
}

// A flag of its kind and model (the parameter class is the kind), waving.
CUnitDataBase* FigureCreateFlag(int kind, int model, int slot, const vhgl::S_VECTOR4& position, float heading) {
    SUnitFigureDesc desc = FigureDescAt(kind, slot, position, heading);
    desc.modelId = desc.textureId = model;
    desc.paramIndex = kind;
    CUnitDataBase* figure = FigureCreate(desc);
    // When the creation fails this does nothing and the null goes on to the caller.
    FigureSetAction(figure, 4);
    return figure;
}

// The troop kind of a map unit: its first troop kind byte; -1 above unit 999.
int FigureUnitTroopKind(int unitId) {
    // An id out of range and an id without a record give the same -1, so callers can't tell the
    // two apart.
    if (unitId < 0 || unitId >= kFigureMapUnitLimit) return -1;
    const CButai* unit = FindButai(unitId);
    return unit != nullptr ? unit->heikaId : -1;
}

// Kinds 23, 24 and 25 give models 64, 65 and 66; any other kind, -1 included, gives 63. For kinds
// 22 to 25 this must agree with the ship branch of GetTroopFigureModel.
int FigureShipModel(int shipKind) {
    if (shipKind >= 23 && shipKind <= 25) return 64 + (shipKind - 23);
    return 63;
}

}  // namespace

// Fills what all kinds share and leaves the other fields at the defaults of SUnitFigureDesc, so a
// caller sets only what differs. The heading goes into the y angle; the x and z angles are zero,
// so a figure starts upright.
SUnitFigureDesc FigureDescAt(int kind, int slot, const vhgl::S_VECTOR4& position, float heading) {
    SUnitFigureDesc desc;
    desc.kind = kind;
    desc.slot = slot;
    desc.position = position;
    desc.angles = {0.0f, heading, 0.0f, 0.0f};
    return desc;
}

// The troop type tests run first, and only a kind that none of them claims reaches the ship range:
// 22 gives model 63 and 25 gives 66. Whatever is left falls back to the infantry model, so the
// result is a model number for any input.
int GetTroopFigureModel(int troopKind) {
    if (IsHeikaType0(troopKind)) return kFigureModelInfantry;
    if (IsHeikaType1(troopKind)) return kFigureModelCavalry;
    if (IsHeikaType2(troopKind)) return kFigureModelInfantry;
    if (troopKind >= 22 && troopKind <= 25) return 63 + (troopKind - 22);
    return kFigureModelInfantry;
}

// Build 7 gives set 0, builds 4 to 6 give set 1 and all others set 2, which is also the set a
// status component starts with.
int MotionSetOfBuild(int build) {
    if (build == 7) return 0;
    if (build >= 4 && build <= 6) return 1;
    return 2;
}

int GetOfficerMotionSet(int officer) {
    if (officer < 0 || officer >= kFigureOfficerLimit) return 2;
    const CBushou* record = FindBushou(officer);
    return MotionSetOfBuild(record != nullptr ? record->profileCodeA : 255);
}

// Weapon kinds 3 to 7 are class 1 for everyone. Kind 8 is class 1 as well, except for officer 635,
// who gets class 2. Other kinds are class 0 whoever the officer is.
int WeaponClassOf(int officer, int weaponKind) {
    if (weaponKind >= 3 && weaponKind <= 7) return 1;
    if (weaponKind == 8) return officer == 635 ? 2 : 1;
    return 0;
}

// Reads gear entry 1, whereas the creation operations put gear entry 0 into the descriptor's
// weapon, so the two values need not match.
int GetOfficerWeaponClass(int officer) { return WeaponClassOf(officer, GetBushouFigureGearAById(officer, 1)); }

// Horse textures start at 86 and the officer's gear value is added: a value of 3 gives 89. An
// officer out of range gets 86, the same as a value of 0.
int GetOfficerHorseTexture(int officer) {
    if (officer < 0 || officer >= kFigureOfficerLimit) return 86;
    return 86 + GetBushouFigureGearBById(officer);
}

CUnitDataBase* CreateOfficerFigure(int slot, int officer, int motionSet, const vhgl::S_VECTOR4& position, float heading) {
    // The only refusal made here; it comes before the record lookups below. The slot is the
    // caller's choice, unlike in the map operations, which look for a free one themselves.
    if (officer < 0 || officer >= kFigureOfficerLimit) return nullptr;
    SUnitFigureDesc desc = FigureDescAt(2, slot, position, heading);
    desc.modelId = GetBushouFigureKindById(officer, 0);
    desc.textureId = desc.modelId;
    desc.weapon = GetBushouFigureGearAById(officer, 0);
    desc.paramIndex = 1;
    desc.motionSet = motionSet;
    return FigureCreate(desc);
}

CUnitDataBase* CreateHorseFigure(int slot, int officer, const vhgl::S_VECTOR4& position, float heading) {
    SUnitFigureDesc desc = FigureDescAt(3, slot, position, heading);
    desc.modelId = kFigureModelHorse;
    // The officer number isn't checked in this operation: one out of range still yields a horse,
    // with the first texture.
    desc.textureId = GetOfficerHorseTexture(officer);
    desc.paramIndex = 2;
    return FigureCreate(desc);
}

CUnitDataBase* CreateShipOfficerFigure(int slot, bool flag, int troopKind, int model, int texture,
                                       const vhgl::S_VECTOR4& position, float heading) {
    SUnitFigureDesc desc = FigureDescAt(4, slot, position, heading);
    desc.troopKind = troopKind;
    desc.modelId = model;
    desc.textureId = texture;
    desc.paramIndex = 3;
    // The flag is turned round: true is side 0 and false is side 1.
    desc.side = flag ? 0 : 1;
    return FigureCreate(desc);
}

CUnitDataBase* CreateOneOnOneFigure(int slot, int model, int texture, const vhgl::S_VECTOR4& position, float heading,
                                    int motionSet, int duelColumn) {
    SUnitFigureDesc desc = FigureDescAt(12, slot, position, heading);
    desc.modelId = model;
    desc.textureId = texture;
    desc.paramIndex = 19;
    desc.motionSet = motionSet;
    // Duel figures are the one kind created here with a duel column; their motion set also comes
    // from the caller and isn't derived from the model.
    desc.duelColumn = duelColumn;
    return FigureCreate(desc);
}

// The flag has no design yet; SetFlagFigureDesign gives it one through the slot. The same holds
// for the small flag below.
CUnitDataBase* CreateLargeFlagFigure(int slot, const vhgl::S_VECTOR4& position, float heading) {
    return FigureCreateFlag(7, kFigureModelLargeFlag, slot, position, heading);
}

CUnitDataBase* CreateSmallFlagFigure(int slot, const vhgl::S_VECTOR4& position, float heading) {
    return FigureCreateFlag(8, kFigureModelSmallFlag, slot, position, heading);
}

// Unlike the flags, a piece gets no action here and keeps the one its creation leaves it with.
CUnitDataBase* CreateKomaFigure(int slot, const vhgl::S_VECTOR4& position, float heading) {
    SUnitFigureDesc desc = FigureDescAt(9, slot, position, heading);
    desc.modelId = desc.textureId = kFigureModelPiece;
    desc.paramIndex = 9;
    return FigureCreate(desc);
}

// Returns the slot, or -1 when none is free. The result of the creation itself isn't passed on, so
// code that needs the figure fetches it by slot and tests for null. The other map operations
// return their slot in the same way.
int CreateMapUnitFigure(const vhgl::S_VECTOR4& position, int unitId, float heading) {
    const int slot = FigureFreeSlot();
    if (slot < 0) return -1;
    SUnitFigureDesc desc = FigureDescAt(10, slot, position, heading);
    desc.troopKind = FigureUnitTroopKind(unitId);
    const bool cavalry = IsHeikaType1(desc.troopKind);
    desc.modelId = desc.textureId = cavalry ? kFigureModelCavalry : kFigureModelInfantry;
    // Types 0 and 1 carry the spear and type 2 the bow. Any other troop kind, such as the -1 of an
    // unknown unit, keeps the descriptor's default weapon.
    if (IsHeikaType0(desc.troopKind) || cavalry) {
        desc.weapon = kFigureWeaponSpear;
    } else if (IsHeikaType2(desc.troopKind)) {
        desc.weapon = kFigureWeaponBow;
    }
    desc.paramIndex = 11;
    (void)FigureCreate(desc);
    return slot;
}

int CreateMapOfficerFigure(const vhgl::S_VECTOR4& position, int officer, float heading) {
    const int slot = FigureFreeSlot();
    if (slot < 0) return -1;
    // Decides both lookups below, so that neither is made with a number out of range. An unknown
    // officer is still shown, as model 25 with weapon 0.
    const bool known = officer >= 0 && officer < kFigureOfficerLimit;
    SUnitFigureDesc desc = FigureDescAt(11, slot, position, heading);
    desc.modelId = desc.textureId = known ? GetBushouFigureKindById(officer, 0) : 25;
    desc.weapon = known ? GetBushouFigureGearAById(officer, 0) : 0;
    desc.paramIndex = 12;
    FigureSetAction(FigureCreate(desc), 5);
    return slot;
}

int CreateMapHorseFigure(const vhgl::S_VECTOR4& position, int paramIndex, float heading) {
    const int slot = FigureFreeSlot();
    if (slot < 0) return -1;
    SUnitFigureDesc desc = FigureDescAt(10, slot, position, heading);
    desc.modelId = desc.textureId = kFigureModelHorse;
    // The parameter class comes from the caller here, while the other map operations fix their
    // own.
    desc.paramIndex = paramIndex;
    (void)FigureCreate(desc);
    return slot;
}

int CreateShipFigure(const vhgl::S_VECTOR4& position, int shipKind, float heading) {
    const int slot = FigureFreeSlot();
    if (slot < 0) return -1;
    SUnitFigureDesc desc = FigureDescAt(10, slot, position, heading);
    desc.modelId = desc.textureId = FigureShipModel(shipKind);
    // Kinds 24 and 25 use parameter class 15 and all others 14, although kind 23 also has a model
    // of its own.
    desc.paramIndex = (shipKind == 24 || shipKind == 25) ? 15 : 14;
    (void)FigureCreate(desc);
    return slot;
}

int CreateMapArmyShipFigure(const vhgl::S_VECTOR4& position, int unitId, float heading) {
    if (unitId < 0 || unitId >= kFigureMapUnitLimit) return -1;
    const CButai* unit = FindButai(unitId);
    // An id in range without a record still gets a ship: kind -1 leads to model 63 and parameter
    // class 14. Only an id out of range creates nothing.
    return CreateShipFigure(position, unit != nullptr ? unit->kindId3 : -1, heading);
}

int CreateCityFlagFigure(const vhgl::S_VECTOR4& position, int a, float heading, int b) {
    const int slot = FigureFreeSlot();
    if (slot < 0) return -1;
    SUnitFigureDesc desc = FigureDescAt(7, slot, position, heading);
    desc.modelId = desc.textureId = kFigureModelLargeFlag;
    // Parameter class 17 differs from the figure kind 7, which is why FigureCreateFlag, where the
    // two are equal, isn't used here.
    desc.paramIndex = 17;
    FigureSetAction(FigureCreate(desc), 4);
    // Must follow the creation, because the design is set on the figure found in the slot.
    SetFlagFigureDesign(slot, a, b, 0);
    return slot;
}

int CreateTownsfolkFigure(const vhgl::S_VECTOR4& position, int kind, float heading) {
    const int slot = FigureFreeSlot();
    if (slot < 0) return -1;
    SUnitFigureDesc desc = FigureDescAt(10, slot, position, heading);
    int model = 68;
    // Kinds 0 to 20 give models 67 to 87 and kind 22 gives 89: kind 5, for example, is 67 + 5 =
    // 72. Kind 21 would land on 88 but takes the horse model below. Anything else keeps 68, the
    // model of kind 1.
    if ((kind >= 0 && kind <= 20) || kind == 22) model = 67 + kind;
    if (kind == 21) model = kFigureModelHorse;
    desc.modelId = desc.textureId = model;
    desc.paramIndex = 16;
    FigureSetAction(FigureCreate(desc), 5);
    return slot;
}

// Sets the whole pose: the x and z angles go back to zero whatever they were.
void SetFigurePose(int slot, const vhgl::S_VECTOR4& position, float heading) {
    if (CUnitDataBase* figure = FigureAt(slot)) figure->SetPose(position, vhgl::S_VECTOR4{0.0f, heading, 0.0f, 0.0f});
}

// Keeps the position but, like SetFigurePose, clears the x and z angles along with setting the
// heading.
void SetFigureHeading(int slot, float heading) {
    if (CUnitDataBase* figure = FigureAt(slot))
        figure->SetPose(figure->GetPositionComponent()->position, vhgl::S_VECTOR4{0.0f, heading, 0.0f, 0.0f});
}

void SetFigureVisible(int slot, bool visible) {
    // The status stores the opposite sense: 0 shows the figure and 1 hides it.
    if (CUnitDataBase* figure = FigureAt(slot)) figure->GetStatusComponent()->hidden = visible ? 0 : 1;
}

// Sets the action even when the figure already has it, and leaves the motion time alone.
// StartFigureAction is the variant that avoids both.
void PlayFigureAction(int slot, int action) {
    if (action > kFigureLastAction) return;
    FigureSetAction(FigureAt(slot), action);
}

void StartFigureAction(int slot, int action) {
    CUnitDataBase* figure = FigureAt(slot);
    if (figure == nullptr || action > kFigureLastAction) return;
    CUnitMdActionBase* actionComponent = figure->GetActionComponent();
    // Asking again for the current action changes nothing, so the call can be repeated every frame
    // without setting the motion back to its start.
    if (actionComponent->GetActionKind() == action) return;
    actionComponent->SetActionKind(action);
    // Until the next frame switches the motion, the old motion's time must not count for the new one.
    figure->GetMotionComponent()->SetTime(0.0f);
}

int GetFigureAction(int slot) {
    CUnitDataBase* figure = FigureAt(slot);
    return figure != nullptr ? figure->GetActionComponent()->GetActionKind() : -1;
}

float GetFigureMotionFrame(int slot) {
    const CUnitDataBase* figure = FigureAt(slot);
    // The cast is needed because the component getter isn't const; nothing is changed. An empty
    // slot gives 0, the same as a motion at its first frame.
    return figure != nullptr ? const_cast<CUnitDataBase*>(figure)->GetMotionComponent()->GetTime() : 0.0f;
}

void SetFlagFigureDesign(int slot, int a, int b, int c) {
    CUnitDataBase* figure = FigureAt(slot);
    if (figure == nullptr) return;
    // The key must be in place before the texture is asked to refresh. On a status that isn't a
    // flag's, SetFlagKey does nothing and only the refresh request remains.
    figure->GetStatusComponent()->SetFlagKey(a, b, c);
    figure->GetModelComponent()->RequestTextureRefresh();
}

void AttachFigure(int parentSlot, int childSlot, int node) {
    CUnitDataBase* parent = FigureAt(parentSlot);
    CUnitDataBase* child = FigureAt(childSlot);
    // A figure can't be its own parent: the visibility test of AddFigureModels follows the parents
    // until it finds null and would never end.
    if (parent == nullptr || child == nullptr || parent == child) return;
    CUnitMdModelBase* childModel = child->GetModelComponent();
    // The duel animal's rider joins its collision scene, so that his cloth meets its shapes.
    if (parent->GetStatusComponent()->modelId == kFigureModelDuelAnimal) childModel->AddClothToScene(*parent->GetModelComponent());
    childModel->SetParent(parent->GetModelComponent(), node);
}

void DetachFigure(int slot) {
    CUnitDataBase* figure = FigureAt(slot);
    if (figure == nullptr) return;
    CUnitMdModelBase* model = figure->GetModelComponent();
    // Must come before SetParent clears the parent, since the cloth is removed from the scene of
    // that very model.
    if (model->IsInScene() && model->parent != nullptr) model->RemoveClothFromScene(*model->parent);
    model->SetParent(nullptr, -1);
}

void SetFigureWind(int slot, const vhgl::S_VECTOR4& wind) {
    if (CUnitDataBase* figure = FigureAt(slot)) figure->GetModelComponent()->SetWind(wind);
}

bool GetFigureNodeMatrix(vhgl::S_MATRIX* out, int slot, int node) {
    CUnitDataBase* figure = FigureAt(slot);
    if (figure == nullptr) return false;
    const CUnitMdModelBase* model = figure->GetModelComponent();
    // A figure without a body object or with nodes not yet ready gives false and leaves the output
    // untouched.
    if (!model->HasBodyObject() || !model->NodesReady()) return false;
    return model->GetNodeMatrix(node, out);
}

// Meets a ray with the figure's pick cylinder, first its wall and then, if the wall point is too
// high or too low, a cap. The direction need not have unit length, because distances along the ray
// are counted in multiples of it. The output may be null and is written only on a hit.
bool HitTestFigure(int slot, vhgl::S_VECTOR4* out, const vhgl::S_VECTOR4& origin, const vhgl::S_VECTOR4& direction) {
    CUnitDataBase* figure = FigureAt(slot);
    if (figure == nullptr) return false;
    const vhgl::S_VECTOR4 base = figure->GetPositionComponent()->position;
    // The side of the cylinder in the ground plane, then its height.
    const float ox = origin.x - base.x;
    const float oz = origin.z - base.z;
    // Coefficients of a t² + b t + c = 0 in the ground plane. From 1000 beside the figure, looking
    // straight at it with unit length: a = 1, b = -2000, c = 797500, so the root is 900 and t is
    // 550 or 1450, the near and far walls.
    const float a = direction.x * direction.x + direction.z * direction.z;
    const float b = 2.0f * (ox * direction.x + oz * direction.z);
    const float c = ox * ox + oz * oz - kFigurePickRadius * kFigurePickRadius;
    float t = -1.0f;
    // Zero means a vertical ray, which never crosses the wall and would divide by zero below.
    if (a > 0.0f) {
        const float d = b * b - 4.0f * a * c;
        if (d < 0.0f) return false;
        const float root = std::sqrt(d);
        const float near = (-b - root) / (2.0f * a);
        const float far = (-b + root) / (2.0f * a);
        // A negative near value means that the wall crossing lies behind the origin, as when the
        // ray starts inside the circle; then the far one counts. If both are behind, t stays
        // negative and the ray misses.
        t = near >= 0.0f ? near : far;
    } else if (c <= 0.0f) {
        // A vertical ray inside the circle starts with its own origin as the hit, and the height
        // test below moves it to a cap if needed. Outside the circle t keeps its -1 and misses.
        t = 0.0f;
    }
    if (t < 0.0f) return false;
    vhgl::S_VECTOR4 hit{origin.x + direction.x * t, origin.y + direction.y * t, origin.z + direction.z * t, 1.0f};
    if (hit.y < base.y || hit.y > base.y + kFigurePickHeight) {
        // A ray from above or below may enter through a cap.
        if (direction.y == 0.0f) return false;
        // Takes the plane on the side where the wall point fell outside: a point above the top is
        // tried against the top cap, 720 above the base.
        const float cap = hit.y < base.y ? base.y : base.y + kFigurePickHeight;
        const float tc = (cap - origin.y) / direction.y;
        if (tc < 0.0f) return false;
        hit = {origin.x + direction.x * tc, cap, origin.z + direction.z * tc, 1.0f};
        const float hx = hit.x - base.x;
        const float hz = hit.z - base.z;
        // The point on the cap's plane counts only within the circle; squares are compared to save
        // a root.
        if (hx * hx + hz * hz > kFigurePickRadius * kFigurePickRadius) return false;
    }
    if (out != nullptr) *out = hit;
    return true;
}

}  // namespace figures
