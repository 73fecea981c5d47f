// The set-up of a battle from two armies (see battle_setup.h).
#include "march/battle_setup.h"

#include <algorithm>
#include <array>
#include <vector>

#include "battle/battle_records.h"
#include "battle/side_score.h"
#include "data/battle_base.h"
#include "data/battle_house_kind.h"
#include "data/battle_stage.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/city.h"
#include "data/city_taikyuu.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gate.h"
#include "data/gunzei.h"
#include "data/heika.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/map_army_index.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_relations.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "rules/butai_values.h"
#include "rules/gunzei_rules.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "stage/battle_cells.h"
#include "stage/routes/battle_helpers.h"

namespace {

namespace bf = battle_base_field;

// Troops above this count as 30000, both in a side's starting amount and when the unit order is
// compared.
constexpr int kTroopsCap = 30000;
constexpr int kScoreCap = 20000;

// The field stages of the seven map areas; -1 for none.
constexpr std::array<std::array<int, 3>, 7> kAreaStages = {{
    {60, 61, 62}, {63, 64, 65}, {66, 67, -1}, {68, 69, 70}, {71, 72, 73}, {74, 75, -1}, {76, 77, -1},
}};

// Null for an empty slot, an id out of range or an invalid unit. Several callers dereference the
// result at once, which holds because they tested the same id earlier.
CButai* ButaiOf(int unitId) {
    if (unitId < 0 || unitId >= CButai::kCount) return nullptr;
    CButai& unit = GetGameData().butais[static_cast<std::size_t>(unitId)];
    return unit.IsValid() ? &unit : nullptr;
}

int Today() { return GetGameData().GetDayCount(); }

// The table's value is cut to what a record can store. Kind 0 serves the two main camps, kind 1
// the stage's further camps.
int HouseDurability(unsigned kind) { return std::min<int>(GetGameData().battleHouseKinds[kind].value, CBattleBase::kTaikyuuMax); }

// The army's units appended to the side's free slots in the order of the army's slots.
void FillSide(CBattleBase& record, int side, const CGunzeiFunc& army) {
    const CGunzei* source = army.GetRecord();
    if (source == nullptr) return;
    auto& slots = record.butaiId[static_cast<std::size_t>(side)];
    unsigned next = 0;
    while (next < slots.size() && slots[next] >= 0 && slots[next] < CButai::kCount) ++next;
    // Writing starts at the first free slot and runs on without looking at the slots behind it, so
    // the filled slots must form an unbroken run from slot 0. Units that find no slot left are
    // dropped, and invalid ids use none up.
    for (const std::uint16_t unit : source->butaiId) {
        if (next >= slots.size()) break;
        if (unit >= CButai::kCount) continue;
        slots[next++] = static_cast<std::int16_t>(unit);
    }
}

// Both armies must be non-null. They become members of the battlefield as well as filling the
// slots, since later steps such as Reform find the armies through the member list and not through
// the record.
void PlaceSides(CBattleBase& record, CBattlefield& battlefield, CGunzeiFunc* side0, CGunzeiFunc* side1) {
    battlefield.AddMember(side0, 0);
    battlefield.AddMember(side1, 1);
    FillSide(record, 0, *side0);
    FillSide(record, 1, *side1);
}

void SetMainCamps(CBattleBase& record) {
    record.SetTaikyuu(0, HouseDurability(0));
    record.SetTaikyuu(1, HouseDurability(0));
}

// Camp states from the stage; camps 2-7 that the stage gives get the camp durability.
void SetStageCamps(CBattleBase& record, int stage) {
    // A state outside 0 to 2 means the stage does not give this camp, and it is left alone. Camps
    // 0 and 1 keep the durability from SetMainCamps, and camps 8 to 11 receive a state but no
    // durability.
    for (unsigned camp = 0; camp < 12; ++camp) {
        const int state = battle_cells::GetStageCampState(stage, static_cast<int>(camp));
        if (state < 0 || state > 2) continue;
        bf::SetCampState(record, camp, state);
        if (camp >= 2 && camp < 8) record.SetTaikyuu(camp, HouseDurability(1));
    }
}

// Gives 0 for an unknown stage, so that the callers' wall steps do nothing when no stage was
// found.
int StageWallParts(int stage) {
    if (stage < 0 || stage >= CBattleStage::kCount) return 0;
    return battle_stage_field::GetWallCount(GetGameData().battleStages[static_cast<std::size_t>(stage)]);
}

// The stage, place and camps of a battle at a city or gate; false for another place.
bool SetUpPlace(CBattleBase& record, const CPlaceFunc& place) {
    // The place index tells the kind: below 60 it is a city's own index, 360 to 379 is a gate
    // shifted by 360, so 365 is gate 5. Other places are refused before the record is touched.
    const int index = place.GetIndex();
    CGame& game = GetGameData();
    int stage = -1;
    if (index < 60) {
        CCity& city = game.cities[static_cast<std::size_t>(index)];
        stage = city.battleStageId < CBattleStage::kCount ? city.battleStageId : -1;
        const int parts = GetCityTaikyuuCount(&city);
        const int ceiling = GetCityTaikyuuLimit(&city);
        // This changes the city itself, not the record. Parts the city has are lowered to its
        // limit, and parts that only the stage has are set to 0. With four stage parts, three city
        // parts, a limit of 500 and stored values 700, 300 and 500, the result is 500, 300, 500
        // and 0.
        for (int i = 0; i < StageWallParts(stage); ++i) {
            const auto part = static_cast<unsigned>(i);
            (void)city.SetTaikyuu(part, i < parts ? std::min(city.GetTaikyuu(part), ceiling) : 0);
        }
    } else if (index >= 360 && index < 380) {
        CGate& gate = game.gates[static_cast<std::size_t>(index - 360)];
        stage = battle_cells::GetGateStageId(index - 360);
        if (StageWallParts(stage) > 0) gate.SetDurability(gate.GetDurability());
    } else {
        return false;
    }
    bf::SetStageId(record, stage);
    record.placeId = static_cast<std::int16_t>(index);
    SetMainCamps(record);
    SetStageCamps(record, stage);
    (void)PlaceBattleBaseHeiki(static_cast<int>(&record - GetGameData().battleBases.data()), true, -1, false);
    return true;
}

// The node kinds that SetUpField treats as road, where the terrain chooses the stage.
bool IsSpecialKind(const CNode* node) { return node->kind == 3 || node->kind == 4; }

// The place index stored in the army's record, or -1 without a record or when the value is 2500 or
// more.
int LastPlaceIndex(const CGunzeiFunc& army) {
    const CGunzei* record = army.GetRecord();
    return record != nullptr && record->placeIndex < 2500 ? record->placeIndex : -1;
}

// A battle away from a city or gate has three forms: both armies on special nodes, one of them on
// a road node, or neither. Without a current node for both armies nothing is placed and the sides
// stay empty.
void SetUpField(CBattleBase& record, CGunzeiFunc* a, CGunzeiFunc* b, CBattlefield& battlefield) {
    const CNode* na = a->GetCurrentNode();
    const CNode* nb = b->GetCurrentNode();
    if (na == nullptr || nb == nullptr) return;
    const auto special = [](const CNode* n) { return IsSpecialKind(n) || n->IsPlace380Node(); };
    // The test for special nodes is wider than the road test below, as it also takes place-380
    // nodes. Such a node facing a plain one is therefore no road battle and gets its stage from
    // the map area.
    if (special(na) && special(nb)) {
        PlaceSides(record, battlefield, a, b);
        bf::SetStageId(record, 86);
        record.placeId = static_cast<std::int16_t>(LastPlaceIndex(*b));
        SetMainCamps(record);
        record.code.fill(0xFF);
        return;
    }
    const bool road = IsSpecialKind(na) || IsSpecialKind(nb);
    int stage = 68;
    if (road) {
        // The army standing on the road node decides both place and terrain. Both cannot be on one
        // here, because that case has already returned.
        const CGunzeiFunc* at = IsSpecialKind(nb) ? b : a;
        record.placeId = static_cast<std::int16_t>(LastPlaceIndex(*at));
        switch (battle_cells::GetTerrainAt(at->Position().x, at->Position().z)) {
            case 1: stage = 87; break;
            case 5: stage = 88; break;
            case 4: stage = 89; break;
            default: stage = 86; break;
        }
    } else {
        const int area = battle_cells::GetAreaAt(a->Position().x, a->Position().z);
        if (area >= 0 && area < static_cast<int>(kAreaStages.size())) {
            const auto& row = kAreaStages[static_cast<std::size_t>(area)];
            // The -1 entries stand at the end of a row, so the count of real stages is also the
            // limit for the draw. The row 66, 67, -1 has a count of 2, and index 0 or 1 gives
            // stage 66 or 67. Outside the seven areas stage 68 stays.
            const int count = static_cast<int>(std::count_if(row.begin(), row.end(), [](int s) { return s >= 0; }));
            stage = row[static_cast<std::size_t>(std::clamp(DrawHourRandom(count), 0, count - 1))];
        }
        record.placeId = static_cast<std::int16_t>(na->IsTownNode() ? na->id : LastPlaceIndex(*b));
    }
    bf::SetStageId(record, stage);
    // Being smaller on either axis is enough for a to take side 0. With a at x 20, z 5 and b at x
    // 10, z 50, a still comes first because of z. Only when a is smaller on neither axis does b
    // get side 0.
    const bool aFirst = a->Position().x < b->Position().x || a->Position().z < b->Position().z;
    if (aFirst) PlaceSides(record, battlefield, a, b);
    else PlaceSides(record, battlefield, b, a);
    SetMainCamps(record);
    // Road battles have their codes filled with 0xFF and get no stage camps; area battles leave
    // the codes as they are and take the camps of the stage.
    if (road) record.code.fill(0xFF);
    else SetStageCamps(record, stage);
}

// The unit's start values on joining a side: morale, start day, the side's starting troops.
void StartUnit(CBattleBase* record, CBattleBase& target, int side, CButai& unit, int troopType) {
    const int score = ScoreBattleBaseSide(record != nullptr ? static_cast<int>(record - GetGameData().battleBases.data()) : -1, side, unit.id, -1, troopType);
    // A negative score is stored as 0, but one above 20000 is not cut: the unit keeps the value it
    // had.
    if (score <= kScoreCap) unit.thirdCount = static_cast<std::uint16_t>(std::max(score, 0));
    unit.extraWord = static_cast<std::uint16_t>(Today());
    target.AddSideAmount(side, std::min<int>(unit.troops, kTroopsCap));
}

bool IsPlayerBushouInButai(int unitId) { return IsPlayerBushouInButaiById(unitId); }

// True when the unit's first officer is the leader of its army. The test for a non-negative id
// keeps an empty officer slot from matching an army without a leader.
bool LeadsItsArmy(int unitId) {
    const CButai* unit = ButaiOf(unitId);
    if (unit == nullptr || unit->gunzeiId < 0 || unit->gunzeiId >= CGunzeiFunc::kCount) return false;
    const CGunzei& army = GetGameData().gunzeis[static_cast<std::size_t>(unit->gunzeiId)];
    return unit->bushouId[0] >= 0 && army.GetLeaderId() == unit->bushouId[0];
}

// Reads the first value when which is 1 and the second otherwise. A missing force on either side
// gives 0, which the callers take as no relation.
int DiploOf(const CForce* f, const CGunzeiFunc* army, int which) {
    const CForce* other = army->GetForce();
    if (f == nullptr || other == nullptr) return 0;
    return which == 1 ? f->GetDiploValue1(other->id) : f->GetDiploValue2(other->id);
}

// The forces of the side's filled slots, each once, in slot order.
std::vector<int> SideForces(const CBattleBase& record, int side) {
    std::vector<int> forces;
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        const int force = GetButaiForceIdById(record.GetSideButaiId(side, n));
        if (force >= 0 && std::find(forces.begin(), forces.end(), force) == forces.end()) forces.push_back(force);
    }
    return forces;
}

bool IsSlotFilled(const CBattleBase& record, int side, unsigned n) { return ButaiOf(record.GetSideButaiId(side, n)) != nullptr; }

// A ruler id of 1300 or more stands for no ruler.
bool HasRuler(const CForce* f) { return f != nullptr && f->rulerId < 1300; }

// The units of the candidates (sorted relative to the reference) into the side's free slots.
void FillJoiners(CBattlefield& battlefield, CBattleBase& record, int side, std::vector<CGunzeiFunc*> candidates,
                 CGunzeiFunc* reference, CGunzeiFunc* enemy) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [reference](const CGunzeiFunc* x, const CGunzeiFunc* y) { return CompareJoiningGunzei(x, y, reference); });
    std::vector<int> own;
    std::vector<int> others;
    for (const CGunzeiFunc* army : candidates) {
        const CGunzei* source = army->GetRecord();
        if (source == nullptr) continue;
        for (const std::uint16_t unit : source->butaiId) {
            if (ButaiOf(unit) == nullptr) continue;
            (army->GetForce() == reference->GetForce() ? own : others).push_back(unit);
        }
    }
    // Units of the reference's own force are sorted together across their armies, while the others
    // keep the order of the sorted armies. Own units 40 and 12 and others 7 and 3, with no player
    // or leader among them, fill the slots as 12, 40, 7, 3.
    std::stable_sort(own.begin(), own.end(), CompareJoiningButaiById);
    own.insert(own.end(), others.begin(), others.end());
    auto& slots = record.butaiId[static_cast<std::size_t>(side)];
    std::size_t next = 0;
    while (next < slots.size() && slots[next] >= 0 && slots[next] < CButai::kCount) ++next;
    for (const int unitId : own) {
        if (next >= slots.size()) break;
        if (record.FindButaiSide(unitId) < 2) continue;  // placed already
        CButai& unit = *ButaiOf(unitId);
        slots[next++] = static_cast<std::int16_t>(unitId);
        StartUnit(nullptr, record, side, unit, -1);
        CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(unit.gunzeiId));
        // An army with several units is registered and sent into battle once, with the first of
        // them that gets a slot. If it cannot be added as a member, it does not enter the battle
        // state either.
        if (!battlefield.FindMember(army) && battlefield.AddMember(army, side) != nullptr) army->EnterBattle(enemy);
    }
}

}  // namespace

// True when b is besieging a place of a's force and a is near that place. The siege target may be
// the place itself or the graph node it belongs to, so both are resolved to a place before the
// owner is compared.
bool IsBesiegingForceOf(const CGunzeiFunc* a, const CGunzeiFunc* b) {
    if (a == nullptr || b == nullptr || !b->IsActive() || b->CurrentState() != kStateSiege) return false;
    const STargetRef target = b->GetCurrentStateTarget();
    const CPlaceFunc* place = target.Kind() == TargetKind::Place ? target.GetPlace() : nullptr;
    if (place == nullptr && target.Kind() == TargetKind::GraphNode && target.GetNodePtr() != nullptr) place = target.GetNodePtr()->GetTarget();
    if (place == nullptr || place->GetForce() == nullptr || place->GetForce() != a->GetForce()) return false;
    return IsGunzeiNearPlace(place, a);
}

// The first case that fits wins: b besieging a place of a's force, then b near a city or gate of
// its own force, then the open field. In the first two the force that holds the place gets side 0,
// a for the siege and b for the home place.
void SetUpBattleBase(CBattleBase* record, CGunzeiFunc* a, CGunzeiFunc* b, CBattlefield& battlefield) {
    if (record == nullptr || a == nullptr || b == nullptr) return;
    bf::SetStartDay(*record, Today());
    if (IsBesiegingForceOf(a, b)) {
        const STargetRef target = b->GetCurrentStateTarget();
        const CPlaceFunc* place = target.Kind() == TargetKind::Place ? target.GetPlace() : nullptr;
        // The same lookup as in IsBesiegingForceOf, which has just succeeded, so the place is not
        // null when it is dereferenced below.
        if (place == nullptr && target.Kind() == TargetKind::GraphNode && target.GetNodePtr() != nullptr) place = target.GetNodePtr()->GetTarget();
        PlaceSides(*record, battlefield, a, b);
        record->code.fill(1);
        (void)SetUpPlace(*record, *place);
        return;
    }
    const CPlaceFunc* home = FindNearCityOrGatePlace(b);
    if (home != nullptr && home->IsActive() && home->GetForce() != nullptr && home->GetForce() == b->GetForce()) {
        PlaceSides(*record, battlefield, b, a);
        record->code.fill(1);
        (void)SetUpPlace(*record, *home);
        return;
    }
    SetUpField(*record, a, b, battlefield);
}

// The order matters: sides and stage first, then the start values, the nearby armies, the
// commanders, the gauges and alerts, and at last the unit order. The later steps read slots that
// the earlier ones fill.
void SetUpNewBattlefield(CBattlefield& battlefield, CGunzeiFunc* a, CGunzeiFunc* b) {
    CBattleBase* record = battlefield.GetBattleBase();
    if (record == nullptr) return;
    SetUpBattleBase(record, a, b, battlefield);
    const bool special = battlefield.IsStage86To89();
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        // Has to come before JoinNearbyArmies, because joining units get their start values in
        // FillJoiners; run afterwards, this loop would add their troops to the side a second time.
        // Stages 86 to 89 pass -1 instead of the unit's troop type.
        for (int side = 0; side < 2; ++side) {
            CButai* unit = ButaiOf(record->GetSideButaiId(side, n));
            if (unit != nullptr) StartUnit(record, *record, side, *unit, special ? -1 : unit->heikaId);
        }
    }
    JoinNearbyArmies(battlefield, a, b);
    CGame& game = GetGameData();
    for (int side = 0; side < 2; ++side) {
        // Chosen after the joining, so that the first officers of units that came to help are
        // considered too.
        std::vector<CBushou*> leaders;
        for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
            const CButai* unit = ButaiOf(record->GetSideButaiId(side, n));
            if (unit != nullptr && unit->bushouId[0] >= 0 && unit->bushouId[0] < CBushou::kCount) {
                leaders.push_back(&game.bushous[static_cast<std::size_t>(unit->bushouId[0])]);
            }
        }
        record->SetCommanderId(side, SelectTopBushou(leaders));
    }
    InitBattleGauges(record, GetPlayerForceId());
    const std::vector<int> side0 = SideForces(*record, 0);
    const std::vector<int> side1 = SideForces(*record, 1);
    // Called once in each direction, as the two lists of forces play different parts in the call.
    TriggerLinkedCityAlerts(record, side1, side0);
    TriggerLinkedCityAlerts(record, side0, side1);
    battlefield.BuildUnitOrder();
}

void JoinNearbyArmies(CBattlefield& battlefield, CGunzeiFunc* a, CGunzeiFunc* b) {
    CBattleBase* record = battlefield.GetBattleBase();
    if (record == nullptr || a == nullptr || b == nullptr) return;
    // The last slot alone tells whether a side is full, since up to here the slots have been
    // filled from the front without gaps.
    const auto full = [record](int side) { return record->GetSideButaiId(side, CBattleBase::kUnitSlots - 1) >= 0 &&
                                                  record->GetSideButaiId(side, CBattleBase::kUnitSlots - 1) < CButai::kCount; };
    if (full(0) && full(1)) return;
    const int side0Force = GetButaiForceIdById(record->GetSideButaiId(0, 0));
    // The sides may have been laid out with b first. The force of side 0's first unit settles it,
    // so that from here on a belongs to side 0 and b to side 1.
    if (a->GetForce() == nullptr || a->GetForce()->id != side0Force) std::swap(a, b);
    const CForce* fa = a->GetForce();
    const CForce* fb = b->GetForce();
    std::vector<CGunzeiFunc*> side0;
    for (CGunzeiFunc* x : a->friendlyContacts) {
        if (x == nullptr || !x->IsActive() || !b->IsActive()) continue;
        const CForce* fx = x->GetForce();
        if (fx == nullptr || fb == nullptr || fx == fb || !HasRuler(fx) || !HasRuler(fb)) continue;
        // To help side 0, x must be of another force than b, with both diplomacy values of b's
        // force towards it at 0. It must also be of a's force or have a value other than 0 with
        // it. Armies already engaged or in battle are passed over.
        if (DiploOf(fb, x, 1) != 0 || DiploOf(fb, x, 2) != 0) continue;
        if (fx != fa && DiploOf(fa, x, 1) == 0 && DiploOf(fa, x, 2) == 0) continue;
        if (x->CurrentState() == kStateEngage || x->CurrentState() == kStateInBattle) continue;
        side0.push_back(x);
    }
    FillJoiners(battlefield, *record, 0, side0, a, b);
    std::vector<CGunzeiFunc*> side1;
    for (CGunzeiFunc* x : b->friendlyContacts) {
        // Side 0 is filled before this search, so an army that has just joined it is found as a
        // member and cannot join side 1 as well. Unlike above, the choice rests on hostility:
        // against a and not against b.
        if (x == nullptr || battlefield.FindMember(x) || !AreTargetsHostile(x, a) || AreTargetsHostile(x, b)) continue;
        if (x->CurrentState() == kStateEngage || x->CurrentState() == kStateInBattle) continue;
        side1.push_back(x);
    }
    FillJoiners(battlefield, *record, 1, side1, b, a);
}

// On special stages the key comes from the unit's third kind, elsewhere from its troop type. A
// kind out of range gives 0 and so sorts last; larger codes are cut to 250.
int GetBattleUnitOrderKey(const CButai& unit, bool specialStage) {
    const int kind = specialStage ? unit.kindId3 : unit.heikaId;
    if (kind < 0 || kind >= CHeika::kCount) return 0;
    return std::min<int>(GetGameData().heikas[static_cast<std::size_t>(kind)].codeD, 250);
}

// The higher key goes first, then fewer troops, then side 0, and within side 0 the lower id. With
// equal keys, 32000 and 30000 troops tie because of the cap, and the side decides. Two units of
// side 1 that tie are equal here, so they keep the order in which they were listed.
bool CompareBattleUnitOrder(const SBattleUnitEntry& x, const SBattleUnitEntry& y, bool specialStage) {
    const int kx = GetBattleUnitOrderKey(*x.unit, specialStage);
    const int ky = GetBattleUnitOrderKey(*y.unit, specialStage);
    if (kx != ky) return kx > ky;
    const int tx = std::min<int>(x.unit->troops, kTroopsCap);
    const int ty = std::min<int>(y.unit->troops, kTroopsCap);
    if (tx != ty) return tx < ty;
    if (x.side == 0 && y.side == 1) return true;
    return x.side == 0 && y.side == 0 && x.unit->id < y.unit->id;
}

// Units with the player come first, then those that lead their army, then the lower id. This
// decides who gets a place when slots are short.
bool CompareJoiningButaiById(int x, int y) {
    const bool px = IsPlayerBushouInButai(x);
    const bool py = IsPlayerBushouInButai(y);
    if (px != py) return px;
    const bool lx = LeadsItsArmy(x);
    const bool ly = LeadsItsArmy(y);
    if (lx != ly) return lx;
    return x < y;
}

bool CompareJoiningGunzei(const CGunzeiFunc* x, const CGunzeiFunc* y, const CGunzeiFunc* reference) {
    const CForce* f = reference->GetForce();
    const bool ox = x->GetForce() == f;
    const bool oy = y->GetForce() == f;
    if (ox != oy) return ox;
    // The first diplomacy value outranks the second: an army with only the first set goes ahead of
    // one with only the second. Equal pairs fall through to the player's army and then to the
    // lower index.
    for (int which = 1; which <= 2; ++which) {
        const bool dx = DiploOf(f, x, which) != 0;
        const bool dy = DiploOf(f, y, which) != 0;
        if (dx != dy) return dx;
    }
    const bool px = IsPlayerInGunzei(x->GetRecord());
    const bool py = IsPlayerInGunzei(y->GetRecord());
    if (px != py) return px;
    return x->GetIndex() < y->GetIndex();
}

// Units are listed slot by slot with side 0 before side 1, and the stable sort keeps that order
// for equal units. The entries point into the game's unit table, so the list has to be rebuilt
// when the slots change.
void CBattlefield::BuildUnitOrder() {
    unitOrder.clear();
    const CBattleBase* record = GetBattleBase();
    if (record == nullptr) return;
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        for (int side = 0; side < 2; ++side) {
            if (CButai* unit = ButaiOf(record->GetSideButaiId(side, n))) {
                unitOrder.push_back(SBattleUnitEntry{unit, static_cast<std::uint8_t>(side), static_cast<std::uint8_t>(n), 0, 0});
            }
        }
    }
    const bool special = IsStage86To89();
    std::stable_sort(unitOrder.begin(), unitOrder.end(),
                     [special](const SBattleUnitEntry& x, const SBattleUnitEntry& y) { return CompareBattleUnitOrder(x, y, special); });
}

// Brings units of member armies that are not yet on a side into the free slots of a running
// battle, then refreshes acquaintances, commanders and alerts for what has changed.
void CBattlefield::Reform() {
    CBattleBase* record = GetBattleBase();
    if (record == nullptr) return;
    // Looks at every slot, unlike the test in JoinNearbyArmies, because a running battle may have
    // gaps in the middle.
    const auto full = [record](int side) {
        for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
            if (!IsSlotFilled(*record, side, n)) return false;
        }
        return true;
    };
    if (full(0) && full(1)) return;
    const bool warMode = (flags & kFlagWarMode) != 0;
    const int player = GetPlayerBushouId();
    std::vector<int> joining[2];
    std::vector<int> forces[2];
    CGunzeiFunc* first[2] = {nullptr, nullptr};
    std::vector<SBattlefieldMember*> members;
    // The members are copied first because RemoveMember changes the linked list that would
    // otherwise be walked at the same time.
    for (SBattlefieldMember* m = GetFirstMember(); m != nullptr; m = m->next) members.push_back(m);
    for (SBattlefieldMember* m : members) {
        CGunzeiFunc* army = m->army;
        if (army == nullptr || !army->IsActive()) continue;
        if (army->IsTravellingParty() || army->IsOutOfAction()) {
            RemoveMember(army);
            continue;
        }
        const int side = m->side;
        if (side > 1) continue;
        const bool fighting = army->CurrentState() == kStateInBattle || army->CurrentState() == kStateEngage;
        if (warMode && player >= 0 && IsPlayerInGunzei(army->GetRecord())) {
            // The player's army brings no units here (the battle mode places them), but it stays
            // the foe that a joining army of the other side goes into battle against: left out,
            // such an army would stay merely engaging, and the map would send it home from the
            // battle it has joined.
            if (fighting && first[side] == nullptr) first[side] = army;
            continue;
        }
        if (!fighting) continue;
        // The first fighting army of a side is the foe that armies joining the other side will
        // enter battle against.
        if (first[side] == nullptr) first[side] = army;
        for (const std::uint16_t unit : army->GetRecord()->butaiId) {
            // A unit already on either side is not collected again, which lets Reform run
            // repeatedly without placing a unit twice.
            if (ButaiOf(unit) == nullptr || record->FindButaiSide(unit) < 2) continue;
            joining[side].push_back(unit);
            const int force = GetButaiForceIdById(unit);
            if (force >= 0 && std::find(forces[side].begin(), forces[side].end(), force) == forces[side].end()) forces[side].push_back(force);
        }
    }
    // With nobody waiting, commanders, acquaintances and alerts stay as they were.
    if (joining[0].empty() && joining[1].empty()) return;
    for (auto& list : joining) std::stable_sort(list.begin(), list.end(), CompareJoiningButaiById);
    bool placed[2] = {false, false};
    std::size_t next[2] = {0, 0};
    for (unsigned j = 0; j < CBattleBase::kUnitSlots; ++j) {
        for (int side = 0; side < 2; ++side) {
            // A waiting unit is used up only when a free slot is met, so gaps are closed from the
            // front. If slots 0 and 2 are taken and units 9 and 14 wait in that order, 9 goes to
            // slot 1 and 14 to slot 3.
            if (IsSlotFilled(*record, side, j) || next[side] >= joining[side].size()) continue;
            CButai& unit = *ButaiOf(joining[side][next[side]++]);
            record->butaiId[static_cast<std::size_t>(side)][j] = static_cast<std::int16_t>(unit.id);
            StartUnit(nullptr, *record, side, unit, -1);
            flags |= kFlagReformed;
            placed[side] = true;
            CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(unit.gunzeiId));
            // The state test keeps an army from entering again with its second unit. Without a
            // fighting army on the other side there is no foe to pass, and the army stays in its
            // present state.
            if (army->CurrentState() != kStateInBattle && first[1 - side] != nullptr) army->EnterBattle(first[1 - side]);
        }
    }
    CGame& game = GetGameData();
    for (int side = 0; side < 2; ++side) {
        if (!placed[side]) continue;
        std::vector<CBushou*> officers;
        std::vector<CBushou*> leaders;
        const int commander = record->GetCommanderId(side);
        const int commanderForce = commander >= 0 ? GetBushouForceIdById(static_cast<std::uint32_t>(commander)) : -1;
        for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
            const CButai* unit = ButaiOf(record->GetSideButaiId(side, n));
            if (unit == nullptr) continue;
            for (const std::int16_t id : unit->bushouId) {
                if (id >= 0 && id < CBushou::kCount) officers.push_back(&game.bushous[static_cast<std::size_t>(id)]);
            }
            // A unit's first officer can take command only if the unit's city belongs to the force
            // of the present commander, so helpers from other forces do not take over the side.
            if (unit->bushouId[0] >= 0 && unit->bushouId[0] < CBushou::kCount && commanderForce >= 0 &&
                GetCityForceIdById(unit->cityId < CCity::kCount ? unit->cityId : -1) == commanderForce) {
                leaders.push_back(&game.bushous[static_cast<std::size_t>(unit->bushouId[0])]);
            }
        }
        MarkBushouListAcquainted(officers);
        // In war mode the commander already set stays, whoever has joined.
        if (!warMode) record->SetCommanderId(side, SelectTopBushou(leaders));
    }
    // These lists hold the forces of the units that were waiting, even those that found no slot,
    // and not those of the whole side as in SetUpNewBattlefield.
    TriggerLinkedCityAlerts(record, forces[0], forces[1]);
    TriggerLinkedCityAlerts(record, forces[1], forces[0]);
}
