/*
 * Steps the rules that decide a running battle and announces how it ended. StepCamps turns a camp
 * without durability into state 3, CheckBattleEnd reads the main camps' states and the living
 * units and writes the winner into the battle record, and AnnounceBattleEnd then plays the result
 * over several calls. What must last between steps, such as the announcement's progress and the
 * sound handles, is kept in the caller's SWarEndState. AdmitReinforcements brings new units onto
 * the field and passes their indexes to ReviewCommand, which settles who commands the side and
 * which units the player controls. Morale growth and the battle's sounds are stepped separately.
 */
#include "battle/battle_end.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "battle/ai/unit_morale.h"
#include "battle/ai/unit_paths.h"
#include "battle/ai/war_missions.h"
#include "battle/battle_camps.h"
#include "battle/war_reach.h"
#include "battle/screen/battle_scene_win.h"
#include "battle/battle_layout_setup.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "battle/order_queue.h"
#include "battle/unit_passes.h"
#include "battle/unit_strength.h"
#include "battle/war_field_grid.h"
#include "battle/war_advice.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "data/force.h"
#include "data/game.h"
#include "data/story_fields.h"
#include "march/battle_mode_helpers.h"
#include "march/battle_record_fields.h"
#include "march/battlefield.h"
#include "rules/army_command.h"
#include "rules/butai_values.h"
#include "data/bushou.h"
#include "data/gunzei.h"
#include "battle/war_field.h"
#include "ui/system/message_win.h"
#include "text/message_manager.h"
#include "rules/player.h"
#include "app/app_main.h"
#include "render/render_manager.h"
#include "setup/hero_story.h"
#include "sound/bgm_manager.h"
#include "sound/sound_entry.h"
#include "stage/routes/battle_helpers.h"

namespace {

// Compared with the camp timers, which StepCamps advances by the elapsed time, so both are in the
// same unit.
constexpr unsigned kEndRepairAfter = 300;
constexpr int kEndRepairPeriod = 3000;
constexpr int kEndFallInside = 10000;
constexpr int kEndFallOutside = 3000;
constexpr std::uint32_t kEndNewMembersBit = CBattlefield::kFlagReformed;
// The fallen camp's holders each see the fall over their heads.
constexpr int kEndFallEffect = 70;
constexpr float kEndFallEffectHeight = 300.0f;
// The capturing unit is the one heading for the camp when it is this near.
constexpr float kEndCaptureReach = 100000.0f;
constexpr int kEndArrivalSound = 262;
constexpr int kEndAlarmSound = 263;
constexpr int kEndAmbience = 390;
constexpr int kEndAmbienceShips = 140;
constexpr int kEndMusicFadeMs = 1000;
constexpr int kEndSoundFadeMs = 500;

// Accepts a null record, so callers can pass a unit's record unchecked.
[[nodiscard]] bool EndIsLiving(const CBattleButai* r) {
    if (r == nullptr) return false;
    const int id = battle_butai_field::GetButaiId(*r);
    return id >= 0 && id < CButai::kCount && r->GetTroops() > 0;
}

// The living units of the side: its ten unit ids that have a battle unit record with troops.
[[nodiscard]] int EndCountLiving(const CBattleBase& base, int side) {
    int count = 0;
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        const int id = base.GetSideButaiId(side, n);
        if (id < 0 || id >= CButai::kCount) continue;
        const CWarUnit* unit = FindWarUnitByButaiId(id);
        if (unit != nullptr && EndIsLiving(unit->record)) ++count;
    }
    return count;
}

template <typename F>
void EndForEachUnit(F&& f) {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return;
    for (CWarUnit* unit : *table) {
        // The walk ends at the first null entry, so the table must be filled from the front
        // without gaps.
        if (unit == nullptr) break;
        f(unit);
    }
}

// Falls back to side 0 when the player has no unit or its side is neither 0 nor 1. The result is
// therefore 0 or 1, and callers can take 1 - side as the opponent.
[[nodiscard]] int EndPlayerSide() {
    const CWarUnit* player = FindPlayerWarUnit();
    return player != nullptr && (player->side == 0 || player->side == 1) ? player->side : 0;
}

[[nodiscard]] int EndMainCampState(int side) { return GetCampState(side == 0 ? 0 : 1); }

void EndStopUnit(CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return;
    ResetOrdersKeepingKind24(unit->record);
    PushOrder(unit->record, kOrderKindIdle);
    battle_butai_field::SetCommand(*unit->record, 0);
}

// Measures on the ground plane, x and z. Height is left out, so a camp on a hill is no farther
// away.
[[nodiscard]] float EndDistanceTo(const CWarUnit* unit, const SWarVec4& at) {
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    return std::hypot(p[0] - at.x, p[2] - at.z);
}

// Answers -1 for a missing unit or record, so callers can pass a failed search straight in and
// test for 0 or more.
[[nodiscard]] int EndLeaderOf(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr ? GetBattleButaiLeader(unit->record) : -1;
}

// A fallen camp's or a broken gate's banner, played in the next frame.
void EndRequestBanner(int kind, int officer, bool flag) {
    if (CBattleSceneWin* scene = GetBattleSceneWin()) (void)scene->RequestPresentation({officer, kind, static_cast<std::uint8_t>(flag ? 1 : 0), -1});
}

}  // namespace

bool IsBattleDecided() {
    const int w = battle_field::GetWinnerSide(GetBattleRecord());
    return w == 0 || w == 1;
}

bool IsBattleOver(const SWarEndState& end) { return end.over != 0 || IsBattleDecided(); }

void CheckBattleEnd(SWarEndState& end) {
    CBattleBase* base = GetCurrentBattleBase();
    if (base == nullptr) return;
    CBattle& battle = GetBattleRecord();
    const bool kind27 = IsBattleStageKind27();
    const CWarUnit* player = FindPlayerWarUnit();
    // This case returns before a winner is written, so the step neither decides the battle nor
    // stops the units. It is tested first because the camp rule below would otherwise give the win
    // to the other side.
    if (!kind27 && player != nullptr && EndMainCampState(player->side) == 3 && GetStorySwitch(GetGameData().state) &&
        !IsPlayerOnSide(battle_field::GetWinnerSide(battle))) {
        // The game is lost; the sequence runs once, however long its condition holds.
        if (end.gameOverRun == 0) {
            end.gameOverRun = 1;
            EndGameWithMessage();
        }
        return;
    }
    const int p = EndPlayerSide();
    const int q = 1 - p;
    if (!kind27) {
        const int qs = EndMainCampState(q);
        const int ps = EndMainCampState(p);
        // State p + 1 means held by side p. With the player on side 0, the enemy's main camp is
        // camp 1, and state 1 (taken) or 3 (gone) wins. The enemy's camp is tested first, so if
        // both main camps fall in the same step the player's side wins.
        if (qs == p + 1 || qs == 3) {
            battle_field::SetWinnerSide(battle, p);
            battle_field::SetEndKind(battle, 1);
        } else if (ps == q + 1 || ps == 3) {
            battle_field::SetWinnerSide(battle, q);
            battle_field::SetEndKind(battle, 1);
        }
    }
    // Runs after the camp rule and overrides it: a side without living units loses even if it has
    // just taken the enemy's main camp, and the end kind becomes 0 instead of 1. On stage kind 27
    // this is the only rule here that decides. If neither side has living units, side p wins.
    if (EndCountLiving(*base, q) == 0) {
        battle_field::SetWinnerSide(battle, p);
        battle_field::SetEndKind(battle, 0);
    } else if (EndCountLiving(*base, p) == 0) {
        battle_field::SetWinnerSide(battle, q);
        battle_field::SetEndKind(battle, 0);
    }
    // Also reached when end.over is set without a winner. The units are stopped again on later
    // calls too, so an order given after the end does not last.
    if (IsBattleOver(end)) EndForEachUnit([](CWarUnit* unit) { EndStopUnit(unit); });
}

void AnnounceBattleEnd(SWarEndState& end) {
    if (!IsBattleOver(end)) return;
    // A battle that is over without a winner has no result to show, so nothing is announced.
    if (!IsBattleDecided()) {
        end.announcing = 0;
        return;
    }
    end.announcing = 1;
    // Holds both stages back while a cut-in shows: the result waits for an earlier one to finish,
    // and the advice below waits for the result.
    if (end.cutInShowing != 0) return;
    if (end.resultAnnounced == 0) {
        const int winner = battle_field::GetWinnerSide(GetBattleRecord());
        const CWarUnit* player = FindPlayerWarUnit();
        // 1 if the player's unit stands on the winning side, else 2, which also covers a battle
        // without a player unit.
        const int kind = player != nullptr && player->side == winner ? 1 : 2;
        // The victory or defeat plays in the next frame, with the battle's result code.
        if (CBattleSceneWin* scene = GetBattleSceneWin())
            (void)scene->RequestPresentation({GetBattleSideCommander(winner), kind, 1, battle_field::GetEndKind(GetBattleRecord())});
        if (GetBgmManager().IsActive()) StopBgm(kEndMusicFadeMs);
        StopAllSe(kEndSoundFadeMs);
        // Ends the first stage. announcing stays 1, and a later call without a cut-in goes on
        // below, so the advice comes after the result has played.
        end.resultAnnounced = 1;
        return;
    }
    end.announcing = 0;
    if (CWarAdvice* advice = GetWarAdvice()) {
        if (IsPlayerOnSide(battle_field::GetWinnerSide(GetBattleRecord()))) {
            advice->OnBattleWon();
        } else {
            advice->OnBattleLost();
        }
    }
}

// The gain of one step is the difference of two rounded running totals, so fractions carry over
// between steps instead of being lost. With k 30, t 1050 and e 100 it is 31500 / 3000 - 28500 /
// 3000 = 10 - 9 = 1. When the period has just wrapped, m - e is negative and the part before the
// wrap is added: k 300, m 20 and e 50 give 2 - (-3) = 5.
int GetCampRepairAmount(int k, unsigned t, unsigned e) {
    if (e == 0) return 0;
    const int m = static_cast<int>(t % static_cast<unsigned>(kEndRepairPeriod));
    return k * m / kEndRepairPeriod - k * (m - static_cast<int>(e)) / kEndRepairPeriod;
}

void StepCamps(SWarEndState& end, unsigned elapsed) {
    CBattleBase* base = GetCurrentBattleBase();
    if (base == nullptr) return;
    CBattle& battle = GetBattleRecord();
    const CWarUnit* player = FindPlayerWarUnit();
    // Side 1 is also the viewing side when there is no player unit.
    const int viewing = player != nullptr && player->side == 0 ? 0 : 1;
    for (int c = 0; c < kBattleCamps; ++c) {
        const int state = GetCampState(c);
        // Only a held camp can fall, and only at durability 0. A fallen one has state 3 from the
        // end of this block on, so it falls once.
        if ((state != 1 && state != 2) || GetCampDurability(c) != 0) continue;
        const int holder = state - 1;
        const bool ours = holder == viewing;
        // The loss hits all units of the holding side: 10000 for those inside the camp's area and
        // 3000 for the rest. The same amount floats over the unit as a negative number.
        EndForEachUnit([&](CWarUnit* unit) {
            if (unit->side != holder) return;
            const int drop = IsWarUnitInCampArea(unit, c) ? kEndFallInside : kEndFallOutside;
            (void)SubWarUnitMorale(unit, drop);
            if (CWarField* root = GetWarField()) (void)root->effectAnimeUi.StartNumber(-drop, unit);
        });
        EndForEachUnit([&](CWarUnit* unit) {
            if (unit->record == nullptr || battle_butai_field::GetFieldState(*unit->record) != kGarrisonedState ||
                unit->targetCamp != c)
                return;
            // The garrison state is cleared before the path is planned again, so the unit plans as
            // one on the field and no longer as one inside the camp.
            battle_butai_field::SetFieldState(*unit->record, 0);
            (void)ReplanWarUnitPath(unit);
        });
        if (CRenderManager* effects = GetRenderManager()) {
            EndForEachUnit([&](CWarUnit* unit) {
                if (unit->side != holder || unit->record == nullptr) return;
                float p[3];
                GetWarUnitRecordPosition(unit, p);
                (void)effects->PlayEffectAt(kEndFallEffect, {p[0], p[1] + kEndFallEffectHeight, p[2], 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, 1.0f,
                                            1.0f, nullptr, 0);
            });
        }
        // Missions and advice hear of the fall while the camp still reads as held, because its
        // state changes only at the end of the block.
        NotifyMissionsCampFallen(c);
        if (CWarAdvice* advice = GetWarAdvice()) advice->OnCampFallen(c);
        // The capture cut-in for the capturing side's officer nearest the camp.
        const int capturing = ours ? 1 - viewing : (player != nullptr ? player->side : 0);
        SWarVec4 at;
        // Must come before SetCampState(c, 3), as a position is only given for states 0 to 2.
        const bool known = GetBattleCampPosition(c, &at);
        const CWarUnit* taker = FindNearestWarUnitAtCamp(c, capturing);
        // If no unit is heading for the camp, or the one found is 100000 or more away, the nearest
        // unit of the capturing side stands in, so the banner still has an officer to show.
        if (taker == nullptr || !known || EndDistanceTo(taker, at) >= kEndCaptureReach) taker = FindNearestWarUnitOfSide(capturing, at.x, at.z);
        if (EndLeaderOf(taker) >= 0) EndRequestBanner(kSceneCampBanner, EndLeaderOf(taker), ours);
        // A position of all zeros is taken as no place and gets no marker.
        if (known && (at.x != 0.0f || at.y != 0.0f || at.z != 0.0f)) AddWarMinimapMarker(at.x, at.y, at.z);
        SetCampObjectState(c, 2);
        // Comes last, since the steps above need the camp still held. CheckBattleEnd reads state 3
        // on a main camp as its side's defeat.
        SetCampState(c, 3);
    }
    for (unsigned c = 0; c < battle_field::kCampTimers; ++c) {
        const auto now = static_cast<std::uint32_t>(battle_field::GetCampTimer(battle, c));
        // Added in 64 bits and capped, so a timer stays at its maximum. 4294967290 + 16 would wrap
        // to 10 in 32 bits, and the camp would stop being repaired until it passed 300 again.
        const std::uint64_t next = static_cast<std::uint64_t>(now) + elapsed;
        const auto saturated = static_cast<std::uint32_t>(std::min<std::uint64_t>(next, std::numeric_limits<std::uint32_t>::max()));
        battle_field::SetCampTimer(battle, c, static_cast<int>(saturated));
    }
    const auto t = static_cast<unsigned>(battle_field::GetBattleTime(battle));
    for (int c = 0; c < kBattleCamps; ++c) {
        const auto timer = static_cast<std::uint32_t>(battle_field::GetCampTimer(battle, static_cast<unsigned>(c)));
        // The timers have already advanced, so this step's time counts: 290 + 16 = 306 starts
        // repairs at once, while exactly 300 does not. A camp at durability 0 is not repaired.
        if (GetCampDurability(c) <= 0 || timer <= kEndRepairAfter) continue;
        // Short steps often round to 0. The fraction isn't lost, as it shows up in a later step's
        // difference.
        const int gain = GetCampRepairAmount(kWarCampRepairRate, t, elapsed);
        if (gain > 0) RaiseCampDurability(c, gain);
    }
    // Holds a unit index, with -1 for none. It is cleared even if the unit has no leader, so a
    // request is tried once.
    if (end.pendingCaptureUnit >= 0) {
        if (const int leader = EndLeaderOf(FindWarUnitByIndex(end.pendingCaptureUnit)); leader >= 0)
            EndRequestBanner(kSceneGateBanner, leader, player != nullptr && player->side == 1);
        end.pendingCaptureUnit = -1;
    }
}

bool AdmitReinforcements() {
    CBattlefield* field = GetBattlefieldManager().GetWarBattlefield();
    // The flag asks for one pass over both sides. It is cleared below, so later steps return here
    // until it is raised again.
    if (field == nullptr || (field->flags & kEndNewMembersBit) == 0) return false;
    bool reviewed = false;
    // Slots of the new units, by side. They are collected first and reviewed after both sides have
    // been placed, so a review sees the complete field.
    std::array<std::vector<int>, 2> arrivals;
    for (int side = 0; side < 2; ++side) {
        std::vector<CButai*> members;
        (void)ListBattleSideButai(&members, side);
        for (CButai* unit : members) {
            // A unit that already stands in the battle is passed over, so another pass does not
            // add it twice.
            if (unit == nullptr || GetButaiRecordId(unit) < 0 || FindWarUnitByButaiId(GetButaiRecordId(unit)) != nullptr) continue;
            int slot = -1;
            // A record with a negative unit id is free. The search starts over for each member, so
            // a slot that was just filled isn't given out again.
            for (int i = 0; i < kWarUnitCount && slot < 0; ++i) {
                const CBattleButai* r = GetBattleButaiRecord(i);
                if (r != nullptr && battle_butai_field::GetButaiId(*r) < 0) slot = i;
            }
            if (slot < 0) continue;
            CWarUnit* created = SetupBattleUnit(unit, slot, side, false);
            if (created == nullptr) continue;
            PlaceUnitAtCamp(created);
            arrivals[static_cast<std::size_t>(side)].push_back(slot);
            // The arrivals of the player's side stand on the left of the banner.
            if (CBattleSceneWin* scene = GetBattleSceneWin()) scene->AddArrivedUnit(created, IsPlayerOnSide(side) ? 1 : 0);
        }
    }
    if (CBattleSceneWin* scene = GetBattleSceneWin(); scene != nullptr && (!arrivals[0].empty() || !arrivals[1].empty()))
        (void)scene->RequestPresentation({-1, kSceneReinforcements, 1, -1});
    (void)PlaySe(kEndArrivalSound);
    field->flags &= ~kEndNewMembersBit;
    for (int side = 0; side < 2; ++side) {
        const std::vector<int>& list = arrivals[static_cast<std::size_t>(side)];
        // Without a battle scene no review is made. One side with a completed review is enough for
        // the result to be true.
        if (!list.empty() && GetBattleSceneWin() != nullptr && ReviewCommand(side, list.data(), static_cast<int>(list.size())))
            reviewed = true;
    }
    return reviewed;
}

namespace {

constexpr unsigned kEndMsgHandOver = 12625;
constexpr unsigned kEndMsgHandOverAgain = 12627;
constexpr unsigned kEndMsgNewCommander = 12628;
// Bit 0 of the battle's flags. ReviewCommand sets it at the first hand-over to the player and
// reads it in later reviews.
constexpr int kEndHandOverBit = 1;
constexpr int kEndControlPlayer = 2;
// Upper bound of the officer ids, which index the game's officer table below.
constexpr int kEndOfficers = 1300;

void EndHandToPlayer(const CWarUnit* unit) {
    if (unit != nullptr && unit->record != nullptr) battle_butai_field::SetControl(*unit->record, kEndControlPlayer);
}

// A review message spoken by the side's leading officer, with up to two officers as arguments.
void EndReviewMessage(unsigned id, int speaker, int first, int second) {
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    messages.SetBushouArg(first, 0);
    // A negative second officer leaves the message with one argument.
    if (second >= 0) messages.SetBushouArg(second, 1);
    GetMessageWin().ShowSpeakerMessage(speaker, GetMessage(id));
}

// The battle talk is asked for; the battle root runs it.
void EndRequestTalk() {
    if (CWarField* root = GetWarField()) root->talk.pending = 1;
}

}  // namespace

// Returns false if there is nothing to review: bad arguments, no commander's unit, no arrival of
// his force or no valid leading officer. These tests come before the first change, so a false
// result leaves commander and control as they were.
bool ReviewCommand(int side, const int* arrivals, int count) {
    if ((side != 0 && side != 1) || arrivals == nullptr || count <= 0) return false;
    // 1. The side's commander's unit and its force.
    const CWarUnit* commanderUnit = FindWarUnitByOfficer(side);
    const int force = GetWarUnitCorpsForce(commanderUnit);
    if (commanderUnit == nullptr || force < 0 || force >= 60) return false;
    // 2. The arrivals of that force, and the one the player leads.
    const int player = GetPlayerBushouId();
    std::vector<const CWarUnit*> arrived;
    const CWarUnit* playerArrival = nullptr;
    for (int n = 0; n < count; ++n) {
        const CWarUnit* unit = FindWarUnitByIndex(arrivals[n]);
        const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
        const int leader = EndLeaderOf(unit);
        // Arrivals of another force than the commander's are left out, so they neither start a
        // review nor are handed over.
        if (butai == nullptr || leader < 0 || leader >= kEndOfficers || GetButaiForceIdById(GetButaiRecordId(butai)) != force) continue;
        arrived.push_back(unit);
        if (leader == player) playerArrival = unit;
    }
    if (arrived.empty()) return false;
    // 3. The side's leading officer M of that force, and its commander C.
    std::vector<CBushou*> leaders;
    std::vector<const CWarUnit*> forceUnits;
    // Gathers the force's living units on this side, old and new alike, as the arrivals already
    // have their records. A unit goes into both lists or neither.
    EndForEachUnit([&](CWarUnit* unit) {
        const int leader = EndLeaderOf(unit);
        if (unit->side != side || !EndIsLiving(unit->record) || GetWarUnitCorpsForce(unit) != force || leader < 0 || leader >= kEndOfficers)
            return;
        leaders.push_back(&GetGameData().bushous[static_cast<std::size_t>(leader)]);
        forceUnits.push_back(unit);
    });
    const int top = SelectTopBushou(leaders);
    // Kept in a local because step 6 replaces the side's commander and its message still names the
    // old one.
    const int current = GetBattleSideCommander(side);
    if (top < 0 || top >= kEndOfficers || current < 0 || current >= kEndOfficers) return false;
    CBattle& battle = GetBattleRecord();
    const CWarUnit* playerUnit = FindPlayerWarUnit();
    const bool playerHere = playerUnit != nullptr && playerUnit->side == side;
    const bool playerCommands = IsPlayerSideCommander();
    const auto handAll = [](const std::vector<const CWarUnit*>& units) {
        for (const CWarUnit* unit : units) EndHandToPlayer(unit);
    };
    // 4. Hand-overs to the player.
    if (playerHere) {
        const bool handedOver = (battle_field::GetFlags(battle) & kEndHandOverBit) != 0;
        // Either the player commands and is the leading officer, or a hand-over was made before
        // and the commander remains the leading officer. The arrivals then join the player's units
        // without a message.
        if ((top == player && playerCommands) || (handedOver && top != player && top == current)) {
            handAll(arrived);
        } else if (handedOver && top != player && top != current) {
            // A hand-over was made before, but the leading officer is now neither the player nor
            // the current commander. Again only the arrivals change hands, this time with a
            // message.
            handAll(arrived);
            EndReviewMessage(kEndMsgHandOverAgain, top, player, -1);
        } else if (!handedOver && playerCommands && top != player) {
            // The first hand-over covers the whole force, not just the arrivals: the player
            // commands, but another officer now leads. Setting the bit sends later reviews to the
            // branches above.
            handAll(forceUnits);
            EndReviewMessage(kEndMsgHandOver, top, top, player);
            battle_field::SetFlags(battle, battle_field::GetFlags(battle) | kEndHandOverBit);
        }
    }
    if (top == current) {
        // 5. The commander stays: an army the player leads in is his, or he talks with the
        // commander first.
        if (player != top && player != current && playerArrival != nullptr) {
            const CButai* butai = playerArrival->GetButai();
            const int armyId = butai != nullptr ? butai->GetGunzeiId() : -1;
            const CGunzei* army = armyId >= 0 && armyId < static_cast<int>(CGunzei::kCount)
                                      ? &GetGameData().gunzeis[static_cast<std::size_t>(armyId)]
                                      : nullptr;
            int armyUnits = 0;
            for (unsigned i = 0; army != nullptr && i < 10; ++i)
                if (army->GetButaiId(i) >= 0) ++armyUnits;
            // The army counts as the player's own if he leads it and at least two of its ten
            // places are filled. A lone unit, or an army led by another, brings the talk instead.
            if (army == nullptr || army->GetLeaderId() != player || armyUnits < 2) {
                EndRequestTalk();
            } else {
                for (const CWarUnit* unit : arrived) {
                    const CButai* b = unit->GetButai();
                    // Only arrivals of the same army are handed over. Other arrivals of the force
                    // keep the control they have.
                    if (b != nullptr && b->GetGunzeiId() == armyId) EndHandToPlayer(unit);
                }
            }
        }
    } else {
        // 6. The arrivals bring a higher officer: he takes the command of the side.
        SetBattleSideCommander(side, top);
        EndReviewMessage(kEndMsgNewCommander, top, current, top);
        if (playerHere && top == player) handAll(forceUnits);
        // Checked after the hand-overs of step 4 and the line above, so units handed over in this
        // review count. The talk is asked for only if the player controls none of the force's
        // units.
        const bool anyPlayers = std::any_of(forceUnits.begin(), forceUnits.end(), [](const CWarUnit* unit) {
            return unit->record != nullptr && battle_butai_field::GetControl(*unit->record) == kEndControlPlayer;
        });
        if (!anyPlayers) EndRequestTalk();
    }
    // 7. The morale of the player's force, and the follow-up (the caller's).
    InitBattleGauges(GetCurrentBattleBase(), GetWarUnitCorpsForce(playerUnit));
    return true;
}

bool HasAlliedOpponents() {
    std::array<std::vector<int>, 2> forces;
    // Collects each side's forces among its living units, a force once however many units it has.
    // Ids outside 0-59 are dropped, as the rest index the force table below.
    EndForEachUnit([&forces](CWarUnit* unit) {
        if (!EndIsLiving(unit->record) || (unit->side != 0 && unit->side != 1)) return;
        const int f = GetWarUnitCorpsForce(unit);
        if (f < 0 || f >= 60) return;
        std::vector<int>& list = forces[static_cast<std::size_t>(unit->side)];
        if (std::find(list.begin(), list.end(), f) == list.end()) list.push_back(f);
    });
    const CGame& game = GetGameData();
    for (int a : forces[0])
        for (int b : forces[1]) {
            const CForce& fa = game.forces[static_cast<std::size_t>(a)];
            // One pair of opposing forces with either value non-zero is enough.
            if (fa.GetDiploValue1(static_cast<unsigned>(b)) != 0 || fa.GetDiploValue2(static_cast<unsigned>(b)) != 0) return true;
        }
    return false;
}

void StepBattleSounds(SWarEndState& end) {
    const auto alarm = static_cast<std::uint32_t>(end.alarmHandle);
    if (GetCurrentBattleBase() == nullptr) {
        // The battle is gone, so a running alarm is stopped at once and its state cleared.
        // Otherwise the next battle would start with a stale handle.
        if (end.alarmPlaying != 0 && alarm != 0) (void)StopSe(alarm, 0);
        end.alarmHandle = 0;
        end.alarmPlaying = 0;
        return;
    }
    const float volume = GetWarField() != nullptr ? GetWarField()->volume : 1.0f;
    // Handle 0 means no ambience has been started. If playing fails it stays 0 and the next step
    // tries again, except while the program is quitting.
    if (end.ambienceHandle == 0 && !IsQuitRequested()) {
        std::uint32_t handle = 0;
        if (PlaySe(IsBattleStageKind27() ? kEndAmbienceShips : kEndAmbience, volume, &handle) && handle != 0)
            end.ambienceHandle = static_cast<int>(handle);
    }
    // The units are only searched while no alarm runs, so the sound does not overlap itself.
    if (end.alarmPlaying == 0) {
        const int mainCamp = EndPlayerSide() == 0 ? 0 : 1;
        bool heading = false;
        EndForEachUnit([&](CWarUnit* unit) {
            if (unit->targetCamp == mainCamp) heading = true;
        });
        std::uint32_t handle = 0;
        if (heading && PlaySe(kEndAlarmSound, volume, &handle) && handle != 0) {
            end.alarmHandle = static_cast<int>(handle);
            end.alarmPlaying = 1;
        }
    } else if (alarm == 0 || !IsSePlaying(alarm)) {
        end.alarmPlaying = 0;
        end.alarmHandle = 0;
    }
}

void RegenerateMorale(unsigned elapsed) {
    CBattleBase* base = GetCurrentBattleBase();
    const CWarUnit* player = FindPlayerWarUnit();
    if (elapsed == 0 || base == nullptr || player == nullptr || (player->side != 0 && player->side != 1)) return;
    const int d = player->side;
    const int o = 1 - d;
    int living = 0;
    int commandable = 0;
    EndForEachUnit([&](CWarUnit* unit) {
        if (unit->side != d || !EndIsLiving(unit->record)) return;
        ++living;
        if (IsPlayerCommandable(unit->record)) ++commandable;
    });
    float x = 0.0f;
    // The player's share of the growth is the part of his side's living units that he can command,
    // but at least about a third: 2 of 10 count as 0.33, 5 of 10 as 0.5. It stays 0 if none is
    // living.
    if (living > 0) x = std::max(0.32999998f, static_cast<float>(commandable) / static_cast<float>(living));
    // Each outer camp adds 33 to a base of 100, so two camps give 166. The count is -1 without a
    // battle base, hence the lower bound of 0.
    const float rd = static_cast<float>(33 * std::max(0, CountSideOuterCamps(d)) + 100);
    const float ro = static_cast<float>(33 * std::max(0, CountSideOuterCamps(o)) + 100);
    const int window = static_cast<int>(elapsed);
    // Values above 100 other than 255 are cut to 100 before the gain, and the result is held to
    // 0-100.
    auto raise = [](int old, int gain) {
        const int from = old == 255 ? 255 : std::min(old, 100);
        return std::clamp(from + gain, 0, 100);
    };
    // Skips a share of 0, which would divide by zero. A share of 0.5 stretches the period from
    // 12000 to 24000, so the player's morale grows half as fast.
    if (std::fabs(x) > 0.0000119f)
        battle_base_field::SetPlayerMorale(*base, raise(battle_base_field::GetPlayerMorale(*base), GetPeriodicAmount(window, rd, 12000.0f / x)));
    // The side's own morale gets the remaining share, and nothing if the player can command all
    // its living units.
    if (std::fabs(1.0f - x) > 0.0000119f)
        battle_base_field::SetSideMorale(*base, d, raise(battle_base_field::GetSideMorale(*base, d), GetPeriodicAmount(window, rd, 12000.0f / (1.0f - x))));
    // The other side's growth isn't shared with a player, so it uses the full rate over 12000.
    battle_base_field::SetSideMorale(*base, o, raise(battle_base_field::GetSideMorale(*base, o), GetPeriodicAmount(window, ro, 12000.0f)));
}
