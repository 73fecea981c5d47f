// The fall of a place (see place_fall.h).
#include "march/place_fall.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/war_mode.h"
#include "command/main_screen_layers.h"
#include "command/force_ai.h"
#include "command/transfer_commands.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gate.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "march/army_launch.h"
#include "march/army_states.h"
#include "march/battlefield.h"
#include "march/gunzei_fields.h"
#include "march/gunzei_func.h"
#include "march/march_hour.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "rules/bushou_capture.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_merit.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_relations.h"
#include "rules/city_owner.h"
#include "rules/city_values.h"
#include "rules/diplomacy_records.h"
#include "rules/force_members.h"
#include "rules/history.h"
#include "rules/item.h"
#include "rules/player.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "rules/town.h"
#include "setup/hero_story.h"
#include "sound/jingle.h"
#include "sound/sound_entry.h"
#include "stage/routes/map_routes.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "turn/officer_action.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

// Place indices 360 to 379 are gates, the end value being excluded. FallOfPlace ignores an index
// that is neither a city's nor in this range.
constexpr int kGateFirst = 360;
constexpr int kGateEnd = 380;
// The location kind that Captures reads as being with an army.
constexpr int kInUnit = 4;
constexpr std::size_t kHistoryBytes = 62;  // an entry's text holds at most 62 bytes

enum : std::uint32_t {
    kLostHistory = 13029,
    kLostMessage = 13025,
    kTakenMessage = 13027,
    kTakenFromHistory = 13030,
    kTakenEmptyHistory = 13031,
    kCaptiveHistory = 13326,
    kCaptiveMessage = 13327,
    kCaptivesHistory = 13329,
    kCaptivesMessage = 13330,
    kTransferQuestion = 12577,
};
constexpr int kLostJingle = 16;
constexpr int kTakenJingle = 15;
constexpr int kLostStill = 1;
constexpr int kTakenStill = 18;
constexpr int kTakenSe = 274;
constexpr int kFallHandler = 13;
constexpr int kFallAction = 15;

// Switched from outside through OfficerActionAfterFall and read once, at the end of FallOfPlace.
// Nothing here sets it back, so it holds for later falls too.
bool g_officerAction = false;

// A null force or an id at or past the table's end becomes -1, so later code tests one value for
// no force and never indexes the force table with a bad id.
int FallForceIdOf(const CForce* force) { return force != nullptr && force->id < CForce::kCount ? force->id : -1; }
int FallForceIdOf(const CTargetFunc* target) { return FallForceIdOf(target != nullptr ? target->GetForce() : nullptr); }
int CorpsIdOf(const CGundan* corps) { return corps != nullptr && corps->id < CGundan::kCount ? corps->id : -1; }

// An id outside the table, -1 included, gives null, so ids read from lists can be passed in
// unchecked and the result tested.
CBushou* Officer(int id) {
    return id >= 0 && id < CBushou::kCount ? &GetGameData().bushous[static_cast<std::size_t>(id)] : nullptr;
}
CBushou* RulerOf(const CForce* force) { return force != nullptr ? Officer(force->GetRulerId()) : nullptr; }

// One army's sort keys, read once before sorting. An army without a force keeps zero contribution,
// zero soldiers and force -1, which puts it behind any army with points or soldiers.
struct SRank {
    CGunzeiFunc* army = nullptr;
    std::uint32_t contribution = 0;
    std::uint32_t soldiers = 0;
    int forceId = -1;
};

// The conquerors: from a siege every force's besiegers of the place, else the armies fighting
// at it that are hostile to it.
std::vector<CGunzeiFunc*> Conquerors(CPlaceFunc* place, bool fromSiege) {
    std::vector<CGunzeiFunc*> list;
    if (fromSiege) {
        // A besieger counts only while its current state is the siege and that state's target is
        // this very place. Hostility is not tested on this path.
        for (int force = 0; force < CForce::kCount; ++force) {
            for (CGunzeiFunc* army : ForceGunzeiList(force)) {
                if (army != nullptr && army->CurrentState() == kStateSiege && army->GetCurrentStateTarget().GetTargetFunc() == place) {
                    list.push_back(army);
                }
            }
        }
        return list;
    }
    CollectFightingArmies(place, &list);
    const int placeForce = FallForceIdOf(place);
    std::erase_if(list, [&](const CGunzeiFunc* army) {
        if (army == nullptr || army->IsOutOfAction()) return true;
        // Both sides must be active as well as hostile. An inactive place therefore drops every
        // army, and FallOfPlace returns on the empty list.
        return !(place->IsActive() && army->IsActive() && AreForcesHostile(placeForce, FallForceIdOf(army), false, false));
    });
    return list;
}

// The ranking: larger contribution, then more soldiers, then the lower force id, then the lower
// army index.
void RankConquerors(std::vector<CGunzeiFunc*>& list, const CBattlefield* battlefield) {
    // The list must hold no null armies, which both paths of Conquerors ensure. The front of the
    // reordered list is the first choice for winner.
    std::vector<SRank> ranks;
    ranks.reserve(list.size());
    for (CGunzeiFunc* army : list) {
        SRank rank{army};
        if (army->GetForce() != nullptr) {
            // A siege passes no battlefield, so all contributions are 0 and soldiers decide:
            // besiegers with 5000 and 8000 men rank 8000 first. A negative soldier count is taken
            // as 0, since the cast to unsigned would make it huge.
            rank.contribution = battlefield != nullptr ? static_cast<std::uint32_t>(battlefield->SumVictoryPointsOfForce(army)) : 0;
            rank.soldiers = static_cast<std::uint32_t>(std::max(army->GetSoldiers(), 0));
            rank.forceId = FallForceIdOf(army);
        }
        ranks.push_back(rank);
    }
    std::stable_sort(ranks.begin(), ranks.end(), [](const SRank& x, const SRank& y) {
        if (x.contribution != y.contribution) return x.contribution > y.contribution;
        if (x.soldiers != y.soldiers) return x.soldiers > y.soldiers;
        if (x.forceId != y.forceId) return x.forceId < y.forceId;
        // The army index settles ties on all other keys, so the order does not depend on how the
        // list was collected.
        return x.army->GetIndex() < y.army->GetIndex();
    });
    for (std::size_t i = 0; i < ranks.size(); ++i) list[i] = ranks[i].army;
}

void SetFallArgs(int place, int force, int army) {
    // Clearing drops whatever arguments an earlier message left, so each text is built from these
    // three alone. It has to run before GetMessage is called for the text.
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    messages.SetPlaceArgAt(place, 0);
    messages.SetForceArg(force, 0);
    messages.SetGunzeiArg(army, 0);
}

// The history entry of the message, cut at a whole character, under the force at the place.
void AddFallHistory(std::uint32_t message, int forceId, int place) {
    // The extra byte leaves room for the terminator after 62 bytes of text. The message arguments
    // must already be set by the caller.
    char text[kHistoryBytes + 1] = {};
    (void)CopyBig5Text(text, sizeof text, GetMessage(message), kHistoryBytes);
    // The entry keeps x and z, cut to whole numbers, as its map position; the height y is dropped.
    // Without a place object the position stays 0, 0.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    if (const CPlaceFunc* p = GetPlaceFunc(static_cast<std::uint32_t>(place))) p->GetWorldPosition(&x, &y, &z);
    (void)AddForceJishouEntry(GetGameData().GetDayCount(), forceId, text, static_cast<int>(x), static_cast<int>(z));
}

void ShowStillMessage(std::uint32_t message, int still) {
    // The layers hidden here are shown again at the end, and the pushed background is popped once
    // the wait is over. Any early return added between must undo both.
    ShowMainScreenLayers(false, true);
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(still, 0);
    CMessageWin& win = GetMessageWin();
    win.ShowMessageWait(GetMessage(message));
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
    // Ends the jingle that Announce started before the message, so it does not run on once the
    // player has closed the text.
    StopJingle();
    win.CloseMessage(false);
    ShowMainScreenLayers(true, true);
}

// Must run before the place changes hands: the player-side test chooses between the lost and the
// taken scene while the old owner still holds the place.
void Announce(CPlaceFunc* place, bool elsewhere, int oldForce, int newForce, int winner) {
    const int index = place->GetIndex();
    std::uint8_t& follow = FollowCameraByte();
    const std::uint8_t savedFollow = follow;
    // Camera following is off during the scene so that it does not compete with the focus on the
    // place. The saved value goes back at the end.
    follow = 0;
    MapCameraSave camera;
    // With a war going on at another place the view is left alone. The restore below has the same
    // condition, because the camera is only saved here.
    if (!elsewhere) FocusMapOnPlace(index, &camera);
    if (place->IsPlayerSide()) {
        PlayJingle(kLostJingle);
        SetFallArgs(index, oldForce, winner);
        // The loss is filed under the old force, while a taken place is filed under the new one.
        AddFallHistory(kLostHistory, oldForce, index);
        SetFallArgs(index, oldForce, winner);
        ShowStillMessage(kLostMessage, kLostStill);
    } else {
        PlayJingle(kTakenJingle);
        // The test for a valid id keeps a winner without a force (-1) from matching a player who
        // has no force either.
        if (newForce >= 0 && newForce == GetPlayerForceId()) PlaySe(kTakenSe);
        // An ownerless place has no old force to name, so the new one fills the argument: old -1
        // and new 3 give force 3, and the history below uses the text for an empty place.
        SetFallArgs(index, oldForce >= 0 ? oldForce : newForce, winner);
        ShowStillMessage(kTakenMessage, kTakenStill);
        SetFallArgs(index, oldForce >= 0 ? oldForce : newForce, winner);
        AddFallHistory(oldForce >= 0 ? kTakenFromHistory : kTakenEmptyHistory, newForce, index);
    }
    if (!elsewhere) RestoreMapFocus(camera);
    follow = savedFollow;
}

// The armies on the city's node that stand on it and have the officer in a unit; the unit found
// goes to *unit.
bool FindArmyOnCityNode(const CPlaceFunc* place, int city, const CBushou& officer, bool needAwayOrCity) {
    // Looks only at armies registered on the city's graph element, then asks each whether it holds
    // the officer. A place without a node gives false.
    const CNode* node = GetTargetNode(place);
    if (node == nullptr) return false;
    CNodeManager& graph = GetNodeManager();
    bool found = false;
    graph.ArmiesPerElement().ForEach(graph.GetElementIndex(node), [&](CGunzeiFunc* army) {
        // ForEach is not stopped by a hit, so the remaining armies are skipped here.
        if (found || army == nullptr) return;
        const int unit = FindBushouInGunzeiById(army->GetIndex(), officer.GetId());
        if (unit < 0 || unit >= CButai::kCount) return;
        const CNode* at = army->GetCurrentNode();
        // Being listed on the element is not enough; the army's current node must also carry the
        // city's number.
        if (at == nullptr || at->id != city) return;
        // The stricter form also wants an officer away from the army or a unit belonging to this
        // city. Captures asks for it only at the force's last city.
        if (needAwayOrCity && !army->HasOfficerAway() &&
            ReadCityId(GetGameData().butais[static_cast<std::size_t>(unit)].cityId) != city) return;
        found = true;
    });
    return found;
}

// The officers of the old force captured in the city: by a draw while the force keeps other
// cities, without one at its last city.
std::vector<CBushou*> Captures(const CPlaceFunc* place, int city, const CForce* oldForce) {
    // Needs a non-null old force and must run before the transfer, since it reads the city's
    // serving officers and counts the force's cities with this one still included.
    std::vector<CBushou*> captives;
    const CGame& game = GetGameData();
    const int cities = ListForceCities(oldForce, nullptr);
    const int player = GetPlayerBushouId();
    const int rule = game.state.option[0];
    const std::vector<std::uint16_t> serving(game.cities[static_cast<std::size_t>(city)].officerLists[CCity::kServingOfficers].begin(),
                                             game.cities[static_cast<std::size_t>(city)].officerLists[CCity::kServingOfficers].end());
    for (const std::uint16_t listed : serving) {
        CBushou* x = Officer(ReadBushouId(listed));
        if (x == nullptr || GetBushouForceId(x) != oldForce->id) continue;
        const bool withArmy = x->GetLocationKind() == kInUnit;
        const bool here = GetBushouPlaceIndex(x) == city;
        if (cities >= 2) {
            // While other cities remain, only officers present in the city or with an army
            // standing on its node are at risk.
            if (!here && !(withArmy && FindArmyOnCityNode(place, city, *x, false))) continue;
            const bool mine = x->GetId() == player;
            // Condition 1 or 2 adds 10. Under rule 0 the player gets 10 less and others 10 more;
            // rule 2 turns this round, and other rules change nothing.
            int base = x->condition == 1 || x->condition == 2 ? 10 : 0;
            if (rule == 0) base += mine ? -10 : 10;
            if (rule == 2) base += mine ? 10 : -10;
            // Ability 90 with base 0 gives 120 - 90 = 30, and ability 20 or less gives the full
            // 100. The lowest possible value is 120 - 10 - 100 = 10, so nobody is beyond capture
            // by ability alone.
            const int chance = std::min(120 + base - std::clamp(x->GetAbility(1), 1, 100), 100);
            const int r = SeededRandom(100, 1, game.state.randomKey, x->GetId(), game.GetDayCount(), 0, 0);
            // Holding an item of kind 0 saves an officer from the draw. The last-city branch has
            // no such exemption.
            if (chance > r && !HasBushouItemKind0(x->GetId())) captives.push_back(x);
        } else if (!withArmy || FindArmyOnCityNode(place, city, *x, true) || (ReadCityId(x->cityId) == city && here)) {
            // At the last city an officer without an army is taken wherever he is. One with an
            // army is taken if it passes the stricter node test, or if both his city id and his
            // present place are this city.
            captives.push_back(x);
        }
    }
    return captives;
}

void TellCaptures(const std::vector<CBushou*>& captives, const CGunzeiFunc* winner, int place, int newForce) {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr || captives.empty()) return;
    // The player hears of captures only when his force won or a captive shares his force.
    // Otherwise neither the message nor the history entry is made.
    const bool concerns = (newForce >= 0 && newForce == GetPlayerForceId()) ||
                          std::any_of(captives.begin(), captives.end(), [&](const CBushou* c) { return AreBushouSameForce(c, player); });
    if (!concerns || winner == nullptr) return;
    CMessageManager& messages = GetMessageManager();
    const int winnerForce = FallForceIdOf(winner);
    CMessageWin& win = GetMessageWin();
    if (captives.size() == 1) {
        messages.ClearArgs();
        messages.SetBushouArg(captives[0]->GetId(), 0);
        messages.SetGunzeiArg(winner->GetIndex(), 0);
        AddFallHistory(kCaptiveHistory, winnerForce, place);
        win.ShowMessageWait(GetMessage(kCaptiveMessage));
        win.CloseMessage(false);
        return;
    }
    const int top = SelectTopBushou(captives);
    // Without a valid top officer there is no name for the text, so nothing is told.
    if (Officer(top) == nullptr) return;
    messages.ClearArgs();
    messages.SetBushouArg(top, 0);
    messages.SetGunzeiArg(winner->GetIndex(), 0);
    // The number is the whole count, the named officer included: five captives give his name and
    // 5.
    messages.SetNumberArg(static_cast<int>(captives.size()), 0);
    AddFallHistory(kCaptivesHistory, winnerForce, place);
    win.ShowMessageWait(GetMessage(kCaptivesMessage));
    win.CloseMessage(false);
}

void HandOver(CBushou* captive, CBushou* ruler, int city) {
    TakeCaptive(captive, ruler, nullptr, city, false, 0);
    // Set after TakeCaptive so that these values are the ones that stand: the captive is in the
    // city and tied to no army or unit.
    captive->SetLocationKind(0);
    captive->SetPresentCityId(city);
    captive->SetGunzeiOrButaiId(-1);
}

}  // namespace

// The order of steps matters. The winner is chosen and announced under the old owner, captives are
// picked from the old owner's lists, the place changes hands, and only then are captives handed
// over, gold paid and the forces' handlers run.
void FallOfPlace(CPlaceFunc* place, bool fromSiege) {
    if (place == nullptr) return;
    const int index = place->GetIndex();
    const bool isCity = index >= 0 && index < CCity::kCount;
    if (!isCity && (index < kGateFirst || index >= kGateEnd)) return;
    CGame& game = GetGameData();
    CBattlefieldManager& battlefields = GetBattlefieldManager();
    const CBattlefield* current = battlefields.GetWarBattlefield();
    // True while a war battlefield exists for another place. It suppresses the camera move and the
    // closing question to the player.
    const bool elsewhere = current != nullptr && current->GetPlace() != place;

    CForce* oldForce = place->GetForce();
    std::vector<CGunzeiFunc*> conquerors = Conquerors(place, fromSiege);
    // Without a conqueror the fall is dropped before anything has been changed; even the place's
    // flags stay.
    if (conquerors.empty()) return;
    // The conquerors are collected before this refresh and before the fighting and siege flags go,
    // so the list shows the place as it fell.
    RefreshAllEngagements();
    place->flags &= ~(CPlaceFunc::kFighting | CPlaceFunc::kBesieged | CPlaceFunc::kOwnerless);
    RankConquerors(conquerors, fromSiege ? nullptr : battlefields.FindBattlefield(place, true, false));

    CGunzeiFunc* winner = conquerors.front();
    CGundan* corps = winner->GetCorps();
    CForce* newForce = winner->GetForce();
    // If this city is the first target recorded for the leading force, the best-ranked army of its
    // partner force becomes the winner. With no partner army among the conquerors the ranking
    // stands.
    if (newForce != nullptr && isCity && GetYouseiFirstTarget(*newForce) == index) {
        const int partner = GetYouseiPartner(*newForce);
        for (CGunzeiFunc* army : conquerors) {
            if (FallForceIdOf(army) == partner) {
                winner = army;
                newForce = army->GetForce();
                break;
            }
        }
    }
    // Picks the corps that receives the city: that of the winning force's army with the most
    // soldiers. With 3000 men in corps 7 and 5000 in corps 4, corps 4 gets it; at equal numbers
    // the lower corps id does.
    std::uint32_t best = 0;
    const CForce* winnerForce = winner->GetForce();
    for (CGunzeiFunc* army : conquerors) {
        if (army->GetForce() != winnerForce) continue;
        const auto soldiers = static_cast<std::uint32_t>(std::max(army->GetSoldiers(), 0));
        CGundan* c = army->GetCorps();
        if (soldiers > best) {
            best = soldiers;
            corps = c;
        } else if (soldiers == best && c != nullptr && CorpsIdOf(corps) > CorpsIdOf(c)) {
            corps = c;
            winner = army;
        }
    }
    const int oldId = FallForceIdOf(oldForce);
    const int newId = FallForceIdOf(newForce);
    CBushou* newRuler = RulerOf(newForce);

    if (isCity) {
        const CCity& city = game.cities[static_cast<std::size_t>(index)];
        const int cityCorps = ReadGundanId(city.gundanId);
        // The previous force is found through the city's corps, so this has to come before
        // TransferCityToGundan.
        const CForce* cityForce = cityCorps >= 0 ? FindForce(game.gundans[static_cast<std::size_t>(cityCorps)].forceId) : nullptr;
        CBushou* oldRuler = RulerOf(cityForce);
        if (oldRuler != nullptr && newRuler != nullptr && GetBushouPositionIndex(oldRuler) != 17) {
            ChangeBushouIntimacy(oldRuler, newRuler, 0, false, true, 0, -20, true);
        }
        const int cityForceId = GetCityForceId(&city);
        if (newForce != nullptr && newId >= 0 && cityForceId >= 0) (void)newForce->SetDiploValue3(static_cast<unsigned>(cityForceId), 0);
    }
    // When the place had no owner, the officers of every conquering army earn the merit, not just
    // those of the winner's force.
    if (oldForce == nullptr && newForce != nullptr) {
        for (CGunzeiFunc* army : conquerors) {
            std::vector<CBushou*> officers;
            ListGunzeiBushou(army->GetRecord(), &officers);
            for (CBushou* officer : officers) AddBushouKouseki(officer, 50, true, true, true, true, true);
        }
    }

    Announce(place, elsewhere, oldId, newId, winner->GetIndex());

    if (isCity && newId >= 0) {
        CCity& city = game.cities[static_cast<std::size_t>(index)];
        // Works on a copy, so the walk does not depend on what ChangeBushouForce does to the
        // city's own list. Captives of this fall are not in it yet, as they are handed over later.
        const std::vector<std::uint16_t> held(city.officerLists[CCity::kCaptiveOfficers].begin(), city.officerLists[CCity::kCaptiveOfficers].end());
        for (const std::uint16_t listed : held) {
            CBushou* officer = Officer(ReadBushouId(listed));
            const int force = officer != nullptr ? GetBushouForceId(officer) : -1;
            if (force < 0) continue;
            // Applies to captives who belong to the new owner, or whose force has a nonzero
            // diplomacy value 1 toward it.
            if (force == newId || game.forces[static_cast<std::size_t>(force)].GetDiploValue1(static_cast<unsigned>(newId)) != 0) {
                ChangeBushouForce(officer, CCity::kCount, false);
            }
        }
    }

    std::vector<CBushou*> captives;
    // Gates, ownerless places, winners without a force and hero scenarios yield no captives.
    if (!IsHeroScenario(game.state.scenarioNo) && isCity && newForce != nullptr && oldForce != nullptr) {
        captives = Captures(place, index, oldForce);
        // A captured ruler is handed over after every other captive; he is known as ruler
        // only until his city changes hands.
        (void)std::stable_partition(captives.begin(), captives.end(), [](const CBushou* c) { return !IsBushouRuler(c); });
    }
    if (isCity) {
        for (CBushou* captive : captives) {
            const int army = GetBushouGunzeiId(captive);
            if (army < 0 || army >= CGunzei::kCount || game.gunzeis[static_cast<std::size_t>(army)].mode == 0) continue;
            // The captive is placed in the city and detached first, so he no longer counts as part
            // of the army when it is taken off the map.
            captive->SetLocationKind(0);
            captive->SetPresentCityId(index);
            captive->SetGunzeiOrButaiId(-1);
            RemoveGunzeiFromMap(GetGunzeiFunc(static_cast<std::uint32_t>(army)));
        }
    }
    for (CGunzeiFunc* army : conquerors) {
        for (const std::uint16_t unit : army->GetRecord()->butaiId) {
            // Unit ids at or past the table's end are empty slots. All conquerors' units gain, 30
            // for a city and 20 for a gate.
            if (unit < CButai::kCount) (void)game.butais[unit].AddThirdCount(isCity ? 30 : 20);
        }
    }

    if (isCity) {
        // A winner without a corps hands the city to the corps of its force's ruler.
        const int to = corps != nullptr ? CorpsIdOf(corps) : GetForceRulerGundanId(newForce);
        // With neither a corps nor a ruler's corps the id is negative and the city is not
        // transferred; the steps after it still run.
        if (to >= 0) TransferCityToGundan(&game.cities[static_cast<std::size_t>(index)], to, winner->GetIndex(), 0, 0, false);
    } else if (CGate* gate = GetPlaceGate(place)) {
        // A gate stores its owner in one byte, so no force is written as kNoId8 instead of -1.
        gate->forceId = newId >= 0 ? static_cast<std::uint8_t>(newId) : kNoId8;
    }

    if (isCity && GetPlayerForceId() >= 0 && oldForce != nullptr) {
        // A player's army heading for the fallen city is sent to the player's own city instead.
        // The city count is taken after the transfer, so a force that has just lost its last city
        // redirects nothing.
        const int party = FindPlayerGunzei(true);
        if (party >= 0 && GunzeiTargetPlace(game.gunzeis[static_cast<std::size_t>(party)]) == index &&
            ListForceCitiesById(GetPlayerForceId(), nullptr) >= 1) {
            SetArmyTargetCity(party, GetPlayerCityId());
        }
    }

    // Told before the handover, while the captives have not yet been given to the new ruler and
    // the same-force test can still link them to the player.
    TellCaptures(captives, winner, index, newId);
    // Without a new ruler there is nobody to take the captives, and they are not handed over.
    if (newRuler != nullptr) {
        for (CBushou* captive : captives) HandOver(captive, newRuler, isCity ? index : -1);
    }

    if (isCity) {
        // Paid after the transfer, so the gold comes to the city under its new owner: 1000 plus a
        // draw that takes shougyou, capped at 9999.
        CCity& city = game.cities[static_cast<std::size_t>(index)];
        (void)city.AddGold(1000 + SeededRandomOfDay(100, std::min<int>(city.shougyou, 9999), 0, 0, 0, 0));
    }
    // The old force's handler runs before the new one's, both after the change of hands. A missing
    // force or one without a ruler is skipped.
    for (const CForce* force : {static_cast<const CForce*>(oldForce), static_cast<const CForce*>(newForce)}) {
        if (force != nullptr && force->GetRulerId() >= 0) GetForceAi().RunHandler(force->id, kFallHandler, force->GetRulerId(), 1, 0, 0);
    }
    if (!elsewhere && isCity) {
        const int leader = GetCityGundanLeaderIdById(index);
        // The leader is read after the transfer, so this asks the player only if he leads the
        // corps that now holds the city. The box is not opened for anyone else.
        if (leader >= 0 && leader == GetPlayerBushouId() && RunYesNoBox(GetMessage(kTransferQuestion), true)) {
            CCmdIdouMeireiParam plan;
            plan.SetActor(leader);
            // The actor has to be set before the plan is refreshed, and the order copies the
            // finished plan before it runs.
            plan.Refresh();
            CCmdIdouMeireiExec order;
            order.CopyFrom(plan);
            (void)order.Run();
        }
    }
    if (g_officerAction) (void)RequestOfficerAction(kFallAction, -1, -1, 0, 0);
}

// Hands out the flag itself, so a caller can both read and switch it; whoever turns it on must
// also turn it off.
bool& OfficerActionAfterFall() { return g_officerAction; }
