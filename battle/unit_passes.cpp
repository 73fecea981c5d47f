/*
 * Advances the battle's units in passes over the root's unit table: radii and contacts, AI,
 * combat, movement, losses, removal and upkeep. Work that depends on other units is split into
 * successive walks, so each stage finishes for the whole table before the next begins. Contacts
 * built with the radii last until the end of the motion pass, which clears them. Losses take
 * fallen units off the field, and RemoveLeftUnits later closes the gaps in the table for those
 * flagged for removal. It shifts entries, so it must not run inside another walk of the table.
 */
#include "battle/unit_passes.h"

#include <cmath>
#include <cstddef>

#include "app/frustum_planes.h"
#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_containment.h"
#include "battle/ai/joint_formations.h"
#include "battle/ai/unit_contacts.h"
#include "battle/ai/unit_movement.h"
#include "battle/ai/unit_paths.h"
#include "battle/ai/unit_separation.h"
#include "battle/ai/unit_morale.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "march/battle_record_fields.h"
#include "render/view_set.h"

namespace {

constexpr float kPassSqrt2 = 1.41421356f;
constexpr int kPassMarkerCount = 50;
constexpr int kPassStatusCommanderLost = 1;
constexpr int kPassStatusLoss = 0;
constexpr int kPassStatusEmpty = 255;
constexpr int kPassStatusTimer = 2400;

// Only the first gPassMarkerCount entries are valid. A reset just zeroes the count, and old
// coordinates stay until they are overwritten.
std::array<std::array<float, 3>, kPassMarkerCount> gPassMarkers{};
int gPassMarkerCount = 0;

[[nodiscard]] WarUnitList* PassTable() {
    CWarField* field = GetWarField();
    return field != nullptr ? &field->units : nullptr;
}

// Living takes a record, a troop record id in range and troops left; a unit in the table may fail
// any of these until it is removed.
[[nodiscard]] bool PassIsLiving(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return false;
    const int id = battle_butai_field::GetButaiId(*unit->record);
    return id >= 0 && id < CButai::kCount && unit->record->GetTroops() != 0;
}

template <typename F>
void PassForEachUnit(F&& f) {
    WarUnitList* table = PassTable();
    if (table == nullptr) return;
    // The first null ends the walk, so the table must be kept without gaps; RemoveLeftUnits does
    // so by shifting the later entries down.
    for (CWarUnit* unit : *table) {
        if (unit == nullptr) break;
        f(unit);
    }
}

template <typename F>
void PassForEachLiving(F&& f) {
    PassForEachUnit([&f](CWarUnit* unit) {
        // The test is made when the walk reaches the unit, so one that loses its troops earlier in
        // the same walk is skipped.
        if (PassIsLiving(unit)) f(unit);
    });
}

[[nodiscard]] int PassBattleTime() { return battle_field::GetBattleTime(GetBattleRecord()); }

[[nodiscard]] bool PassHoldsStatus(const CBattleButai& r, int kind) {
    for (unsigned n = 0; n < battle_butai_field::kStatuses; ++n)
        if (battle_butai_field::GetStatusKind(r, n) == kind) return true;
    return false;
}

// The status in the first empty slot; false when every slot is taken.
bool PassPutStatus(CBattleButai& r, int kind, int value) {
    for (unsigned n = 0; n < battle_butai_field::kStatuses; ++n)
        if (battle_butai_field::GetStatusKind(r, n) == kPassStatusEmpty) {
            battle_butai_field::SetStatus(r, n, kind, value, kPassStatusTimer);
            return true;
        }
    return false;
}

}  // namespace

void AddWarMinimapMarker(float x, float y, float z) {
    // The exact origin stands for no position and gets no marker. Once 50 markers are held,
    // further ones are dropped silently.
    if (x == 0.0f && y == 0.0f && z == 0.0f) return;
    if (gPassMarkerCount >= kPassMarkerCount) return;
    gPassMarkers[static_cast<std::size_t>(gPassMarkerCount++)] = {x, y, z};
}

int GetWarMinimapMarkerCount() { return gPassMarkerCount; }
void ResetWarMinimapMarkers() { gPassMarkerCount = 0; }

void UpdateUnitRadii() {
    const bool kind27 = IsBattleStageKind27();
    PassForEachLiving([kind27](CWarUnit* unit) {
        (void)unit->UpdateDetailAndSpawn();
        const int rows = unit->CountFormationRows(nullptr, nullptr, false);
        int kind = kind27 ? unit->record->GetKindId3() : unit->record->GetHeikaId();
        // Kinds outside 0 to 39 are folded into 255 before the spacing is looked up.
        if (kind < 0 || kind >= 40) kind = 255;
        // Half the side of a square formation times the root of two is the distance from its
        // centre to a corner. With a spacing of 100 and 4 rows that is 100 * 4 * 0.5 * 1.414,
        // about 283.
        float radius = GetSubUnitSpacing(kind, 1.0f) * static_cast<float>(rows) * 0.5f * kPassSqrt2;
        if (!kind27 && radius > kWarUnitRadiusCap) radius = kWarUnitRadiusCap;
        unit->radius = radius;
        BuildWarUnitContacts(unit);
    });
}

void StepWarUnitsAi(unsigned elapsed) {
    // Elapsed is a whole number, so this is false only for 0. View fades are still updated then,
    // while the AI stands still.
    const bool timed = static_cast<float>(elapsed) >= 0.0000119f;
    const FrustumPlanes planes = ExtractFrustumPlanes(GetMainView().viewProjection);
    if (CWarEffectChains* chains = GetWarEffectChains()) chains->FadeByView(planes);
    PassForEachUnit([timed, elapsed, &planes](CWarUnit* unit) {
        unit->UpdateViewFade(&planes);
        if (!timed || !PassIsLiving(unit)) return;
        (void)AdvanceWaypoint(unit);
        // Evaluation repeats while it asks for another round, up to 15 times, so that a chain of
        // decisions settles in one step but cannot loop forever.
        for (int n = 0; n < 15; ++n)
            if (!EvaluateUnitAi(unit)) break;
        EvaluateUnitAiPass2(unit);
        (void)EvaluateUnitAiPass3(unit);
        ScheduleAiReplan(unit, static_cast<float>(elapsed));
    });
}

void StepCombatCycle(SWarUnitPasses& passes, unsigned elapsed) {
    const auto t = static_cast<unsigned>(PassBattleTime());
    // A cycle runs only when the step crosses a period boundary. With a period of 100, time 205
    // and a step of 10, 195 / 100 is 1 and 205 / 100 is 2, so it runs. The clamp to 0 stops the
    // unsigned subtraction from wrapping.
    const unsigned before = t >= elapsed ? t - elapsed : 0u;
    if (before / kWarCombatPeriod >= t / kWarCombatPeriod) return;
    const unsigned k = t / kWarCombatPeriod;
    // The totals cover one cycle and must be zeroed before ResolveAttacks receives them by
    // reference.
    passes.campDamage.fill(0);
    passes.gateDamage.fill(0);
    passes.weaponDamage.fill(0);
    ++passes.combatCycles;
    passes.lastCycle = k;
    if (elapsed > 0) PassForEachUnit([](CWarUnit* unit) { unit->BeginCombatTick(); });
    // Attacks are resolved for the whole table before ApplyTickLosses is called for any unit.
    PassForEachUnit([&passes](CWarUnit* unit) { unit->ResolveAttacks(passes.campDamage, passes.gateDamage, passes.weaponDamage); });
    const bool even = k % 2 == 0;
    CWarUnit* player = FindPlayerWarUnit();
    bool othersLiving = false;
    PassForEachUnit([&](CWarUnit* unit) {
        // The player's unit takes its losses last, because its call is told whether any other
        // unit, of either side, is still living.
        if (unit == player) return;
        // Alive after its own losses of the tick.
        if (unit->wasStruck != 0) unit->ApplyTickLosses(even, false);
        if (PassIsLiving(unit)) othersLiving = true;
    });
    bool playerInTable = false;
    PassForEachUnit([&](CWarUnit* unit) {
        if (unit == player) playerInTable = true;
    });
    // The table walk skips nulls, so finding the player in it also proves the pointer is not null.
    if (playerInTable && player->wasStruck != 0) player->ApplyTickLosses(even, !othersLiving);
    PassForEachUnit([](CWarUnit* unit) { unit->PlayCombatCues(); });
    PassForEachUnit([](CWarUnit* unit) { unit->RecordEngagements(); });
}

void StepUnitMotion(unsigned elapsed) {
    const bool timed = elapsed > 0;
    if (timed) {
        PassForEachLiving([](CWarUnit* u) { BeginWarUnitMovePass(u); });
        PassForEachLiving([elapsed](CWarUnit* u) { StepWarUnitMovement(u, elapsed); });
    }
    PassForEachLiving([](CWarUnit* u) { PlaceInJointFormation(u); });
    if (timed) {
        // Pushes are worked out for all units before any is applied, so they do not depend on
        // table order. The second round swaps the two flags, and containment comes last so that a
        // push cannot leave a unit outside the field.
        PassForEachLiving([](CWarUnit* u) { SeparateWarUnitFromNeighbours(u, true, false); });
        PassForEachLiving([](CWarUnit* u) { ApplyWarUnitPushes(u, true, false); });
        PassForEachLiving([](CWarUnit* u) { SeparateWarUnitFromNeighbours(u, false, true); });
        PassForEachLiving([](CWarUnit* u) {
            ApplyWarUnitPushes(u, false, true);
            (void)ContainWarUnitOnField(u);
        });
    }
    PassForEachLiving([](CWarUnit* u) {
        float pos[3];
        battle_butai_field::GetPosition(*u->record, pos);
        // Taken after all corrections, so it measures the real displacement of the step, with
        // pushes and formation placement included. A previous fourth component of 1 gives 0.
        u->velocity = {pos[0] - u->previousPosition[0], pos[1] - u->previousPosition[1], pos[2] - u->previousPosition[2],
                       1.0f - u->previousPosition[3]};
    });
    PassForEachLiving([](CWarUnit* u) { KeepJointFormationTrail(u); });
    PassForEachLiving([timed, elapsed](CWarUnit* u) {
        if (timed) {
            u->UpdateCondition(elapsed);
            u->StepHeading(elapsed);
            u->StepSubUnits();
        }
        u->UpdateFigures(elapsed);
        ClearWarUnitContacts(u);
    });
}

void StepUnitLosses(SWarUnitPasses& passes, unsigned elapsed) {
    const CBattleBase* base = GetCurrentBattleBase();
    const bool watch = base != nullptr && battle_base_field::GetBreakthrough(*base) == 0;
    std::array<bool, 2> commanderLost{};
    std::array<int, 2> losses{};
    CWarUnit* lostCommander = nullptr;
    PassForEachUnit([&](CWarUnit* unit) {
        unit->UpdateMoraleRecovery(elapsed);
        if (PassIsLiving(unit)) {
            unit->StepSpeech(elapsed);
            // A goal unit above 19 means none yet. The first unit of side 1 found in the area
            // claims it, and later ones do not replace it.
            if (watch && passes.goalUnit > 19 && unit->side == 1 && IsInGoalArea(unit))
                passes.goalUnit = battle_butai_field::GetIndex(*unit->record);
            return;
        }
        const int side = unit->side;
        if (unit->record != nullptr) unit->Defeat(true);
        if (side == 0 || side == 1) {
            // The commander's unit is kept apart from the ordinary losses, and its marker and
            // removal wait until the walk is over.
            if (FindWarUnitByOfficer(side) == unit) {
                commanderLost[static_cast<std::size_t>(side)] = true;
                lostCommander = unit;
                return;
            }
            ++losses[static_cast<std::size_t>(side)];
        }
        if (unit->leaving != 0) {
            AddWarMinimapMarker(unit->leavePosition[0], unit->leavePosition[1], unit->leavePosition[2]);
            unit->leaving = 0;
        } else {
            float p[3];
            GetWarUnitRecordPosition(unit, p);
            AddWarMinimapMarker(p[0], p[1], p[2]);
        }
        RemoveWarUnitFromField(unit);
    });
    if (lostCommander != nullptr) {
        float p[3];
        GetWarUnitRecordPosition(lostCommander, p);
        AddWarMinimapMarker(p[0], p[1], p[2]);
        RemoveWarUnitFromField(lostCommander);
    }
    CWarField* root = GetWarField();
    const auto shock = [root](CWarUnit* unit, int amount) {
        (void)SubWarUnitMorale(unit, amount);
        if (root != nullptr) (void)root->effectAnimeUi.StartNumber(-amount, unit);
    };
    PassForEachLiving([&](CWarUnit* unit) {
        CBattleButai& r = *unit->record;
        // Units with a nonzero order block count are spared the shock. The side test also keeps
        // the index within the two-entry arrays.
        if (battle_butai_field::GetOrderBlockCount(r) != 0 || (unit->side != 0 && unit->side != 1)) return;
        const auto side = static_cast<std::size_t>(unit->side);
        // With every status slot taken the drop still applies.
        if (commanderLost[side] && !PassHoldsStatus(r, kPassStatusCommanderLost)) {
            (void)PassPutStatus(r, kPassStatusCommanderLost, kWarCommanderLostShock);
            shock(unit, kWarCommanderLostShock);
        }
        // The status guards against a second drop while it is held. Three losses in one pass still
        // cost a unit a single drop, though it may take the commander's shock as well.
        if (losses[side] > 0 && !PassHoldsStatus(r, kPassStatusLoss)) {
            (void)PassPutStatus(r, kPassStatusLoss, kWarUnitLostShock);
            shock(unit, kWarUnitLostShock);
        }
    });
    PassForEachUnit([](CWarUnit* unit) { unit->UpdateStatusEffects(); });
    PassForEachUnit([](CWarUnit* unit) {
        unit->UpdateStateSounds(unit->inView != 0);
        unit->UpdateVolleyVisuals();
    });
}

void RemoveLeftUnits() {
    WarUnitList* table = PassTable();
    if (table == nullptr) return;
    std::array<CWarUnit*, kWarUnitCount> gone{};
    int count = 0;
    // Leaving units are collected first, since shifting the table during the walk would skip the
    // entry after each removed one.
    for (CWarUnit* unit : *table) {
        if (unit == nullptr) break;
        if (unit->removal != 0 && count < kWarUnitCount) {
            gone[static_cast<std::size_t>(count++)] = unit;
            if (unit->defeated != 0) unit->FollowUpDefeat();
        }
    }
    for (int g = 0; g < count; ++g) {
        CWarUnit* unit = gone[static_cast<std::size_t>(g)];
        // No unit keeps the one that goes among its contacts or the units it struck.
        PassForEachUnit([](CWarUnit* u) {
            // Both lists are emptied for every unit, not just of the one that goes.
            u->contacts.fill(nullptr);
            u->struckUnits.fill(nullptr);
        });
        // The place is searched anew for each unit because earlier removals have moved the
        // entries.
        std::size_t at = 0;
        while (at < kWarUnitCount && (*table)[at] != nullptr && (*table)[at] != unit) ++at;
        if (at >= kWarUnitCount || (*table)[at] == nullptr) continue;
        // The table has one entry more than kWarUnitCount, so reading n + 1 stays inside it and
        // the last entry remains null. Removing B from A, B, C leaves A, C.
        for (std::size_t n = at; n < kWarUnitCount; ++n) (*table)[n] = (*table)[n + 1];
        (*table)[kWarUnitCount] = nullptr;
        // Out of the table the unit lets go of its figures, lists and path and is free again.
        unit->Release();
    }
}

void StepUnitUpkeep(SWarUnitPasses& passes) {
    CWarField* root = GetWarField();
    // Either flag triggers the check, and both are cleared only after every unit has been asked.
    if (passes.unitChange != 0 || (root != nullptr && root->encounterTalksPending != 0)) {
        PassForEachUnit([](CWarUnit* unit) { unit->CheckEncounterSpeech(); });
        passes.unitChange = 0;
        if (root != nullptr) root->encounterTalksPending = 0;
    }
    PassForEachUnit([](CWarUnit* unit) { unit->CheckFollowTarget(); });
}
