// The side score of a battle base (see side_score.h).
#include "battle/side_score.h"

#include <algorithm>
#include <cstddef>

#include "battle/battle_records.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "data/game.h"
#include "march/battlefield.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "stage/battle_cells.h"

namespace {

namespace sbase = battle_base_field;

constexpr int kScoreBases = 500;
constexpr int kScoreUnits = 1000;
constexpr int kScoreTroopKinds = 40;
constexpr int kScoreFortTownCategory = 4;
constexpr int kScoreTrainingCap = 3000;

// The cast to unsigned lets one comparison reject both ends: -1 becomes a huge number and fails
// like 500 does. Callers get null for such an index.
const CBattleBase* ScoreBase(int base) {
    return static_cast<unsigned>(base) < static_cast<unsigned>(kScoreBases) ? &GetGameData().battleBases[static_cast<std::size_t>(base)]
                                                                             : nullptr;
}

// The siege's two marks on the defenders: the walls' damage halved, then the gate broken.
bool IsFirstSiegeFlagSet(const CBattleBase& base) { return sbase::GetHalving(base) != 0; }
bool IsSecondSiegeFlagSet(const CBattleBase& base) { return sbase::GetGateBroken(base) != 0; }

// The start holder (1 side 0, 2 side 1) the base's stage gives camp n; -1 for none.
int StageCampStart(const CBattleBase& base, unsigned camp) {
    // A negative stage id means the base has no stage, and -1 matches neither side's start value.
    const int stage = sbase::GetStageId(base);
    return stage >= 0 ? battle_cells::GetStageCampState(stage, static_cast<int>(camp)) : -1;
}

// The troop class 0-2 of the troop kind by its type byte; -1 for another type or kind.
int TroopClass(int troopKind) {
    if (troopKind < 0 || troopKind >= kScoreTroopKinds) return -1;
    const int type = GetGameData().heikas[static_cast<std::size_t>(troopKind)].attr[0];
    return type <= 2 ? type : -1;
}

// The town term: 200, 500 or 10000 for each fortified town of the city, by the town kind's level.
int FortifiedTowns(int city) {
    if (city < 0) return 0;
    const CGame& game = GetGameData();
    int sum = 0;
    for (const CTown& town : game.towns) {
        // The town's code is used as an index into the town kinds, so it has to be checked before
        // the lookup below.
        if (ReadCityId(town.cityId) != city || town.scenarioCode >= CTownKind::kCount) continue;
        const CTownKind& kind = game.townKinds[town.scenarioCode];
        if (kind.codeA != kScoreFortTownCategory) continue;
        // Levels other than 0, 1 and 2 add nothing. Two towns of level 0 and one of level 1 give
        // 200 + 200 + 500 = 900.
        if (kind.codeB == 0) sum += 200;
        else if (kind.codeB == 1) sum += 500;
        else if (kind.codeB == 2) sum += 10000;
    }
    return sum;
}

bool IsClassZero(int officer) {
    const CBushou* record = FindBushou(officer);
    return record != nullptr && record->kind == 0;
}

// Any of the city's governor, the corps leader over the unit's leader and the ruler of the
// city's force has officer class 0.
bool HasLeadership(const CButai& unit) {
    const CCity* city = FindCity(ReadCityId(unit.cityId));
    if (city != nullptr && IsClassZero(ReadBushouId(city->taishuId))) return true;
    const CGundan* corps = FindBushouGundan(FindBushou(unit.GetBushouId(0)));
    if (corps != nullptr && IsClassZero(ReadBushouId(corps->leaderId))) return true;
    const CGundan* cityCorps = city != nullptr ? FindGundan(ReadGundanId(city->gundanId)) : nullptr;
    const CForce* force = cityCorps != nullptr ? FindForce(ReadForceId(cityCorps->forceId)) : nullptr;
    return force != nullptr && IsClassZero(ReadBushouId(force->rulerId));
}

}  // namespace

int CountSideOuterCampsKept(int base, int side) {
    const CBattleBase* record = ScoreBase(base);
    if (record == nullptr || (side != 0 && side != 1) || sbase::GetStageId(*record) < 0) return 0;
    int n = 0;
    // Starts at 2, so holding camps 0 and 1 earns nothing, although CountSideCampsLost does count
    // their loss.
    for (unsigned camp = 2; camp < 8; ++camp) {
        const int start = StageCampStart(*record, camp);
        if (start == side + 1 && sbase::GetCampState(*record, camp) == start) ++n;
    }
    return n;
}

int CountSideCampsLost(int base, int side) {
    const CBattleBase* record = ScoreBase(base);
    if (record == nullptr || (side != 0 && side != 1) || sbase::GetStageId(*record) < 0) return 0;
    int n = 0;
    for (unsigned camp = 0; camp < 8; ++camp) {
        const int start = StageCampStart(*record, camp);
        // Sides are numbered 0 and 1 but holders 1 and 2, hence side + 1. Any state other than the
        // start holder counts as lost, not just the enemy's.
        if (start == side + 1 && sbase::GetCampState(*record, camp) != start) ++n;
    }
    return n;
}

// Adds up gains and losses separately and limits only the final sum, so a large gain can still
// offset a large loss. The unit is the preferred source of city and troop kind; the officer and
// troop kind stand in when no unit is found.
int ScoreBattleBaseSide(int base, int side, int butaiId, int officer, int troopKind) {
    int plus = 0;
    int minus = 0;
    if (const CBattleBase* record = ScoreBase(base)) {
        // Tested only when the base exists; with an unknown base the side is never looked at and
        // just the unit terms count.
        if (side != 0 && side != 1) return kSideScoreBase;
        if (sbase::GetCommanderLost(*record, side) != 0) minus += 2500;
        minus += 500 * sbase::GetDefectionCount(*record, side);
        // The camp terms count only while a war field exists; the other base terms apply without
        // one.
        if (GetWarField() != nullptr) {
            plus += 1000 * CountSideOuterCampsKept(base, side);
            minus += 1000 * CountSideCampsLost(base, side);
        }
        if (side == 0) {
            // The two marks don't add up: a broken gate costs 3000 in place of the 1500, and only
            // side 0 pays.
            if (IsSecondSiegeFlagSet(*record)) minus += 3000;
            else if (IsFirstSiegeFlagSet(*record)) minus += 1500;
        }
    }
    const CButai* unit = static_cast<unsigned>(butaiId) < static_cast<unsigned>(kScoreUnits) ? FindButai(butaiId) : nullptr;
    int city = -1;
    int kind = -1;
    if (unit != nullptr) {
        if (unit->counter == 0) minus += 7500;
        city = ReadCityId(unit->cityId);
        // From here on the unit's own values are used, even if the caller also passed an officer
        // and a troop kind.
        kind = unit->heikaId;
    } else if (const CBushou* leader = FindBushou(officer); leader != nullptr && troopKind >= 0 && troopKind < kScoreTroopKinds) {
        city = ReadCityId(leader->cityId);
        kind = troopKind;
    }
    const int troopClass = TroopClass(kind);
    // Each training point is worth 2 up to the cap, so this term gives at most 6000. For a city at
    // 2000, with one level 1 town and leadership, the gains are 4000 + 500 + 3000 = 7500.
    if (city >= 0 && troopClass >= 0) plus += 2 * std::min(GetCityJukurenById(city, troopClass), kScoreTrainingCap);
    // Also called with city -1, when neither source gave a city; the helper then returns 0.
    plus += FortifiedTowns(city);
    if (unit != nullptr && HasLeadership(*unit)) plus += 3000;
    return std::clamp(kSideScoreBase + plus - minus, kSideScoreMin, kSideScoreMax);
}

// Scores the unit for the current battle base. Officer and troop kind are passed as -1, so if the
// unit's id finds no record, the city, troop and leadership terms drop out and only the base terms
// remain.
int ScoreWarUnit(const CWarUnit* unit) {
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    const CBattleBase* base = GetCurrentBattleBase();
    if (butai == nullptr || base == nullptr) return 10000;
    return ScoreBattleBaseSide(battle_field::GetBattleBaseId(GetBattleRecord()), unit->side, butai->id, -1, -1);
}
