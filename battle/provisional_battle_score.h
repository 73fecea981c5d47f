// Stand-in until the battle core is built.
// What the battle set-up on the map asks of the battle core, until it is built. The
// score of a side's unit is the value last set (by a test), 20001 at first, which leaves a
// unit's morale as it is; the siege weapons of a battle record are not filled.
#pragma once

class CBattleBase;
class CButai;

// The starting morale of the unit on the side of the record (null: no record); officer -1 none,
// troop type -1 none.
[[nodiscard]] int ScoreBattleBaseSide(const CBattleBase* record, int side, const CButai* unit, int officer, int troopType);
void SetBattleBaseSideScore(int score);

// The siege weapons of the record, for a place when the flag is set.
void SetUpBattleBaseWeapons(CBattleBase* record, bool forPlace, const CButai* unit);

// The merit of a side's slot for damage dealt and taken: counted until the battle core is built.
void CreditDamageDealt(int side, int slot, int damage);
void ChargeDamageTaken(int side, int slot, int damage);
struct SBattleMeritCalls {
    int dealt = 0;
    int taken = 0;
};
[[nodiscard]] SBattleMeritCalls& GetBattleMeritCalls();

// The retreat of a beaten unit and the victory reward of a winning slot (10 victory points,
// at most 65535): counted until the battle core is built.
void ApplyButaiRetreat(CBattleBase* record, CButai* unit);
void AwardVictorySlot(int unitId, int side, CBattleBase* record, int slot);
// The merit of a unit for its army's gain in a town battle.
void AwardTownBattleMerit(int unitId, int share);
struct SBattleOutcomeCalls {
    int retreats = 0;
    int awards = 0;
    int townMerits = 0;
};
[[nodiscard]] SBattleOutcomeCalls& GetBattleOutcomeCalls();
