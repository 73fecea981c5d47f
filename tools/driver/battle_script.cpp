#include "tools/driver/battle_script.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <ctime>
#include <vector>

#include "battle/ai/unit_paths.h"
#include "tools/driver/battle_digests.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_missions.h"
#include "battle/screen/mission_info.h"
#include "battle/screen/war_view_settings.h"
#include "battle/screen/unit_cmd_menu.h"
#include "battle/war_advice.h"
#include "battle/ai/war_plan_order.h"
#include "battle/ai/war_planner.h"
#include "battle/order_queue.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/figures/instanced_crowds.h"
#include "battle/figures/unit_model_system.h"
#include "battle/unit_commands.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_gates.h"
#include "battle/war_heiki.h"
#include "battle/war_defection.h"
#include "battle/war_objects.h"
#include "battle/war_projectiles.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "data/gunzei.h"
#include "data/game.h"
#include "data/heika.h"
#include "data/story_fields.h"
#include "march/battle_record_fields.h"
#include "render/view.h"
#include "render/view_set.h"
#include "app/archive.h"
#include "app/field_operate.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/save_stream.h"
#include "engine/system/math_types.h"
#include "platform/file.h"
#include "rules/bushou_getters.h"
#include "platform/headless/input_feed.h"
#include "platform/input.h"
#include "platform/window.h"
#include "render/view.h"
#include "render/view_set.h"
#include "ui/toolkit/input_state.h"
#include "rules/player.h"
#include "data/bushou.h"
#include "data/tactics.h"
#include "rules/record_ids.h"

namespace {

constexpr int kBattleScriptPlayer = -2;
// "companion": an officer of the player's force in his city, the first by id who is not the
// player's and stands in no army.
constexpr int kBattleScriptCompanion = -3;
// The buttons the player's hand holds, and a key to let go at a later frame.
int gHandButtons = 0;
int gHandKeyDown = 0;
int gHandKeyUpFrame = 0;
// The planner's plan countdown as last seen: a refill means a planning cycle ran.
int gPlannerLastPlanTimer = 0;
constexpr int kBattleScriptReport = 600;
// The kinds of weapons fixed on a city's walls, and how many a city holds.
constexpr int kBattleScriptFixedFirst = 26;
constexpr int kBattleScriptFixedLast = 28;
constexpr std::size_t kBattleScriptFixedWeapons = 5;
// The field troop types a launch may give its unit (the siege weapons start at 18).
constexpr int kBattleScriptFieldTroopTypes = 18;
// The control byte of a battle unit handed to the player.
constexpr int kBattleScriptHandedToPlayer = 2;

int gBattleFrames = 0;
bool gBattleSeen = false;
bool gBattleSaved = false;
bool gBattleResuming = false;
std::array<bool, kWarUnitCount> gBeatenSeen{};
// The officers of beaten units whose fate the battle result has reported so far.
std::size_t gBeatenOfficersSeen = 0;
// The side each battle unit index last fought on: a beaten unit is released within its frame.
std::array<int, kWarUnitCount> gLastSide{};
// The siege as last reported: each weapon entry's kind (-1 free) and each gate part's standing.
std::array<int, CWarHeikiManager::kEntries> gWeaponKinds{};
std::array<bool, CWarGateManager::kParts> gGateStanding{};
bool gSiegeSeen = false;
// Each direct striker's reload as last seen and the target of its last reported strike: a strike
// sets the reload anew, and the first strike on each new target is reported.
std::array<int, CWarHeikiManager::kEntries> gStrikeReload{};
std::array<int, CWarHeikiManager::kEntries> gStrikeTarget{};
// For each order of the script: 0 waiting, 1 given, 2 arrived.
std::vector<int> gOrderStates;

// The CPU time of each pass of the running battle (from one step of the script to the next), and
// of the passes whose battle frame ran a combat tick (30 battle-clock frames), in seconds. A pass
// in which the map's day turned over also ran the day's work of the strategy game and is left out.
constexpr double kBattleScriptFrameSeconds = 1.0 / 30.0;
constexpr int kBattleScriptTickFrames = 30;
std::vector<double> gFrameCpu;
std::vector<double> gTickCpu;
double gLastCpu = -1.0;
int gLastTick = -1;
long gLastDay = -1;

double BattleScriptCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The pass that led to this step, while the battle runs.
void NoteBattlePassCpu(double now) {
    const int tick = battle_field::GetBattleTime(GetGameData().battle) / kBattleScriptTickFrames;
    const auto day = static_cast<long>(GetGameData().GetDayCount());
    // The pass of a save and its reload is not a battle pass.
    if (gLastCpu >= 0.0 && !gBattleResuming && day == gLastDay) {
        gFrameCpu.push_back(now - gLastCpu);
        if (tick != gLastTick) gTickCpu.push_back(now - gLastCpu);
    }
    gLastTick = tick;
    gLastDay = day;
}

// Median and worst as ratios of the 1/30 s frame; "none" without passes.
std::string BattleCpuFigures(std::vector<double> passes) {
    if (passes.empty()) return "none";
    std::sort(passes.begin(), passes.end());
    char text[96];
    std::snprintf(text, sizeof text, "median %.2e worst %.2e over %zu", passes[passes.size() / 2] / kBattleScriptFrameSeconds,
                  passes.back() / kBattleScriptFrameSeconds, passes.size());
    return text;
}

// Each unit's morale as last seen, and whether its rout, its step into the moat and its passing
// of a broken gate part have been reported.
std::array<int, kWarUnitCount> gLastMorale{};
std::array<bool, kWarUnitCount> gRoutSeen{};
std::array<bool, kWarUnitCount> gMoatSeen{};
std::array<bool, kWarUnitCount> gBreachSeen{};
std::array<bool, kWarUnitCount> gFordSeen{};
// The castle stages' moat before the walls (terrain 7) and the ford of the river before them
// (terrain 9, the waist-deep shallows).
constexpr int kBattleScriptMoatTerrain = 7;
constexpr int kBattleScriptFordTerrain = 9;

// A unit that breaks (its morale gone and its rout begun) with the morale it had the frame
// before; a unit that first wades the moat; a unit that first wades a ford; a unit that first
// stands in the gateway of a broken gate part.
void ReportUnitPassages() {
    const CWarGateManager* gates = GetWarGateManager();
    for (int index = 0; index < kWarUnitCount; ++index) {
        const CWarUnit* unit = GetWarUnitObject(index);
        const auto i = static_cast<std::size_t>(index);
        if (unit == nullptr || unit->record == nullptr || (unit->side != 0 && unit->side != 1) || unit->defeated != 0) continue;
        const int morale = unit->record->GetThirdCount();
        if (battle_butai_field::GetRoutTimer(*unit->record) > 0 && !gRoutSeen[i]) {
            gRoutSeen[i] = true;
            std::printf("battle frame %d: unit %d side %d routs, its morale from %d to %d\n", gBattleFrames, index, unit->side,
                        gLastMorale[i], morale);
        }
        gLastMorale[i] = morale;
        float p[3];
        GetWarUnitRecordPosition(unit, p);
        const SWarCellXZ c = WorldToCell(p[0], p[2]);
        if (!gMoatSeen[i] && GetTerrainIdAtCell(c.x, c.z) == kBattleScriptMoatTerrain) {
            gMoatSeen[i] = true;
            std::printf("battle frame %d: unit %d side %d wades the moat at cell %d %d\n", gBattleFrames, index, unit->side, c.x, c.z);
        }
        if (!gFordSeen[i] && GetTerrainIdAtCell(c.x, c.z) == kBattleScriptFordTerrain) {
            gFordSeen[i] = true;
            std::printf("battle frame %d: unit %d side %d wades the ford at cell %d %d\n", gBattleFrames, index, unit->side, c.x, c.z);
        }
        for (int part = 0; gates != nullptr && !gBreachSeen[i] && part < CWarGateManager::kParts; ++part) {
            if (gates->parts[static_cast<std::size_t>(part)].active == 0 || !gates->IsPartDown(part) || !gates->IsPartCell(part, c.x, c.z)) continue;
            gBreachSeen[i] = true;
            std::printf("battle frame %d: unit %d side %d passes broken gate part %d\n", gBattleFrames, index, unit->side, part);
        }
    }
}

// Each unit's timers as its record holds them, so that a check can tell the battle resumed from a
// save goes on with the timers it was saved with.
void ReportUnitTimers(const char* when) {
    namespace bbf = battle_butai_field;
    for (const CWarUnit* unit : *GetWarUnitTable()) {
        if (unit == nullptr) break;
        if (unit->record == nullptr) continue;
        const CBattleButai& r = *unit->record;
        std::printf("unit timers %s: unit %d rout %d fight %d cooldown %d interval %d recovery %d target %d idle %d loss %d %d\n", when,
                    bbf::GetIndex(r), bbf::GetRoutTimer(r), bbf::GetFightTimer(r), bbf::GetStrikeCooldown(r), bbf::GetAttackInterval(r),
                    bbf::GetStrikeRecovery(r), bbf::GetStrikeTarget(r), bbf::GetIdleCounter(r), bbf::GetLossHistory(r, 0), bbf::GetLossHistory(r, 1));
    }
}

void ReportBeatenUnits() {
    for (int index = 0; index < kWarUnitCount; ++index) {
        const CWarUnit* unit = GetWarUnitObject(index);
        if (unit != nullptr && (unit->side == 0 || unit->side == 1)) gLastSide[static_cast<std::size_t>(index)] = unit->side;
        if (unit == nullptr || unit->defeated == 0 || gBeatenSeen[static_cast<std::size_t>(index)]) continue;
        gBeatenSeen[static_cast<std::size_t>(index)] = true;
        std::printf("battle frame %d: unit %d side %d is beaten\n", gBattleFrames, index, gLastSide[static_cast<std::size_t>(index)]);
    }
    // What became of the beaten units' officers, as the battle result lists them.
    const CWarMode* mode = GetWarMode();
    if (mode == nullptr) return;
    const std::vector<SBeatenOfficerFate>& fates = mode->endSequence.beatenOfficers;
    if (fates.size() < gBeatenOfficersSeen) gBeatenOfficersSeen = 0;
    for (; gBeatenOfficersSeen < fates.size(); ++gBeatenOfficersSeen) {
        const SBeatenOfficerFate& f = fates[gBeatenOfficersSeen];
        if (f.fate == kBeatenOfficerTaken)
            std::printf("battle frame %d: officer %d of unit record %d is taken by unit record %d\n", gBattleFrames, f.officer, f.beatenUnit, f.captorUnit);
        else
            std::printf("battle frame %d: officer %d of unit record %d falls\n", gBattleFrames, f.officer, f.beatenUnit);
    }
}

// The first volley each unit looses: a unit whose volley count ran up and is back at 0 in a frame
// in which arrows set off (flight slots in use that no siege weapon shot, with start times they
// have not had) within the unit's spread of its position.
std::array<bool, kWarUnitCount> gVolleySeen{};
std::array<int, kWarUnitCount> gVolleyCounters{};
void ReportUnitVolleys() {
    const CWarProjectileManager* flights = GetWarProjectileManager();
    if (flights == nullptr) return;
    static std::vector<std::int32_t> starts;
    starts.resize(flights->flights.size(), -1);
    std::vector<SProjectilePoint> set;
    for (std::size_t f = 0; f < flights->flights.size(); ++f) {
        const CBullet& b = flights->flights[f];
        if (!b.InUse() || b.siege >= 0 || starts[f] == b.startTime) continue;
        starts[f] = b.startTime;
        set.push_back(b.start);
    }
    for (int index = 0; index < kWarUnitCount; ++index) {
        const CWarUnit* unit = GetWarUnitObject(index);
        const auto i = static_cast<std::size_t>(index);
        if (unit == nullptr || unit->record == nullptr || (unit->side != 0 && unit->side != 1)) continue;
        const bool fired = gVolleyCounters[i] > 0 && unit->volleyCounter == 0;
        gVolleyCounters[i] = unit->volleyCounter;
        if (!fired || gVolleySeen[i]) continue;
        float p[3];
        GetWarUnitRecordPosition(unit, p);
        // The volley sets off within the unit's radius of its position, on both axes.
        const auto from = [&](const SProjectilePoint& a) {
            return std::abs(a.x - p[0]) <= unit->radius && std::abs(a.z - p[2]) <= unit->radius;
        };
        if (std::none_of(set.begin(), set.end(), from)) continue;
        gVolleySeen[i] = true;
        std::printf("battle frame %d: unit %d side %d of troop type %d looses a volley\n", gBattleFrames, index, unit->side,
                    unit->record->GetHeikaId());
    }
}

// Each siege weapon as it is placed and as it goes, each gate part as it breaks; at every report
// the weapons on the field, the gate parts standing and what flies (siege shots and arrows).
void ReportSiege(bool report) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    const CWarGateManager* gates = GetWarGateManager();
    if (weapons == nullptr || gates == nullptr) return;
    if (!gSiegeSeen) {
        gSiegeSeen = true;
        gWeaponKinds.fill(-1);
        gStrikeTarget.fill(-1);
        for (int p = 0; p < CWarGateManager::kParts; ++p)
            gGateStanding[static_cast<std::size_t>(p)] = gates->parts[static_cast<std::size_t>(p)].active != 0 && !gates->IsPartDown(p);
    }
    int placed = 0;
    for (int e = 0; e < CWarHeikiManager::kEntries; ++e) {
        const int kind = weapons->IsInUse(e) ? weapons->GetKind(e) : -1;
        int& seen = gWeaponKinds[static_cast<std::size_t>(e)];
        if (kind >= 0) ++placed;
        if (kind == seen) continue;
        if (kind >= 0) {
            std::printf("battle frame %d: weapon %d kind %d side %d placed, durability %d\n", gBattleFrames, e, kind,
                        weapons->IsOfSide(1, e) ? 1 : 0, weapons->GetDurability(e));
        } else {
            std::printf("battle frame %d: weapon %d kind %d is gone\n", gBattleFrames, e, seen);
        }
        seen = kind;
    }
    for (int e = 0; e < CWarHeikiManager::kEntries; ++e) {
        if (!weapons->IsInUse(e) || weapons->GetKind(e) != kHeikiFixedStriker) continue;
        const int reload = GetGameData().battle.entries[static_cast<std::size_t>(e)].word;
        const SWarHeikiEntry& w = weapons->entries[static_cast<std::size_t>(e)];
        const int target = w.targetKind * 100 + w.targetIndex;
        if (reload > gStrikeReload[static_cast<std::size_t>(e)] && target != gStrikeTarget[static_cast<std::size_t>(e)]) {
            const bool place = w.targetKind == HEIKI_TARGET_PLACE;
            const char* what = w.targetKind == HEIKI_TARGET_UNIT     ? "unit"
                               : w.targetKind == HEIKI_TARGET_WEAPON ? "weapon"
                               : place && w.targetIndex >= 8         ? "gate part"
                                                                     : "camp";
            std::printf("battle frame %d: weapon %d strikes %s %d\n", gBattleFrames, e, what,
                        place && w.targetIndex >= 8 ? w.targetIndex - 8 : w.targetIndex);
            gStrikeTarget[static_cast<std::size_t>(e)] = target;
        }
        gStrikeReload[static_cast<std::size_t>(e)] = reload;
    }
    for (int p = 0; p < CWarGateManager::kParts; ++p) {
        const bool standing = gates->parts[static_cast<std::size_t>(p)].active != 0 && !gates->IsPartDown(p);
        if (gGateStanding[static_cast<std::size_t>(p)] && !standing) std::printf("battle frame %d: gate part %d is broken\n", gBattleFrames, p);
        gGateStanding[static_cast<std::size_t>(p)] = standing;
    }
    // Each siege shot as it sets off: a flight slot in use with a start time it has not had.
    if (const CWarProjectileManager* flights = GetWarProjectileManager()) {
        static std::vector<std::int32_t> starts;
        starts.resize(flights->flights.size(), -1);
        for (std::size_t f = 0; f < flights->flights.size(); ++f) {
            const CBullet& b = flights->flights[f];
            if (!b.InUse() || b.siege < 0 || starts[f] == b.startTime) continue;
            starts[f] = b.startTime;
            const SWarCellXZ to = WorldToCell(b.end.x, b.end.z);
            std::printf("battle frame %d: weapon %d shoots toward cell %d %d\n", gBattleFrames, b.siege, to.x, to.z);
        }
    }
    ReportUnitVolleys();
    if (!report) return;
    int shots = 0;
    int arrows = 0;
    // The weapons whose shots have not landed yet (a landed shot lingers a while), in flight order.
    std::string shooters;
    if (const CWarProjectileManager* flights = GetWarProjectileManager()) {
        for (const CBullet& b : flights->flights) {
            if (!b.InUse()) continue;
            if (b.siege >= 0) {
                ++shots;
                const auto& tasks = GetGameData().battle.tasks;
                if (static_cast<std::size_t>(b.siege) < tasks.size() && tasks[static_cast<std::size_t>(b.siege)].head[1] == 0)
                    shooters += " " + std::to_string(b.siege);
            } else {
                ++arrows;
            }
        }
    }
    std::printf("battle frame %d: siege: weapons %d, gate parts standing %d, in flight: shots %d arrows %d%s%s\n", gBattleFrames,
                placed, gates->CountStandingParts(), shots, arrows, shooters.empty() ? "" : ", in the air from weapons", shooters.c_str());
}

// Each mission the battle's mission window is told of, as it is told: a started one with its
// record, an ended one with its result.
void PrintMissionEvent(int slot, int result) {
    if (result < 0) {
        const SWarMission m = GetWarMission(slot);
        std::printf("battle frame %d: mission in slot %d, kind %d from officer %d, target unit %d camp %d, day %d, reward %d\n",
                    gBattleFrames, slot, m.kind, m.giver, m.targetUnit, m.camp, m.deadlineDay, m.reward);
        return;
    }
    std::printf("battle frame %d: mission in slot %d %s\n", gBattleFrames, slot, result == 1 ? "won" : "failed");
}

// Each advice line of a guided battle as it is shown.
void PrintAdviceLine(int kind, int messageId, int speaker) {
    std::printf("battle frame %d: advice %d message %d speaker %d\n", gBattleFrames, kind, messageId, speaker);
}

void PrintBattleEnd(const char* why) {
    const CBattle& battle = GetGameData().battle;
    std::printf("battle ends (%s) after %d frames: winner %d end kind %d battle time %d\n", why, gBattleFrames,
                battle_field::GetWinnerSide(battle), battle_field::GetEndKind(battle), battle_field::GetBattleTime(battle));
    std::printf("digest of the battle records: %016" PRIx64 "\n", DigestBattleRecords());
    std::printf("digest of the game at the battle's end: %016" PRIx64 "\n", DigestGame());
    std::printf("battle pass cpu of the 1/30 s frame: every pass %s; passes with a combat tick %s\n", BattleCpuFigures(gFrameCpu).c_str(),
                BattleCpuFigures(gTickCpu).c_str());
    if (const figures::CUnitModelManager* manager = figures::GetUnitModelManager()) {
        std::printf("figure table: %d of its %d slots standing at the battle's end\n", manager->FigureCount(), figures::kFigureSlots);
        // The figures' section heaps at their fullest during the battle (their peaks count from
        // the load of the figures' resources).
        const CInstancedSection* crowds = GetInstancedSection();
        std::printf("figure heaps at their peak: model section %d of %zu bytes, crowds %d of %zu bytes\n",
                    manager->ModelHeap().PeakBytes(), figures::kUnitModelHeapBytes,
                    crowds != nullptr ? crowds->Heap().PeakBytes() : 0, kCrowdHeapBytes);
        // The figures' nodes of a frame, from the frame's linear block.
        std::printf("figure frame block at its peak: %u of %u bytes\n", manager->FrameBlockPeak(), figures::kFigureFrameBlockBytes);
    }
}

// After a planning cycle: each side's two objectives, then each group with members: its members,
// role, plan kind, step kind and cell, and the lead's plan order.
void PrintPlannerTrace() {
    const CWarPlanner* planner = GetWarPlanner();
    if (planner == nullptr) return;
    const bool cycle = planner->planTimer > gPlannerLastPlanTimer;
    gPlannerLastPlanTimer = planner->planTimer;
    if (!cycle) return;
    const CBattle& battle = GetGameData().battle;
    const int clock = battle_field::GetBattleTime(battle);
    for (int s = 0; s < kPlanSides; ++s) {
        const battle_field::SSideObjective o = battle_field::GetSideObjective(battle, s);
        std::printf("planner clock %d side %d: objective A kind %d priority %d unit %d camp %d cell %d, B kind %d priority %d unit %d camp %d cell %d\n",
                    clock, s, o.kindA, o.priorityA, o.unitA, o.campA, o.cellA, o.kindB, o.priorityB, o.unitB, o.campB, o.cellB);
        for (int g = 0; g < kPlanGroups; ++g) {
            const SPlanGroup& group = planner->groups[static_cast<std::size_t>(s)][static_cast<std::size_t>(g)];
            if (group.count <= 0) continue;
            std::string members;
            for (int k = 0; k < group.count && k < kPlanMembers; ++k) members += " " + std::to_string(group.units[static_cast<std::size_t>(k)]);
            const battle_field::SSavedPlanGroup saved = battle_field::GetSavedPlanGroup(battle, s, static_cast<unsigned>(g));
            const CBattleButai* lead = group.units[0] >= 0 && group.units[0] < kWarUnitCount
                                           ? &GetGameData().battleButais[static_cast<std::size_t>(group.units[0])]
                                           : nullptr;
            const SWarPlanOrder order = lead != nullptr ? GetWarPlanOrder(*lead) : SWarPlanOrder{};
            std::printf("planner clock %d side %d group %d role %d plan %d step %d cell %d lead order %d unit %d cell %d members%s\n", clock, s, g,
                        group.role, saved.planKind, saved.stepKind, saved.stepCell, order.kind, order.unit, order.cell, members.c_str());
        }
    }
}

// Where a battle unit stands on the screen, as the player sees it through the battle camera.
bool HandUnitPoint(int unit, int* x, int* y) {
    const CWarUnit* u = FindWarUnitByIndex(unit);
    if (u == nullptr || u->record == nullptr) return false;
    float p[3];
    GetWarUnitRecordPosition(u, p);
    const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{p[0], p[1], p[2], 1.0f});
    *x = static_cast<int>(s.x);
    *y = static_cast<int>(s.y);
    return true;
}

void HandReport(const char* what) {
    const CWarField* root = GetWarField();
    if (root == nullptr) return;
    std::string selected;
    for (const CWarUnit* u : root->selection) {
        if (u == nullptr) break;
        selected += " " + std::to_string(static_cast<int>(u - root->unitStore.data()));
    }
    const bool menuOpen = root->unitCmdWin.IsOpen();
    std::printf("battle frame %d: the player %s; selected%s, command %d%s\n", gBattleFrames, what,
                selected.empty() ? " none" : selected.c_str(), root->command,
                !menuOpen ? "" : root->unitCmdWin.IsGroupMenu() ? ", the group menu open" : ", the command list open");
    if (menuOpen) {
        std::string rows;
        const CBattleUnitCmdListWindow& list = root->unitCmdWin.list;
        for (int n = 0; n < list.rowCount; ++n) rows += " " + std::to_string(list.rows[static_cast<std::size_t>(n)].GetId());
        std::printf("battle frame %d: the menu's rows%s; hovered tactic %d; the tactic balloon %s, the command balloon %s\n", gBattleFrames,
                    rows.c_str(), root->unitCmdWin.HoveredTactic(), root->tacticsBalloon.IsVisible() ? "shown" : "hidden",
                    root->commandBalloon.IsVisible() ? "shown" : "hidden");
    }
    // The orders each selected or commanded unit of the player holds: the head of its queue.
    for (const CWarUnit* u : root->units) {
        if (u == nullptr) break;
        if (u->record == nullptr || !IsPlayerControlledUnit(u)) continue;
        std::printf("battle frame %d: unit %d holds %d orders, the first of kind %d to cell %d\n", gBattleFrames,
                    static_cast<int>(u - root->unitStore.data()), CountOrders(u->record), GetOrderKind(u, 0), GetOrderCellIndex(u, 0));
    }
    // What the fixed windows' clicks change: the plates' style and where the camera looks.
    const CWarViewSettings* settings = GetWarViewSettings();
    const CView& view = GetMainView();
    std::printf("battle frame %d: the plates in style %d, the camera at %d %d\n", gBattleFrames,
                settings != nullptr ? static_cast<int>(settings->plateStyle) : -1, static_cast<int>(view.target.x),
                static_cast<int>(view.target.z));
}

// The middle of the open command menu's row of the command kind; false when it shows none.
bool HandRowPoint(int kind, int* x, int* y) {
    const CWarField* root = GetWarField();
    if (root == nullptr || !root->unitCmdWin.IsOpen()) return false;
    const CBattleUnitCmdListWindow& list = root->unitCmdWin.list;
    for (int n = 0; n < list.rowCount; ++n) {
        const CBattleCommandButton& row = list.rows[static_cast<std::size_t>(n)];
        if (row.GetId() != kUnitCmdRowIdFirst + kind) continue;
        const SViewPoint at = GetAbsolutePosition(row);
        *x = at.x + row.width / 2;
        *y = at.y + row.height / 2;
        return true;
    }
    return false;
}

// The middle of the open command menu's n-th tactic row; false when it shows none.
bool HandTacticRowPoint(int place, int* x, int* y) {
    const CWarField* root = GetWarField();
    if (root == nullptr || !root->unitCmdWin.IsOpen()) return false;
    const CBattleUnitCmdListWindow& list = root->unitCmdWin.list;
    int seen = 0;
    for (int n = 0; n < list.rowCount; ++n) {
        const CBattleCommandButton& row = list.rows[static_cast<std::size_t>(n)];
        if (row.GetId() < kUnitCmdTacticIdFirst || seen++ != place) continue;
        const SViewPoint at = GetAbsolutePosition(row);
        *x = at.x + row.width / 2;
        *y = at.y + row.height / 2;
        return true;
    }
    return false;
}

// A corner of the box round two units' screen points, kHandBoxMargin pixels out.
constexpr int kHandBoxMargin = 24;
bool HandBoxCorner(int a, int b, int corner, int* x, int* y) {
    int ax = 0;
    int ay = 0;
    int bx = 0;
    int by = 0;
    if (!HandUnitPoint(a, &ax, &ay) || !HandUnitPoint(b, &bx, &by)) return false;
    *x = corner == 0 ? std::max(0, std::min(ax, bx) - kHandBoxMargin) : std::max(ax, bx) + kHandBoxMargin;
    *y = corner == 0 ? std::max(0, std::min(ay, by) - kHandBoxMargin) : std::max(ay, by) + kHandBoxMargin;
    return true;
}

// The player's input of this frame goes to the headless back end, as his hand gives it.
void FeedHandInput(const BattleScript& script) {
    platform::Window* window = GetInputHostWindow();
    if (gHandKeyDown != 0 && gBattleFrames >= gHandKeyUpFrame) {
        platform::HeadlessInput::PushKey(static_cast<std::uint8_t>(gHandKeyDown), false);
        gHandKeyDown = 0;
    }
    for (const BattleScriptInput& in : script.inputs) {
        if (in.frame != gBattleFrames) continue;
        if (in.key > 0) {
            platform::HeadlessInput::PushKey(static_cast<std::uint8_t>(in.key), true);
            gHandKeyDown = in.key;
            gHandKeyUpFrame = gBattleFrames + in.hold;
            std::printf("battle frame %d: the player presses key %d\n", gBattleFrames, in.key);
            continue;
        }
        int x = in.x;
        int y = in.y;
        if (in.unit >= 0 && in.boxUnit < 0 && !HandUnitPoint(in.unit, &x, &y)) continue;
        if (in.rowKind >= 0 && !HandRowPoint(in.rowKind, &x, &y)) continue;
        if (in.tacticRow >= 0 && !HandTacticRowPoint(in.tacticRow, &x, &y)) continue;
        if (in.boxUnit >= 0 && !HandBoxCorner(in.unit, in.boxUnit, in.boxCorner, &x, &y)) continue;
        if (window != nullptr) {
            if (!window->IsActive()) platform::WindowFeed::Activated(*window, true);
            platform::WindowFeed::MouseMoved(*window, x, y);
        }
        for (int button = 0; button < 2; ++button) {
            const bool down = (in.buttons & (1 << button)) != 0;
            if (down != ((gHandButtons & (1 << button)) != 0)) platform::HeadlessInput::PushMouseButton(button, down);
        }
        gHandButtons = in.buttons;
        std::printf("battle frame %d: the player's mouse at %d %d, buttons %d\n", gBattleFrames, x, y, in.buttons);
    }
}

void ReportHandInput(const BattleScript& script) {
    for (const BattleScriptInput& in : script.inputs) {
        if (in.frame + 2 == gBattleFrames) {
            HandReport(in.key > 0 ? "has pressed his key" : "has moved his hand");
            return;
        }
    }
}

}  // namespace

bool ReadBattleScript(const std::string& path, BattleScript* script, std::string* error) {
    std::string text;
    if (!platform::ReadWholeFile(path, text)) {
        *error = "cannot read " + path;
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb)) continue;
        MarchLaunch l;
        if (verb == "frames") {
            if (!(words >> script->frameLimit) || script->frameLimit < 1 || script->frameLimit > 10000000) {
                *error = "bad line: " + line;
                return false;
            }
            continue;
        }
        if (verb == "deploy" || verb == "run") {
            int& frame = verb == "deploy" ? script->deployEndFrame : script->clockRunFrame;
            if (!(words >> frame) || frame < 1) {
                *error = "bad line: " + line;
                return false;
            }
            continue;
        }
        if (verb == "order" || verb == "build") {
            BattleScriptOrder o;
            if (!(words >> o.frame >> o.unit >> o.cellX >> o.cellZ) || o.frame < 1 || o.unit < 0 || o.unit >= kWarUnitCount ||
                o.cellX < 0 || o.cellX > 255 || o.cellZ < 0 || o.cellZ > 255) {
                *error = "bad line: " + line;
                return false;
            }
            (verb == "build" ? script->builds : script->orders).push_back(o);
            continue;
        }
        if (verb == "hand") {
            BattleScriptOrder h;
            if (!(words >> h.frame >> h.unit) || h.frame < 1 || h.unit < 0 || h.unit >= kWarUnitCount) {
                *error = "bad line: " + line;
                return false;
            }
            script->hands.push_back(h);
            continue;
        }
        if (verb == "attack" || verb == "target") {
            BattleScriptAttack a;
            a.dropsOrders = verb == "target";
            if (!(words >> a.frame >> a.unit >> a.target) || a.frame < 1 || a.unit < 0 || a.unit >= kWarUnitCount || a.target < 0 ||
                a.target >= kWarUnitCount || a.target == a.unit) {
                *error = "bad line: " + line;
                return false;
            }
            script->attacks.push_back(a);
            continue;
        }
        if (verb == "mouse" || verb == "point" || verb == "row" || verb == "key" || verb == "tactic" || verb == "box") {
            BattleScriptInput in;
            bool read = false;
            if (verb == "mouse") {
                read = static_cast<bool>(words >> in.frame >> in.x >> in.y >> in.buttons) && in.x >= 0 && in.y >= 0 && in.x < 8192 &&
                       in.y < 8192;
            } else if (verb == "row") {
                read = static_cast<bool>(words >> in.frame >> in.rowKind >> in.buttons) && in.rowKind >= 0 && in.rowKind < kWarCommandCount;
            } else if (verb == "point") {
                read = static_cast<bool>(words >> in.frame >> in.unit >> in.buttons) && in.unit >= 0 && in.unit < kWarUnitCount;
            } else if (verb == "tactic") {
                read = static_cast<bool>(words >> in.frame >> in.tacticRow >> in.buttons) && in.tacticRow >= 0 && in.tacticRow < 300;
            } else if (verb == "box") {
                read = static_cast<bool>(words >> in.frame >> in.unit >> in.boxUnit >> in.boxCorner >> in.buttons) && in.unit >= 0 &&
                       in.unit < kWarUnitCount && in.boxUnit >= 0 && in.boxUnit < kWarUnitCount && in.boxUnit != in.unit &&
                       (in.boxCorner == 0 || in.boxCorner == 1);
            } else {
                read = static_cast<bool>(words >> in.frame >> in.key) && in.key > 0 && in.key < 256;
                if (read && !(words >> in.hold)) in.hold = 1;
                read = read && in.hold >= 1 && in.hold <= 10000;
            }
            if (!read || in.frame < 1 || in.buttons < 0 || in.buttons > 3) {
                *error = "bad line: " + line;
                return false;
            }
            script->inputs.push_back(in);
            continue;
        }
        if (verb == "switch") {
            l.verb = MarchLaunch::Verb::Switch;
            bool read = static_cast<bool>(words >> l.day >> l.hour);
            for (int bit = 0; read && words >> bit;) l.values.push_back(bit);
            if (!read || l.values.empty()) {
                *error = "bad line: " + line;
                return false;
            }
            script->launches.push_back(l);
            continue;
        }
        if (verb == "defences") {
            BattleScriptDefences d;
            if (!(words >> d.day >> d.hour >> d.city) || d.hour < 0 || d.hour > 23 || d.city < 0 ||
                d.city >= static_cast<int>(GetGameData().cities.size())) {
                *error = "bad line: " + line;
                return false;
            }
            for (int kind = 0; words >> kind;) d.kinds.push_back(kind);
            if (d.kinds.empty() || d.kinds.size() > kBattleScriptFixedWeapons ||
                std::any_of(d.kinds.begin(), d.kinds.end(), [](int k) { return k < kBattleScriptFixedFirst || k > kBattleScriptFixedLast; })) {
                *error = "bad line: " + line;
                return false;
            }
            script->defences.push_back(d);
            continue;
        }
        if (verb == "guidance") {
            BattleScriptGuidance g;
            if (!(words >> g.day >> g.hour >> g.flags) || g.hour < 0 || g.hour > 23 || g.flags < 0 || g.flags > 255) {
                *error = "bad line: " + line;
                return false;
            }
            script->guidance.push_back(g);
            continue;
        }
        std::string officer;
        if (verb == "teach") {
            BattleScriptTeaching t;
            if (!(words >> t.day >> t.hour >> officer >> t.tactic) || t.tactic < 0 || t.tactic >= static_cast<int>(CTactics::kCount)) {
                *error = "bad line: " + line;
                return false;
            }
            t.officer = officer == "player" ? kBattleScriptPlayer : officer == "companion" ? kBattleScriptCompanion : std::atoi(officer.c_str());
            script->teachings.push_back(t);
            continue;
        }
        if (verb == "unit") {
            MarchUnit u;
            int army = 0;
            const bool read = static_cast<bool>(words >> army >> u.unit >> officer >> u.troops);
            if (read && !(words >> u.weapon)) u.weapon = -1;
            if (read && !(words >> u.troopType)) u.troopType = 0;
            const auto launch = std::find_if(script->launches.rbegin(), script->launches.rend(), [army](const MarchLaunch& m) {
                return m.verb == MarchLaunch::Verb::Launch && m.army == army;
            });
            if (!read || launch == script->launches.rend() || u.unit < 0 || u.unit >= static_cast<int>(CButai::kCount) ||
                u.unit == army || u.troops < 1 || u.troops > CButai::kTroopMax || u.weapon >= static_cast<int>(CHeika::kCount) ||
                u.troopType < 0 || u.troopType >= kBattleScriptFieldTroopTypes || launch->units.size() + 1 >= CGunzei{}.butaiId.size()) {
                *error = "bad line: " + line;
                return false;
            }
            u.officer = officer == "player" ? kBattleScriptPlayer : officer == "companion" ? kBattleScriptCompanion : std::atoi(officer.c_str());
            launch->units.push_back(u);
            continue;
        }
        std::string toward;
        if (verb != "launch" || !(words >> l.day >> l.hour >> l.army >> officer >> l.node >> toward >> l.target) ||
            (toward != "node" && toward != "place")) {
            *error = "bad line: " + line;
            return false;
        }
        if (!(words >> l.troops)) l.troops = 1000;
        if (!(words >> l.weapon)) l.weapon = -1;
        if (!(words >> l.troopType)) l.troopType = 0;
        if (l.weapon >= static_cast<int>(CHeika::kCount) || l.troopType < 0 || l.troopType >= kBattleScriptFieldTroopTypes) {
            *error = "bad line: " + line;
            return false;
        }
        l.towardPlace = toward == "place";
        l.officer = officer == "player" ? kBattleScriptPlayer : officer == "companion" ? kBattleScriptCompanion : std::atoi(officer.c_str());
        script->launches.push_back(l);
    }
    return true;
}

static int FindBattleScriptCompanion() {
    const int id = FindPlayersCompanion();
    if (id >= 0) std::printf("battle script: the companion is officer %d\n", id);
    return id;
}

void RunBattleScriptHour(BattleScript& script, int day, int hour) {
    for (const BattleScriptDefences& d : script.defences) {
        CCity* city = FindCity(d.city);
        if (d.day != day || d.hour != hour || city == nullptr) continue;
        city->kindId.fill(0xFF);
        for (std::size_t k = 0; k < d.kinds.size(); ++k) city->kindId[k] = static_cast<std::uint8_t>(d.kinds[k]);
        std::printf("battle script: city %d holds %zu fixed weapons\n", d.city, d.kinds.size());
    }
    for (const BattleScriptGuidance& g : script.guidance) {
        if (g.day != day || g.hour != hour) continue;
        SetBattleGuidance(GetGameData().state, g.flags);
        std::printf("battle script: the battle guidance byte is %d\n", g.flags);
    }
    for (BattleScriptTeaching& t : script.teachings) {
        if (t.day != day || t.hour != hour) continue;
        if (t.officer == kBattleScriptPlayer) t.officer = GetPlayerBushouId();
        if (t.officer == kBattleScriptCompanion) t.officer = FindBattleScriptCompanion();
        if (CBushou* b = FindBushou(t.officer)) {
            b->auxId = static_cast<std::int16_t>(t.tactic);
            std::printf("battle script: officer %d is taught tactic %d\n", t.officer, t.tactic);
        }
    }
    for (MarchLaunch& l : script.launches) {
        if (l.officer == kBattleScriptPlayer) l.officer = GetPlayerBushouId();
        if (l.officer == kBattleScriptCompanion) l.officer = FindBattleScriptCompanion();
        for (MarchUnit& u : l.units) {
            if (u.officer == kBattleScriptPlayer) u.officer = GetPlayerBushouId();
            if (u.officer == kBattleScriptCompanion) u.officer = FindBattleScriptCompanion();
        }
    }
    RunMarchScriptHour(script.launches, day, hour);
}

BattleScriptStep StepBattleScript(const BattleScript& script) {
    SetAdviceLineObserver(&PrintAdviceLine);
    const CWarMode* mode = GetWarMode();
    if (mode == nullptr) return BattleScriptStep::Go;
    // A side beaten: the fight is over once the battle names its winner.
    if (const int winner = battle_field::GetWinnerSide(GetGameData().battle); gBattleSeen && !gBattleResuming && (winner == 0 || winner == 1)) {
        ReportBeatenUnits();
        PrintBattleEnd("decided");
        return BattleScriptStep::End;
    }
    if (mode->state != kWarStateRun) {
        if (!gBattleSeen || mode->state != kWarStateIdle || gBattleResuming) return BattleScriptStep::Go;
        PrintBattleEnd("closed and finished");
        return BattleScriptStep::End;
    }
    if (!gBattleSeen || gBattleResuming) {
        const CWarField* root = GetWarField();
        std::printf("battle %s on stage %d%s\n", gBattleSeen ? "resumes" : "starts", mode->stageIndex,
                    root != nullptr && root->deployPhase != 0 ? ", the player deploying his units" : "");
        if (gBattleSeen) ReportUnitTimers("on resuming");
    }
    // The pass is measured from the end of one step to the start of the next.
    NoteBattlePassCpu(BattleScriptCpuSeconds());
    struct PassClock {
        ~PassClock() { gLastCpu = BattleScriptCpuSeconds(); }
    } passClock;
    // A resumed battle starts with its clock held, as a new one does.
    const bool resumed = gBattleResuming;
    gBattleResuming = false;
    gBattleSeen = true;
    ++gBattleFrames;
    if (gBattleFrames == script.deployEndFrame) {
        if (CWarField* root = GetWarField(); root != nullptr && root->deployPhase != 0) {
            root->EndDeployment();
            std::printf("battle frame %d: the player ends his deployment\n", gBattleFrames);
        }
    }
    if ((gBattleFrames == script.clockRunFrame || (resumed && script.clockRunFrame >= 0)) && ClockPauseFlag != 0) {
        ClockPauseFlag = 0;
        std::printf("battle frame %d: the player starts the battle clock\n", gBattleFrames);
    }
    ReportHandInput(script);
    FeedHandInput(script);
    for (const BattleScriptOrder& h : script.hands) {
        CWarUnit* unit = FindWarUnitByIndex(h.unit);
        if (h.frame != gBattleFrames || unit == nullptr || unit->record == nullptr) continue;
        // As a unit that comes over, it leaves a joint formation that stands.
        LeaveJointFormationComingOver(*unit->record);
        battle_butai_field::SetControl(*unit->record, kBattleScriptHandedToPlayer);
        std::printf("battle frame %d: unit %d side %d is handed to the player\n", gBattleFrames, h.unit, unit->side);
    }
    gOrderStates.resize(script.orders.size(), 0);
    for (std::size_t n = 0; n < script.orders.size(); ++n) {
        const BattleScriptOrder& o = script.orders[n];
        CWarUnit* unit = FindWarUnitByIndex(o.unit);
        if (unit == nullptr || unit->record == nullptr) continue;
        if (gOrderStates[n] == 1 && GetOrderKind(unit, 0) != kOrderKindCell) {
            float p[3];
            GetWarUnitRecordPosition(unit, p);
            const SWarCellXZ c = WorldToCell(p[0], p[2]);
            std::printf("battle frame %d: unit %d stops at cell %d %d (sent to %d %d)\n", gBattleFrames, o.unit, c.x, c.z, o.cellX,
                        o.cellZ);
            gOrderStates[n] = 2;
        }
        if (o.frame != gBattleFrames) continue;
        gOrderStates[n] = 1;
        ClearWarUnitOrders(unit->record);
        PushCellOrder(unit, kOrderKindCell, o.cellX, o.cellZ);
        std::printf("battle frame %d: unit %d sent to cell %d %d%s\n", gBattleFrames, o.unit, o.cellX, o.cellZ,
                    ReplanWarUnitPath(unit) ? "" : ", no path");
    }
    for (const BattleScriptOrder& b : script.builds) {
        CWarUnit* unit = FindWarUnitByIndex(b.unit);
        if (b.frame != gBattleFrames || unit == nullptr || unit->record == nullptr) continue;
        const bool given = ExecuteWarCommand(unit, kWarCommandConstruct, kWarTargetCell, CellIndexOf(b.cellX, b.cellZ), -1, nullptr, false, false);
        std::printf("battle frame %d: unit %d sent to build at cell %d %d%s\n", gBattleFrames, b.unit, b.cellX, b.cellZ, given ? "" : ", refused");
    }
    for (const BattleScriptAttack& a : script.attacks) {
        CWarUnit* unit = FindWarUnitByIndex(a.unit);
        if (a.frame != gBattleFrames || unit == nullptr || unit->record == nullptr) continue;
        // The player's pick drops what the unit had queued (but for its following order) first.
        if (a.dropsOrders) ResetOrdersKeepingKind24(unit->record);
        const bool given = ExecuteWarCommand(unit, kWarCommandAttack, kWarTargetUnit, a.target, -1, FindWarUnitByIndex(a.target), false, false);
        std::printf("battle frame %d: unit %d sent to attack unit %d%s\n", gBattleFrames, a.unit, a.target, given ? "" : ", refused");
    }
    ReportBeatenUnits();
    ReportUnitPassages();
    ReportSiege(gBattleFrames % kBattleScriptReport == 0 || (gBattleFrames == script.saveAtFrame && !gBattleSaved));
    CBattlePutSimplifiedNinmuInfoManager::SetWatcher(&PrintMissionEvent);
    if (script.plannerTrace) PrintPlannerTrace();
    if (gBattleFrames % kBattleScriptReport == 0) {
        const WarUnitList* table = GetWarUnitTable();
        for (const CWarUnit* unit : *table) {
            if (unit == nullptr) break;
            float p[3];
            GetWarUnitRecordPosition(unit, p);
            std::printf("battle frame %d: unit %d side %d at %.0f %.0f troops %d command %d\n", gBattleFrames,
                        battle_butai_field::GetIndex(*unit->record), unit->side, p[0], p[2], unit->record->GetTroops(),
                        battle_butai_field::GetCommand(*unit->record));
        }
    }
    if (gBattleFrames == script.saveAtFrame && !gBattleSaved) {
        gBattleSaved = true;
        gBattleResuming = true;
        std::printf("battle frame %d: saved from the battle\n", gBattleFrames);
        std::printf("digest of the battle records at the save: %016" PRIx64 "\n", DigestBattleRecords());
        ReportUnitTimers("at the save");
        return BattleScriptStep::Save;
    }
    if (gBattleFrames < script.frameLimit) return BattleScriptStep::Go;
    PrintBattleEnd("frame limit");
    return BattleScriptStep::End;
}
