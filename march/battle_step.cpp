// The hourly battle on the map: one unit of each battlefield acts an hour, in the order of
// action, against an enemy camp, wall, siege weapon or unit.
#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/battle_rewards.h"
#include "battle/battle_records.h"
#include "battle/tactic_fields.h"
#include "data/battle_base.h"
#include "data/battle_house_kind.h"
#include "data/battle_stage.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/tactics.h"
#include "march/battle_setup.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/march_hour.h"
#include "march/figures/gunzei_manager.h"
#include "march/road_graph.h"
#include "march/target_ref.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/butai_defeat.h"
#include "rules/butai_values.h"
#include "rules/random.h"
#include "sound/sound_entry.h"
#include "stage/routes/battle_helpers.h"
#include "stage/core/stage.h"
#include "stage/core/play_services.h"

namespace {

namespace bf = battle_base_field;

// The damage formulas count no more than 30000 troops, and Wound writes no more than that back for
// either troops or wounded.
constexpr int kStepTroopsCap = 30000;
constexpr int kCueZoom = 4;        // cues and camp sounds only below this zoom level
constexpr int kFigureCueZoom = 3;  // tactic and camp cues on the figures only below this one
constexpr int kSceneOnPlace = 1;   // the camera shows a place
constexpr int kCampFallSe = 905;
constexpr int kClashSe = 904;
constexpr int kBattleEffect = 243;
constexpr int kFieldEffect = 10;
constexpr int kHitEffect = 5;
constexpr std::uint32_t kFigureCharging = 0x08;
// The system texts over the figure of an army that destroyed a camp.
constexpr int kWallFallLabel = 1551;
constexpr int kMainCampFallLabel = 1552;
constexpr int kCampFallLabel = 1553;

// Gives null for a unit outside the army range as well as for an army that has no figure, so
// callers test the pointer before they use it.
CGunzeiFormation* FigureOf(const CButai& unit) {
    return unit.gunzeiId >= 0 && unit.gunzeiId < CGunzeiFunc::kCount ? GetGunzeiFunc(static_cast<std::uint32_t>(unit.gunzeiId))->figure : nullptr;
}

// The army's battle sound at its figure, while the figure is shown and its last one has ended.
void PlayArmyBattleSound(const CGunzeiFunc& army, int se) {
    if (IsFormationShown(army.figure)) army.figure->PlayBattleSe(se);
}
// The largest value a std::uint16_t holds; AddCounter stops there.
constexpr int kCounterCap = 65535;

int Capped(int v, int cap) { return std::min(v, cap); }

int LeaderOf(const CButai& unit) { return unit.bushouId[0] >= 0 ? unit.bushouId[0] : -1; }
// The cap shapes only the draws' key. LowerMorale and the threshold in ActUnit read thirdCount
// itself.
int Morale(const CButai& unit) { return Capped(unit.thirdCount, 20000); }
int Day() { return GetGameData().GetDayCount(); }

// A draw keyed by the acting unit and one extra key.
int Draw(int n, const CButai& unit, int extra = 0) { return SeededRandom(n, 1, Morale(unit), Day(), LeaderOf(unit), extra, 0); }

// Entries are blanked in place, with a null unit or side 2, when their unit is routed or removed.
// Test this before touching entry.unit or indexing by entry.side.
bool CanAct(const SBattleUnitEntry& e) { return e.unit != nullptr && e.side < 2 && e.unit->gunzeiId >= 0 && e.unit->gunzeiId < CGunzeiFunc::kCount; }

int WallPartsOf(int stage) {
    if (stage < 0 || stage >= CBattleStage::kCount) return 0;
    return battle_stage_field::GetWallCount(GetGameData().battleStages[static_cast<std::size_t>(stage)]);
}

// The full strength against which ActUnit measures its three-tenths limit for the main camps.
int MainCampDurability() { return std::min<int>(GetGameData().battleHouseKinds[0].value, CBattleBase::kTaikyuuMax); }

// The sum is made as an int and limited before it is narrowed: 65000 + 1000 stores 65535, where a
// plain 16-bit addition would wrap to 464.
void AddCounter(std::uint16_t& counter, int d) { counter = static_cast<std::uint16_t>(std::min(counter + d, kCounterCap)); }

// Null for side 2 or a slot outside the record, so a caller skips the tally instead of writing
// past the arrays.
BattleTally* TallyOf(CBattleBase& base, int side, int slot) {
    if (side < 0 || side > 1 || slot < 0 || slot >= static_cast<int>(CBattleBase::kUnitSlots)) return nullptr;
    return &base.tally[static_cast<std::size_t>(side)][static_cast<std::size_t>(slot)];
}

// The unit loses troops, gains wounded.
void Wound(CButai& unit, int damage) {
    // A unit of 300 that takes 500 ends at 0. Both callers limit the damage to the unit's troops
    // first, which keeps the wounded below from counting men who were not there.
    unit.troops = static_cast<std::uint16_t>(std::clamp<int>(unit.troops - damage, 0, kStepTroopsCap));
    unit.wounded = static_cast<std::uint16_t>(std::min(unit.wounded + damage * 75 / 100, kStepTroopsCap));
}

// The floor is applied before the narrowing, since a negative result stored in 16 bits would come
// back as a very high morale.
void LowerMorale(CButai& unit, int d) { unit.thirdCount = static_cast<std::uint16_t>(std::max(unit.thirdCount - d, 0)); }

}  // namespace

// Looks at the kind alone. A slot whose strength has been worn down to 0 still has a weapon here,
// so code that needs a working one also checks GetSlotWeaponCount.
bool CBattlefield::HasSlotWeapon(int side, int i) const { return GetSlotWeaponKind(side, i) >= 0; }

// No record, a side or slot out of range and a kind of 40 or more all give -1, so callers need to
// test only the sign.
int CBattlefield::GetSlotWeaponKind(int side, int i) const {
    const CBattleBase* base = GetBattleBase();
    if (base == nullptr || side < 0 || side > 1 || i < 0 || i >= static_cast<int>(CBattleBase::kKindSlots)) return -1;
    const int kind = base->kindId[static_cast<std::size_t>(side)][static_cast<std::size_t>(i)];
    return kind < 40 ? kind : -1;
}

int CBattlefield::GetSlotWeaponCount(int side, int i) const {
    if (!HasSlotWeapon(side, i)) return 0;
    return std::max<int>(GetBattleBase()->wordB[static_cast<std::size_t>(side)][static_cast<std::size_t>(i)], 0);
}

bool CBattlefield::HasWeaponForEntry(const SBattleUnitEntry& entry) const { return HasSlotWeapon(entry.side, entry.slot); }

// True means the deployment was ordered, as the result of PlaceBattleBaseHeiki is dropped. Callers
// then return at once, so deploying takes the unit's whole hour. It is refused off the city stages
// (0-59), when the entry's slot already has a weapon, and when heikaId2 is 40 or more.
bool CBattlefield::TryDeployWeapon(CButai& unit, const SBattleUnitEntry& entry) {
    CBattleBase* base = GetBattleBase();
    if (base == nullptr) return false;
    const int stage = bf::GetStageId(*base);
    if (stage < 0 || stage >= 60 || HasWeaponForEntry(entry) || unit.heikaId2 >= 40 || entry.side > 1 || entry.slot > 9) return false;
    if (Draw(10, unit) <= 8) return false;
    (void)PlaceBattleBaseHeiki(static_cast<int>(base - GetGameData().battleBases.data()), false, unit.id, false);
    return true;
}

// Damage to a camp, wall or siege weapon, at most cap, which callers set to what the target has
// left. With 10000 troops and a leader ability of 80, f is 100 * 80 * 75 = 600000, so the blow is
// 40; one counted weapon slot adds 100000 and makes it 46. The floor of 225000 gives weak units
// 15.
int CBattlefield::GetSiegeDamage(int cap, const CButai* unit, const SBattleUnitEntry& entry) const {
    if (unit == nullptr || !CanAct(entry)) return 0;
    const CPlaceFunc* place = GetPlace();
    const int garrison = GetBattlingLeaderAbility(GetButaiForceIdById(unit->id), place);
    int c1 = 0;
    int c2 = 0;
    // All ten slots of the side are counted, not just the unit's own, so each unit gains from its
    // comrades' weapons. Slots with no strength left and other kinds add nothing.
    for (int i = 0; i < 10; ++i) {
        const int kind = GetSlotWeaponKind(entry.side, i);
        if (kind < 0 || GetSlotWeaponCount(entry.side, i) == 0) continue;
        c1 += kind == 1 || kind == 8 || kind == 15 ? 1 : 0;
        c2 += kind == 3 || kind == 10 || kind == 17 ? 1 : 0;
    }
    // The root is cut to a whole number before it is multiplied, so 9999 troops count as 99, not
    // 100.
    const long long f = static_cast<long long>(std::sqrt(static_cast<double>(Capped(unit->troops, kStepTroopsCap)))) * garrison * 75;
    const long long damage = ((c1 + c2) * 100000LL + std::max(f, 225000LL)) / 15000;
    return static_cast<int>(std::min<long long>(damage, cap));
}

// One hour of one battlefield. The hour is the index into unitOrder, so hour 5 lets entry 5 act,
// and an hour past the end of the list lets nobody act. That is why entries are blanked and not
// erased during the day.
void CBattlefield::StepHour() {
    if (!HasMembers()) return;
    if (IsTown()) return StepTownBattle();
    const int hour = GetGameData().state.hour;
    // Done before the tests below, so the order is also rebuilt at hour 0 for a battlefield in war
    // mode or not yet armed.
    if (hour == 0) {
        Reform();
        BuildUnitOrder();
    }
    // The two flag tests must stay in front: EndIfDecided and EndIfNotHostile have effects, and a
    // battlefield in war mode or not armed must not be ended from here.
    if ((flags & kFlagWarMode) != 0 || (flags & kFlagArmed) == 0 || EndIfDecided() || EndIfNotHostile()) return;
    CBattleBase* base = GetBattleBase();
    if (base == nullptr) return;
    const int stage = bf::GetStageId(*base);
    const int zoom = GetStage().cameraCtrl.ZoomLevel();
    // Both cue switches are set afresh before the unit acts, because AttackCamp and UseTactic read
    // them later in the same hour.
    figureCues_ = zoom < kFigureCueZoom;
    cuesPlayed_ = zoom < kCueZoom && GetGameData().state.sceneMode != kSceneOnPlace && IsMapFrameFree();
    if (cuesPlayed_) PlayBattleCues();
    if (hour == 12) {
        if (IsStage86To89()) {
            for (const SBattleUnitEntry& e : unitOrder) {
                if (CanAct(e) && GetButaiSkillValue(e.unit, 16) < 2) LowerMorale(*e.unit, 500);
            }
        }
        // 255 marks a pool that is not in use and must not be refilled into a real number. Other
        // pools gain 10 up to 100, so 95 becomes 100.
        for (int side = 0; side < 2; ++side) {
            if (base->GetSideValue(side) != 255) base->SetSideValue(side, std::min(base->GetSideValue(side) + 10, 100));
        }
        if (base->GetCommonValue() != 255) base->SetCommonValue(std::min(base->GetCommonValue() + 10, 100));
    }
    if (hour >= static_cast<int>(unitOrder.size())) return;
    // The action can rout a side's last unit, so the outcome is tested again straight after it and
    // not left to the next hour.
    ActUnit(static_cast<std::size_t>(hour), stage);
    (void)EndIfDecided();
}

// Picks one action for the unit: a camp, a wall or, failing both, FightUnits. StepHour has already
// made sure that the record exists. A unit with thirdCount below 2000 spends the hour on
// EnsureMinimumThirdCount and does not attack.
void CBattlefield::ActUnit(std::size_t position, int stage) {
    SBattleUnitEntry& entry = unitOrder[position];
    if (!CanAct(entry)) return;
    CButai& unit = *entry.unit;
    if (unit.thirdCount < 2000) return EnsureMinimumThirdCount(&unit);
    CBattleBase& base = *GetBattleBase();
    const int side = entry.side;
    // A camp's state is read as its holder's side plus one, so side 0 looks for 2 and side 1 for
    // 1.
    const int enemyHeld = side == 0 ? 2 : 1;
    const bool cityStage = stage >= 0 && stage < 60;

    // Walls: the camps 8-11 whose state reads none and that still stand.
    const int wallCount = cityStage ? WallPartsOf(stage) : 0;
    std::vector<unsigned> walls;
    if (cityStage) {
        for (unsigned c = 8; c < 12; ++c) {
            if (bf::GetCampState(base, c) < 0 && base.GetTaikyuu(c) > 0) walls.push_back(c);
        }
    }
    // One missing part opens the whole ring: with four parts on the stage, three standing counts
    // as broken and four as intact. A stage without walls counts as broken too.
    const bool wallsBroken = wallCount == 0 || wallCount != static_cast<int>(walls.size());
    int target = -1;
    // The state of the main camp sought: none for a defender at a city.
    int sought = -1;
    bool seekMain = true;
    // A defender at a city skips the camps 2-7 and the walls; with sought left at -1 it goes
    // straight to the test of camps 0 and 1.
    if (!(cityStage && side == 0)) {
        int lowest = CBattleBase::kTaikyuuMax;
        for (unsigned c = 2; c < 8; ++c) {
            // The weakest enemy camp wins, and on equal durability the lower number, because the
            // comparison is strict.
            if (bf::GetCampState(base, c) == enemyHeld && base.GetTaikyuu(c) < lowest) {
                lowest = base.GetTaikyuu(c);
                target = static_cast<int>(c);
            }
        }
        const int draw = Draw(3, unit);
        // A camp that was found is kept only on a draw of 2. Otherwise the choice falls to the
        // walls, for side 1, and then to the main camps.
        if (target < 0 || draw < 2) {
            target = -1;
            if (side == 1) {
                int sum = 0;
                for (int i = 0; i < wallCount; ++i) sum += base.GetTaikyuu(8u + static_cast<unsigned>(i));
                // The walls' summed durability is part of the key, so the draw's key changes as
                // they wear down. Only a ring with no gap is attacked here.
                if (Draw(3, unit, sum) == 2 && wallCount != 0 && static_cast<int>(walls.size()) == wallCount) {
                    // Starts one above the maximum so that a wall at full durability can still
                    // pass the strict comparison.
                    int low = CBattleBase::kTaikyuuMax + 1;
                    for (unsigned c : walls) {
                        if (base.GetTaikyuu(c) < low) {
                            low = base.GetTaikyuu(c);
                            target = static_cast<int>(c);
                        }
                    }
                }
            }
            sought = enemyHeld;
        }
        seekMain = target < 0;
    }
    if (seekMain) {
        for (unsigned c = 0; c < 2 && target < 0; ++c) {
            // A main camp is a target only with at least three tenths of its full durability: if
            // that is 1000, 300 qualifies and 299 does not.
            if (bf::GetCampState(base, c) == sought && base.GetTaikyuu(c) * 10 >= MainCampDurability() * 3) target = static_cast<int>(c);
        }
        // Intact walls shield the main camp. Past them, only a draw of 19 out of 20 goes for it,
        // and in the other cases the unit fights units.
        if (target >= 0 && !wallsBroken) target = -1;
        if (target >= 0 && Draw(20, unit, Capped(unit.troops, kStepTroopsCap)) != 19) target = -1;
    }
    if (target >= 0) return AttackCamp(entry, static_cast<unsigned>(target), walls);
    FightUnits(position, walls.empty() || wallsBroken);
}

// Expects an entry that passed CanAct and, for a wall target, the list that ActUnit gathered.
void CBattlefield::AttackCamp(SBattleUnitEntry& entry, unsigned camp, const std::vector<unsigned>& walls) {
    CButai& unit = *entry.unit;
    if (!HasWeaponForEntry(entry) && TryDeployWeapon(unit, entry)) return;
    CBattleBase& base = *GetBattleBase();
    const int d = GetSiegeDamage(base.GetTaikyuu(camp), &unit, entry);
    // The chosen wall is the weakest and d is limited to its durability, so no wall is asked to
    // lose more than it has. Walls of 40, 60 and 90 under a blow of 50 take 40 each and are left
    // with 0, 20 and 50.
    if (camp >= 8) {
        // The blow lands on the walls that the choice itself took as standing.
        for (unsigned c : walls) (void)base.SubTaikyuu(c, d);
    } else {
        (void)base.SubTaikyuu(camp, d);
    }
    if (base.GetTaikyuu(camp) != 0) return;
    // State 3 matches none of the states that ActUnit seeks, so a fallen camp is not chosen again.
    bf::SetCampState(base, camp, 3);
    CGunzeiFormation* figure = FigureOf(unit);
    if (figureCues_ && figure != nullptr) figure->ShowLabel(camp < 2 ? kMainCampFallLabel : camp < 8 ? kCampFallLabel : kWallFallLabel);
    if ((camp < 2 || camp >= 8) && cuesPlayed_) {
        if (const CPlaceFunc* place = GetPlace()) {
            float x = 0.0f;
            float y = 0.0f;
            float z = 0.0f;
            place->GetWorldPosition(&x, &y, &z);
            PlaySe3D(kCampFallSe, x, y, z);
        }
    }
    // Reached only when the camp falls, so the tally gains the last blow's damage and not that of
    // earlier ones.
    if (BattleTally* tally = TallyOf(base, entry.side, entry.slot)) AddCounter(tally->countA, d);
    // The fall of a main camp ends the other side: each unit in its record slots is routed. Its
    // entries are then blanked, or later hours would act with routed units.
    if (camp < 2) {
        const int other = 1 - entry.side;
        for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
            const int id = base.GetSideButaiId(other, n);
            if (id >= 0 && id < CButai::kCount) RoutButai(&unit, &GetGameData().butais[static_cast<std::size_t>(id)], battleBaseId);
        }
        for (SBattleUnitEntry& e : unitOrder) {
            if (e.side == other) e.unit = nullptr;
        }
    }
}

// Tries a siege weapon first, then a deployment of its own, then an enemy unit. weaponsOpen is
// false while a city's walls are whole, which keeps the weapons behind them out of reach.
void CBattlefield::FightUnits(std::size_t position, bool weaponsOpen) {
    SBattleUnitEntry& entry = unitOrder[position];
    CButai& unit = *entry.unit;
    CBattleBase& base = *GetBattleBase();
    const int other = 1 - entry.side;
    std::vector<int> weapons;
    for (int i = 0; i < static_cast<int>(CBattleBase::kKindSlots); ++i) {
        if (HasSlotWeapon(other, i) && GetSlotWeaponCount(other, i) != 0) weapons.push_back(i);
    }
    if (!weapons.empty() && weaponsOpen && Draw(10, unit, GetButaiAttackPower(&unit, 0)) == 9) {
        const int w = weapons[static_cast<std::size_t>(Draw(static_cast<int>(weapons.size()), unit))];
        if (!HasWeaponForEntry(entry) && TryDeployWeapon(unit, entry)) return;
        // A reference into the record, so the assignment below wears down the weapon itself.
        auto& strength = base.wordB[static_cast<std::size_t>(other)][static_cast<std::size_t>(w)];
        const int d = GetSiegeDamage(strength, &unit, entry);
        strength = static_cast<std::int16_t>(std::max(strength - d, 0));
        if (BattleTally* tally = TallyOf(base, entry.side, entry.slot)) AddCounter(tally->countB, d);
        return;
    }
    std::vector<std::size_t> enemies;
    for (std::size_t i = 0; i < unitOrder.size(); ++i) {
        // Walks the order from the unit's own place and wraps round: position 4 of 6 gives 4, 5,
        // 0, 1, 2, 3. Enemies are thus listed by how soon they act next.
        const std::size_t at = (position + i) % unitOrder.size();
        if (CanAct(unitOrder[at]) && unitOrder[at].side == other) enemies.push_back(at);
    }
    // With no enemy the draw is skipped, since a range of 0 has nothing to draw. The unit may
    // still deploy a weapon before the empty list ends its hour.
    const int k = enemies.empty() ? 0 : SeededRandom(static_cast<int>(enemies.size()), 1, LeaderOf(unit), Morale(unit), Day(), unit.heikaId, 0);
    if (!HasWeaponForEntry(entry) && TryDeployWeapon(unit, entry)) return;
    if (enemies.empty()) return;
    SBattleUnitEntry& hit = unitOrder[enemies[static_cast<std::size_t>(k)]];
    if (!UseTactic(entry, hit)) Strike(entry, hit);
    EnsureMinimumThirdCount(&unit);
}

// Uses at most one tactic and returns true if it did; on false FightUnits goes on to Strike. A
// side value of 255 means that the points come from the common pool, and if that is 255 too there
// are no tactics.
bool CBattlefield::UseTactic(SBattleUnitEntry& entry, SBattleUnitEntry& hit) {
    CButai& unit = *entry.unit;
    CBattleBase& base = *GetBattleBase();
    const bool shared = base.GetSideValue(entry.side) == 255;
    const int points = shared ? base.GetCommonValue() : base.GetSideValue(entry.side);
    if (points == 255) return false;
    std::vector<const CTactics*> tactics;
    (void)ListButaiTactics(&unit, &tactics, false);
    for (const CTactics* listed : tactics) {
        const int tactic = listed->id;
        const int cost = GetButaiTacticValue(&unit, tactic);
        // The draw has no key from the tactic, only from the unit.
        if (cost > points || Draw(5, unit) <= 3) continue;
        // The tactic's scaling byte names the ability its blow reads: 0 the second, 1 the first.
        const int kind = tactic_field::GetScalingSelector(*listed);
        const int value = kind == 0 ? GetButaiAbility2(&unit) : kind == 1 ? GetButaiAbility1(&unit) : 0;
        // Costs under 20 count as 20, so the factor is at least 3. A cost of 60 gives 50 * 3 / 10
        // = 15, and with 10000 troops and an ability of 80 the damage is 1200.
        const int c = std::max(cost, 20);
        const long long t = std::clamp<int>(unit.troops, 1, kStepTroopsCap);
        int damage = static_cast<int>(std::max<long long>(DrawHourRandom(10) + 1, (std::max(c - 10, 10) * 3 / 10) * t * value / 10000));
        damage = std::min(damage, Capped(hit.unit->troops, kStepTroopsCap));
        if (damage != 0) ChargeBattleLosses(&base, hit.side, hit.slot, damage);
        Wound(*hit.unit, damage);
        // This goes to the tally of the unit that was hit, while Strike credits the attacker.
        if (BattleTally* tally = TallyOf(base, hit.side, hit.slot)) AddCounter(tally->countC, damage);
        ++hit.hitCount;
        if (hit.unit->troops == 0) {
            RoutButai(&unit, hit.unit, battleBaseId);
            hit.unit = nullptr;
        }
        // The cost is taken from the pool that was read above, and only once a tactic has been
        // used.
        const int left = std::clamp(points - cost, 0, 100);
        if (shared) base.SetCommonValue(left);
        else base.SetSideValue(entry.side, left);
        CGunzeiFormation* figure = FigureOf(unit);
        if (figureCues_ && IsFormationShown(figure)) figure->ShowTacticName(tactic);
        return true;
    }
    return false;
}

// The ordinary blow. The foe loses troops and morale, the attacker earns the reward and the tally,
// and a foe left without troops is routed.
void CBattlefield::Strike(SBattleUnitEntry& entry, SBattleUnitEntry& hit) {
    CButai& unit = *entry.unit;
    CButai& foe = *hit.unit;
    CBattleBase& base = *GetBattleBase();
    // hitCount tells whether the foe was struck before in this order; only then can the blow cost
    // it this extra morale.
    if (hit.hitCount > 0 && foe.troops > 0 && Draw(20, unit) == 19) LowerMorale(foe, 1000 + DrawHourRandom(501));
    const int a = GetButaiAttackPower(&unit, 0);
    const int v = GetButaiHeikaValue(&foe, 0);
    const int ta = Capped(unit.troops, kStepTroopsCap);
    const int tt = Capped(foe.troops, kStepTroopsCap);
    // h grows with the size of both units and r punishes only the smaller attacker. With a 90 and
    // v 80, 10000 against 8000 gives h 90, r 10 and damage 450; 4000 against 8000 gives h 60, r 7
    // and damage 210.
    const int h = std::max(10, (ta + tt) * 100 / 20000);
    const int r = std::clamp(std::max(ta, 1) * 10 / std::max(tt, 1), 7, 10);
    int damage = std::max(DrawHourRandom(5) + 1, (((a - v / 2 + 50) * h * 5) / 100) * r / 10);
    if (damage >= tt) damage = tt;
    if (damage != 0) ChargeBattleLosses(&base, hit.side, hit.slot, damage);
    Wound(foe, damage);
    LowerMorale(foe, 100 + DrawHourRandom(401));
    if (damage != 0) RewardBattleKills(&base, entry.side, entry.slot, damage);
    if (BattleTally* tally = TallyOf(base, entry.side, entry.slot)) {
        // Added in 64 bits and limited, so a long battle cannot overflow the total; a negative
        // total counts as 0.
        tally->total = static_cast<std::int32_t>(std::min<long long>(static_cast<long long>(std::max(tally->total, 0)) + damage, 2147483647LL));
    }
    ++hit.hitCount;
    if (foe.troops == 0) {
        // Read before the rout, so the army can be looked up afterwards whatever RoutButai does to
        // the unit.
        const int armyIndex = foe.gunzeiId;
        RoutButai(&unit, &foe, battleBaseId);
        if (armyIndex >= 0 && armyIndex < CGunzeiFunc::kCount) {
            CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(armyIndex));
            if ((army->flags & gunzei_flag::kWipedOut) != 0) RemoveMember(army);
        }
        hit.unit = nullptr;
    }
}

// Gives each army one cue however many of its units are in the order. Its opponent is the army it
// targets or else the first of the other side; without one it has no cue.
void CBattlefield::PlayBattleCues() {
    std::vector<CGunzeiFunc*> side0;
    std::vector<CGunzeiFunc*> side1;
    ListSideArmies(&side0, &side1);
    const bool atPlace = GetPlace() != nullptr;
    std::vector<CGunzeiFunc*> seen;
    for (const SBattleUnitEntry& e : unitOrder) {
        if (e.unit == nullptr || e.side > 1 || e.unit->gunzeiId < 0 || e.unit->gunzeiId >= CGunzeiFunc::kCount) continue;
        CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(e.unit->gunzeiId));
        if (std::find(seen.begin(), seen.end(), army) != seen.end()) continue;
        seen.push_back(army);
        CGunzeiFunc* opponent = nullptr;
        const STargetRef aim = army->GetCurrentStateTarget();
        if (aim.Kind() == TargetKind::Army) opponent = aim.GetArmy();
        const std::vector<CGunzeiFunc*>& others = e.side == 0 ? side1 : side0;
        if (opponent == nullptr && !others.empty()) opponent = others.front();
        if (opponent == nullptr) continue;
        const CNode* node = army->GetCurrentNode();
        const bool shown = IsFormationShown(army->figure);
        if (atPlace && node != nullptr && (node->IsCityNode() || node->IsGateNode())) {
            // The sound and the opponent's effect depend on this effect having started, so they do
            // not play alone.
            if (shown && army->PlayArmyEffect(kBattleEffect, 0)) {
                PlayArmyBattleSound(*army, kClashSe);
                (void)opponent->PlayArmyEffect(kHitEffect, 1);
            }
        } else if (army->figure != nullptr && (army->figure->flags & kFigureCharging) != 0) {
            // Here the opponent's effect comes first and plays even if the charging army is not
            // shown; only the sound needs its figure.
            if (opponent->PlayArmyEffect(kHitEffect, 1) && shown) PlayArmyBattleSound(*army, kClashSe);
        } else if (shown && army->PlayArmyEffect(kFieldEffect, 0)) {
            PlayArmyBattleSound(*army, 901 + DrawHourRandom(3));
            (void)opponent->PlayArmyEffect(kHitEffect, 1);
        }
    }
}
