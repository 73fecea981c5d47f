/*
 * Moves units and officers between armies, cities and order letters while keeping the records that
 * point to one another in step. An army names its units in ten slots, a unit names its army and
 * officers, an officer names his location and letter, and a letter lists its officers, so a change
 * on one side needs its counterpart on the other. Both ways into a city rehouse the members first
 * and dissolve the units afterwards. Forming or splitting an army completes its record, leader
 * included, before the launch onto the map.
 */
#include "rules/army_split.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "data/game.h"
#include "data/map_side.h"
#include "march/army_launch.h"
#include "march/gunzei_fields.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_ref.h"
#include "rules/army_command.h"
#include "rules/army_voice.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_leaving.h"
#include "rules/city_values.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/history.h"
#include "rules/player.h"
#include "rules/ninmujou_rules.h"
#include "rules/achievement.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "rules/record_ids.h"
#include "rules/town.h"

namespace {

constexpr unsigned kSlots = 10;
// Letters from here on belong to armies by id: army 7 has letter kLetterBase + 7.
constexpr int kLetterBase = CNinmujou::kFreeBlockStart;
constexpr int kPlaceCount = CGunzei::kPlaceCount;
// Army ids follow the places in one number range; with 2500 places, army 7 is target 2507.
constexpr int kArmyTargetBase = kPlaceCount;
constexpr int kFirstTownPlace = 60;
constexpr int kFirstExtraPlace = 380;
constexpr int kJourneyKind = 30;
constexpr int kOfficerInArmy = 3;
constexpr int kOfficerInUnit = 4;
constexpr std::uint8_t kNone8 = 0xFF;

// A byte copied with its range: values at or past the limit become none.
std::uint8_t Ranged8(std::uint8_t value, unsigned limit) { return value < limit ? value : kNone8; }
std::uint16_t Ranged16(std::uint16_t value, unsigned limit) {
    // The sign test comes on top of the limit, so 0xFFFF, which reads as -1, is none whatever
    // limit a caller passes.
    return static_cast<std::int16_t>(value) >= 0 && value < limit ? value : std::uint16_t{0xFFFF};
}

bool HoldsOfficer(const CButai& unit, int officerId) {
    // An id of -1 must not match, because an empty officer entry reads as negative too.
    return officerId >= 0 && std::any_of(unit.bushouId.begin(), unit.bushouId.end(),
                                         [&](std::int16_t o) { return ReadBushouId(o) == officerId; });
}

CNinmujou* FindLetter(int id) {
    // The unsigned cast turns a negative id into a huge value, so one comparison rejects both
    // ends.
    if (static_cast<unsigned>(id) >= CNinmujou::kCount) return nullptr;
    return &GetGameData().ninmujous[static_cast<std::size_t>(id)];
}

// The three officers of every unit in the army's slots, in slot order.
std::vector<CBushou*> SlotOfficers(const CGunzei& army) {
    // Empty slots and empty officer entries are passed over, so the list can come out empty;
    // SelectTopBushou then answers -1.
    std::vector<CBushou*> officers;
    for (unsigned i = 0; i < kSlots; ++i)
        if (const CButai* unit = FindButai(army.GetButaiId(i)))
            for (std::int16_t o : unit->bushouId)
                if (CBushou* officer = FindBushou(ReadBushouId(o))) officers.push_back(officer);
    return officers;
}

// An army in mode 1 drops it once none of its units' officers is anywhere but in his unit.
void SettleMode(CGunzei& army) {
    if (army.marchCodeA != 1) return;
    for (const CBushou* officer : SlotOfficers(army))
        if (officer->GetLocationKind() != kOfficerInUnit) return;
    // Also reached when the slots hold no officers at all, since the loop then finds no one to
    // wait for.
    army.marchCodeA = 0;
}

// The map target of an order: the army when valid, else the graph node of the place (a place
// index is the id of its node).
STargetRef OrderTarget(int targetArmy, int targetPlace) {
    // A valid army without a map object falls through to the place, so a caller may pass both and
    // have the place as a fallback. When neither resolves, the reference returned is empty.
    if (static_cast<unsigned>(targetArmy) < CGunzei::kCount)
        if (const CGunzeiFunc* func = GetGunzeiFunc(static_cast<std::uint32_t>(targetArmy))) return STargetRef::Army(func);
    if (static_cast<unsigned>(targetPlace) < static_cast<unsigned>(kPlaceCount))
        if (const CNode* node = GetNode(static_cast<std::uint32_t>(targetPlace))) return STargetRef::Node(node);
    return {};
}

// The officer's map position: his own army's, else his present city's.
bool OnMapAt(const CGunzeiFunc* func) { return func != nullptr && func->IsActive(); }

// Whether an army's map object leaves the record free for the rules to take over.
bool IsTakeable(int armyId) {
    // What blocks a record is an active map object flagged merged or wiped out; with no object, or
    // an inactive one, the flags are not looked at.
    const CGunzeiFunc* func = GetGunzeiFunc(static_cast<std::uint32_t>(armyId));
    return func == nullptr || !func->IsActive() ||
           (func->flags & (gunzei_flag::kMerged | gunzei_flag::kWipedOut)) == 0;
}

void PutUnderLetter(CBushou& officer, CNinmujou& letter, int letterId) {
    // His letter before ends silently; he keeps his unit.
    EndBushouNinmujou(&officer, false, false, true);
    // Written after the old letter has ended, because EndBushouNinmujou is handed just the officer
    // and this field is his link to that letter.
    officer.ninmujouId = static_cast<std::int16_t>(letterId);
    // The first empty entry takes him, so officers handed over earlier fill the earlier gaps.
    for (std::int16_t& slot : letter.bushouId) {
        if (ReadBushouId(slot) >= 0) continue;
        slot = static_cast<std::int16_t>(ReadOwnBushouId(&officer));
        return;
    }
}

// The city of the force nearest to the army (corps order, then city order, the earlier on a
// tie); -1 without a force or a city.
int NearestForceCity(const CGunzei& army) {
    const CForce* force = FindForce(GetGunzeiForceIdById(ReadGunzeiId(army.id)));
    if (force == nullptr) return -1;
    const auto ax = static_cast<float>(GunzeiX(army));
    const auto az = static_cast<float>(GunzeiZ(army));
    int best = -1;
    float bestDistance = 0.0F;
    for (std::uint16_t corpsId : force->gundanList) {
        const CGundan* corps = FindGundan(ReadRecordId(static_cast<std::int16_t>(corpsId), CGundan::kCount));
        if (corps == nullptr) continue;
        for (std::uint16_t cityId : corps->cityList) {
            const int city = ReadRecordId(static_cast<std::int16_t>(cityId), CCity::kCount);
            if (city < 0) continue;
            int cx = 0;
            int cz = 0;
            GetCityMapPosition(city, &cx, &cz);
            const float dx = static_cast<float>(cx) - ax;
            const float dz = static_cast<float>(cz) - az;
            const float distance = std::sqrt(dx * dx + dz * dz);
            // The test for best < 0 admits the first city outright; without it no distance could
            // be below the starting 0.
            if (best < 0 || distance < bestDistance) {
                best = city;
                bestDistance = distance;
            }
        }
    }
    return best;
}

// The officer's home city's list of his state (the serving list for states without one).
CCity::BushouIdList* HomeList(const CBushou& officer, int city) {
    CCity* record = FindCity(city);
    if (record == nullptr) return nullptr;
    // The officer's state picks the list for removal as well as entry, so one in state 4 goes from
    // the old city's captive list to the new city's.
    const std::size_t list = officer.state == 4 ? CCity::kCaptiveOfficers : CCity::kServingOfficers;
    return &record->officerLists[list];
}

// The members of the units go to the city (none: each to his own home), outside any army.
void MoveMembersToCity(const std::vector<CButai*>& units, int city) {
    for (CButai* unit : units) {
        for (std::int16_t& slot : unit->memberId) {
            CBushou* member = FindBushou(ReadBushouId(slot));
            if (member == nullptr) continue;
            // Without a destination the home city and its officer lists stay untouched; the member
            // is just made present at home.
            if (city < 0) {
                member->SetPresentCityId(ReadCityId(member->cityId));
            } else {
                // Removal has to come before cityId is overwritten, as cityId is what names the
                // old list. A member whose home is already the destination is taken out and
                // entered again rather than entered twice.
                if (CCity::BushouIdList* old = HomeList(*member, ReadCityId(member->cityId)))
                    (void)old->Remove(static_cast<std::uint16_t>(member->id));
                member->SetPresentCityId(city);
                member->cityId = static_cast<std::uint8_t>(city);
                if (CCity::BushouIdList* list = HomeList(*member, city)) (void)list->Add(static_cast<std::uint16_t>(member->id));
            }
            // These calls detach the member on his own side, and clearing the slot does so on the
            // unit's side, so DestroyButai later gets a unit without members.
            member->SetLocationKind(0);
            member->SetGunzeiOrButaiId(-1);
            slot = -1;
        }
    }
}

// Dissolves the units in order, the one holding the leader last.
void DissolveLeaderLast(const std::vector<CButai*>& units, int leaderId) {
    // At most one unit is held back. With a leader of -1, or one who is in none of the listed
    // units, held stays -1 and the units go in plain list order.
    int held = -1;
    for (const CButai* unit : units) {
        const int id = ReadGunzeiId(unit->id);
        if (held < 0 && HoldsOfficer(*unit, leaderId)) {
            held = id;
            continue;
        }
        DestroyButai(id, true);
    }
    if (held >= 0) DestroyButai(held, true);
}

void SendUnitsToCity(CGunzei& army, const std::vector<CButai*>& units, int city) {
    // The fallback can itself give -1, which MoveMembersToCity takes as sending each member to his
    // own home.
    if (static_cast<unsigned>(city) >= CCity::kCount) city = NearestForceCity(army);
    // The members are reached through the units' slots, so this must run before the units are
    // dissolved.
    MoveMembersToCity(units, city);
    DissolveLeaderLast(units, army.GetLeaderId());
}

// The army's leader when he leads one of the listed units, else the first of their leaders.
int ListedSpeaker(const CGunzei& army, const std::vector<CButai*>& units) {
    std::vector<CBushou*> leaders;
    for (const CButai* unit : units) {
        // Entry 0 of a unit's officers is its leader. An army leader who stands second or third in
        // a listed unit does not become the speaker by this test.
        if (ReadBushouId(unit->bushouId[0]) == army.GetLeaderId() && army.GetLeaderId() >= 0) return army.GetLeaderId();
        if (CBushou* leader = FindBushou(ReadBushouId(unit->bushouId[0]))) leaders.push_back(leader);
    }
    return SelectTopBushou(leaders);
}

// With no player (-1) nothing matches, so a vacant post that reads as -1 is not mistaken for the
// player's.
bool PlayerIs(int player, int officerId) { return player >= 0 && officerId == player; }

}  // namespace

void SplitGunzei(int armyId, const std::vector<CButai*>& units) {
    CGunzei* from = FindGunzei(armyId);
    if (from == nullptr) return;
    // The free record is looked for before anything changes, so when there is none the old army
    // stays whole.
    const int newId = FindFreeGunzei();
    if (newId < 0) return;
    CGunzei& to = GetGameData().gunzeis[static_cast<std::size_t>(newId)];
    const int oldLeader = from->GetLeaderId();

    to.mode = from->mode;
    // Codes past their limit turn into 0xFF or 0xFFFF on the way, so the new army starts with none
    // in that field instead of a bad value.
    to.orderPost = Ranged8(from->orderPost, 20);
    to.marchValue = from->marchValue;
    to.marchWordA = from->marchWordA;
    to.marchWordB = Ranged16(from->marchWordB, kPlaceCount);
    to.marchCodeA = Ranged8(from->marchCodeA, 3);
    to.marchCodeB = Ranged8(from->marchCodeB, 5);
    to.placeWordA = Ranged16(from->placeWordA, CGunzei::kCount);
    to.placeIndex = Ranged16(from->placeIndex, kPlaceCount);
    to.placeWordB = Ranged16(from->placeWordB, kPlaceCount);
    to.stateCode = Ranged8(from->stateCode, CGunzei::kStateCodeLimit);
    to.target = from->target;
    to.flagA = from->flagA;
    to.flagB = from->flagB;

    // Only the units that find a slot in the new army move; the rest stay where they are.
    const std::size_t moving = std::min<std::size_t>(units.size(), kSlots);
    // Compares by unit id against the first ten entries, so an eleventh listed unit is not matched
    // and keeps its slot in the old army.
    const auto moves = [&](int unitId) {
        for (std::size_t k = 0; k < moving; ++k)
            if (units[k] != nullptr && ReadGunzeiId(units[k]->id) == unitId) return true;
        return false;
    };
    // Freed slots stay as gaps and are not closed up. This has to precede the choice of the old
    // army's next leader below, which reads the officers through these slots.
    for (std::uint16_t& slot : from->butaiId)
        if (ReadGunzeiId(slot) >= 0 && moves(ReadGunzeiId(slot))) slot = 0xFFFF;
    to.butaiId.fill(0xFFFF);

    const int player = GetPlayerBushouId();
    bool playerMoved = false;
    bool leaderMoved = false;
    std::vector<CBushou*> moved;
    std::vector<CBushou*> lettered;
    for (std::size_t k = 0; k < moving; ++k) {
        CButai* unit = units[k];
        if (unit == nullptr) continue;
        // A null entry still uses up its position: for the list a, null, b the slots 0 and 2 are
        // filled and slot 1 stays 0xFFFF.
        to.butaiId[k] = unit->id;
        unit->gunzeiId = static_cast<std::int16_t>(newId);
        for (std::int16_t o : unit->bushouId) {
            CBushou* officer = FindBushou(ReadBushouId(o));
            if (officer == nullptr) continue;
            if (officer->id == oldLeader) leaderMoved = true;
            moved.push_back(officer);
            // The player's officer stays out of lettered because the playerMoved flag brings him
            // in; in both he would be put under the letter twice.
            if (PlayerIs(player, officer->id)) {
                playerMoved = true;
            } else {
                lettered.push_back(officer);
            }
        }
    }
    const int newLeader = SelectTopBushou(moved);
    to.leaderId = newLeader < 0 ? std::uint16_t{0xFFFF} : static_cast<std::uint16_t>(newLeader);
    // The old army keeps its leader unless he moved. If it has no officers left, the choice gives
    // -1, stored as 0xFFFF.
    if (leaderMoved) {
        const int leader = SelectTopBushou(SlotOfficers(*from));
        from->leaderId = leader < 0 ? std::uint16_t{0xFFFF} : static_cast<std::uint16_t>(leader);
    }

    (void)LaunchGunzeiToward(&to, GunzeiX(*from), GunzeiZ(*from),
                             OrderTarget(static_cast<std::int16_t>(from->placeWordA), from->placeIndex));
    // The new army copied the same mode but holds other officers, so the two are tested apart, and
    // one may drop the mode while the other keeps it.
    if (from->marchCodeA == 1) {
        SettleMode(*from);
        SettleMode(to);
    }
    GiveGunzeiLetterToBushous(lettered, playerMoved, kLetterBase + newId);
    CNinmujou& oldLetter = GetGameData().ninmujous[static_cast<std::size_t>(kLetterBase + armyId)];
    CNinmujou& newLetter = GetGameData().ninmujous[static_cast<std::size_t>(kLetterBase + newId)];
    // The new letter takes over the old army's kind and first target word here, before
    // UpdateGunzeiOrderLetter at the end can rewrite them.
    newLetter.letterKind = Ranged8(oldLetter.letterKind, 60);
    newLetter.SetTargetWord(0, oldLetter.GetTargetWord(0));
    PlayArmyVoice(newLeader, kArmyVoiceThirdSet, false);
    UpdateGunzeiOrderLetter(armyId);
}

void SendGunzeiToCity(int armyId, int cityId, bool quiet, bool speak) {
    CGunzei* army = FindGunzei(armyId);
    if (army == nullptr || FindBushou(army->GetLeaderId()) == nullptr) return;
    std::vector<CButai*> units;
    for (unsigned i = 0; i < kSlots; ++i)
        if (CButai* unit = FindButai(army->GetButaiId(i))) units.push_back(unit);
    // Sorting by id makes the order of dissolving independent of the slots the units stand in.
    std::sort(units.begin(), units.end(), [](const CButai* a, const CButai* b) { return a->id < b->id; });
    // Read before the units go, so the voice at the end does not depend on what the army record
    // holds by then.
    const int leader = army->GetLeaderId();
    SendUnitsToCity(*army, units, cityId);
    if (!quiet && speak) PlayArmyVoice(leader, kArmyVoiceFirstSet, true);
}

void SendButaiToCity(int armyId, const std::vector<CButai*>& units, int cityId) {
    CGunzei* army = FindGunzei(armyId);
    if (army == nullptr) return;
    std::vector<CButai*> listed;
    for (CButai* unit : units)
        if (unit != nullptr && unit->IsValid()) listed.push_back(unit);
    // The voice comes ahead of the move, while the officer entries that ListedSpeaker reads are
    // still in place. Null and invalid units were dropped above because the helpers dereference
    // each entry.
    PlayArmyVoice(ListedSpeaker(*army, listed), kArmyVoiceFirstSet, true);
    SendUnitsToCity(*army, listed, cityId);
}

int GetGunzeiOrderLetterKind(int officerId, int target, int* mode) {
    int kind = -1;
    int orderMode = -1;
    const int force = GetBushouForceId(FindBushou(officerId));
    const auto set = [&](int k, int m) {
        kind = k;
        orderMode = m;
    };
    if (target >= kArmyTargetBase && target < kArmyTargetBase + CGunzei::kCount) {
        const int other = GetGunzeiForceIdById(target - kArmyTargetBase);
        // Forces 44 to 49 are tested first, so they give 54 even where the own force or hostility
        // would lead to another kind. An army of another force that is not hostile leaves kind and
        // mode at -1.
        if (other >= 44 && other < 50) {
            set(54, 2);
        } else if (other >= 0 && other == force) {
            set(56, 4);
        } else if (other >= 0 && AreForcesHostile(force, other, false, true)) {
            set(53, 2);
        }
    } else if (target >= kFirstExtraPlace && target < kPlaceCount) {
        set(50, 1);
    } else if (target >= 0 && target < kFirstTownPlace) {
        // An unowned city counts like a hostile one and gives 51 with mode 2; the gates below
        // follow the same rule.
        const int owner = GetCityForceIdById(target);
        owner < 0 || AreForcesHostile(force, owner, false, true) ? set(51, 2) : set(52, 1);
    } else if (target >= kFirstGatePlaceIndex && target < kFirstExtraPlace) {
        const CGate& gate = GetGameData().gates[static_cast<std::size_t>(target - kFirstGatePlaceIndex)];
        const int owner = ReadForceId(gate.forceId);
        owner < 0 || AreForcesHostile(force, owner, false, true) ? set(51, 2) : set(52, 1);
    } else if (target >= kFirstTownPlace && target < kFirstGatePlaceIndex) {
        // Towns are indexed from their first place: target 75 is towns[15].
        const CTown& town = GetGameData().towns[static_cast<std::size_t>(target - kFirstTownPlace)];
        const int owner = GetTownForceId(&town);
        // A town without a city is settled before its owner matters. An unowned town that has a
        // city ends in 55 together with the hostile ones.
        if (ReadCityId(town.cityId) < 0) {
            set(50, 1);
        } else if (owner >= 0 && !AreForcesHostile(force, owner, false, true)) {
            set(52, 1);
        } else {
            set(55, 3);
        }
    }
    if (mode != nullptr) *mode = orderMode;
    return kind;
}

void UpdateGunzeiOrderLetter(int armyId) {
    CGunzei* army = FindGunzei(armyId);
    if (army == nullptr) return;
    const int player = GetPlayerBushouId();
    const CBushou* leader = FindBushou(army->GetLeaderId());
    // Despite its name, a true skip is what lets the letter be rewritten below. It starts false
    // just when the player's officer leads the army, and the post cases can turn it on but not
    // off.
    bool skip = leader == nullptr || !PlayerIs(player, leader->id);
    if (leader != nullptr) {
        const CForce* f = FindForce(GetBushouForceId(leader));
        const CGundan* g = FindGundan(ReadGundanId(leader->gundanId));
        const CCity* c = FindCity(ReadCityId(leader->cityId));
        const auto is = [&](auto id) { return PlayerIs(player, ReadBushouId(id)); };
        // Post codes pair up with office holders as in IsGunzeiPlayerControlled, so a change to
        // one table needs the same in the other. Here a missing force, corps or city leaves skip
        // as it was.
        switch (army->orderPost) {
        case 0: skip |= f != nullptr && is(f->rulerId); break;
        case 1: skip |= f != nullptr && (is(f->rulerId) || is(f->juushinId[0])); break;
        case 3: skip |= f != nullptr && (is(f->rulerId) || is(f->juushinId[2])); break;
        case 4: skip |= g != nullptr && is(g->leaderId); break;
        case 5: skip |= g != nullptr && (is(g->leaderId) || is(g->juushinId[0])); break;
        case 7: skip |= g != nullptr && (is(g->leaderId) || is(g->juushinId[2])); break;
        case 8: skip |= c != nullptr && is(c->taishuId); break;
        case 9: skip |= c != nullptr && (is(c->taishuId) || is(c->juushinId[0])); break;
        case 11: skip |= c != nullptr && (is(c->taishuId) || is(c->juushinId[2])); break;
        default: break;
        }
    }
    const int targetArmy = ReadGunzeiId(army->placeWordA);
    const int targetPlace = army->placeIndex < kPlaceCount ? army->placeIndex : -1;
    // A target army wins over a target place when the record holds both.
    const int target = targetArmy >= 0 ? targetArmy + kArmyTargetBase : targetPlace;
    int mode = -1;
    const int kind = GetGunzeiOrderLetterKind(army->GetLeaderId(), target, &mode);
    if (skip) {
        CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(kLetterBase + armyId)];
        letter.letterKind = kind < 0 ? kNone8 : Ranged8(static_cast<std::uint8_t>(kind), 60);
        // The word takes the plain army id, not the offset target, so 7 may be an army or a place
        // and the kind tells which: 53, 54 and 56 go with armies, 50, 51, 52 and 55 with places.
        // With no target the old word stays.
        if (targetArmy >= 0 || targetPlace >= 0) letter.SetTargetWord(0, targetArmy >= 0 ? targetArmy : targetPlace);
    }
    // Runs even when the letter is left alone, so the army's order mode follows the target in both
    // cases.
    army->marchCodeB = mode < 0 ? kNone8 : Ranged8(static_cast<std::uint8_t>(mode), 5);
}

int FormGunzeiForBushou(int officerId, int x, int z, int placeIndex, bool startAction, int targetArmyId) {
    CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return -1;
    const CGunzei* own = FindGunzei(GetBushouGunzeiIdById(static_cast<std::uint32_t>(officerId)));
    // Must be read this early, because the officer's present city and, for a reused army, its
    // marchWordB are overwritten below. An officer already in an army passes on that army's
    // origin.
    const int origin = own != nullptr ? ReadRecordId(static_cast<std::int16_t>(own->marchWordB), kPlaceCount)
                                      : officer->GetPresentCityId();
    CGame& game = GetGameData();
    int chosen = -1;
    bool reused = false;
    // An unused record is just remembered while the search goes on for an army he already leads:
    // with 3 unused and 8 his, 8 is taken.
    for (int n = 0; n < CGunzei::kCount && !reused; ++n) {
        if (!IsTakeable(n)) continue;
        const CGunzei& army = game.gunzeis[static_cast<std::size_t>(n)];
        if (army.mode != 0 && army.GetLeaderId() == officerId) {
            chosen = n;
            reused = true;
        } else if (chosen < 0 && IsGunzeiUnused(&army)) {
            chosen = n;
        }
    }
    if (chosen < 0) return -1;
    CGunzei& army = game.gunzeis[static_cast<std::size_t>(chosen)];
    if (!reused) {
        // The id is written after Clear so that the record again carries its own index. A mode
        // other than 0 together with the leader id is what lets a later call find this army as
        // his.
        army.Clear();
        army.id = static_cast<std::uint16_t>(chosen);
        army.mode = 1;
        army.leaderId = static_cast<std::uint16_t>(officerId);
    }
    army.marchCodeA = 0;
    const bool aimsAtArmy = static_cast<unsigned>(targetArmyId) < CGunzei::kCount;
    // The record keeps a target army or a target place, not both; the launch below still receives
    // the place as a fallback.
    army.placeWordA = aimsAtArmy ? static_cast<std::uint16_t>(targetArmyId) : std::uint16_t{0xFFFF};
    army.placeIndex = aimsAtArmy ? std::uint16_t{0xFFFF} : Ranged16(static_cast<std::uint16_t>(placeIndex), kPlaceCount);
    army.marchWordB = origin < 0 ? std::uint16_t{0xFFFF} : Ranged16(static_cast<std::uint16_t>(origin), kPlaceCount);

    // The location kind, the cleared city and the army id belong together: he is now in the army
    // itself, not in a unit or a city.
    officer->SetLocationKind(kOfficerInArmy);
    officer->SetPresentCityId(-1);
    officer->SetGunzeiOrButaiId(chosen);

    if (startAction) {
        if (officer->behaviorId >= 0) LeaveBushouBehavior(officer, true, 0);
        officer->behaviorId = -1;
        for (CBushouBehavior& action : game.bushouBehaviors) {
            // A kind at or past kKindCount marks a free record. If none is free, behaviorId stays
            // -1 and the army sets out all the same.
            if (action.kind < CBushouBehavior::kKindCount) continue;
            const std::uint16_t id = action.id;
            action.Clear();
            action.id = id;
            action.kind = kJourneyKind;
            action.bushouId[0] = static_cast<std::int16_t>(officerId);
            action.startDay = game.GetDayCount();
            officer->behaviorId = static_cast<std::int16_t>(id);
            break;
        }
    }
    (void)LaunchGunzeiToward(&army, x, z, OrderTarget(aimsAtArmy ? targetArmyId : -1, placeIndex));
    return chosen;
}

int FormGunzeiForBushouToCity(int officerId, int x, int z, int cityId) {
    // A city id doubles as its place index. Ids from 60 up would name towns and other places, so
    // they are refused here.
    if (static_cast<unsigned>(cityId) >= CCity::kCount) return -1;
    return FormGunzeiForBushou(officerId, x, z, cityId, false, -1);
}

int FormGunzeiAtBushou(int officerId, int placeIndex, bool startAction, int targetArmyId) {
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return -1;
    const CNode* node = nullptr;
    if (officer->GetPresentCityId() >= 0) {
        node = GetNode(static_cast<std::uint32_t>(officer->GetPresentCityId()));
    } else {
        for (int n = 0; n < CGunzei::kCount && node == nullptr; ++n) {
            const CGunzei& army = GetGameData().gunzeis[static_cast<std::size_t>(n)];
            // The army has to be in use, led by him and without an active map object; if its
            // current node cannot be found, the loop moves on to the next army.
            if (IsTakeable(n) && !OnMapAt(GetGunzeiFunc(static_cast<std::uint32_t>(n))) && army.mode != 0 &&
                army.GetLeaderId() == officerId) {
                const int current = GunzeiCurrentNode(army);
                // GunzeiCurrentNode yields an element index, not a node id, hence a different
                // lookup from the one for a city.
                if (current >= 0) node = FindNodeByElementIndex(static_cast<std::uint32_t>(current));
            }
        }
    }
    const int x = node != nullptr ? node->x : 0;
    const int z = node != nullptr ? node->z : 0;
    return FormGunzeiForBushou(officerId, x, z, placeIndex, startAction, targetArmyId);
}

void GiveGunzeiLetterToBushous(const std::vector<CBushou*>& officers, bool withPlayer, int letterId) {
    CNinmujou* letter = FindLetter(letterId);
    if (letter == nullptr) return;
    // The player's officer goes first and so gets the first empty entry of the letter.
    if (withPlayer)
        if (CBushou* player = FindBushou(GetPlayerBushouId())) PutUnderLetter(*player, *letter, letterId);
    for (CBushou* officer : officers)
        if (officer != nullptr) PutUnderLetter(*officer, *letter, letterId);
}
