/*
 * Ends a force in two ways: DestroyForce takes it apart step by step, and AbsorbForce hands its
 * people and corps to another force. Destruction settles news, coalition, letters, relations and
 * orders while the ruler, corps and cities can still be looked up; then treasury, officers, gates,
 * cities and corps go, and the record is wiped last. The steps work on the shared game records and
 * on one message manager, whose arguments have to be set before a text is fetched. AbsorbForce
 * does not go through DestroyForce: it moves items and captives first and lets the corps merge
 * carry the rest.
 */
#include "rules/force_end.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/field_operate.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_moves.h"
#include "rules/city_economy.h"
#include "rules/city_owner.h"
#include "rules/city_values.h"
#include "rules/coalition.h"
#include "rules/council_orders.h"
#include "rules/diplomacy_records.h"
#include "rules/force_members.h"
#include "rules/force_names.h"
#include "rules/force_relations.h"
#include "rules/gundan_rules.h"
#include "rules/history.h"
#include "rules/item.h"
#include "rules/list_sort.h"
#include "rules/ninmujou_posts.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/jingle.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

constexpr int kJingleFall = 17;
constexpr int kStillFall = 1;
constexpr int kMsgLetterEnded = 13038;
constexpr int kMsgItemsTaken = 13039;
constexpr int kMsgFall = 13040;
constexpr int kEntryFall = 13041;
constexpr int kEntryLeaderFell = 13042;
constexpr int kMsgLeaderFell = 13043;
constexpr int kEntryTargetFell = 13044;
constexpr int kMsgTargetFell = 13045;
constexpr int kMsgSubmitted = 13334;

constexpr int kFirstLetterKind = 30;
constexpr int kLastLetterKind = 35;
constexpr int kDefeatOrder = 4;
constexpr int kAchieved = 1;
constexpr int kWithdrawn = 2;
constexpr int kMeritCap = 60000;
constexpr int kServiceMeritFactor = 5;
constexpr int kKaikyuuClasses = 9;

CBushou* RulerOf(const CForce* force) { return force != nullptr ? FindBushou(ReadBushouId(force->rulerId)) : nullptr; }

// The sign test comes first because -1 cast to unsigned would turn into a huge officer id.
bool IsPlayer(int officerId) { return officerId >= 0 && IsPlayerBushou(static_cast<std::uint32_t>(officerId)); }

// An entry of the force's history: its colour, its short name, the text, at its ruler's home city.
void Entry(const CForce& force, int message) {
    // The caller sets the message arguments beforehand. For a force without a ruler the position
    // is asked for city -1, with x and z starting at 0.
    int x = 0;
    int z = 0;
    const CBushou* ruler = RulerOf(&force);
    GetCityPositionById(ruler != nullptr ? ReadCityId(ruler->cityId) : -1, &x, &z);
    char title[4] = {};
    GetForceName(title, sizeof title, &force);
    (void)AddJishouEntry(GetGameData().GetDayCount(), force.colorId, title, GetMessage(static_cast<std::uint32_t>(message)), x,
                         z);
}

void Show(int message) {
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(static_cast<std::uint32_t>(message)));
    win.CloseMessage(true);
}

// Needs the ruler and his home city still in the record, since Entry places the news there;
// DestroyForce therefore calls it before anything else.
void Announce(CForce& force) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetForceArg(force.id, 0);
    Entry(force, kEntryFall);
    PlayJingle(kJingleFall);
    m.ClearArgs();
    m.SetForceArg(force.id, 0);
    m.SetNumberArgs(GetGameData().GetYear(), GetGameData().GetMonth() + 1, 0, 0, 0);
    // The picture is pushed before the window opens and popped after it closes. Each step tests
    // the manager for null, so the text still appears when there is none.
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(kStillFall, 0);
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(kMsgFall));
    EndJingle();
    win.CloseMessage(true);
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
}

// The coalition the force led or was aimed at.
void EndCoalition(CForce& force, int corpsId) {
    CGame& game = GetGameData();
    CMessageManager& m = GetMessageManager();
    if (ReadForceId(game.state.coalitionLeaderForce) == force.id) {
        const CForce* target = FindForce(ReadForceId(game.state.coalitionTargetForce));
        m.ClearArgs();
        m.SetBushouArg(ReadOwnBushouId(RulerOf(target)), 0);
        Entry(force, kEntryLeaderFell);
        Show(kMsgLeaderFell);
        DissolveCoalition(false);
    }
    // The state is read again here, so this test sees whatever DissolveCoalition left behind when
    // the force was also the leader.
    if (ReadForceId(game.state.coalitionTargetForce) == force.id) {
        const CGundan* corps = FindGundan(corpsId);
        const CForce* winner = corps != nullptr ? FindForce(ReadForceId(corps->forceId)) : nullptr;
        // Victory needs a conqueror who belongs to the coalition. With no conquering corps winner
        // stays null, and the coalition is dissolved just as after a conquest by an outsider.
        if (winner != nullptr && IsCoalitionMember(*winner)) {
            ConcludeCoalitionVictory(ReadBushouId(corps->leaderId));
        } else {
            m.ClearArgs();
            m.SetBushouArg(ReadOwnBushouId(RulerOf(&force)), 0);
            Entry(force, kEntryTargetFell);
            Show(kMsgTargetFell);
            DissolveCoalition(false);
        }
    }
}

// Letters of kinds 30-35 aimed at the force end for their holders.
void EndLetters(const CForce& force) {
    for (CNinmujou& letter : GetGameData().ninmujous) {
        if (letter.id >= CNinmujou::kCount || letter.letterKind < kFirstLetterKind || letter.letterKind > kLastLetterKind)
            continue;
        if (letter.GetTargetWord(0) != force.id) continue;
        CBushou* holder = FindBushou(letter.GetBushouId(0));
        if (holder == nullptr) continue;
        const int result = holder->missionValue[0];
        // Letters of kinds 31 and 35 whose holder already has result 1 or 2 are left alone; the
        // other kinds end whatever the result.
        if ((letter.letterKind == 31 || letter.letterKind == 35) && (result == 1 || result == 2)) continue;
        const int lead = ReadBushouId(letter.letterWordB);
        // The window is shown when the player is the lead officer, his superior or named in the
        // letter. The letter itself ends below in either case.
        if (IsPlayer(lead) || (lead >= 0 && IsPlayer(GetBushouSuperiorId(lead, false))) || IsPlayerInNinmujou(&letter)) {
            CMessageManager& m = GetMessageManager();
            m.ClearArgs();
            m.SetBushouArg(holder->id, 0);
            m.SetForceArg(force.id, 0);
            Show(kMsgLetterEnded);
        }
        EndBushouNinmujou(holder, false, false, false);
    }
}

// Used both for forces that supported the fallen one and, from ResetRecord, for the fallen force
// itself.
void ClearSupport(CForce& f) {
    f.cityRefB = kNoId8;  // supportForce
    f.cityRefC = kNoId8;  // supportCity
    f.cityRefD = kNoId8;  // supportCity2
    f.miscCodeB = 0;      // supportMonths
    SetForceSupportState(f, 0);
}

void EndRelations(CForce& force) {
    // The id serves as an index into each force's relation arrays, so it must be below
    // CForce::kCount; DestroyForce checks that before calling.
    const auto id = static_cast<std::size_t>(force.id);
    for (CForce& f : GetGameData().forces) {
        f.diploValue1[id] = 0;
        f.diploValue2[id] = 0;
        f.diploValue3[id] = 0;
        if (GetForceSupportForce(f) == force.id) ClearSupport(f);
    }
    // The loop cleared what others hold toward this force; these lines clear what it holds toward
    // them. Its diploValue3 follows in ResetRecord.
    force.diploValue1.fill(0);
    force.diploValue2.fill(0);
}

// Both parts must match: an order of another kind whose first target happens to equal the force id
// is not aimed at the force.
bool AimsAt(std::uint8_t kind, std::int32_t firstTarget, const CForce& force) {
    return kind == kDefeatOrder && firstTarget == force.id;
}

void EndOrders(const CForce& force, int corpsId) {
    CGame& game = GetGameData();
    // The conquering corps and its force come first, with their orders closed as achieved. The
    // sweeps below match the same orders, and if they ran earlier they would close the winner's
    // orders as withdrawn. With corpsId -1 there is no winner and the sweeps handle everything.
    if (CGundan* corps = FindGundan(corpsId)) {
        if (AimsAt(corps->policyKind, corps->policyTarget[0], force)) FinishGundanOrderById(corpsId, kAchieved, true);
        const CForce* winner = FindForce(ReadForceId(corps->forceId));
        if (winner != nullptr && AimsAt(winner->policyKind, winner->GetPolicyTarget(0), force))
            FinishForceOrderById(winner->id, kAchieved, true);
    }
    for (CGundan& g : game.gundans)
        if (g.id < CGundan::kCount && FindBushou(ReadBushouId(g.leaderId)) != nullptr &&
            AimsAt(g.policyKind, g.policyTarget[0], force))
            FinishGundanOrderById(g.id, kWithdrawn, true);
    for (CForce& f : game.forces)
        if (f.id < CForce::kCount && f.HasRuler() && AimsAt(f.policyKind, f.GetPolicyTarget(0), force))
            FinishForceOrderById(f.id, kWithdrawn, true);
}

// The treasury of the force goes to the force (none: to the market); the items that passed.
std::vector<CItem*> HandOverItems(const CForce& force, int toForce) {
    std::vector<CItem*> passed;
    for (CItem& item : GetGameData().items) {
        if (ReadForceId(item.holderPlace) != force.id) continue;
        if (toForce >= 0) {
            ChangeItemOwner(&item, -1, toForce, -1, true, true);
            // The owner is read back after the change, so the list holds just the items that
            // really arrived at toForce.
            if (ReadForceId(item.holderPlace) == toForce) passed.push_back(&item);
        } else {
            ChangeItemOwner(&item, -1, -1, -1, false, false);
        }
    }
    return passed;
}

void TellItemsTaken(int toForce, const std::vector<CItem*>& passed) {
    // Without a conqueror the list is empty and the function returns before toForce, then -1, is
    // looked up. Otherwise the conquering force's ruler must be the player.
    if (passed.empty() || !IsPlayer(ReadOwnBushouId(RulerOf(FindForce(toForce))))) return;
    // The list is in item order already.
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetForceArg(toForce, 0);
    // One window covers the whole haul: with three items passed it names and shows the first and
    // gives the number 3.
    m.SetItemArg(passed.front()->id, 0);
    m.SetNumberArgs(static_cast<int>(passed.size()), 0, 0, 0, 0);
    CMessageWin& win = GetMessageWin();
    win.ShowItemMessage(passed.front()->id, GetMessage(kMsgItemsTaken));
    win.CloseMessage(true);
}

// Higher post codes first, the officer order kept among equals.
bool ByPostDescending(const CBushou* a, const CBushou* b) { return a->post > b->post; }

// The officers are gathered before the first one is released, because a release changes whom
// GetBushouForceId would still count to the force.
void ReleaseOfficers(const CForce& force) {
    std::vector<CBushou*> officers;
    for (CBushou& o : GetGameData().bushous)
        if (o.id < CBushou::kCount && GetBushouForceId(&o) == force.id) officers.push_back(&o);
    SortRecordList(officers, ByPostDescending);
    for (CBushou* o : officers) {
        // A captive counts to his own force, so these are the fallen force's men held by others.
        // They lose their corps but keep their captive state, while the rest are released.
        if (o->state == kBushouCaptive) {
            UpdateBushouGundan(o->id, -1, false);
        } else {
            ReleaseBushou(o, -1, true, false);
        }
    }
}

void ReleaseHoldings(CForce& force) {
    for (CGate& gate : GetGameData().gates)
        if (gate.forceId == force.id) gate.forceId = kNoId8;
    std::vector<CCity*> cities;
    (void)ListForceCities(&force, &cities);
    // The cities are let go while the corps they refer to are still filled in; the corps records
    // are cleared further down.
    ReleaseCities(cities);
    // The ids are copied first, since Remove shortens the very list that would be walked.
    std::vector<int> corpsIds;
    for (std::size_t n = 0; n < force.gundanList.Size(); ++n) corpsIds.push_back(force.gundanList.At(n));
    for (const int id : corpsIds) {
        (void)force.gundanList.Remove(static_cast<std::uint16_t>(id));
        if (CGundan* corps = FindGundan(id)) {
            corps->Clear();
            // The id is written back after Clear so that the emptied record keeps its own slot
            // number and can be used again.
            corps->id = static_cast<std::uint8_t>(id);
        }
    }
}

// Comes last in DestroyForce, because RulerOf finds nobody once rulerId is emptied. The force's id
// and colour are left as they are.
void ResetRecord(CForce& f) {
    f.titleCode = kNoId8;
    f.policyKind = 0;
    f.policyTarget.fill(-1);
    f.policyAmount = 0;
    f.policySubKind = 0;
    f.policyDueDay = 0;
    f.rulerId = kNoId16;
    f.juushinId.fill(kNoId16);
    f.ninmujouId.fill(kNoId16);
    f.diploValue1.fill(0);
    f.diploValue2.fill(0);
    f.diploValue3.fill(0);
    ClearSupport(f);
    SetCoalitionMember(f, false);
    SetForceBrokeFaithUntilDay(f, 0);
    SetNextGaikouDay(f, 0);
}

void TellSubmission(bool tell, int forceB) {
    if (!tell) return;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(GetPlayerBushouId(), 0);
    m.SetForceArg(forceB, 0);
    Show(kMsgSubmitted);
}

}  // namespace

// The order of the calls matters: each one relies on links that later ones cut. The quiet flag
// mutes the fall announcement and the item message, but EndCoalition and EndLetters can still open
// their windows.
void DestroyForce(CForce* force, int conqueringCorpsId, bool quiet) {
    if (force == nullptr || force->id >= CForce::kCount) return;
    CForce& f = *force;
    if (!quiet) Announce(f);
    EndCoalition(f, conqueringCorpsId);
    EndLetters(f);
    EndRelations(f);
    const CGundan* conqueror = FindGundan(conqueringCorpsId);
    // Stays -1 without a valid conquering corps, which sends the treasury to the market.
    const int toForce = conqueror != nullptr ? ReadForceId(conqueror->forceId) : -1;
    EndOrders(f, conqueror != nullptr ? conqueringCorpsId : -1);
    const std::vector<CItem*> passed = HandOverItems(f, conqueror != nullptr ? toForce : -1);
    if (!quiet) TellItemsTaken(toForce, passed);
    ReleaseOfficers(f);
    ReleaseHoldings(f);
    ResetRecord(f);
    // Tested after the holdings and the record are gone, so the fallen force can no longer stand
    // in the way of a unifier.
    if (GetUnifyingForce() >= 0) StrategyLoopMode = kLoopEnd;
}

void DestroyForceById(int forceId, int conqueringCorpsId) { DestroyForce(FindForce(forceId), conqueringCorpsId, false); }

void AbsorbForce(int forceA, int forceB, bool merge, bool message) {
    (void)merge;  // the corps merge below has but one form
    CForce* a = FindForce(forceA);
    CForce* b = FindForce(forceB);
    if (a == nullptr || b == nullptr || forceA == forceB) return;
    CGame& game = GetGameData();
    // Noted before anything moves, because the corps merge ends force a and the player would no
    // longer be found in it.
    const bool playersForce = GetPlayerForceId() == forceA;
    for (CItem& item : game.items)
        if (ReadForceId(item.holderPlace) == forceA) ChangeItemOwner(&item, -1, forceB, -1, true, true);

    // Both captive passes tell a's cities from b's by their present owner, so they have to run
    // before a's corps are dissolved into b's. This first pass covers b's officers held in a's
    // cities.
    const auto cityForce = [](const CBushou& o) { return GetCityForceIdById(ReadCityId(o.cityId)); };
    for (CBushou& o : game.bushous)
        if (o.id < CBushou::kCount && o.state == kBushouCaptive && GetBushouForceId(&o) == forceB && cityForce(o) == forceA)
            ChangeBushouForce(&o, ReadCityId(o.cityId), false);
    const CGundan* bRulerCorps = FindBushouGundan(RulerOf(b));
    const int bCorps = bRulerCorps != nullptr ? bRulerCorps->id : -1;
    for (CBushou& o : game.bushous) {
        if (o.id >= CBushou::kCount || o.state != kBushouCaptive || GetBushouForceId(&o) != forceA) continue;
        const int home = ReadCityId(o.cityId);
        // Held in one of b's cities, an officer of a changes force and serves at once in the corps
        // of that city. Held anywhere else, he remains a captive and is entered under b's ruler's
        // corps.
        if (cityForce(o) == forceB) {
            ChangeBushouForce(&o, home, false);
            const CCity* city = FindCity(home);
            MoveBushouToGundan(o.id, city != nullptr ? ReadGundanId(city->gundanId) : -1, home, kBushouServing, false,
                               false, false, false);
        } else {
            MoveBushouToGundan(o.id, bCorps, home, kBushouCaptive, false, false, false, false);
        }
    }

    CBushou* former = RulerOf(a);
    const CGundan* own = FindBushouGundan(former);
    if (own == nullptr) return;
    const int r = own->id;
    // The other corps are listed by id first, as dissolving them can change the list being read.
    std::vector<int> others;
    for (std::size_t n = 0; n < a->gundanList.Size(); ++n)
        if (a->gundanList.At(n) != r) others.push_back(a->gundanList.At(n));
    // The merge goes in two stages: a's other corps fold into its ruler's corps, and that one, now
    // holding everything, folds into b's ruler's corps.
    for (const int g : others) DissolveGundanById(g, r);
    DissolveGundanById(r, bCorps);
    // Five merit for each point of intimacyTotal, held to 60000: 2000 points earn 10000, and 12000
    // or more reach the cap. The ruler does not keep the sum itself but the threshold of the first
    // class in table order that it reaches, or 0 if it reaches none.
    const int earned = std::min(kMeritCap, kServiceMeritFactor * static_cast<int>(former->intimacyTotal));
    int merit = 0;
    for (int c = 0; c < kKaikyuuClasses; ++c) {
        const int threshold = std::min<int>(game.kaikyuus[static_cast<std::size_t>(c)].meritThreshold, kMeritCap);
        if (threshold <= earned) {
            merit = threshold;
            break;
        }
    }
    former->merit = static_cast<std::uint16_t>(merit);

    TellSubmission(message && playersForce, forceB);
}
