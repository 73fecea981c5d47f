/*
 * Carries out orders on armies: giving a target, halting, boarding, disbanding and re-equipping.
 * An army has two sides that must both exist for a march order, the saved CGunzei record and the
 * CGunzeiFunc map object; the target is set on the map object, while messages and the order letter
 * go by the army's id or record. Re-equipping works on the units instead, exchanging gold unit by
 * unit and then taking food once for all the soldiers together.
 */
#include "rules/gunzei_orders.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "data/game.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_ref.h"
#include "rules/army_split.h"
#include "rules/army_voice.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_economy.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "ui/system/message_win.h"

namespace {

constexpr unsigned kSlots = 10;
constexpr int kInCity = 0;
constexpr int kInUnit = 4;
// The marchCodeA of an army that still waits for officers to board; SettleGunzeiBoarding turns it
// to 0.
constexpr std::uint8_t kForming = 1;
constexpr std::uint8_t kNoCity = 0xFF;
constexpr int kPostCorpsLeader = 4;
constexpr int kPostGovernor = 8;
constexpr int kMsgPlaceOrder = 12566;
constexpr int kMsgPlaceOrderOwn = 12567;
constexpr int kMsgArmyOrder = 12568;
constexpr int kMsgArmyOrderOwn = 12569;

// The officer that gives the army its orders by its order post; -1 when none.
int Commander(const CGunzei& army) {
    // Each post is looked up in a different record: the ruler in the army's force, the corps
    // leader in its corps, the governor in the home city of the army's leader, which need not be
    // the city it set out from.
    switch (army.orderPost) {
    case kPostRuler:
        if (const CForce* force = FindForce(GetGunzeiForceIdById(ReadGunzeiId(army.id)))) return ReadBushouId(force->rulerId);
        return -1;
    case kPostCorpsLeader:
        if (const CGundan* corps = FindGundan(GetGunzeiGundanId(&army))) return ReadBushouId(corps->leaderId);
        return -1;
    case kPostGovernor:
        if (const CCity* city = FindCity(GetGunzeiLeaderHomeCityId(&army))) return ReadBushouId(city->taishuId);
        return -1;
    default:
        return -1;
    }
}

// The commander tells the player's officer where the army goes: a named place, else an army.
void AnnounceOrder(const CGunzei& army, int armyId) {
    const int commander = Commander(army);
    if (FindBushou(commander) == nullptr) return;
    const bool own = commander == army.GetLeaderId();
    const int place = army.placeIndex < CGunzei::kPlaceCount ? army.placeIndex : -1;
    const char* name = place >= 0 ? GetPlaceName(place) : "";
    const int targetArmy = ReadGunzeiId(army.placeWordA);
    CMessageManager& messages = GetMessageManager();
    int message = -1;
    // A place with a name wins. A place out of range or without a name falls through to the target
    // army, and when there is none either, message stays -1 and nothing is shown.
    if (name != nullptr && name[0] != '\0') {
        messages.ClearArgs();
        messages.SetBushouArgs(commander, GetPlayerBushouId(), -1, -1, -1);
        messages.SetGunzeiArg(armyId, 0);
        messages.SetStringArg(name, 0);
        message = own ? kMsgPlaceOrderOwn : kMsgPlaceOrder;
    } else if (targetArmy >= 0) {
        messages.ClearArgs();
        messages.SetBushouArgs(commander, GetPlayerBushouId(), -1, -1, -1);
        messages.SetGunzeiArgs(armyId, targetArmy);
        message = own ? kMsgArmyOrderOwn : kMsgArmyOrder;
    }
    if (message < 0) return;
    CMessageWin& win = GetMessageWin();
    win.ShowSpeakerMessage(commander, GetMessage(static_cast<std::uint32_t>(message)));
    win.CloseMessage(true);
}

// The army's map object leaves the battlefield it belongs to, found by the army, else by the
// place it stands at.
void LeaveBattlefield(CGunzeiFunc* func) {
    CBattlefieldManager& fields = GetBattlefieldManager();
    CBattlefield* field = fields.FindBattlefield(func, false, true);
    if (field == nullptr) {
        const int place = GetGunzeiCurrentPlace(func->GetIndex());
        if (const CPlaceFunc* at = place >= 0 ? GetPlaceFunc(static_cast<std::uint32_t>(place)) : nullptr)
            field = fields.FindBattlefield(at, false, true);
    }
    if (field != nullptr) field->RemoveMember(func);
}

int CappedSoldiers(int soldiers) { return std::min(soldiers, static_cast<int>(CButai::kTroopMax)); }

// The city takes back the old type's cost and pays the new one's, count times each.
void Exchange(CCity& city, int cityId, std::uint8_t& type, int wanted, int count) {
    // A kind that stays the same costs nothing. Otherwise, with a count of 25, an old cost of 4
    // and a new one of 10, the city gets 100 gold back and then pays 250. The type is overwritten
    // last because the refund is priced from it.
    if (type == wanted) return;
    city.AddGold(count * GetHeikaCostById(type, cityId));
    city.SubGold(count * GetHeikaCostById(wanted, cityId));
    type = static_cast<std::uint8_t>(wanted);
}

}  // namespace

void DisbandAllGunzeiButai(int armyId) {
    const CGunzei* army = FindGunzei(armyId);
    if (army == nullptr) return;
    // A copy, so the loop does not depend on what destroying a unit does to the army's slots. Each
    // id is looked up again in its turn, and one that no longer names a unit is passed over.
    const auto slots = army->butaiId;
    for (std::uint16_t slot : slots)
        if (FindButai(ReadGunzeiId(slot)) != nullptr) DestroyButai(ReadGunzeiId(slot), true);
}

// Officers board one by one: those standing in the city of departure go into their unit at once,
// even if others are still elsewhere. A single officer who is neither there nor in a unit keeps
// the army forming, so the call can be repeated until all have boarded. An army with no units
// settles straight away.
void SettleGunzeiBoarding() {
    for (CGunzei& army : GetGameData().gunzeis) {
        if (army.marchCodeA != kForming) continue;
        // A word that is no city id gives -1, and then nobody can board from a city.
        const int origin = army.marchWordB < CCity::kCount ? army.marchWordB : -1;
        bool settled = true;
        for (unsigned i = 0; i < kSlots; ++i) {
            CButai* unit = FindButai(army.GetButaiId(i));
            if (unit == nullptr) continue;
            for (std::int16_t o : unit->bushouId) {
                CBushou* officer = FindBushou(ReadBushouId(o));
                if (officer == nullptr || officer->GetLocationKind() == kInUnit) continue;
                if (officer->GetLocationKind() == kInCity && origin >= 0 && officer->GetPresentCityId() == origin) {
                    // These three fields change together: an officer in a unit has no present
                    // city, and gunzeiOrButaiId holds the unit's id, not the army's.
                    officer->locationKind = kInUnit;
                    officer->presentCityId = kNoCity;
                    officer->gunzeiOrButaiId = static_cast<std::int16_t>(unit->id);
                    continue;
                }
                settled = false;
            }
        }
        if (settled) army.marchCodeA = 0;
    }
}

// The announcement reads the goal from the army record and not from the target argument, so it
// follows SetTarget. Asking for it rules out the voice, even when the player is not in the army
// and no message appears. The army leaves its battlefield last.
void OrderGunzeiTarget(int armyId, const STargetRef& target, bool announce, bool voice) {
    CGunzei* army = FindGunzei(armyId);
    CGunzeiFunc* func = GetGunzeiFunc(static_cast<std::uint32_t>(armyId));
    if (army == nullptr || func == nullptr) return;
    func->SetTarget(target);
    if (announce) {
        if (IsPlayerInGunzeiById(armyId)) AnnounceOrder(*army, armyId);
    } else if (voice) {
        PlayArmyVoice(army->GetLeaderId(), kArmyVoiceThirdSet, true);
    }
    army->placeWordB = 0xFFFF;
    UpdateGunzeiOrderLetter(armyId);
    LeaveBattlefield(func);
}

// Halting is a new target too, the node the army is at now. Unlike OrderGunzeiTarget it leaves
// placeWordB and any battlefield membership as they are, and it does nothing for an inactive map
// object.
void HaltGunzei(int armyId, bool voice) {
    CGunzei* army = FindGunzei(armyId);
    CGunzeiFunc* func = GetGunzeiFunc(static_cast<std::uint32_t>(armyId));
    if (army == nullptr || func == nullptr || !func->IsActive()) return;
    func->TargetCurrentNode();
    if (voice) PlayArmyVoice(army->GetLeaderId(), kArmyVoiceThirdSet, true);
    UpdateGunzeiOrderLetter(armyId);
}

namespace {

// One unit takes its three kinds and amount more days; its soldiers (capped) are returned.
int ReequipOneButai(CCity& city, int cityId, CButai& unit, int mainType, int secondType, int thirdType, int amount) {
    // The main kind is paid per hundred soldiers, rounded up: 2400 soldiers make 24, 2401 make 25,
    // and an empty unit 0, so its kind changes for free. The second and third kinds are paid once
    // per unit whatever its size.
    const int count = (CappedSoldiers(unit.troops) + 99) / 100;
    Exchange(city, cityId, unit.heikaId, mainType, count);
    Exchange(city, cityId, unit.heikaId2, secondType, 1);
    Exchange(city, cityId, unit.kindId3, thirdType, 1);
    unit.AddCounter(amount);
    return CappedSoldiers(unit.troops);
}

// Callers test this before touching anything, so lists of unequal length change neither units nor
// stocks.
bool AreReequipListsEven(const std::vector<int>& a, const std::vector<int>& b, const std::vector<int>& c) {
    return a.size() == b.size() && a.size() == c.size();
}

}  // namespace

int GetReequipFoodCost(int soldiers, int days, int cityId) {
    return GetFoodCostWithSkillDiscount(soldiers, 1, days, cityId);
}

// List position is slot number: with slot 1 empty, entry 1 goes unused and slot 2 still takes
// entry 2. Entries past the tenth are ignored.
void ReequipGunzei(int armyId, int cityId, const std::vector<int>& mainTypes, const std::vector<int>& secondTypes,
                   const std::vector<int>& thirdTypes, int amount) {
    CGunzei* army = FindGunzei(armyId);
    CCity* city = FindCity(cityId);
    if (army == nullptr || city == nullptr || !AreReequipListsEven(mainTypes, secondTypes, thirdTypes)) return;
    const std::size_t steps = std::min<std::size_t>(mainTypes.size(), kSlots);
    int soldiers = 0;
    for (std::size_t k = 0; k < steps; ++k) {
        CButai* unit = FindButai(army->GetButaiId(static_cast<unsigned>(k)));
        if (unit == nullptr) continue;
        soldiers += ReequipOneButai(*city, cityId, *unit, mainTypes[k], secondTypes[k], thirdTypes[k], amount);
    }
    // Food is charged once on the summed soldiers, so the discount and any rounding apply to the
    // total and not to each unit.
    city->SubFood(GetReequipFoodCost(soldiers, amount, cityId));
}

// Here entry j belongs to unitIds[j], in whatever order the caller lists the units. The three kind
// lists must match in length, but a shorter or longer unitIds only limits how many entries are
// read.
void ReequipGunzeiButai(int armyId, int cityId, const std::vector<int>& unitIds, const std::vector<int>& mainTypes,
                        const std::vector<int>& secondTypes, const std::vector<int>& thirdTypes, int amount) {
    CGunzei* army = FindGunzei(armyId);
    CCity* city = FindCity(cityId);
    if (army == nullptr || city == nullptr || !AreReequipListsEven(mainTypes, secondTypes, thirdTypes)) return;
    const std::size_t steps = std::min({mainTypes.size(), unitIds.size(), static_cast<std::size_t>(kSlots)});
    // Marks slots already served, so a list of 7, 7 re-equips and charges unit 7 once, with the
    // kinds of its first entry.
    std::array<bool, kSlots> done{};
    int soldiers = 0;
    for (std::size_t j = 0; j < steps; ++j) {
        // Only a unit of the army's own slots, and each once.
        unsigned slot = kSlots;
        // Negative ids are turned away before the comparison, so an entry of -1 cannot be taken
        // for an empty slot. If no slot matches, slot stays at 10 and the entry is skipped.
        for (unsigned k = 0; k < kSlots; ++k)
            if (unitIds[j] >= 0 && army->GetButaiId(k) == unitIds[j]) slot = k;
        if (slot == kSlots || done[slot]) continue;
        CButai* unit = FindButai(unitIds[j]);
        if (unit == nullptr) continue;
        done[slot] = true;
        soldiers += ReequipOneButai(*city, cityId, *unit, mainTypes[j], secondTypes[j], thirdTypes[j], amount);
    }
    // Only units that passed the checks above were added to soldiers, so skipped entries cost no
    // food.
    city->SubFood(GetReequipFoodCost(soldiers, amount, cityId));
}
