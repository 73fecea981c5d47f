/*
 * Moves a city between corps and forces, fills its governor's seat and makes cities ownerless.
 * TransferCityToGundan evacuates officers, rewrites the membership through SetCityGundan and then
 * lets HandleCityForceChange work out the consequences, which do nothing when both corps belong to
 * one force. The steps share the game records and the city's corps byte, so the later ones expect
 * the new corps to be in place already. Appointing a governor goes through the post rules, which
 * can call back into VacateCityTaishu, so seats are written in a careful order. ReleaseCities is
 * the separate path to no owner at all.
 */
#include "rules/city_owner.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "command/force_ai.h"
#include "data/city_taikyuu.h"
#include "data/game.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "rules/army_split.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_post.h"
#include "rules/butai_destroy.h"
#include "rules/city_economy.h"
#include "rules/bushou_values.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/council_orders.h"
#include "rules/force_end.h"
#include "rules/force_members.h"
#include "rules/force_names.h"
#include "rules/gundan_rules.h"
#include "rules/gunzei_rules.h"
#include "rules/history.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/town.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/help_once.h"

namespace {

constexpr int kNone = -1;
constexpr int kCityCouncilLetter = 42;
constexpr int kConquest = 1;
constexpr int kWithdrawn = 2;
constexpr int kAchieved = 1;
constexpr int kStaffingHandler = 13;
constexpr int kWallFloor = 100;
constexpr int kHistoryTextBytes = 62;
constexpr int kDoomedStateName = 36;
constexpr int kMsgNewGovernor = 13037;
constexpr int kMsgKeyDoomedShown = 13337;
constexpr int kMsgKeyDoomedHistory = 13338;
constexpr int kMsgKeySparedShown = 13339;
constexpr int kMsgKeySparedHistory = 13340;
constexpr int kKeyOfficerHelp = 26;
constexpr int kMarchToCity = 9;
constexpr int kCityStages = 60;
constexpr int kGateStageFirst = 78;
constexpr int kGateStageLast = 85;

int CorpsForce(int corpsId) { return GetGundanForceIdById(corpsId); }

// Returns a copy of the ids, so that callers can move or release these officers while they walk
// without disturbing the list under the loop.
std::vector<int> Serving(const CCity& city) {
    std::vector<int> ids;
    for (std::uint16_t id : city.officerLists[CCity::kServingOfficers]) ids.push_back(ReadBushouId(id));
    return ids;
}

// The kind-42 letters of the city's council end for their lead officers (and so for their groups).
void EndCouncilLetters(int cityId, bool byCouncilCity) {
    for (CNinmujou& letter : GetGameData().ninmujous) {
        if (letter.letterKind != kCityCouncilLetter) continue;
        // The flag chooses which target word of the letter must name the city: SetCityGundan
        // matches word 1, ReleaseOne word 0.
        if (letter.GetTargetWord(byCouncilCity ? 1 : 0) != cityId) continue;
        CBushou* lead = FindBushou(ReadBushouId(letter.letterWordB));
        if (lead != nullptr) EndBushouNinmujou(lead, false, false, false);
    }
}

// Takes the city out of a conquest order's targets; true when one was removed and no city is left.
bool StrikeTarget(std::uint8_t kind, std::array<std::int32_t, 5>& targets, int cityId, bool firstOnly) {
    // Only orders of kind 1 hold cities to conquer here. With targets 7 and 12, striking 7 gives
    // false because 12 is left; striking 12 afterwards gives true and the caller finishes the
    // order as achieved.
    if (kind != kConquest) return false;
    bool removed = false;
    for (std::int32_t& target : targets) {
        if (target != cityId) continue;
        target = kNone;
        removed = true;
        // With firstOnly a city named twice keeps its second entry, so the order still has a
        // target and does not end.
        if (firstOnly) break;
    }
    // An order that never named the city must not count as achieved, even when its target slots
    // are all empty.
    if (!removed) return false;
    for (std::int32_t target : targets)
        if (target >= 0 && target < CCity::kCount) return false;
    return true;
}

void ClearCityOrderDays(CCity& city) {
    city.policyAmount = 0;
    city.policySubKind = 0;
    city.policyDueDay = 0;
}

// The towns near the city after it leaves the old force: a town that another city of the old force
// is near to stays (moving to that city when this one owned it); elsewhere the old force's
// influence goes. The new force, when given, takes a slot of its own.
void SettleTowns(CCity& city, int oldForce, int newForce) {
    CGame& game = GetGameData();
    const int cityId = city.id;
    std::vector<std::uint16_t> towns;
    // The ids are copied before any town is attached elsewhere. The list holds a town once per
    // naming slot, so the same town can come up twice in this walk.
    for (std::uint16_t t : city.officerLists[kCityNearTownList]) towns.push_back(t);
    for (std::uint16_t townId : towns) {
        if (townId >= CTown::kCount) continue;
        CTown& town = game.towns[townId];
        int keeper = kNone;
        for (std::uint8_t near : town.scenarioCityId) {
            const int other = ReadCityId(near);
            // The city itself is passed over because ReleaseOne calls this while the city still
            // belongs to the old force; otherwise it could be chosen as its own keeper.
            if (other >= 0 && other != cityId && oldForce >= 0 && GetCityForceIdById(other) == oldForce) {
                keeper = other;
                break;
            }
        }
        if (keeper >= 0) {
            // A town owned by some other city keeps its owner; the old force's share is left alone
            // too, since its keeper is still near.
            if (town.cityId == cityId) AttachTownToCity(&town, keeper, false, kNone);
        } else if (oldForce >= 0) {
            ChangeTownForceShare(&town, oldForce, -100, false, kNone);
            // After the share is lowered by 100, the slot naming the old force is emptied as well,
            // which makes room for the new force below.
            for (std::size_t n = 0; n < town.shareCityId.size(); ++n) {
                if (town.shareCityId[n] != oldForce) continue;
                town.shareCityId[n] = kNoId8;
                town.share[n] = 0;
            }
        }
        if (newForce < 0) continue;
        bool held = false;
        // A force holds one slot per town at most through this path: a second visit to the same
        // town finds the force already entered and adds nothing.
        for (std::uint8_t f : town.shareCityId) held = held || f == newForce;
        if (held) continue;
        for (std::size_t n = 0; n < town.shareCityId.size(); ++n) {
            // Any value outside the force ids marks a free slot. When none is free, the new force
            // gets no entry in this town.
            if (town.shareCityId[n] < CForce::kCount) continue;
            town.shareCityId[n] = static_cast<std::uint8_t>(newForce);
            town.share[n] = 0;
            break;
        }
    }
}

// Lifts each part of the walls to at least 100 and never lowers one: 40 becomes 100, while 250
// stays.
void RaiseWalls(CCity& city) {
    const int parts = GetCityTaikyuuCount(&city);
    for (int n = 0; n < parts; ++n)
        if (city.GetTaikyuu(static_cast<unsigned>(n)) < kWallFloor) city.SetTaikyuu(static_cast<unsigned>(n), kWallFloor);
}

void RunStaffing(int forceId, int value) { GetForceAi().RunHandler(forceId, kStaffingHandler, value, 1, 0, 0); }

void ReleaseOne(CCity& city) {
    const int cityId = city.id;
    // Read first, while the city still has its corps; once the corps byte is cleared below, the
    // old force can no longer be found from the city.
    const int force = GetCityForceIdById(cityId);
    EndCouncilLetters(cityId, false);
    std::vector<int> captives;
    for (std::uint16_t id : city.officerLists[CCity::kCaptiveOfficers]) captives.push_back(ReadBushouId(id));
    for (int id : captives) {
        CBushou* captive = FindBushou(id);
        // A captive listed here but present in another city is left alone.
        if (captive != nullptr && ReadCityId(captive->presentCityId) == cityId) ChangeBushouForce(captive, kNone, true);
    }
    SettleTowns(city, force, kNone);
    // Units based in the city are destroyed only when they belong to an army.
    for (CButai& unit : GetGameData().butais)
        if (ReadCityId(unit.cityId) == cityId && ReadGunzeiId(unit.gunzeiId) >= 0) DestroyButai(ReadGunzeiId(unit.id), true);
    for (int id : Serving(city)) ReleaseBushou(FindBushou(id), kNone, false, false);
    if (CGundan* corps = FindGundan(ReadGundanId(city.gundanId))) (void)corps->cityList.Remove(city.id);
    city.gundanId = kNoId8;
    // The order is finished before its amount, sub-kind and due day are wiped, and only when one
    // is running.
    if (city.policyKind != 0) FinishCityOrder(&city, kWithdrawn, false);
    city.taishuId = -1;
    ClearCityOrderDays(city);
}

}  // namespace

void TransferCityToGundan(CCity* city, int corpsId, int armyId, int d, int e, bool f) {
    if (city == nullptr || city->id >= CCity::kCount) return;
    CGame& game = GetGameData();
    const int newCorps = ReadRecordId(corpsId, CGundan::kCount);
    const int oldCorps = ReadGundanId(city->gundanId);
    // The corps that stands for the old owner in the later steps; it changes below if the city's
    // own corps is dissolved.
    int previous = oldCorps;
    if (const CGundan* old = FindGundan(oldCorps)) {
        // Counts by the cities' own corps bytes, this city included, so a count of 1 means that
        // the corps loses its last city.
        int count = 0;
        for (const CCity& c : game.cities)
            if (ReadGundanId(c.gundanId) == oldCorps) ++count;
        if (count <= 1 && !IsBushouRuler(FindBushou(old->GetLeaderId()))) {
            const int oldForce = CorpsForce(oldCorps);
            // Inside one force the dissolved corps is merged into the receiving corps; when the
            // city goes to another force, the id 120 says that no corps is named to take it over.
            const int keep = oldForce >= 0 && oldForce == CorpsForce(newCorps) ? newCorps : CGundan::kCount;
            // The ruler's corps is looked up before the dissolution, so that HandleCityForceChange
            // can still reach the old force through a corps id.
            if (oldForce >= 0) previous = GetForceRulerGundanIdById(oldForce);
            DissolveGundanById(oldCorps, keep);
        }
    }
    const int newForce = CorpsForce(newCorps);
    // Officers leave before the city changes corps, because SetCityGundan registers whoever still
    // serves here under the new one.
    if (newForce >= 0 && newForce != GetCityForceIdById(city->id)) EvacuateCityBushou(city->id, previous);
    SetCityGundan(city, newCorps);
    HandleCityForceChange(city, previous, newCorps, armyId, d, e, f);
}

void TransferCityToGundanById(int cityId, int corpsId, int d, int e, bool f) {
    if (CCity* city = FindCity(cityId)) TransferCityToGundan(city, corpsId, kNone, d, e, f);
}

void SetCityGundan(CCity* city, int corpsId) {
    if (city == nullptr || city->id >= CCity::kCount) return;
    const int cityId = city->id;
    const int newCorps = ReadRecordId(corpsId, CGundan::kCount);
    // Letters end first, while the city still carries its old corps.
    EndCouncilLetters(cityId, true);
    if (CGundan* old = FindGundan(ReadGundanId(city->gundanId))) (void)old->cityList.Remove(city->id);
    CGundan* corps = FindGundan(newCorps);
    // The check keeps the city from standing twice in the corps list when it is set to the corps
    // it already has.
    if (corps != nullptr && !corps->cityList.Contains(city->id)) (void)corps->cityList.Add(city->id);
    city->gundanId = corps != nullptr ? static_cast<std::uint8_t>(newCorps) : kNoId8;
    for (int id : Serving(*city)) TransferBushouToCity(id, cityId, true, false, true);
    const CBushou* governor = FindBushou(ReadBushouId(city->taishuId));
    // Tested after the officers were registered again, so the governor's corps is the one he has
    // now. He must also hold the governor's post for this very city. With no new corps the seat is
    // left as it stands.
    const bool holds = governor != nullptr && governor->GetGundanId() == newCorps && governor->GetPost() == kPostTaishu &&
                       governor->GetCityId() == cityId;
    if (!holds && corps != nullptr) city->taishuId = static_cast<std::int16_t>(ReadBushouId(corps->leaderId));
}

// Expects the city to be in its new corps already; the old force is known only through oldCorpsId.
// Two corps without a force compare equal and end here as well.
void HandleCityForceChange(CCity* city, int oldCorpsId, int newCorpsId, int armyId, int d, int e, bool f) {
    if (city == nullptr || city->id >= CCity::kCount) return;
    CGame& game = GetGameData();
    const int cityId = city->id;
    const int oldForce = CorpsForce(oldCorpsId);
    const int newForce = CorpsForce(newCorpsId);
    if (oldForce == newForce) return;
    ReleaseCityCaptives(city, newForce);

    if (const CGunzei* army = FindGunzei(armyId)) {
        // Credits the home cities of the units in the conquering army, not only its leader's city.
        // Each has its own order, and the one that named this city as its last target is finished
        // as achieved.
        for (CCity& sender : game.cities) {
            if (sender.id >= CCity::kCount) continue;
            bool sent = false;
            for (std::uint16_t slot : army->butaiId)
                if (const CButai* unit = FindButai(ReadGunzeiId(slot))) sent = sent || unit->cityId == sender.id;
            if (sent && StrikeTarget(sender.policyKind, sender.policyTarget, cityId, true))
                FinishCityOrder(&sender, kAchieved, true);
        }
    }
    // Corps and force orders lose every entry for this city, whereas a sending city's order loses
    // just the first.
    if (CGundan* corps = FindGundan(newCorpsId); corps != nullptr && StrikeTarget(corps->policyKind, corps->policyTarget, cityId, false))
        FinishGundanOrder(corps, kAchieved, true);
    if (CForce* force = FindForce(newForce); force != nullptr && StrikeTarget(force->policyKind, force->policyTarget, cityId, false))
        FinishForceOrder(force, kAchieved, true);
    FinishCityOrder(city, kWithdrawn, false);
    ClearCityOrderDays(*city);

    SettleTowns(*city, oldForce, newForce);

    // The city is left out of the search, so a force that has just lost its only city is found to
    // hold nothing and is ended, with the new corps named as the taker.
    bool oldForceHoldsMore = false;
    for (const CCity& other : game.cities)
        if (other.id < CCity::kCount && other.id != cityId && oldForce >= 0 && GetCityForceIdById(other.id) == oldForce)
            oldForceHoldsMore = true;
    if (oldForce >= 0 && !oldForceHoldsMore) DestroyForceById(oldForce, newCorpsId);

    RaiseWalls(*city);
    HandleKeyBushouCityLost(city);
    // Read only now, since the force's end and the key officer's fate can change who governs.
    const int governor = ReadBushouId(city->taishuId);
    if (governor < 0 || GetBushouForceIdById(static_cast<std::uint32_t>(governor)) != newForce)
        AppointCityTaishu(city, CBushou::kCount, true, false);
    if (d != 0 || e != 0) ReturnCityArmiesToBase(city);
    if (f) {
        const CForce* old = FindForce(oldForce);
        // The old force may have been ended above, so it is staffed only while it still has a
        // ruler. It gets e, the new owner d.
        if (old != nullptr && FindBushou(old->GetRulerId()) != nullptr) RunStaffing(oldForce, e);
        RunStaffing(newForce, d);
    }
}

void AppointCityTaishu(CCity* city, int officerId, bool report, bool move) {
    if (city == nullptr || city->id >= CCity::kCount) return;
    const int cityId = city->id;
    int id = officerId;
    // An id out of range asks for the corps leader. If he governs already, nothing happens: no
    // report, and the city's order keeps running. Without a corps the id becomes -1 and the seat
    // is emptied further down.
    if (id < 0 || id >= CBushou::kCount) {
        const CGundan* corps = FindGundan(ReadGundanId(city->gundanId));
        id = corps != nullptr ? corps->GetLeaderId() : kNone;
        if (id >= 0 && ReadBushouId(city->taishuId) == id) return;
    }
    CBushou* officer = FindBushou(id);
    const CBushou* player = GetPlayerBushou();
    // Only a corps leader's appointment is reported, and only in the city the player calls home.
    if (report && officer != nullptr && IsBushouGundanLeader(officer) && player != nullptr &&
        ReadCityId(player->cityId) == cityId) {
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetBushouArgs(id, kNone, kNone, kNone, kNone);
        m.SetCityArg(cityId, 0);
        for (int n = 1; n < 5; ++n) m.SetCityArg(kNone, n);
        // The history keeps 62 bytes of text; a longer message is cut at a character boundary.
        char text[kHistoryTextBytes + 1];
        CopyBig5Text(text, sizeof text, GetMessage(kMsgNewGovernor), kHistoryTextBytes);
        const int force = GetCityForceIdById(cityId);
        char label[4];
        GetForceNameById(label, sizeof label, force);
        const CForce* owner = FindForce(force);
        int x = 0;
        int z = 0;
        GetCityPosition(city, &x, &z);
        AddJishouEntry(GetGameData().state.dayCount, owner != nullptr ? owner->colorId : kNoId8, label, text, x, z);
    }
    if (city->policyKind != 0) FinishCityOrder(city, kWithdrawn, report);
    if (officer == nullptr) {
        city->taishuId = -1;
        return;
    }
    if (!IsBushouGundanLeader(officer) && !IsBushouRuler(officer)) {
        // The move comes first, so that the post is given to an officer who already belongs to the
        // city. This branch does not write the governor's seat itself.
        if (move) SetBushouLocationCityById(static_cast<std::uint32_t>(id), cityId);
        SetBushouPostById(static_cast<std::uint32_t>(id), kPostTaishu, cityId, report);
        return;
    }
    // Each seat is emptied before its holder's post changes: a holder whose post byte names
    // another post (a governor elsewhere) would otherwise keep it, and, were he this city's
    // governor leaving, bring the post rules back here for ever.
    for (std::int16_t& seat : city->juushinId) {
        const int retainer = ReadBushouId(seat);
        seat = -1;
        if (retainer >= 0) SetBushouPostById(static_cast<std::uint32_t>(retainer), kPostServing, CCity::kCount, report);
    }
    // The old governor is dismissed only if his post still names this city; one who has moved on
    // to another post keeps it.
    if (const CBushou* old = FindBushou(ReadBushouId(city->taishuId));
        old != nullptr && old != officer && old->GetPost() == kPostTaishu && old->GetCityId() == cityId)
        SetBushouPostById(static_cast<std::uint32_t>(ReadOwnBushouId(old)), kPostServing, CCity::kCount, report);
    // Written last, because the dismissal above can come back through VacateCityTaishu, which
    // empties and refills this seat.
    city->taishuId = static_cast<std::int16_t>(id);
}

void AppointCityTaishuById(int cityId, int officerId, bool report) {
    AppointCityTaishu(FindCity(cityId), officerId, report, false);
}

void VacateCityTaishu(int cityId, bool report) {
    CCity* city = FindCity(cityId);
    if (city == nullptr) return;
    // The one who leaves gives up a key retainer's seat of the city beside the governorship.
    const int leaving = ReadBushouId(city->taishuId);
    for (std::int16_t& seat : city->juushinId)
        if (leaving >= 0 && ReadBushouId(seat) == leaving) seat = -1;
    // Must be empty before the call below. Otherwise a leaving corps leader would match the seat
    // and return early, and a leaving governor would be dismissed a second time in the middle of
    // his own post change.
    city->taishuId = -1;
    AppointCityTaishu(city, CBushou::kCount, report, false);
}

void ReleaseCityCaptives(CCity* city, int newForceId) {
    if (city == nullptr || city->id >= CCity::kCount) return;
    std::vector<int> captives;
    for (std::uint16_t id : city->officerLists[CCity::kCaptiveOfficers]) captives.push_back(ReadBushouId(id));
    const CForce* newForce = FindForce(newForceId);
    for (int id : captives) {
        CBushou* captive = FindBushou(id);
        if (captive == nullptr || ReadCityId(captive->presentCityId) != city->id) continue;
        const CForce* own = FindForce(GetBushouForceId(captive));
        // A captive without a force of his own stays a captive.
        if (own == nullptr) continue;
        // A captive of the new owner's force goes free at once, and one of another force only
        // while the first agreement value is not 0. With no new force this test is skipped and all
        // who have a force are freed.
        if (newForce != nullptr && own != newForce && own->GetDiploValue1(static_cast<unsigned>(newForceId)) == 0) continue;
        ChangeBushouForce(captive, kNone, true);
    }
}

void HandleKeyBushouCityLost(CCity* city) {
    if (city == nullptr || city->id >= CCity::kCount) return;
    CGame& game = GetGameData();
    CBushou* key = FindBushou(ReadBushouId(game.state.specialOfficerId));
    if (key == nullptr || ReadCityId(key->cityId) != city->id) return;
    // By the time of a transfer this is the new owner, so the conqueror and his ruler decide the
    // key officer's fate. Either the force's title code 36 or a ruler of rank 0 dooms him.
    const int forceId = GetCityForceIdById(city->id);
    const CForce* force = FindForce(forceId);
    const int rulerId = force != nullptr ? force->GetRulerId() : kNone;
    const CBushou* ruler = FindBushou(rulerId);
    const bool doomed = (force != nullptr && force->titleCode == kDoomedStateName) || (ruler != nullptr && ruler->rankId == 0);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(rulerId, 0);
    int x = 0;
    int z = 0;
    GetCityPosition(city, &x, &z);
    AddForceJishouEntry(game.state.dayCount, forceId, GetMessage(doomed ? kMsgKeyDoomedHistory : kMsgKeySparedHistory), x, z);
    // The window's text takes the year and month beside the ruler, so the arguments are set afresh
    // after the history entry. The month counts from 0, hence the 1 added.
    m.ClearArgs();
    m.SetBushouArg(rulerId, 0);
    m.SetNumberArgs(game.GetYear(), game.GetMonth() + 1, 0, 0, 0);
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(GetMessage(doomed ? kMsgKeyDoomedShown : kMsgKeySparedShown));
    win.CloseMessage(true);
    if (doomed) {
        // Cleared before the post change, so nothing that change sets off can find him as key
        // officer again. When he is spared the id stays, and the next loss of his home city judges
        // him anew.
        game.state.specialOfficerId = kNoId16;
        // State 5 through its post code, so that the post byte and the city's lists follow.
        SetBushouPost(key, kPostDead, ReadCityId(key->cityId), false, false);
    } else {
        ShowHelpOnce(kKeyOfficerHelp);
    }
}

void ReturnCityArmiesToBase(CCity* city) {
    if (city == nullptr || city->id >= CCity::kCount) return;
    CGame& game = GetGameData();
    const int cityId = city->id;
    std::vector<int> armies;
    for (int n = 0; n < CGunzei::kCount; ++n) {
        const CGunzei& army = game.gunzeis[static_cast<std::size_t>(n)];
        if (IsGunzeiUnused(&army) || GetGunzeiJourneyFlag(&army) != 0) continue;
        const CGunzeiState* top = army.states.Top();
        // Only the state on top of the army's stack counts; a march to this city lying further
        // down does not make the army bound for it.
        const bool bound = top != nullptr && top->stateIndex == kMarchToCity && top->target.Kind() == TargetKind::Place &&
                           top->target.Index() == cityId;
        const bool standing = army.GetPlaceIndex() == cityId;
        bool fighting = false;
        const int battleId = GetGunzeiBattleBase(&army, nullptr);
        if (battleId >= 0 && battleId < CBattleBase::kCount) {
            const CBattleBase& battle = game.battleBases[static_cast<std::size_t>(battleId)];
            const int stage = battle_base_field::GetStageId(battle);
            // The battle must be at this city and in stage 0 to 59 or 78 to 85: stage 60 does not
            // count, stage 78 does.
            fighting = battle.placeId == cityId &&
                       ((stage >= 0 && stage < kCityStages) || (stage >= kGateStageFirst && stage <= kGateStageLast));
        }
        if (bound || standing || fighting) armies.push_back(n);
    }
    // The armies are gathered first and sent afterwards, so new orders cannot affect which armies
    // the scan finds. One without a leader is left where it is.
    for (int n : armies) {
        const CBushou* leader = FindBushou(ReadBushouId(game.gunzeis[static_cast<std::size_t>(n)].leaderId));
        if (leader != nullptr) SendGunzeiToCity(n, ReadCityId(leader->cityId), true, true);
    }
}

void ReleaseCities(std::vector<CCity*> cities) {
    const auto holds = [](const CCity& city, bool ruler) {
        for (int id : Serving(city)) {
            const CBushou* officer = FindBushou(id);
            if (officer == nullptr) continue;
            if (ruler ? IsBushouRuler(officer) : IsBushouGundanLeader(officer)) return true;
        }
        return false;
    };
    // Of a plain city, a corps leader's city and the ruler's city, the first pass releases the
    // plain one, the second the corps leader's, and the ruler's remains. Each city is tested at
    // its own turn, after the releases before it.
    for (bool ruler : {false, true}) {
        std::vector<CCity*> rest;
        for (CCity* city : cities) {
            if (city == nullptr) continue;
            if (holds(*city, ruler)) {
                rest.push_back(city);
            } else {
                ReleaseOne(*city);
            }
        }
        cities = rest;
    }
}
