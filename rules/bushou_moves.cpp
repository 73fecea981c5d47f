/*
 * Moves officers between cities, units and armies and keeps the records that name them in step:
 * unit slots, army leaders, battle commanders and the posts of the home city. An officer record
 * holds where he stands (present city, location kind, unit or army id) apart from where he belongs
 * (home city and corps). SetBushouLocationCity changes the first and TransferBushouToCity the
 * second; each can call the other, but passes false for the flag that would call back, so the
 * chain ends after one step. Old units and posts are found through fields that later steps
 * overwrite, so they are given up first.
 */
#include "rules/bushou_moves.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "data/game.h"
#include "march/army_launch.h"
#include "march/target_func.h"
#include "march/target_func.h"
#include "battle/war_mode.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_post.h"
#include "rules/bushou_state.h"
#include "rules/city_owner.h"
#include "rules/force_members.h"
#include "rules/force_relations.h"
#include "rules/history.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/city_threat.h"
#include "rules/army_split.h"
#include "rules/gundan_rules.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "rules/record_ids.h"
#include "text/columns/bushou_columns.h"
#include "text/message_manager.h"

namespace {

// Values of the officer's location kind. A captive carried by a unit has kind 4 as well, though he
// stands in the unit's captive slots and not in its three officer slots, so his state has to be
// looked at too.
constexpr int kInUnit = 4;
constexpr int kInArmy = 3;
constexpr int kInArmyToo = 6;
constexpr int kUnitSlots = 3;
constexpr int kSideUnitSlots = 10;
constexpr int kMsgReturnedToForce = 13047;
constexpr int kEvacuationColumn = 112;
constexpr std::uint8_t kFieldBattleScene = 2;

int CorpsForce(int corpsId) {
    const CGundan* corps = FindGundan(corpsId);
    return corps == nullptr ? -1 : ReadForceId(corps->forceId);
}

// A city record names its corps, not its force, so the force is reached in two steps. A city
// without a corps, or a corps without a force, gives -1.
int CityForce(int cityId) {
    const CCity* city = FindCity(cityId);
    return city == nullptr ? -1 : CorpsForce(ReadGundanId(city->gundanId));
}

// The officer's id out of the unit's ten captive slots.
void LeaveCaptiveSlots(const CBushou& officer) {
    // The field is read as a unit id here, which holds only for location kind 4; both callers test
    // the kind first.
    CButai* unit = FindButai(ReadGunzeiId(officer.gunzeiOrButaiId));
    if (unit == nullptr) return;
    for (std::int16_t& slot : unit->memberId)
        if (ReadBushouId(slot) == ReadOwnBushouId(&officer)) slot = -1;
}

// The leader of a unit is the officer in slot 0; units not found or with that slot empty are
// passed over, so the result can be empty. A force of 0 or more keeps just the units whose city
// belongs to that force, and -1 switches the filter off.
std::vector<CBushou*> LeadersOfUnits(const std::vector<int>& units, int force) {
    std::vector<CBushou*> leaders;
    for (int unitId : units) {
        const CButai* unit = FindButai(unitId);
        if (unit == nullptr) continue;
        CBushou* leader = FindBushou(unit->GetBushouId(0));
        if (leader == nullptr) continue;
        if (force >= 0 && CityForce(ReadCityId(unit->cityId)) != force) continue;
        leaders.push_back(leader);
    }
    return leaders;
}

// The officers of a city's serving list, ordered by the sort value of a list column, highest first.
std::vector<int> ServingByColumn(const CCity& city, int column) {
    struct Entry {
        int id;
        int key;
    };
    std::vector<Entry> entries;
    for (std::uint16_t listed : city.officerLists[CCity::kServingOfficers]) {
        const int id = ReadBushouId(listed);
        if (id >= 0) entries.push_back({id, GetBushouColumnKey(column, FindBushou(id))});
    }
    // The stable sort keeps the list's own order among equal keys: keys 50, 80, 50 give the second
    // officer, then the first, then the third. The caller gets a separate list of ids, so it can
    // move officers while walking it.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key > b.key; });
    std::vector<int> ids;
    ids.reserve(entries.size());
    for (const Entry& e : entries) ids.push_back(e.id);
    return ids;
}

// A key retainer of his corps or force can also be the governor or a key retainer of his home
// city; when he moves to another city, he gives up what he held there.
void LeaveHomeCityPosts(const CBushou& officer, int city, bool notice) {
    // Reads the home city from the officer's record, so it has to run before the new home city is
    // written there. When the new city is the home city nothing is given up.
    CCity* home = FindCity(ReadCityId(officer.cityId));
    const int id = ReadOwnBushouId(&officer);
    if (home == nullptr || id < 0 || ReadCityId(home->id) == city) return;
    for (std::int16_t& slot : home->juushinId)
        if (ReadBushouId(slot) == id) slot = -1;
    if (ReadBushouId(home->taishuId) == id) VacateCityTaishu(ReadCityId(home->id), notice);
}

}  // namespace

int SetBushouLocationCity(CBushou* officer, int city, bool transfer, bool leaveFlag, bool notice) {
    if (officer == nullptr) return -1;
    // The cast turns negative numbers into very large ones, so one comparison catches both ends:
    // -5 and 60 both become -1, nowhere.
    const int to = static_cast<unsigned>(city) < CCity::kCount ? city : -1;
    if (to == officer->GetPresentCityId()) return ReadBushouState(officer);
    if (ReadRecordId(officer->behaviorId, CBushouBehavior::kCount) >= 0) LeaveBushouBehavior(officer, false, 0);
    // RemoveBushouFromButai refills the officer slots and may destroy the unit. A captive is
    // merely cargo, so for him it is enough to clear his captive slot.
    if (officer->GetLocationKind() == kInUnit) {
        if (ReadBushouState(officer) != kBushouCaptive) {
            RemoveBushouFromButai(officer, leaveFlag, notice);
        } else {
            LeaveCaptiveSlots(*officer);
        }
    }
    // The army he leads, also one whose units he has just left, leaves the map with him.
    for (CGunzei& army : GetGameData().gunzeis) {
        // The search follows the unit step because RemoveBushouFromButai ends by calling
        // FormGunzeiForBushouToCity for him, and an army he then leads has to go too.
        if (ReadBushouId(army.leaderId) != ReadOwnBushouId(officer)) continue;
        RemoveGunzeiFromMap(GetGunzeiFunc(army.id));
        break;
    }
    // Written last: the steps above still need the old location kind and unit id to find what he
    // is leaving.
    officer->SetPresentCityId(to);
    officer->SetGunzeiOrButaiId(-1);
    officer->SetLocationKind(0);
    const int state = ReadBushouState(officer);
    // Serving officers keep their home city when they are placed elsewhere. For a city out of
    // range the transfer finds no target and changes nothing, but 0 is returned all the same.
    if (transfer && (state == kBushouFree || state == kBushouCaptive)) {
        TransferBushouToCity(ReadOwnBushouId(officer), city, false, false, true);
        return 0;
    }
    return state;
}

int SetBushouLocationCityById(std::uint32_t id, int city) {
    if (id >= CBushou::kCount) return -1;
    return SetBushouLocationCity(FindBushou(static_cast<int>(id)), city, false, false, true);
}

void TransferBushouToCity(int id, int city, bool quiet, bool move, bool flag) {
    CBushou* officer = FindBushou(id);
    CCity* target = FindCity(city);
    if (officer == nullptr || target == nullptr) return;
    // With move he is also placed in the city, before his state and corps are read below, so the
    // choices there rest on what the move left behind.
    if (move) (void)SetBushouLocationCity(officer, city, false, false, true);

    const int state = ReadBushouState(officer);
    const int ownCorps = ReadGundanId(officer->gundanId);
    const int cityCorps = ReadGundanId(target->gundanId);
    // A serving or captive officer normally joins the corps of the new city. The exception is one
    // whose post code is no higher than kPostForceJuushin2 and who stays within his own force: he
    // keeps his corps wherever he lives. A plain officer of corps 3 sent to a city of corps 5 gets
    // corps 5, and MoveBushouToGundan then does the whole transfer, so nothing below runs for him.
    const bool takenByCity = (state == kBushouServing || state == kBushouCaptive) &&
                             (GetBushouForceId(officer) != CityForce(city) || ReadBushouPost(officer) > kPostForceJuushin2);
    const int corps = takenByCity ? cityCorps : ownCorps;
    if (corps != ownCorps) {
        MoveBushouToGundan(id, corps, city, state, !quiet, flag, false, !quiet);
        return;
    }

    const CNinmujou* letter = officer->GetNinmujouId() >= 0
                                  ? &GetGameData().ninmujous[static_cast<std::size_t>(officer->GetNinmujouId())]
                                  : nullptr;
    // Ends the letter for the whole group when the one who moves is its holder, in slot 0; another
    // member's move leaves it alone here.
    if (letter != nullptr && letter->GetBushouId(0) == id && letter->letterKind >= 40 && letter->letterKind <= 42) {
        // The loops work on a copy, because ending the letter for one member can change the record
        // while the remaining slots are still to be read. The player's officer is dealt with first
        // and skipped in the second loop.
        const CNinmujou copy = *letter;
        const int player = GetPlayerBushouId();
        bool playerIn = false;
        for (int n = 0; n < CNinmujou::kSlotCount; ++n)
            if (player >= 0 && copy.GetBushouId(n) == player) playerIn = true;
        if (playerIn) EndBushouNinmujou(FindBushou(player), !quiet, false, false);
        for (int n = 0; n < CNinmujou::kSlotCount; ++n) {
            const int member = copy.GetBushouId(n);
            if (member >= 0 && member != player) EndBushouNinmujou(FindBushou(member), !quiet, false, false);
        }
    }

    // A governor or city key retainer holds a post tied to the city he leaves, so he drops to
    // plain service in the new one. Others keep their state and lose only places held on the side
    // in the old city; a ruler or corps leader skips even that and can go on governing it.
    const int post = ReadBushouPost(officer);
    if (post == kPostTaishu) {
        VacateCityTaishu(ReadCityId(officer->cityId), !quiet);
        SetBushouPost(officer, kPostServing, city, !quiet, false);
    } else if (post >= kPostCityJuushin0 && post <= kPostCityJuushin2) {
        SetBushouPost(officer, kPostServing, city, !quiet, false);
    } else {
        if (post != kPostRuler && post != kPostGundanLeader) LeaveHomeCityPosts(*officer, city, !quiet);
        SetBushouStateById(static_cast<std::uint32_t>(id), state, city, !quiet, quiet);
    }
}

void RemoveBushouFromButai(CBushou* officer, bool keepUnit, bool notice) {
    if (officer == nullptr || officer->GetLocationKind() != kInUnit) return;
    const int unitId = ReadGunzeiId(officer->gunzeiOrButaiId);
    CButai* unit = FindButai(unitId);
    if (unit == nullptr) return;
    const int id = ReadOwnBushouId(officer);
    CGunzei* army = FindGunzei(ReadGunzeiId(unit->gunzeiId));
    // Both facts are taken before the slots are rewritten, since afterwards slot 0 may name
    // somebody else.
    const bool ledArmy = army != nullptr && ReadBushouId(army->leaderId) == id;
    const bool ledUnit = unit->GetBushouId(0) == id;
    std::vector<CBushou*> others;
    for (unsigned n = 0; n < kUnitSlots; ++n) {
        CBushou* other = FindBushou(unit->GetBushouId(n));
        if (other != nullptr && other != officer) others.push_back(other);
    }
    if (others.empty() && !keepUnit) {
        DestroyButai(unitId, notice);
        return;
    }

    EndBushouNinmujou(officer, notice, false, false);
    // When the leader goes, the officer picked by SelectTopBushou is brought to the front and the
    // rest keep their order: with 20 and 35 left and 35 on top, the slots become 35, 20, -1.
    if (!others.empty() && ledUnit) {
        const int top = SelectTopBushou(others);
        const auto it = std::find_if(others.begin(), others.end(), [top](const CBushou* b) { return b->id == top; });
        if (it != others.end()) std::rotate(others.begin(), it, it + 1);
    }
    // The remaining officers close up from slot 0, so a unit that still has officers has a leader.
    // With keepUnit and nobody left, the three slots are emptied and the unit stays.
    for (std::size_t n = 0; n < kUnitSlots; ++n)
        unit->bushouId[n] = n < others.size() ? static_cast<std::int16_t>(others[n]->id) : std::int16_t{-1};

    // Has to follow the rewriting of the slots: LeadersOfUnits reads slot 0 of each unit and would
    // otherwise offer the departing officer as the army's new leader.
    if (army != nullptr && !others.empty() && ledArmy) {
        std::vector<int> units;
        for (std::uint16_t slot : army->butaiId) units.push_back(ReadGunzeiId(slot));
        const int leader = SelectTopBushou(LeadersOfUnits(units, -1));
        army->leaderId = leader < 0 ? kNoId16 : static_cast<std::uint16_t>(leader);
    }

    int side = -1;
    const int battle = FindButaiBattle(unitId, &side);
    const int unitForce = CityForce(ReadCityId(unit->cityId));
    // A battle side can hold units of several forces, so the new commander is sought among units
    // whose city belongs to this unit's force. Without a force the filter would let everyone
    // through, hence the test.
    if (battle >= 0 && unitForce >= 0) {
        CBattleBase& base = GetGameData().battleBases[static_cast<std::size_t>(battle)];
        if (base.GetCommanderId(side) == id) {
            std::vector<int> units;
            for (unsigned n = 0; n < kSideUnitSlots; ++n) units.push_back(base.GetSideButaiId(side, n));
            base.SetCommanderId(side, SelectTopBushou(LeadersOfUnits(units, unitForce)));
        }
    }

    // He sets out for his home city from the place where the army stands.
    int x = 0;
    int z = 0;
    GetPlaceMapPosition(army == nullptr ? -1 : army->GetPlaceIndex(), &x, &z);
    (void)FormGunzeiForBushouToCity(ReadOwnBushouId(officer), x, z, ReadCityId(officer->cityId));

    // If the player led the army, its march plan is cleared, as the army goes on under another
    // leader.
    if (IsPlayerBushouRecord(officer)) {
        if (ledArmy) SetGunzeiMarchPlan(army, -1, nullptr);
        if (GetGameData().state.sceneMode == kFieldBattleScene && notice && !keepUnit) ResetBattleRecords(false);
    }
}

void RemoveBushouFromButaiById(std::uint32_t id) {
    if (id >= CBushou::kCount) return;
    RemoveBushouFromButai(FindBushou(static_cast<int>(id)), false, true);
}

void ChangeBushouForce(CBushou* officer, int city, bool quiet) {
    if (officer == nullptr) return;
    const int id = ReadOwnBushouId(officer);
    const int home = ReadCityId(officer->cityId);
    const int force = GetBushouForceId(officer);
    const int playerForce = GetPlayerForceId();
    const CBushou* player = GetPlayerBushou();
    // The player reads of it only while he serves a force himself, and only if the officer or the
    // officer's home city belongs to that force.
    if (!quiet && ReadBushouState(player) == kBushouServing && playerForce >= 0 &&
        (force == playerForce || CityForce(home) == playerForce)) {
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetBushouArg(id, 0);
        m.SetCityArg(home, 0);
        int x = 0;
        int z = 0;
        GetCityMapPosition(home, &x, &z);
        (void)AddBushouJishouEntry(GetGameData().GetDayCount(), id, GetMessage(kMsgReturnedToForce), x, z);
    }
    if (officer->GetLocationKind() == kInUnit) LeaveCaptiveSlots(*officer);

    int target = static_cast<unsigned>(city) < CCity::kCount ? city : -1;
    const int corps = ReadGundanId(officer->gundanId);
    // Without a valid city the best one of his force is chosen. CityReturnOrder says which city
    // goes first, so the minimum is the preferred one; his current city is the point distances are
    // measured from.
    if (target < 0 && force >= 0 && corps >= 0) {
        std::vector<CCity*> cities;
        if (ListForceCitiesById(force, &cities) > 0) {
            const CityOrder order{force, corps, GetBushouCurrentCityIdById(static_cast<std::uint32_t>(id))};
            const auto best = std::min_element(cities.begin(), cities.end(), [&order](const CCity* a, const CCity* b) {
                return CityReturnOrder(order, a->GetId(), b->GetId());
            });
            target = (*best)->GetId();
        }
    }
    officer->SetLocationKind(0);
    officer->SetPresentCityId(home);
    officer->SetGunzeiOrButaiId(-1);
    // By now he stands in his home city and in no unit, so the release starts from a settled
    // place.
    if (force < 0) {
        ReleaseBushou(officer, -1, quiet, false);
        return;
    }
    // A force's ruler heads the force he would be seated in (an envoy of his own standing in an
    // ally's city when the alliance is made, say): he is only brought home, and keeps his post and
    // his corps. A serving post would leave his force with a ruler whose post says otherwise.
    if (IsBushouRuler(officer)) return;
    const CCity* chosen = FindCity(target);
    if (chosen == nullptr) return;
    // The corps is set before the post, because the letter check inside SetBushouPost compares the
    // corps he has with the city he is given.
    officer->gundanId = chosen->gundanId;
    SetBushouPost(officer, kPostServing, target, true, false);
}

void EvacuateCityBushou(int city, int oldCorps) {
    CCity* record = FindCity(city);
    if (record == nullptr) return;
    int x = 0;
    int z = 0;
    GetCityMapPosition(city, &x, &z);
    // Worked out once: the whole staff goes to the same city, the highest sort values first.
    const int nearest = FindNearestForceCityById(oldCorps, city, x, z);
    for (int id : ServingByColumn(*record, kEvacuationColumn)) {
        if (nearest >= 0) {
            TransferBushouToCity(id, nearest, true, false, true);
        } else {
            ReleaseBushou(FindBushou(id), -1, false, false);
        }
    }

    const int oldForce = CorpsForce(oldCorps);
    // A second copy of the list as the first pass left it, since sending officers off may change
    // it again.
    const std::vector<std::uint16_t> still(record->officerLists[CCity::kServingOfficers].begin(),
                                           record->officerLists[CCity::kServingOfficers].end());
    for (std::uint16_t listed : still) {
        CBushou* officer = FindBushou(ReadBushouId(listed));
        if (officer == nullptr || ReadGundanId(officer->gundanId) < 0) continue;
        const int force = GetBushouForceId(officer);
        // Officers hostile to the old force who stand in the city itself, not in an army or unit,
        // break off what they are doing and march to their home city.
        if (force == oldForce || !AreForcesHostile(force, oldForce, false, false)) continue;
        const int where = officer->GetLocationKind();
        if (officer->GetPresentCityId() != city || where == kInUnit || where == kInArmy || where == kInArmyToo) continue;
        LeaveBushouBehavior(officer, true, 0);
        (void)FormGunzeiForBushouToCity(ReadOwnBushouId(officer), x, z, ReadCityId(officer->cityId));
    }

    CGame& game = GetGameData();
    // Units based in the city that are out with an army are destroyed, after the officers above
    // have been given new homes.
    for (CButai& unit : game.butais)
        if (ReadGunzeiId(unit.gunzeiId) >= 0 && ReadCityId(unit.cityId) == city && unit.IsValid())
            DestroyButai(ReadGunzeiId(unit.id), true);
}

bool CityReturnOrder(const CityOrder& order, int cityA, int cityB) {
    const CCity* a = FindCity(cityA);
    const CCity* b = FindCity(cityB);
    // A city that does not exist goes behind one that does, and two missing ones count as equal,
    // which keeps the order valid for sorting.
    if (a == nullptr || b == nullptr) return a != nullptr;
    const bool aCorps = order.corpsId >= 0 && ReadGundanId(a->gundanId) == order.corpsId;
    const bool bCorps = order.corpsId >= 0 && ReadGundanId(b->gundanId) == order.corpsId;
    // Corps and force outweigh distance: a city of the order's corps at squared distance 900 goes
    // before a city of another corps at 25.
    if (aCorps != bCorps) return aCorps;
    const bool aForce = order.forceId >= 0 && CityForce(cityA) == order.forceId;
    const bool bForce = order.forceId >= 0 && CityForce(cityB) == order.forceId;
    if (aForce != bForce) return aForce;
    const std::int64_t da = GetCityDistanceSquared(order, cityA);
    const std::int64_t db = GetCityDistanceSquared(order, cityB);
    if (da != db) return da < db;
    return cityA < cityB;
}

std::int64_t GetCityDistanceSquared(const CityOrder& order, int city) {
    int rx = 0;
    int rz = 0;
    int cx = 0;
    int cz = 0;
    GetPlaceMapPosition(order.refPlace, &rx, &rz);
    GetCityMapPosition(city, &cx, &cz);
    // Widened to 64 bits before subtracting, so neither the difference nor its square can overflow
    // an int. Offsets of 30 and 40 give 2500; the root is not needed to compare distances.
    const std::int64_t dx = static_cast<std::int64_t>(cx) - rx;
    const std::int64_t dz = static_cast<std::int64_t>(cz) - rz;
    return dx * dx + dz * dz;
}
