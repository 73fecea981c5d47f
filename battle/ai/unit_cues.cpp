// What the player sees and hears of a battle unit (see unit_cues.h and war_unit.h).
#include "battle/ai/unit_cues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "battle/ai/unit_contacts.h"
#include "battle/ai/unit_ai.h"
#include "battle/ai/joint_formations.h"
#include "battle/ai/unit_combat.h"
#include "battle/battle_camps.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/order_queue.h"
#include "battle/siege_queries.h"
#include "battle/tactic_fields.h"
#include "battle/tactic_use.h"
#include "battle/war_effect_chains.h"
#include "battle/war_effect_slots.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_figures.h"
#include "battle/war_heiki.h"
#include "battle/war_objects.h"
#include "battle/war_reach.h"
#include "battle/war_sub_units.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "render/view_set.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_getters.h"
#include "rules/butai_values.h"
#include "sound/game_sound.h"
#include "sound/se_manager.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

// Two sets of three strike sounds; CuesStrikeSound draws one index and uses it in whichever set
// applies.
constexpr std::array<int, 3> kCuesSoundsA{773, 777, 778};
constexpr std::array<int, 3> kCuesSoundsB{774, 779, 780};
constexpr int kCuesSparkPlain = 10;
constexpr int kCuesSparkHeavy = 124;
constexpr int kCuesKindBolt = 19;
constexpr int kCuesSoundBolt = 775;
constexpr int kCuesSoundShipsClose = 802;
constexpr int kCuesSoundLast = 1279;
constexpr int kCuesHitHeld = 5;
constexpr int kCuesHitBroken = 9;
// Capped morale below this, so 0 or 1, puts the loss number on the second plate.
constexpr int kCuesMoraleSpent = 2;
constexpr int kCuesMarchPlain = 784;
constexpr int kCuesMarchShips = 789;
// Calls of UpdateStateSounds without a marching order before the march loop stops, so a short halt
// does not cut and restart it.
constexpr int kCuesMarchFade = 60;
constexpr int kCuesDust = 6;
constexpr float kCuesDustHeight = 100.0f;
constexpr int kCuesWakeStill = 309;
constexpr float kCuesWakeStillHeight = 1.0f;
constexpr int kCuesSoundMovingStatus = 823;
constexpr int kCuesSoundStatus = 822;
constexpr int kCuesRouting = 4;
constexpr int kCuesEncircled = 129;
constexpr float kCuesEncircledHeight = 300.0f;
constexpr int kCuesMoving = 59;
constexpr int kCuesProvoked = 55;
constexpr int kCuesStrengthened = 1;
constexpr int kCuesWeakened = 3;
// A joined member of a formation that has formed.
constexpr int kCuesJoined = 266;
constexpr float kCuesJoinedHeight = 200.0f;
constexpr float kCuesJoinedScale = 4.0f;
// Tactic ids run from 0 to 299; a slot with another id is passed over before the table is indexed.
constexpr int kCuesTactics = 300;
constexpr int kCuesRallySkill = 11;
constexpr int kCuesRallyTroops = 3000;
constexpr int kCuesSpeechFirst = 12591;
constexpr int kCuesSpeechLast = 12779;
constexpr std::size_t kCuesSpeechBytes = 128;
constexpr float kCuesRaise = 200.0f;
// The officers of the scripted encounter: the one who meets his rival, the rival, and the two who
// may hold him back.
constexpr int kCuesSeeker = 418;
constexpr int kCuesRival = 635;
constexpr int kCuesKeeperFirst = 610;
constexpr int kCuesKeeperSecond = 94;
constexpr int kCuesSeekMessage = 12852;
constexpr int kCuesHeldMessage = 12853;
constexpr int kCuesHeldAnswer = 12854;
constexpr int kCuesBehaviourFollows = 3;
// A leader who meets his father, mother, son, daughter, brother or sister at the head of an enemy
// unit goes after him.
constexpr int kCuesSoughtMessage = 12855;
// Limits of the loss share: below 0.2 is class 0, below 0.4 class 1, the rest class 2.
constexpr float kCuesLossClassLow = 0.2f;
constexpr float kCuesLossClassMid = 0.4f;

// Asked of the unit's first order. The combat sound is stopped as soon as it is none of these
// four, and volleys need one of them or a special state.
bool CuesFighting(int kind) { return kind == kAiSkirmish || kind == kAiEngage || kind == kAiAssaultPlace || kind == kAiClash; }

// A volley: its start spread around the shooter (a share of its radius), the target's spread,
// and how much higher it leaves a camp the shooter holds (its main camp, another camp).
constexpr int kVolleyDelays = 10;
constexpr float kVolleySpread = 0.75f;
constexpr float kVolleyCampSpread = 600.0f;
constexpr float kVolleyGateSpread = 300.0f;
constexpr float kVolleyMainCampRise = 650.0f;
constexpr float kVolleyCampRise = 500.0f;
constexpr int kVolleyFirstSpecialState = 16;
constexpr int kVolleyLastSpecialState = 22;

bool CuesHoldsCamp(const CWarUnit& unit) {
    return unit.record != nullptr && battle_butai_field::GetFieldState(*unit.record) == kGarrisonedState;
}

// The sound of a strike by the striker's kind; the spark goes to *spark (-1 none). On units only
// the ships' close rule and the encirclement apply.
int CuesStrikeSound(const CWarUnit& striker, const CWarUnit* struck, int* spark) {
    // Drawn before any branch, so each call uses exactly one battle random number, whichever sound
    // comes out.
    const int r = NextBattleRandom(3);
    const int k = striker.record != nullptr ? striker.record->GetHeikaId() : -1;
    *spark = -1;
    // The tests go from the most special kind to the general rule and the first match wins, so
    // their order matters: this kind sparks and has one fixed sound, before the type tests can
    // claim it.
    if (k == kCuesKindBolt) {
        *spark = kCuesSparkPlain;
        return kCuesSoundBolt;
    }
    if (IsHeikaType3(k)) return kCuesSoundsB[static_cast<std::size_t>(r)];
    // A strike on a place comes with no struck unit and skips this rule, even on a stage of this
    // kind.
    if (struck != nullptr && IsBattleStageKind27()) {
        *spark = kCuesSparkHeavy;
        return IsNearWithClearLine(&striker, struck) ? kCuesSoundShipsClose : kCuesSoundsB[static_cast<std::size_t>(r)];
    }
    if (IsHeikaType2(k) || CuesHoldsCamp(striker)) return kCuesSoundsB[static_cast<std::size_t>(r)];
    // The heavy spark needs an encircled target and a striker that is not of type 1.
    if (struck == nullptr || IsHeikaType1(k) || struck->encircled == 0) {
        *spark = kCuesSparkPlain;
    } else {
        *spark = kCuesSparkHeavy;
    }
    return kCuesSoundsA[static_cast<std::size_t>(r)];
}

// The fighting sound started when none plays, else kept at the unit.
void CuesKeepFightingSound(CWarUnit& unit, int sound) {
    // PlayCombatCues passes -1 when its list of struck units was empty, and nothing happens then.
    if (sound < 0 || sound > kCuesSoundLast) return;
    // A sound already playing is not replaced by the new id, it only follows the unit. Another one
    // can start once the handle is back to 0.
    if (unit.combatSoundHandle == 0) {
        (void)PlayWarUnitSe(&unit, sound, &unit.combatSoundHandle);
        return;
    }
    float p[3];
    GetWarUnitRecordPosition(&unit, p);
    (void)SetSePosition(unit.combatSoundHandle, {p[0], p[1], p[2], 1.0f});
}

// A looping sound of the id kept playing in the handle: started when none or another id plays.
void CuesKeepLoop(CWarUnit& unit, std::uint32_t& handle, int& current, int sound) {
    if (handle != 0 && current == sound) {
        float p[3];
        GetWarUnitRecordPosition(&unit, p);
        (void)SetSePosition(handle, {p[0], p[1], p[2], 1.0f});
        return;
    }
    if (handle != 0) (void)StopSe(handle, 0);
    handle = 0;
    // If no sound starts and the handle stays 0, the next call comes through here again and makes
    // another try.
    current = sound;
    (void)PlayWarUnitSe(&unit, sound, &handle);
}

void CuesStopLoop(std::uint32_t& handle, int& current) {
    if (handle != 0) (void)StopSe(handle, 0);
    handle = 0;
    // With the id at -1 as well, no later sound is taken for the one that has just stopped.
    current = -1;
}

// The unit of the table led by the officer on the side (-1 either side); null when none.
CWarUnit* CuesUnitLedBy(int officer, int side) {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr || officer < 0) return nullptr;
    for (CWarUnit* u : *table) {
        // The first null entry ends the unit table; the rest of the list is not read.
        if (u == nullptr) break;
        if (u->record != nullptr && GetBattleButaiLeader(u->record) == officer && (side < 0 || u->side == side)) return u;
    }
    return nullptr;
}

bool CuesSideCarries(int side, int officer) {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return false;
    for (const CWarUnit* u : *table) {
        if (u == nullptr) break;
        if (u->record == nullptr || u->side != side) continue;
        // All officer places of the unit count, not only its leader's.
        for (unsigned n = 0; n < battle_butai_field::kOfficers; ++n)
            if (u->record->GetBushouId(n) == officer) return true;
    }
    return false;
}

void CuesSay(int speaker, int message, int argA, int argB) {
    CMessageManager& messages = GetMessageManager();
    // The arguments are kept in the shared message manager, so they are cleared and set before
    // GetMessage is asked for the text.
    messages.ClearArgs();
    messages.SetBushouArgs(argA, argB, -1, -1, -1);
    const char* text = GetMessage(static_cast<std::uint32_t>(message));
    GetMessageWin().ShowSpeakerMessage(speaker, text != nullptr ? text : "", 1, 0, 1);
}

// The slot of the first follow order (-1 none).
int CuesFollowSlot(const CWarUnit& unit) {
    for (int n = 0; n < kOrderQueueLength; ++n)
        if (GetOrderKind(&unit, n) == kAiFollow) return n;
    return -1;
}

// A lasting effect on the unit while its condition holds, faded out when it ends.
void CuesEffect(CWarUnit* unit, int kind, bool on, float height, float scale) {
    CWarEffectSlots* slots = GetWarEffectSlots();
    if (slots == nullptr) return;
    // Height and scale are used only for starting; callers that only want to stop an effect pass
    // zeros.
    if (on) {
        slots->StartUnitEffect(height, kind, unit, scale, true);
    } else {
        slots->StopUnitEffect(kind, unit, true);
    }
}

// The tactic statuses acting on the unit, by their tactic records: strengthening ones (strike
// mode 1 or 2, a modifier of the attack, defence or troops above 0, or a status flag that makes
// the unit fight harder: the fast strike, the encirclement guard, the melee burst, the ranged
// volley, no morale relief or no morale damage) and weakening ones (strike mode 3, or such a
// modifier below 0).
struct SCuesStatuses {
    bool strengthening = false;
    bool weakening = false;
};
SCuesStatuses CuesStatuses(const CBattleButai& record) {
    SCuesStatuses out;
    const CGame& game = GetGameData();
    for (unsigned n = 0; n < battle_butai_field::kTactics; ++n) {
        const int id = battle_butai_field::GetTacticId(record, n);
        // The slot's id is checked before it indexes the table, then the record's own id, then the
        // time left. An entry that fails any of these has no part in the result.
        if (id < 0 || id >= kCuesTactics || game.tactics[static_cast<std::size_t>(id)].id >= kCuesTactics ||
            battle_butai_field::GetTacticRemaining(record, n) <= 0)
            continue;
        const CTactics& t = game.tactics[static_cast<std::size_t>(id)];
        const int mode = t.param[tactic_field::kEffectClass];
        const CTactics::StatusFlags& flags = t.statusFlags;
        bool raises = mode == 1 || mode == 2 || flags.fastStrike || flags.encircleGuard || flags.meleeBurst || flags.rangedVolley ||
                      flags.noMoraleRelief || flags.noMoraleDamage;
        bool lowers = mode == 3;
        for (const tactic_field::Byte b : {tactic_field::kAttackModifier, tactic_field::kDefenceModifier, tactic_field::kTroopModifier}) {
            // The parameter bytes are read as signed numbers, so a stored 246 is a modifier of
            // -10.
            const auto value = static_cast<std::int8_t>(t.param[b]);
            raises = raises || value > 0;
            lowers = lowers || value < 0;
        }
        // One tactic can raise one value and lower another, so both flags may be set;
        // UpdateStatusEffects then shows the strengthening alone.
        out.strengthening = out.strengthening || raises;
        out.weakening = out.weakening || lowers;
    }
    return out;
}

// Any tactic status still running on the unit.
bool CuesAnyStatus(const CBattleButai& record) {
    for (unsigned n = 0; n < battle_butai_field::kTactics; ++n)
        if (GetUsableTacticRecord(battle_butai_field::GetTacticId(record, n)) != nullptr && battle_butai_field::GetTacticRemaining(record, n) > 0)
            return true;
    return false;
}

// A spark played once from the unit toward (dx, dz).
void CuesSpark(const CWarUnit* unit, int kind, float dx, float dz) {
    // The play call is static and needs no object, so this check is what holds sparks back while
    // there are no effect slots.
    if (GetWarEffectSlots() == nullptr) return;
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    CWarEffectSlots::PlayEffectOnceOriented(kind, {p[0], p[1], p[2], 1.0f}, {dx, 0.0f, dz, 0.0f}, 0.0f, 1.0f);
}

}  // namespace

// The offset counts from message 12591, the form in which speechMessage is stored. Offset 4 is
// 12595 and gives kind 1, offset 40 is 12631 and gives kind 2, and offset 10 gives 0.
int GetBattleSpeechKind(int offset) {
    const int id = kCuesSpeechFirst + offset;
    if (id >= 12591 && id <= 12593) return 1;
    if (id == 12595 || id == 12779) return 1;
    if (id >= 12631 && id <= 12644) return 2;
    return 0;
}

// The result is the position after the division by w, not pixels, taken 200 above the unit. A
// point outside the view to the side still returns true, so the caller must check the range
// itself.
bool ProjectWarUnitToScreen(const CWarUnit* unit, float out[2]) {
    out[0] = 0.0f;
    out[1] = 0.0f;
    std::array<float, 4> p{};
    if (unit != nullptr && unit->record != nullptr) {
        float at[3];
        GetWarUnitRecordPosition(unit, at);
        p = {at[0], at[1] + kCuesRaise, at[2], 1.0f};
    }
    const vhgl::S_MATRIX& m = GetMainView().viewProjection;
    std::array<float, 4> c{};
    // The point is a row vector multiplied from the left. Without a unit or record it is all
    // zeros, which makes w zero and the result false.
    for (std::size_t j = 0; j < 4; ++j)
        for (std::size_t i = 0; i < 4; ++i) c[j] += p[i] * m.m[i][j];
    const float w = c[3];
    if (w == 0.0f || c[2] / w > 1.0f) return false;
    out[0] = c[0] / w;
    out[1] = c[1] / w;
    return true;
}

bool PlayWarUnitSe(const CWarUnit* unit, int soundId, std::uint32_t* handle) {
    float p[3] = {0.0f, 0.0f, 0.0f};
    GetWarUnitRecordPosition(unit, p);
    // The sound starts with the unit's viewFade as its last argument, 0 without a unit;
    // UpdateLoopSounds later scales the running loops by the same value.
    return PlaySe3D(soundId, p[0], p[1], p[2], handle, unit != nullptr ? unit->viewFade : 0.0f);
}

// The tests are in order of rank. Kind 2 is for units of another side, or when there is no player
// unit. On the player's side a selected unit is 3 before anything else, then 0 for the player's
// own unit or control mode 2, and 1 for the others.
int GetLeaderMarkerKind(const CWarUnit* unit) {
    const CWarUnit* player = FindPlayerWarUnit();
    if (unit == nullptr || player == nullptr || player->side != unit->side) return 2;
    if (unit->selected != 0) return 3;
    const CButai* butai = unit->GetButai();
    if (unit->record == nullptr || butai == nullptr) return 1;
    if (IsPlayerBushouInButai(butai)) return 0;
    return GetButaiControlMode(butai) == 2 ? 0 : 1;
}

void CreateUnitFigureIfNone(CWarUnit* unit, const vhgl::S_VECTOR4& at) {
    if (unit == nullptr || unit->figure != -1) return;
    const int leader = GetBattleButaiLeader(unit->record);
    const int marker = GetLeaderMarkerKind(unit);
    const int slot = CreateWarUnitPiece(at, unit->facing, leader, marker);
    // A failed creation leaves figure at -1, so a later call tries again.
    if (slot < 0) return;
    unit->figure = slot;
    // Remembered so that UpdateLeaderMarker touches the piece only when the kind changes.
    unit->markerKind = marker;
}

// Gathers the whole unit on its record position. Head, trail and the drawn, target and last valid
// points of the figures are all overwritten, since any old point left behind could draw a figure
// back towards the former place.
void SnapSubUnitsToUnit(CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return;
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    const vhgl::S_VECTOR4 at{p[0], p[1], p[2], 1.0f};
    const auto snap = [&at](SWarSubUnit& s) {
        s.head = at;
        for (std::size_t t = 0; t < s.trail.size(); ++t) s.trail[t] = at;
        for (SSubUnitFigure& f : s.figures) {
            f.drawn = at;
            f.target = at;
            f.lastValid = at;
            if (f.mainFigure >= 0) figures::SetFigurePose(f.mainFigure, at, f.heading);
            if (f.secondFigure >= 0) figures::SetFigurePose(f.secondFigure, at, f.heading);
        }
    };
    // Only the first subUnitCount entries are in use, while the extra figures are gone through in
    // full. A figure id below 0 means there is none to pose.
    for (int g = 0; g < unit->subUnitCount; ++g) snap(unit->subUnits[static_cast<std::size_t>(g)]);
    for (SWarSubUnit& x : unit->extraFigures) snap(x);
    if (unit->figure >= 0) figures::SetFigurePose(unit->figure, at, unit->facing);
}

// Turns what the combat left in the unit's flags into sparks, sounds and numbers. Each pending
// flag is cleared once its cue has played, so a strike is shown once however often this is called.
void CWarUnit::PlayCombatCues() {
    float at[3];
    GetWarUnitRecordPosition(this, at);
    if (strikeCuePending != 0) {
        int last = -1;
        // Each struck unit may get its own spark, but only the sound of the last one is kept for
        // the whole strike.
        for (const CWarUnit* t : struckUnits) {
            if (t == nullptr) break;
            int spark = -1;
            last = CuesStrikeSound(*this, t, &spark);
            float tp[3];
            GetWarUnitRecordPosition(t, tp);
            if (spark >= 0) CuesSpark(this, spark, tp[0] - at[0], tp[2] - at[2]);
        }
        CuesKeepFightingSound(*this, last);
        strikeCuePending = 0;
    }
    if (placeCuePending != 0) {
        int spark = -1;
        // Camps and gates have no close rule of the ships, and any spark is the plain one.
        const int sound = CuesStrikeSound(*this, nullptr, &spark);
        // A siege weapon struck always sparks, along the unit's facing.
        if (lastStruckPlace < 0 || lastStruckPlace >= kBattleCampSlots) spark = kCuesSparkPlain;
        // The facing is the direction for a siege weapon, and also the fallback when the struck
        // camp or gate part gives no position.
        float dx = std::sin(facing);
        float dz = std::cos(facing);
        SWarVec4 camp{};
        std::array<float, 4> front{};
        std::array<float, 4> normal{};
        const CWarGateManager* gates = GetWarGateManager();
        // Struck places share one numbering: camps from 0, gate parts from kBattleCamps up to
        // kBattleCampSlots, and any other value stands for a siege weapon.
        if (lastStruckPlace >= 0 && lastStruckPlace < kBattleCamps && GetBattleCampPosition(lastStruckPlace, &camp)) {
            dx = camp.x - at[0];
            dz = camp.z - at[2];
        } else if (lastStruckPlace >= kBattleCamps && lastStruckPlace < kBattleCampSlots && gates != nullptr &&
                   gates->GetPartBounds(lastStruckPlace - kBattleCamps, &front, &normal)) {
            dx = front[0] - at[0];
            dz = front[2] - at[2];
        }
        if (spark >= 0) CuesSpark(this, kCuesSparkPlain, dx, dz);
        CuesKeepFightingSound(*this, sound);
        placeCuePending = 0;
    }
    if (!CuesFighting(GetOrderKind(this, 0)) && combatSoundHandle != 0) {
        if (IsSePlaying(combatSoundHandle)) (void)StopSe(combatSoundHandle, 0);
        // The handle is cleared even when the sound had already ended by itself, so that the next
        // strike can start a new one.
        combatSoundHandle = 0;
    }
    // Must be taken before shownLoss is cleared below, because it also decides whether the hit
    // flags are reset at the end.
    const bool anything = shownLoss != 0 || tookLoss != 0 || strikeBlocked != 0;
    CWarField* root = GetWarField();
    if (shownLoss != 0 && root != nullptr) {
        // A unit whose morale is all but gone shows its loss on the second plate.
        if (GetWarUnitCappedMorale(this) < kCuesMoraleSpent) {
            root->effectAnimeUi.StartOnUnit2(-static_cast<int>(shownLoss), this);
        } else {
            root->effectAnimeUi.StartOnUnit(-static_cast<int>(shownLoss), this);
        }
    }
    shownLoss = 0;
    if (anything && wasStruck != 0) {
        // A blocked strike shows the mark in place of the hit effect, even if a loss came with it.
        if (strikeBlocked != 0) {
            if (root != nullptr) root->effectAnimeUi.StartMark(this);
        } else if (GetWarEffectSlots() != nullptr) {
            CWarEffectSlots::PlayEffectOnce(moraleHeld != 0 ? kCuesHitHeld : kCuesHitBroken, {at[0], at[1], at[2], 1.0f}, 0.0f, 1.0f);
        }
    }
    // With nothing to show, the hit flags stay up for a later call. UpdateStatusEffects reads
    // wasStruck too, and clears it.
    if (!anything) return;
    wasStruck = 0;
    moraleHeld = 0;
    tookLoss = 0;
    strikeBlocked = 0;
    struckOnStage27 = 0;
}

void CWarUnit::UpdateStatusEffects() {
    if (IsWarUnitWithoutTroops(this)) return;
    // The speech triggers: a unit of the battle says a line of its own.
    if (CWarUnitTimers* timers = GetWarUnitTimers()) {
        if (const int trigger = timers->FindFiringTrigger(this); trigger >= 0) {
            SayMessage(timers->MessageOf(trigger), 0);
            timers->MarkFired(trigger, this);
        }
    }
    if (subUnitCount > 0) {
        // Routing hides the encirclement: a unit that is both shows only the rout effect.
        const bool routing = battle_butai_field::GetRoutTimer(*record) > 0;
        CuesEffect(this, kCuesRouting, routing, 0.0f, 2.0f);
        CuesEffect(this, kCuesEncircled, encircled != 0 && !routing, kCuesEncircledHeight, 1.0f);
        const bool moving = IsUnderMovingTactic(this);
        // Any one of the three is enough, so a unit that goes after another by a follow order
        // looks provoked as well.
        const bool provoked = HasProvokeStatus(this) || HasRoutStatus(this) || GetOrderKind(this, 0) == kAiFollow;
        CuesEffect(this, kCuesMoving, moving, 0.0f, 2.0f);
        CuesEffect(this, kCuesProvoked, provoked, 0.0f, 1.0f);
        // A strengthening status, or a small unit under an officer of the rallying skill, shows
        // its strength; else a weakening status shows, unless the charge or the provocation does.
        const bool rallied = GetButaiSkillValue(GetButai(), kCuesRallySkill) > 0 && record->GetTroops() <= kCuesRallyTroops;
        const SCuesStatuses statuses = CuesStatuses(*record);
        const bool strengthened = rallied || statuses.strengthening;
        CuesEffect(this, kCuesStrengthened, strengthened, 0.0f, 1.0f);
        CuesEffect(this, kCuesWeakened, !strengthened && !moving && !provoked && statuses.weakening, 0.0f, 1.0f);
        CuesEffect(this, kCuesJoined, IsActiveJointFormationMember(this), kCuesJoinedHeight, kCuesJoinedScale);
    }
    // The loss class is worked out only while the unit has no strike marked, and keeps its old
    // value otherwise.
    if (wasStruck == 0) {
        const float l = static_cast<float>(battle_butai_field::GetLossHistory(*record, 0));
        const float t = static_cast<float>(std::max(record->GetTroops(), 0));
        // The share lost of the troops there were: 300 lost with 900 left is 0.25 and gives class
        // 1. With neither losses nor troops the share is taken as 1, class 2.
        const float share = l + t > 0.0f ? l / (l + t) : 1.0f;
        battle_butai_field::SetLossClass(*record, share < kCuesLossClassLow ? 0 : share < kCuesLossClassMid ? 1 : 2);
    }
    wasStruck = 0;
}

// Sends shots at what the unit struck. The targets come from the struck lists, and each is tested
// again for reach, so one that has since moved away gets no shot.
void CWarUnit::UpdateVolleyVisuals() {
    if (GetWarProjectileManager() == nullptr || IsWarUnitWithoutTroops(this)) return;
    const int kind = GetOrderKind(this, 0);
    const bool shooting = CuesFighting(kind) || (kind >= kVolleyFirstSpecialState && kind <= kVolleyLastSpecialState);
    const int troops = record->GetHeikaId();
    const bool holds = CuesHoldsCamp(*this);
    // Troops of type 0 and 1 shoot only from a camp they hold. The counter is reset for a unit
    // that does not shoot, so its next fight starts a new wait.
    if (!shooting || ((IsHeikaType0(troops) || IsHeikaType1(troops)) && !holds)) {
        volleyCounter = 0;
        return;
    }
    // A new limit from 0 to 9 is drawn at each call, so a volley grows more likely with the wait
    // and leaves by the ninth call at the latest. Units that do not shoot draw no number.
    if (++volleyCounter < NextBattleRandom(kVolleyDelays)) return;
    volleyCounter = 0;
    float p[4];
    GetWarUnitPosition(this, p);
    SWarVec4 from{p[0], p[1], p[2], 1.0f};
    // A shooter in a camp looses from 650 higher in either side's main camp and 500 higher in
    // another camp. A target number that is no camp adds nothing.
    if (holds && targetCamp < kBattleCamps) from.y += targetCamp == GetSideMainCamp(0) || targetCamp == GetSideMainCamp(1) ? kVolleyMainCampRise : kVolleyCampRise;
    const float fromSpread = kVolleySpread * radius;
    const float reach = GetWarUnitReach(this);
    for (const CWarUnit* target : struckUnits) {
        if (target == nullptr) break;
        // A unit without a record is passed over, while a null entry ends the list.
        if (target->record == nullptr || !CanEngageUnit(this, target, false, reach)) continue;
        float q[4];
        GetWarUnitPosition(target, q);
        LaunchScatteredShot(from, {q[0], q[1], q[2], 1.0f}, fromSpread, kVolleySpread * target->radius);
    }
    for (int c = 0; c < kBattleCamps; ++c) {
        SWarVec4 at;
        if (struckPlaces[static_cast<std::size_t>(c)] != 0 && CanReachCamp(this, c) && GetBattleCampPosition(c, &at))
            LaunchScatteredShot(from, at, fromSpread, kVolleyCampSpread);
    }
    // Gate parts are counted from 0 here but lie behind the camps in struckPlaces, hence the added
    // kBattleCamps.
    for (int part = 0; part + kBattleCamps < kBattleCampSlots; ++part) {
        SWarVec4 at;
        if (struckPlaces[static_cast<std::size_t>(kBattleCamps + part)] != 0 && CanReachGatePart(this, part) && GetGatePartCentre(part, &at))
            LaunchScatteredShot(from, at, fromSpread, kVolleyGateSpread);
    }
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    // A missing weapon manager is tested in the loop condition and skips the loop. The spread at
    // the target is 0, unlike for units, camps and gate parts.
    for (int w = 0; weapons != nullptr && w < static_cast<int>(struckWeapons.size()); ++w) {
        SWarVec4 at;
        if (struckWeapons[static_cast<std::size_t>(w)] != 0 && CanReachSiegeWeapon(this, w) && weapons->GetPosition(w, &at))
            LaunchScatteredShot(from, at, fromSpread, 0.0f);
    }
}

namespace {

// The first unit of the other side led by the leader's parent, child or sibling.
CWarUnit* CuesSoughtEnemy(int leader, int side) {
    const WarUnitList* table = GetWarUnitTable();
    const CBushou* a = leader >= 0 ? FindBushou(leader) : nullptr;
    if (table == nullptr || a == nullptr) return nullptr;
    for (CWarUnit* u : *table) {
        if (u == nullptr) break;
        // Units on a side other than 0 and 1 are nobody's enemy and are not sought.
        if (u->record == nullptr || u->side == side || (u->side != 0 && u->side != 1)) continue;
        const int other = GetBattleButaiLeader(u->record);
        if (other < 0) continue;
        const CBushou* b = FindBushou(other);
        if (HasBushouRelationOfKind(a, b, BUSHOU_RELATION_PARENT_OR_CHILD) || HasBushouRelationOfKind(a, b, BUSHOU_RELATION_SIBLINGS))
            return u;
    }
    return nullptr;
}

}  // namespace

// Starts a pursuit when the unit's leader has someone to go after on the other side. The scripted
// pair is looked at first, and if it applies the search for relatives is not made in that call.
void CWarUnit::CheckEncounterSpeech() {
    if (record == nullptr || (side != 0 && side != 1)) return;
    // Either mark ends the check at once, so the lines are not spoken again at the next call.
    // CheckFollowTarget lowers the follow flag when the followed unit is gone, and a new search is
    // possible then; the encounter mark is not lowered there.
    if (battle_butai_field::GetEncounterMark(*record) != 0 || battle_butai_field::GetFollowFlag(*record) != 0) return;
    const int leader = GetBattleButaiLeader(record);
    // The unit goes after the officer at the head of the enemy unit.
    const auto follow = [this](CWarUnit* sought, int officer) {
        battle_butai_field::SetBehaviourMark(*record, kCuesBehaviourFollows);
        // The order names the unit and the encounter officer names its leader. CheckFollowTarget
        // uses the officer to find the unit again if the order gets lost.
        PushUnitOrder(this, kAiFollow, battle_butai_field::GetIndex(*sought->record), sought);
        battle_butai_field::SetEncounterOfficer(*record, officer);
        battle_butai_field::SetFollowFlag(*record, 1);
    };
    // The side is 0 or 1 here, so 1 - side is the enemy's.
    if (CWarUnit* rival = leader == kCuesSeeker ? CuesUnitLedBy(kCuesRival, 1 - side) : nullptr) {
        // If both keepers are on the unit's side, the first one speaks.
        const bool first = CuesSideCarries(side, kCuesKeeperFirst);
        if (first || CuesSideCarries(side, kCuesKeeperSecond)) {
            CuesSay(first ? kCuesKeeperFirst : kCuesKeeperSecond, kCuesHeldMessage, kCuesSeeker, kCuesRival);
            CuesSay(kCuesSeeker, kCuesHeldAnswer, kCuesSeeker, kCuesRival);
            // Held back, the unit gets no follow order; the mark alone keeps the scene from
            // repeating.
            battle_butai_field::SetEncounterMark(*record, 1);
        } else {
            CuesSay(kCuesSeeker, kCuesSeekMessage, kCuesSeeker, kCuesRival);
            follow(rival, kCuesRival);
        }
        GetMessageWin().CloseMessage(true);
        return;
    }
    CWarUnit* sought = CuesSoughtEnemy(leader, side);
    if (sought == nullptr) return;
    const int officer = GetBattleButaiLeader(sought->record);
    CuesSay(leader, kCuesSoughtMessage, officer, -1);
    follow(sought, officer);
    GetMessageWin().CloseMessage(true);
}

// Keeps a pursuit alive. While a follow order is in the queue its target is used; if the order has
// been lost, the unit led by the remembered officer is looked up on either side and the order
// given anew.
void CWarUnit::CheckFollowTarget() {
    if (record == nullptr || battle_butai_field::GetFollowFlag(*record) == 0) return;
    int slot = CuesFollowSlot(*this);
    CWarUnit* followed = slot >= 0 ? FindWarUnitByIndex(GetOrderTargetIndex(this, slot)) : nullptr;
    if (slot < 0) {
        followed = CuesUnitLedBy(battle_butai_field::GetEncounterOfficer(*record), -1);
        if (followed != nullptr) {
            // The other orders are dropped first, so the new pursuit does not wait behind them.
            ClearWarUnitOrders(record);
            PushUnitOrder(this, kAiFollow, battle_butai_field::GetIndex(*followed->record), followed);
            battle_butai_field::SetBehaviourMark(*record, kCuesBehaviourFollows);
            slot = CuesFollowSlot(*this);
        }
    }
    if (followed == nullptr) {
        // Nobody is left to follow: the flag and the officer are reset together, which lets
        // CheckEncounterSpeech start over.
        battle_butai_field::SetFollowFlag(*record, 0);
        battle_butai_field::SetEncounterOfficer(*record, -1);
        return;
    }
    // Once the followed unit is on this unit's own side and still has troops, a follow order
    // waiting behind others is taken out and inserted again. One already in slot 0 is left alone.
    if (slot > 0 && !IsWarUnitWithoutTroops(followed) && followed->side == side) {
        // The target must be read before the removal, since the slot no longer holds this order
        // afterwards.
        const int target = GetOrderTargetIndex(this, slot);
        RemoveOrderAt(record, slot);
        InsertUnitOrder(this, kAiFollow, target);
    }
}

// Keeps the march loop, the dust or wake and the tactic loop in step with the unit's first order
// and statuses. The dust flag only decides whether ground effects are started; they are stopped
// whatever it says.
void CWarUnit::UpdateStateSounds(bool dust) {
    const int kind = GetOrderKind(this, 0);
    const bool ships = IsBattleStageKind27();
    if (kind == kAiMove || kind == kAiGotoCell || kind == kAiChase) {
        int sound = -1;
        if (ships) {
            // A formation sounds its march once, from its centre; a unit in none is its own centre.
            const bool centre = record != nullptr && GetJointFormationCentre(this) == this;
            const int k = record != nullptr ? record->GetKindId3() : -1;
            // For a unit that is not the centre of its formation the sound stays -1, and no loop
            // is started for it.
            if (centre) sound = k == 23 ? 805 : k == 24 ? 806 : k == 25 ? 807 : kCuesMarchShips;
        } else {
            float p[3];
            GetWarUnitRecordPosition(this, p);
            const SWarCellXZ c = WorldToCell(p[0], p[2]);
            const int cell = GetTerrainIdAtCell(c.x, c.z);
            // Terrain 3 or 4 adds 2 and troops of type 1 add 1, so the ids run from 784 to 787:
            // type 1 troops on terrain 3 sound 787.
            sound = kCuesMarchPlain + (cell == 3 || cell == 4 ? 2 : 0) + (IsHeikaType1(GetFigureTroopKind()) ? 1 : 0);
        }
        if (sound >= 0) CuesKeepLoop(*this, marchSoundHandle, marchSoundId, sound);
        marchSoundFade = kCuesMarchFade;
        if (dust) {
            if (ships) {
                const int k = record != nullptr ? record->GetKindId3() : -1;
                CuesEffect(this, k == 23 ? 152 : k == 24 ? 153 : k == 25 ? 154 : 151, true, 0.0f, 3.0f);
                CuesEffect(this, kCuesWakeStill, false, 0.0f, 0.0f);
            } else {
                CuesEffect(this, kCuesDust, true, kCuesDustHeight, 10.0f);
            }
        }
    } else {
        // The counter is set to 60 at each call with a marching order, so the loop ends at the
        // sixtieth call in a row without one.
        if (marchSoundId != -1 && --marchSoundFade <= 0) CuesStopLoop(marchSoundHandle, marchSoundId);
        if (ships) CuesEffect(this, kCuesWakeStill, true, kCuesWakeStillHeight, 3.0f);
        // All the moving effects are stopped without asking which one was started.
        for (const int e : {151, 152, 153, 154, kCuesDust}) CuesEffect(this, e, false, 0.0f, 0.0f);
    }
    // Both loops share one handle, so a unit under a moving tactic plays that sound and not the
    // status sound, even with other statuses running.
    if (IsUnderMovingTactic(this)) {
        CuesKeepLoop(*this, lineSoundHandle, lineSoundId, kCuesSoundMovingStatus);
    } else if (record != nullptr && CuesAnyStatus(*record)) {
        CuesKeepLoop(*this, lineSoundHandle, lineSoundId, kCuesSoundStatus);
    } else {
        CuesStopLoop(lineSoundHandle, lineSoundId);
    }
}

void CWarUnit::SayMessage(int messageId, int parameter) {
    (void)parameter;
    // The line is the unit's leader's.
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    messages.SetBushouArg(GetBattleButaiLeader(record), 0);
    // Only messages in the battle range have a speech kind; a line from outside it gets kind 0.
    const bool battleLine = messageId >= kCuesSpeechFirst && messageId <= kCuesSpeechLast;
    const int kind = battleLine ? GetBattleSpeechKind(messageId - kCuesSpeechFirst) : 0;
    // Gives 6 for ids up to 12644 and 7 from 12645 on: 12645 - 12642 is 3, which is over 2.
    const int p = (messageId - 12642 > 2 ? 1 : 0) | 6;
    // The message is remembered only if the balloon took the text; a refused line leaves the one
    // being shown as it was.
    if (SetSpeechText(GetMessage(static_cast<std::uint32_t>(messageId)), kind, p)) speechMessage = messageId - kCuesSpeechFirst;
}

bool CWarUnit::SetSpeechText(const char* text, int kind, int parameter) {
    // A running line is not interrupted. It is over once speechShown has reached the duration, and
    // from then on a new text is accepted.
    if (speechDuration > 0 && speechShown < speechDuration) return false;
    // A text longer than the balloon is cut before a character it cannot hold whole.
    const std::size_t n = CopyBig5Text(speechText.data(), speechText.size(), text, kCuesSpeechBytes);
    speechShown = 0;
    speechSecond = 0;
    // The duration follows from the bytes really copied, so a text that was cut is timed by its
    // shortened form.
    speechDuration = GetSpeechDuration(static_cast<int>(n));
    speechKind = kind;
    speechParam = parameter;
    return true;
}

void CWarUnit::StepSpeech(unsigned elapsed) {
    if (speechDuration <= 0) return;
    // The shown time stops at the duration, which is how SetSpeechText knows the line has ended.
    // speechSecond is not capped and counts on until the next text.
    speechShown = std::min(speechShown + static_cast<int>(elapsed), speechDuration);
    speechSecond += static_cast<int>(elapsed);
}

void CWarUnit::UpdateLeaderMarker() {
    if (figure < 0) return;
    const int kind = GetLeaderMarkerKind(this);
    // The piece is changed only when the kind differs from the stored one, so calling this often
    // costs little.
    if (kind == markerKind) return;
    SetWarUnitPieceMarker(figure, GetBattleButaiLeader(record), kind);
    markerKind = kind;
}

int CWarUnit::RefreshFigureColours() {
    if (figure < 0) return 0;
    const int leader = GetBattleButaiLeader(record);
    // The force is looked up only for a leader id from 0 to below kSubUnitNoOfficer; otherwise it
    // stays -1.
    const int force = leader >= 0 && leader < kSubUnitNoOfficer ? GetBushouForceIdById(static_cast<std::uint32_t>(leader)) : -1;
    const int corpsForce = GetWarUnitCorpsForce(this);
    // Without the model manager nothing is recoloured, and the 0 tells the caller so.
    if (figures::GetUnitModelManager() == nullptr) return 0;
    const auto colour = [](int id, int f) { SetWarFigureForce(id, f); };
    SetWarUnitPieceMarker(figure, leader, markerKind);
    for (int g = 0; g < subUnitCount; ++g)
        for (const SSubUnitFigure& f : subUnits[static_cast<std::size_t>(g)].figures) colour(f.mainFigure, force);
    RecolourBanner(leaderFigure.figures[0], leader);
    // The extra figures take the colour of the corps' force when it is from 0 to 59, and the
    // leader's force otherwise: a corps force of 72 falls back.
    const int extra = corpsForce >= 0 && corpsForce < 60 ? corpsForce : force;
    for (SWarSubUnit& x : extraFigures)
        for (const SSubUnitFigure& f : x.figures) {
            colour(f.mainFigure, extra);
            colour(f.bannerFigure, extra);
        }
    return 1;
}

void CWarUnit::UpdateLoopSounds(float level) {
    // Pointers are needed here because a sound that has ended must have its handle cleared in the
    // unit. While the handle stays set, the fighting sound and the loops count as playing and are
    // not started again.
    for (std::uint32_t* h : {&lineSoundHandle, &combatSoundHandle, &marchSoundHandle}) {
        if (*h == 0 || IsSePlaying(*h)) continue;
        if (GetActiveSeManager() != nullptr) (void)StopSe(*h, 0);
        *h = 0;
    }
    CSeManager* se = GetActiveSeManager();
    if (se == nullptr) return;
    // The volume is the unit's own fade times the caller's level, so a unit faded to 0 keeps its
    // loops running silently.
    for (const std::uint32_t h : {lineSoundHandle, combatSoundHandle, marchSoundHandle})
        if (h != 0) (void)se->SetSeVolume(h, viewFade * level);
}

void CWarUnit::MarkCommandPosition() {
    // The flag is raised even without a record; the point is then all zeros, and its fourth value
    // of 0 tells it from a real position, which has 1.
    markFlag = 1;
    markPoint = {};
    if (record == nullptr) return;
    float p[3];
    GetWarUnitRecordPosition(this, p);
    markPoint = {p[0], p[1], p[2], 1.0f};
}
