// Duels and bonds in battle (see war_duels.h).
#include "battle/war_duels.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <cstdint>

#include "battle/ai/unit_contacts.h"
#include "battle/battle_records.h"
#include "battle/war_field.h"
#include "battle/war_helpers.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/city_work_services.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kDuelOfficers = 1300;
constexpr int kDuelUnits = 1000;
constexpr int kDuelBases = 500;
constexpr int kDuelStages = 90;
// Both units need more than this; a unit with exactly 1000 troops does not duel.
constexpr int kDuelMinTroops = 1000;
constexpr int kDuelDraws = 3000;
// The limit itself is still within reach: a unit exactly 2000 away can be a partner.
constexpr float kDuelBondReach = 2000.0f;

// The depth counts nested hide requests, while the flag below tells whether the layers are really
// switched off. They can differ: a request with skipHide raises the depth and hides nothing.
int g_duelLayerHideDepth = 0;
bool g_duelLayersHidden = false;

CBattleBase* DuelBase(int id) {
    return id >= 0 && id < kDuelBases ? &GetGameData().battleBases[static_cast<std::size_t>(id)] : nullptr;
}

int DuelClampedAbility(const CBushou* officer) {
    // A missing officer counts as 1, the lowest ability, so later sums do not need a null test.
    return officer == nullptr ? 1 : std::clamp(static_cast<int>(officer->ability[1]), 1, 100);
}

int DuelGrade(const CBushou* officer) {
    const int grade = officer != nullptr ? officer->profileCodeG : -1;
    // Grades run from 0 to 3; anything else, or a missing officer, gives -1, which lowers both the
    // pick weight and the duel threshold.
    return grade >= 0 && grade <= 3 ? grade : -1;
}

int DuelUnitIndexOrNone(int index) { return index >= 0 && index < kWarUnitCount ? index : -1; }

// The officer a unit sends to the duel, -1 for none.
int DuelPickOfficer(const CBattleButai& record, int unitIndex, int stage) {
    const CButai* unit = record.GetButai();
    if (unit == nullptr || unit->id >= kDuelUnits) return -1;
    std::array<int, 3> weights{};
    std::array<int, 3> officers{-1, -1, -1};
    for (unsigned k = 0; k < 3; ++k) {
        const int id = unit->GetBushouId(k);
        officers[k] = id;
            // A barred or missing officer keeps weight 0, so no draw can fall on him.
            if (id < 0 || id >= kDuelOfficers || IsOfficerOutOfDuels(id, stage)) continue;
        const CBushou* officer = FindBushou(id);
        // One grade is worth ten points of ability: ability 70 with grade 2 weighs 90.
        weights[k] = DuelClampedAbility(officer) + 10 * DuelGrade(officer);
    }
    const int total = weights[0] + weights[1] + weights[2];
    // No officer of the unit can go, and there is no range to draw from.
    if (total <= 0) return -1;
    // The unit index is one of the arguments, so the two units of a duel do not draw with the same
    // values at the same clock.
    const int draw = SeededRandom(total, 1, GetWarClock(), 0, GetGameData().GetMonth(), unitIndex, 0);
    const int slot = PickWarDuelSlot(weights, draw);
    return slot >= 0 ? officers[static_cast<std::size_t>(slot)] : -1;
}

// The unit's own side (0, 1) in the base and its slot, and the officer slot, for an officer.
struct SDuelPlace {
    // A side of -1 means the officer was not found; callers test this field.
    int side = -1;
    int butai = -1;
    unsigned officerSlot = 0;
};

SDuelPlace DuelFindOfficer(const CBattleBase& base, int officer) {
    SDuelPlace found;
    // Both sides are searched to the end, so for an officer entered twice the last place found is
    // the one returned.
    for (int side = 0; side < 2; ++side)
        for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
            const int id = base.GetSideButaiId(side, n);
            const CButai* unit = id >= 0 && id < kDuelUnits ? FindButai(id) : nullptr;
            if (unit == nullptr) continue;
            for (unsigned k = 0; k < 3; ++k)
                if (unit->GetBushouId(k) == officer) found = SDuelPlace{side, id, k};
        }
    return found;
}

CBattleButai* DuelBattleRecordOf(int butaiId) {
    for (int i = 0; i < kWarUnitCount; ++i) {
        CBattleButai* record = GetBattleButaiRecord(i);
        // Matches the record by the unit it holds, because the battle base knows units by butai id
        // and not by their index in battle.
        if (record != nullptr && record->butaiId == butaiId) return record;
    }
    return nullptr;
}

void DuelSwap(SWarDuelRequest& request) {
    // Officers and units change places together so that each officer stays with his unit. The
    // positions are not swapped, so they must be filled in after the last swap.
    std::swap(request.officers[0], request.officers[1]);
    std::swap(request.units[0], request.units[1]);
}

float DuelDistance(const CWarUnit* a, const CWarUnit* b) {
    // Three of the four values are used, so a difference in height adds to the distance as well.
    float pa[4];
    float pb[4];
    GetWarUnitPosition(a, pa);
    GetWarUnitPosition(b, pb);
    const float dx = pa[0] - pb[0];
    const float dy = pa[1] - pb[1];
    const float dz = pa[2] - pb[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

bool IsOfficerOutOfDuels(int officer, int stageId) {
    // A negative stage is allowed and means that no stage is checked; a stage past the table bars
    // everyone.
    if (officer < 0 || officer >= kDuelOfficers || stageId >= kDuelStages) return true;
    const CBushou* record = FindBushou(officer);
    // A record that does not carry its own number is treated as no officer.
    if (record == nullptr || static_cast<int>(record->id) != officer) return true;
    if (IsBushouDuelExempt(officer)) return true;
    return stageId >= 0 && IsStageIndexKind27(stageId);
}

int PickWarDuelSlot(const std::array<int, 3>& weights, int draw) {
    // By the running sum: each officer owns the draws of his own weight.
    int sum = 0;
    for (std::size_t k = 0; k < weights.size(); ++k) {
        // With weights 90, 0 and 60, draws 0 to 89 give slot 0, draws 90 to 149 give slot 2, and
        // 150 gives -1. Negative weights count as 0, so the running sum cannot fall.
        sum += std::max(0, weights[k]);
        if (draw < sum) return static_cast<int>(k);
    }
    return -1;
}

int WarDuelTermN(const SWarDuelTerms& t) {
    // Each full hundred troops the weaker duellist's unit has beyond the other's takes off one
    // point: 5000 against 3000 gives 10. When his unit is the smaller one the term stays at 30.
    // There is no lower limit, so it can turn negative.
    const int n = 30 - (t.troopsW - t.troopsS) / 100;
    return n < 30 ? n : 30;
}

int WarDuelTermO(const SWarDuelTerms& t) {
    // A gap of 11 in ability gives 40. Equal abilities give 51, which is outside 0 to 49 and
    // becomes 50.
    const int o = t.abilityW - t.abilityS + 51;
    return o >= 0 && o <= 49 ? o : 50;
}

int WarDuelThreshold(const SWarDuelTerms& t) {
    const int f = 30 - t.troopsS / 100;
    const int l = (t.abilityS >= 80 ? 1 : 0) + (t.abilityS >= 90 ? 1 : 0) + (t.abilityS >= 100 ? 1 : 0);
    const int p = t.gradeS + t.gradeW;
    // With abilities 92 and 81, 3000 troops each, grades 2 and 1 and a relation of 10: f is 0, l
    // is 2, the other terms are 30 and 40. (0 + 10 + 30 + 40) * 3 / 6 is 40, plus 10 less 1 gives
    // 49. If the weaker one is a ruler it is 9.
    const int threshold = (f + 5 * l + WarDuelTermN(t) + WarDuelTermO(t)) * p / 6 + t.relation - (t.weakIsRuler ? 40 : 0) - 1;
    // CheckWarDuel needs a draw below the threshold, so 0 means no duel.
    return std::max(0, threshold);
}

bool CheckWarDuel(SWarDuelRequest& request, int battleBase, int unitA, int unitB) {
    CBattleBase* base = DuelBase(battleBase);
    if (base == nullptr || unitA < 0 || unitA >= kWarUnitCount || unitB < 0 || unitB >= kWarUnitCount) return false;
    // A request still pending is not overwritten; its two officers stay fixed until it is dealt
    // with.
    if (request.flags[kWarDuelPending] != 0) return false;
    const int stage = battle_base_field::GetStageId(*base);
    // PrepareWarDuel marks the base once a duel has been taken up, and from then on no further
    // duel arises there.
    if (battle_base_field::IsDuelHeld(*base) || stage < 0 || stage >= kDuelStages) return false;
    const CBattleButai* ra = GetBattleButaiRecord(unitA);
    const CBattleButai* rb = GetBattleButaiRecord(unitB);
    if (ra == nullptr || rb == nullptr) return false;
    if (ra->GetThirdCount() == 0 || rb->GetThirdCount() == 0) return false;
    if (ra->GetTroops() <= kDuelMinTroops || rb->GetTroops() <= kDuelMinTroops) return false;
    const CWarUnit* a = FindWarUnitByIndex(unitA);
    const CWarUnit* b = FindWarUnitByIndex(unitB);
    if (a == nullptr || b == nullptr || !IsWarUnitInContact(a, b)) return false;
    // Officers are drawn after the cheaper tests on base, troops and contact, and the second unit
    // draws only if the first has someone to send.
    const int officerA = DuelPickOfficer(*ra, unitA, stage);
    if (officerA < 0) return false;
    const int officerB = DuelPickOfficer(*rb, unitB, stage);
    if (officerB < 0) return false;
    const CBushou* oa = FindBushou(officerA);
    const CBushou* ob = FindBushou(officerB);
    // Stronger goes by the officers' ability, not by their troops. Equal abilities make the first
    // unit's officer the stronger one.
    const bool aStronger = DuelClampedAbility(oa) >= DuelClampedAbility(ob);
    const CBushou* s = aStronger ? oa : ob;
    const CBushou* w = aStronger ? ob : oa;
    // The troop figures follow the officers, so the stronger officer may well have the smaller
    // unit.
    const CBattleButai& rs = aStronger ? *ra : *rb;
    const CBattleButai& rw = aStronger ? *rb : *ra;
    SWarDuelTerms terms;
    terms.abilityS = DuelClampedAbility(s);
    terms.abilityW = DuelClampedAbility(w);
    terms.troopsS = rs.GetTroops();
    terms.troopsW = rw.GetTroops();
    terms.gradeS = DuelGrade(s);
    terms.gradeW = DuelGrade(w);
    const int toward = GetBushouRelationLevel(s, w);
    const int back = GetBushouRelationLevel(w, s);
    // Each direction adds 10 when its level is 0 or 1, so the relation term is 0, 10 or 20.
    terms.relation = (toward == 0 || toward == 1 ? 10 : 0) + (back == 0 || back == 1 ? 10 : 0);
    terms.weakIsRuler = IsBushouRuler(w);
    const int draw = SeededRandom(kDuelDraws, 1, GetWarClock(), 1, GetGameData().GetDayOfMonth(), terms.troopsS, 0);
    if (draw >= WarDuelThreshold(terms)) return false;
    // The request is written after all tests have passed; a false result leaves it untouched. The
    // stronger officer goes in place 0, his unit with him.
    request.flags[kWarDuelPending] = 1;
    request.officers = {aStronger ? officerA : officerB, aStronger ? officerB : officerA};
    request.units = {DuelUnitIndexOrNone(aStronger ? unitA : unitB), DuelUnitIndexOrNone(aStronger ? unitB : unitA)};
    return true;
}

bool PrepareWarDuel(SWarDuelRequest& request, int battleBase) {
    CBattleBase* base = DuelBase(battleBase);
    if (base == nullptr) return false;
    // With nothing pending, the answer tells whether a duel was already taken up in this request;
    // the question is not asked again.
    if (request.flags[kWarDuelPending] == 0) return request.flags[kWarDuelHandled] != 0;
    const int player = GetPlayerBushouId();
    // A player who fights himself watches without being asked; for others' duels the box decides.
    if (player >= 0 && (request.officers[0] == player || request.officers[1] == player)) {
        request.flags[kWarDuelWatch] = 1;
    } else {
        CMessageManager& messages = GetMessageManager();
        messages.ClearArgs();
        messages.SetBushouArgs(request.officers[0], request.officers[1], -1, -1, -1);
        const char* text = GetMessage(kWarDuelAskMessage);
        request.flags[kWarDuelWatch] = RunYesNoBox(text != nullptr ? text : "", true) ? 1 : 0;
    }
    request.flags[kWarDuelHandled] = 1;
    // The base is marked whatever the answer was: declining to watch does not cancel the duel.
    battle_base_field::SetDuelHeld(*base);
    const int p = player >= 0 && player < kDuelOfficers ? player : -1;
    // The player must end up in place 0, so he is swapped there if he is the weaker one. After
    // that the order no longer tells who is stronger.
    if (p >= 0 && request.officers[0] == p) {
        request.flags[kWarDuelPlayerInvolved] = 1;
    } else if (p >= 0 && request.officers[1] == p) {
        DuelSwap(request);
        request.flags[kWarDuelPlayerInvolved] = 1;
    } else {
        request.flags[kWarDuelPlayerInvolved] = 0;
        const int own = p >= 0 ? GetBushouForceIdById(static_cast<std::uint32_t>(p)) : -1;
        const int forceA = request.officers[0] >= 0 ? GetBushouForceIdById(static_cast<std::uint32_t>(request.officers[0])) : -1;
        const int forceB = request.officers[1] >= 0 ? GetBushouForceIdById(static_cast<std::uint32_t>(request.officers[1])) : -1;
        // In a duel without the player, an officer of his force takes place 0. If both or neither
        // belong to it, the order stays.
        if (forceA != own && forceB == own) DuelSwap(request);
    }
    const CWarMode* mode = GetWarMode();
    // Positions can be read only from the running battle of this same base; otherwise those in the
    // request are left as they are. This comes after the swaps, so position k belongs to officer
    // k.
    if (mode != nullptr && mode->state == kWarStateRun && battle_field::GetBattleBaseId(GetBattleRecord()) == battleBase) {
        for (std::size_t k = 0; k < 2; ++k)
            if (const CWarUnit* unit = FindWarUnitByIndex(request.units[k]); unit != nullptr)
                GetWarUnitPosition(unit, request.positions[k].data());
    }
    return true;
}

void SetWarDuelResult(int battleBase, int winner, int loser, int margin, bool decisive, bool slain, bool captured,
                      int winnerTally, int loserTally) {
    CWarField* root = GetWarField();
    if (root == nullptr) return;
    // The result is only stored here; ApplyWarDuelResult carries out its effects later.
    SWarDuelSide& r = root->duelResult;
    r.battleBase = battleBase;
    r.winner = winner;
    r.loser = loser;
    r.margin = margin;
    r.decisive = decisive ? 1 : 0;
    r.slain = slain ? 1 : 0;
    r.captured = captured ? 1 : 0;
    r.winnerTally = winnerTally;
    r.loserTally = loserTally;
    r.pending = 1;
}

void ApplyWarDuelResult() {
    CWarField* root = GetWarField();
    if (root == nullptr) return;
    SWarDuelSide& r = root->duelResult;
    if (r.winner < 0 || r.winner >= kDuelOfficers || r.loser < 0 || r.loser >= kDuelOfficers) return;
    CBattleBase* base = DuelBase(r.battleBase);
    if (base == nullptr) return;
    const SDuelPlace won = DuelFindOfficer(*base, r.winner);
    const SDuelPlace lost = DuelFindOfficer(*base, r.loser);
    // Both officers must still be entered in the base, because their sides and units decide who
    // pays and who is counted.
    if (won.side < 0 || lost.side < 0) return;
    const int player = GetPlayerBushouId();
    if (player >= 0 && player < kDuelOfficers) {
        // The player's points are added before the margin is looked at, so he gets them even when
        // the margin is 0.
        if (r.winner == player) GetBattleRecord().AddWarPlayerPoints(r.winnerTally);
        if (r.loser == player) GetBattleRecord().AddWarPlayerPoints(r.loserTally);
    }
    // Without a margin there is no message, no loss, no win or defeat counted and no reward.
    if (r.margin == 0) return;
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    messages.SetBushouArgs(r.winner, r.loser, -1, -1, -1);
    // The strongest outcome is announced: slain goes before captured, captured before decisive,
    // and a plain win comes last.
    const unsigned id = r.slain != 0      ? kWarDuelSlainMessage
                        : r.captured != 0 ? kWarDuelCapturedMessage
                        : r.decisive != 0 ? kWarDuelDecisiveMessage
                                          : kWarDuelWonMessage;
    if (const char* text = GetMessage(id); text != nullptr && text[0] != '\0') {
        GetMessageWin().ShowMessage(text);
        GetMessageWin().CloseMessage(true);
    }
    // A margin of 20 costs the loser's unit 2800 and each other unit of his side 700. From a
    // margin of 50 the cost stays at 4000 and 1000. A decisive defeat costs 5000 and 1000 whatever
    // the margin.
    const int own = r.decisive != 0 ? 5000 : std::min(40 * r.margin + 2000, 4000);
    const int others = r.decisive != 0 ? 1000 : own / 4;
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        const int id2 = base->GetSideButaiId(lost.side, n);
        if (id2 < 0 || id2 >= kDuelUnits) continue;
        if (CButai* unit = FindButai(id2); unit != nullptr) unit->SubThirdCount(id2 == lost.butai ? own : others);
    }
    // The counters saturate: a long battle's tally never wraps to nothing.
    if (CBattleButai* record = DuelBattleRecordOf(won.butai); record != nullptr) {
        const int wins = battle_butai_field::GetDuelWins(*record, won.officerSlot);
        battle_butai_field::SetDuelWins(*record, won.officerSlot, std::min(wins + 1, 255));
    }
    if (CBattleButai* record = DuelBattleRecordOf(lost.butai); record != nullptr) {
        const int losses = battle_butai_field::GetDuelLosses(*record, lost.officerSlot);
        battle_butai_field::SetDuelLosses(*record, lost.officerSlot, std::min(losses + 1, 255));
    }
    if (CBushou* winner = FindBushou(r.winner); winner != nullptr) {
        winner->AddRepute(1, 100);
        winner->AddMerit(11);
    }
    // r refers to the result in the war field itself, so it is cleared only after winner and loser
    // have been read for the last time.
    r.Reset();
}

int GetUnitsKizunaId(int unitA, int unitB) {
    const CBattleButai* a = GetBattleButaiRecord(unitA);
    const CBattleButai* b = GetBattleButaiRecord(unitB);
    const CButai* ua = a != nullptr ? a->GetButai() : nullptr;
    const CButai* ub = b != nullptr ? b->GetButai() : nullptr;
    if (ua == nullptr || ub == nullptr) return -1;
    // The bond between two units is that of their leaders; the officers in the other slots do not
    // count.
    const CBushou* la = FindBushou(ua->GetBushouId(0));
    const CBushou* lb = FindBushou(ub->GetBushouId(0));
    if (la == nullptr || lb == nullptr) return -1;
    return GetBushouKizunaId(la, lb);
}

int FindBondPartnerUnit(int unitIndex) {
    if (unitIndex < 0 || unitIndex >= kWarUnitCount) return -1;
    const CWarUnit* unit = FindWarUnitByIndex(unitIndex);
    const WarUnitList* table = GetWarUnitTable();
    if (unit == nullptr || unit->record == nullptr || table == nullptr) return -1;
    int best = -1;
    int bestLevel = -1;
    float bestDistance = 0.0f;
    for (const CWarUnit* other : *table) {
        if (other == nullptr) break;
        if (other == unit || other->record == nullptr || other->side != unit->side) continue;
        const float distance = DuelDistance(other, unit);
        if (distance > kDuelBondReach) continue;
        const int bond = GetUnitsKizunaId(other->record->id, unitIndex);
        if (bond < 0) continue;
        int level = GetKizunaLevel(bond);
        // A bond with a level outside 0 to 4 still counts, but ranks below every bond with a
        // proper level.
        if (level < 0 || level > 4) level = -1;
        // Level goes before distance: level 3 at 1800 beats level 2 at 300. Between equal levels
        // the nearer unit wins, and at equal distance the one found first stays.
        if (best < 0 || level > bestLevel || (level == bestLevel && distance < bestDistance)) {
            best = other->record->id;
            bestLevel = level;
            bestDistance = distance;
        }
    }
    return best;
}

void RaiseOfficersIntimacy(int officerA, int officerB) {
    if (officerA < 0 || officerA >= kDuelOfficers || officerB < 0 || officerB >= kDuelOfficers) return;
    CBushou* a = FindBushou(officerA);
    CBushou* b = FindBushou(officerB);
    if (a == nullptr || b == nullptr) return;
    ChangeBushouIntimacy(a, b, kIntimacyPlain, true, false, 0, 0, true);
}

void BeginBattleLayerHide(bool instant, bool skipHide) {
    // A nested request only counts. If the outermost one came with skipHide, the layers stay
    // visible even when an inner one asks to hide them.
    if (g_duelLayerHideDepth > 0) {
        ++g_duelLayerHideDepth;
        return;
    }
    g_duelLayerHideDepth = 1;
    // The layers may still be hidden from an earlier round that ended with skipShow; they are not
    // switched off twice.
    if (skipHide || g_duelLayersHidden) return;
    g_duelLayersHidden = true;
    CWindowLayerSet& layers = GetWindowLayers();
    layers.ResetLayerStates();
    const std::array<SLayerSwitch, 6> off = {
        {{1, false, false}, {2, false, false}, {3, false, false}, {8, false, false}, {7, false, false}, {9, false, false}}};
    layers.SetLayersActive(off.data(), static_cast<int>(off.size()), false, instant);
}

void EndBattleLayerHide(bool skipShow) {
    if (g_duelLayerHideDepth > 0) {
        --g_duelLayerHideDepth;
        // Just the end that matches the outermost request brings the layers back.
        if (g_duelLayerHideDepth > 0) return;
    } else if (!g_duelLayersHidden) {
        // Nothing is counted and nothing is hidden. With depth 0 but layers still hidden the
        // function goes on, so such a call shows them again.
        return;
    }
    // With skipShow the hidden flag stays set, so a later call without it can still restore the
    // layers.
    if (skipShow || !g_duelLayersHidden) return;
    const std::array<SLayerSwitch, 6> on = {
        {{9, true, false}, {7, true, false}, {8, true, false}, {3, true, false}, {2, true, false}, {1, true, false}}};
    GetWindowLayers().SetLayersActive(on.data(), static_cast<int>(on.size()), false, false);
    g_duelLayersHidden = false;
}

// This sets the count alone and switches no layer; SetBattleLayersHidden likewise changes just the
// flag.
void SetBattleLayerHideDepth(int depth) { g_duelLayerHideDepth = depth; }
int GetBattleLayerHideDepth() { return g_duelLayerHideDepth; }
bool AreBattleLayersHidden() { return g_duelLayersHidden; }
void SetBattleLayersHidden(bool hidden) { g_duelLayersHidden = hidden; }
