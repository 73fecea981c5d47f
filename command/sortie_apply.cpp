// The sortie carried out: one army per plan with its letter, its units and its officers, the base
// cities' payment, the orders, the officer left in charge of the player's affairs, the history
// entry and the warning of an army marching on the player's city.
#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "command/command_frame.h"
#include "command/sortie_exec.h"
#include "command/stratagem_candidates.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/ninmujou.h"
#include "events/story/event_runner.h"
#include "march/army_launch.h"
#include "march/gunzei_fields.h"
#include "march/road_graph.h"
#include "rules/army_command.h"
#include "rules/army_split.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "rules/daily_processing.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_proposals.h"
#include "rules/bushou_relations.h"
#include "rules/butai_values.h"
#include "rules/city_threat.h"
#include "rules/force_members.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/history.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/commands/gov_office_win.h"
#include "screens/mapinfo/main_line_navi.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/message_manager.h"

namespace {

// An army's letter has a fixed slot, this base plus the army's number: army 7 writes letter 2167.
// ApplyPlan therefore searches only for a free army and never for a free letter.
constexpr int kLetterBase = 2160;
constexpr int kInArmy = 4;
constexpr int kApplyPlaceCount = 2500;
constexpr int kPlacesFrom = 380;
constexpr int kPlacesTo = 459;
constexpr int kUnitSoldierCap = 30000;
constexpr int kApplySoldiersMax = 100000;
constexpr int kObjectiveAttackForce = 4;
constexpr int kObjectiveTakeCities = 1;
constexpr int kVoiceLeftInCharge = 117;
constexpr int kVoiceInterception = 112;
constexpr int kMsgLeftInCharge = 10700;
constexpr int kMsgInterception = 10708;
constexpr int kDepartureTiming = 18;
constexpr std::size_t kHistoryTextBytes = 62;

bool IsSortieOfficer(int id) { return id >= 0 && id < CBushou::kCount; }
int Id(const CBushou* o) { return ReadOwnBushouId(o); }

// The letter's target: a city, town, gate or place 380-459 by its place index, an army by its
// index, a node of 380-459 by its index; -1 otherwise.
int LetterTarget(const STargetRef& target) {
    // An index of 0xFFFF counts as no target and becomes -1, which ApplyPlan then leaves out of
    // the letter.
    const int index = target.Index() == 0xFFFF ? -1 : target.Index();
    switch (target.Kind()) {
        case TargetKind::Place:
            // Cities, towns and gates pass with the index they carry. Other places must fall
            // within the range, so place 379 gives -1 and place 380 gives 380.
            if (target.GetCity() != nullptr || target.GetTown() != nullptr || target.GetGate() != nullptr) return index;
            return index >= kPlacesFrom && index <= kPlacesTo ? index : -1;
        case TargetKind::Army: return index;
        case TargetKind::GraphNode: return index >= kPlacesFrom && index <= kPlacesTo ? index : -1;
        default: return -1;
    }
}

// The place index of a place target, -1 for anything else.
int TargetPlace(const STargetRef& target) {
    // An index of 2500 or more is treated like a wrong kind, so a caller needs to test only for a
    // negative result.
    if (target.Kind() != TargetKind::Place || target.Index() >= kApplyPlaceCount) return -1;
    return target.Index();
}

// The officer's own march from where he is to the city.
void SendBushouToCity(int officerId, int cityId) { (void)FormGunzeiAtBushou(officerId, cityId, true, -1); }

bool ListsCity(const std::array<std::int32_t, 5>& values, int cityId) {
    return std::find(values.begin(), values.end(), cityId) != values.end();
}

}  // namespace

// Apply asks this before the plans and again after them. The id check keeps a missing player (-1)
// from matching an actingOfficer or superior that is also -1.
bool CCmdShutsujinExec::PlayerInvolved() const {
    const int player = GetPlayerBushouId();
    return (IsSortieOfficer(player) && (actingOfficer == player || superior == player)) || HasPlayerBushou();
}

// The order of the steps matters. The departure words and the events come before ApplyPlan moves
// anyone. The steps after the plans read what ApplyPlan left behind: the officers' locationKind,
// supremeCommanderArmy and the new armies' records. The result is true even when a plan was
// skipped, so it does not tell how many armies left.
bool CCmdShutsujinExec::Apply() {
    const int player = GetPlayerBushouId();
    if (PlayerInvolved()) {
        ShowDeparture();
        CheckEvents(kDepartureTiming, false);
    }
    bool playerTookPart = false;
    for (int k = 0; k < kSortiePlanArmies; ++k)
        if (ApplyPlan(k)) playerTookPart = true;
    // The result is 0 whatever the value was: 3 is cut to 1 and drops to 0, while 0 gives -1 and
    // is raised to 0 again.
    if (privilege) SetPlayerPrivilege(std::max(std::min(GetPlayerPrivilege(), 1) - 1, 0));
    // Has to follow all the plans, since retainers who left with an army are recognised by the
    // locationKind written there.
    if (playerTookPart) LeavePlayerAffairs();
    AddHistoryEntry();
    if (PlayerInvolved()) {
        const CBushou* s = FindBushou(superior);
        if ((s != nullptr && s->locationKind == kInArmy) || HasPlayerBushou()) g_OfficeLeaveRequest = 1;
    }
    WarnInterception();
    const CBushou* p = FindBushou(player);
    if (playerTookPart && p != nullptr && p->locationKind == kInArmy) RefreshMapAfterCommand();
    return true;
}

// Turns one plan into records: the letter, the units, the army, the officers and last the base
// city's losses. True means that the plan was carried out and the player's officer is in the army.
// False covers both a skipped plan and a finished one without him.
bool CCmdShutsujinExec::ApplyPlan(int index) {
    CCmdShutsujinArmy& plan = armies[static_cast<std::size_t>(index)];
    CCity* base = FindCity(plan.baseCity);
    if (base == nullptr) return false;
    CGame& game = GetGameData();
    const int player = GetPlayerBushouId();

    // Every record the plan needs is found before anything is written: without a free army or
    // enough free units the plan is skipped untouched.
    const int armyId = FindFreeGunzei();
    if (armyId < 0) return false;
    std::vector<CButai*> slots;
    plan.ListUnits(&slots, false);
    std::vector<int> unitIds;
    // Collects the lowest free unit numbers, one per planned unit. If three units are planned and
    // 0, 2 and 5 are the first free ones, those are taken; if only two are free, the plan is
    // skipped.
    for (int u = 0; u < CButai::kCount && unitIds.size() < slots.size(); ++u)
        if (IsButaiFree(&game.butais[static_cast<std::size_t>(u)])) unitIds.push_back(u);
    if (unitIds.size() < slots.size()) return false;

    CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(kLetterBase + armyId)];
    letter.Clear();
    letter.id = static_cast<std::uint16_t>(kLetterBase + armyId);
    if (sortieKind >= 50 && sortieKind <= 56) letter.letterKind = static_cast<std::uint8_t>(sortieKind);
    if (const int t = LetterTarget(target); t >= 0) letter.SetTargetWord(0, t);
    letter.letterWordB = static_cast<std::int16_t>(IsSortieOfficer(actingOfficer) ? actingOfficer : -1);

    std::vector<CBushou*> officers;
    ListArmyBushou(index, &officers);
    // One officer already in an army cancels the whole plan. The letter was filled in above, so it
    // is emptied again and keeps only its number; the army and unit records have not been written
    // yet.
    if (std::any_of(officers.begin(), officers.end(), [](const CBushou* o) { return o->locationKind == kInArmy; })) {
        letter.Clear();
        letter.id = static_cast<std::uint16_t>(kLetterBase + armyId);
        return false;
    }
    // Bounded by both lists: with fewer officers than slots, the remaining slots stay as Clear
    // left them.
    for (std::size_t i = 0; i < officers.size() && i < letter.bushouId.size(); ++i)
        letter.bushouId[i] = static_cast<std::int16_t>(Id(officers[i]));
    MarkBushouListAcquainted(officers);

    CGunzei& army = game.gunzeis[static_cast<std::size_t>(armyId)];
    army.Clear();
    army.id = static_cast<std::uint16_t>(armyId);
    for (std::size_t k = 0; k < slots.size(); ++k) {
        CButai& unit = game.butais[static_cast<std::size_t>(unitIds[k])];
        // The planned unit is copied over the whole record, so what belongs to the record must be
        // put back: its writing value is saved first, and its id is set again to its own number in
        // the game's table.
        const std::uint8_t writing = unit.writing;
        unit = *slots[k];
        unit.writing = writing;
        unit.id = static_cast<std::uint16_t>(unitIds[k]);
        unit.gunzeiId = static_cast<std::int16_t>(armyId);
        // With days outside 0 to kCounterMax the counter copied from the planned unit stays.
        if (plan.provisionsDays >= 0 && plan.provisionsDays <= CButai::kCounterMax)
            unit.counter = static_cast<std::uint8_t>(plan.provisionsDays);
        army.butaiId[k] = static_cast<std::uint16_t>(unitIds[k]);
    }
    army.mode = 0;
    army.leaderId = IsSortieOfficer(plan.commander) ? static_cast<std::uint16_t>(plan.commander) : kNoId16;

    const bool playerHere = std::any_of(officers.begin(), officers.end(), [&](const CBushou* o) { return Id(o) == player; });
    CBushouRecordList order;
    order.AssignFrom(officers);
    SortBushouRecordsByColumn(order, 0, true);
    std::vector<CBushou*> sorted = order.ToVector();
    if (playerHere) {
        const auto it = std::find_if(sorted.begin(), sorted.end(), [&](const CBushou* o) { return Id(o) == player; });
        // Moves the player's officer to the end and keeps the others in their sorted order: A,
        // player, B becomes A, B, player. The loop below thus handles him after all his
        // companions.
        std::rotate(it, it + 1, sorted.end());
    }
    bool gathering = false;
    for (CBushou* officer : sorted) {
        const int id = Id(officer);
        // The earlier assignment is ended before the new letter's number is entered, so this call
        // still finds the officer's old ninmujouId.
        EndBushouNinmujou(officer, true, true, false);
        LeaveBushouBehavior(officer, true, 0);
        officer->ninmujouId = static_cast<std::int16_t>(kLetterBase + armyId);
        if (id == player) UpdateMainLineNavi();
        // An officer present in his own city joins at once. Anyone else marches to the base city
        // by himself and makes the army a gathering one. The second test keeps out an officer
        // whose two city ids are both -1, which would otherwise compare as equal.
        // FindBushouInGunzei is given the army, so its units have to be attached before this loop.
        if (officer->GetPresentCityId() == officer->GetCityId() && officer->GetCityId() >= 0) {
            officer->locationKind = kInArmy;
            officer->presentCityId = 0xFF;
            officer->gunzeiOrButaiId = static_cast<std::int16_t>(FindBushouInGunzei(&army, id));
        } else {
            SendBushouToCity(id, plan.baseCity);
            gathering = true;
            if (id == player) SetPlayerPendingMove(-1);
        }
        // Remembered for AddHistoryEntry, which names the supreme commander's army by this number.
        if (id == supremeCommander) supremeCommanderArmy = armyId;
    }

    const CBushou* acting = FindBushou(actingOfficer);
    army.orderPost = acting != nullptr && acting->post < 20 ? acting->post : kNoId8;
    // 1 as soon as a single officer still has to walk to the base city, 0 when all of them joined
    // on the spot.
    army.marchCodeA = gathering ? 1 : 0;
    GunzeiTargetClass(army) = orderType >= 0 && orderType <= 4 ? static_cast<std::uint8_t>(orderType) : kNoId8;
    GunzeiGatheringNode(army) = meetingNode >= 0 && meetingNode < kApplyPlaceCount ? static_cast<std::uint16_t>(meetingNode) : kNoId16;
    army.marchWordB = static_cast<std::uint16_t>(plan.baseCity);
    // The army sets out from its base city's node. A place's node carries the place's number as
    // its id; its element index is its place in the graph's file order, which need not follow
    // the cities' numbers.
    const CNode* baseNode = GetNode(static_cast<std::uint32_t>(plan.baseCity));
    const std::uint32_t baseElement =
        baseNode != nullptr ? GetNodeElementIndex(baseNode) : static_cast<std::uint32_t>(plan.baseCity);
    (void)LaunchGunzeiAtNode(&army, baseElement, target);
    // Written after the launch, so a valid assignedPlace is what remains in the field.
    // WarnInterception later compares this field with the target's place.
    if (assignedPlace >= 0 && assignedPlace < kApplyPlaceCount) GunzeiTargetPlace(army) = static_cast<std::uint16_t>(assignedPlace);

    // The army mode becomes the standing order of an army the computer commands (a guard holds
    // its base city as the target); an army the player's officer leads is left without one.
    const bool playerLeads = IsSortieOfficer(player) && plan.commander == player;
    if (IsGunzeiPlayerControlled(armyId, true, false) || playerLeads) {
        // The guard's change is made on a copy. The sortie's own target is used again by the next
        // plans, by the history entry and by the warning, so it must keep its value.
        STargetRef orderTarget = target;
        if (armyMode == 3) orderTarget.SetCity(base);
        SetGunzeiMarchPlan(&army, armyMode, &orderTarget);
        // Comes after SetGunzeiMarchPlan, so that the state and target which that call may have
        // set do not stay with the player's army.
        if (playerLeads) {
            army.stateCode = kNoId8;
            army.target = STargetRef();
        }
    }
    army.flagB = privilege ? 1 : 0;

    // The units' soldiers leave the base city one unit at a time, at most 30000 for each. With
    // 45000 in the city and units of 12000 and 40000, the first leaves 33000 and the second 3000.
    // The clamp stops the number at 0 if the units hold more than the city has.
    for (unsigned k = 0; k < army.butaiId.size(); ++k) {
        const CButai* unit = FindButai(army.GetButaiId(k));
        if (unit == nullptr) continue;
        base->heiJinkou = std::clamp(base->heiJinkou - std::min<int>(unit->troops, kUnitSoldierCap), 0, kApplySoldiersMax);
    }
    // A cost above the stock empties it: 500 from 300 leaves 0, not -200.
    base->kin = std::clamp(base->kin - plan.goldCost, 0, CCity::kStockMax);
    base->hyourou = std::clamp(base->hyourou - plan.provisionsNeed, 0, CCity::kStockMax);

    MarkObjectives(*base);
    return playerHere;
}

// Notes that a corps or a base city has acted on its objective. Only a sortie against a city
// counts; for another target nothing is marked. The corps and the city are judged separately, so
// one sortie can mark both, either or neither.
void CCmdShutsujinExec::MarkObjectives(CCity& base) const {
    const CCity* aim = target.GetCity();
    if (aim == nullptr) return;
    const int aimId = ReadCityId(aim->id);
    if (CGundan* corps = FindGundan(ReadGundanId(base.gundanId))) {
        bool acted = false;
        if (corps->policyKind == kObjectiveAttackForce) {
            std::vector<CCity*> cities;
            // For this objective the aim must be among the cities that the named force holds now,
            // so the list is made afresh for each plan.
            ListForceCities(FindForce(corps->GetPolicyTarget(0)), &cities);
            acted = std::find(cities.begin(), cities.end(), aim) != cities.end();
        } else if (corps->policyKind == kObjectiveTakeCities) {
            acted = ListsCity(corps->policyTarget, aimId);
        }
        if (acted) corps->miscCode = 1;
    }
    if (base.policyKind == kObjectiveTakeCities && ListsCity(base.policyTarget, aimId)) base.policyByte = 1;
}

// Picks the first key retainer, in the order of the list, who neither is in an army nor serves in
// a plan from his own city, and then plays the short exchange between him and the player's
// officer.
void CCmdShutsujinExec::LeavePlayerAffairs() {
    CBushou* player = GetPlayerBushou();
    if (player == nullptr) return;
    std::vector<CBushou*> retainers;
    ListBushouKeyRetainers(&retainers, player, false);
    int chosen = -1;
    for (const CBushou* r : retainers) {
        if (r == nullptr || r->locationKind == kInArmy) continue;
        const int home = r->GetCityId();
        bool serves = false;
        // A retainer still walking to the base city is not in an army yet, so his locationKind
        // does not show that he is leaving. The plans that start from his own city are searched
        // for him too.
        for (int k = 0; k < kSortiePlanArmies && !serves; ++k) {
            if (armies[static_cast<std::size_t>(k)].baseCity != home || home < 0) continue;
            std::vector<CBushou*> planned;
            ListArmyBushou(k, &planned);
            serves = std::find(planned.begin(), planned.end(), r) != planned.end();
        }
        if (!serves) {
            chosen = Id(r);
            break;
        }
    }
    // Stored even when nobody was found, so that -1 replaces an officer chosen earlier.
    SetPlayerOfficerInCharge(chosen);
    if (chosen < 0) return;
    const int p = Id(player);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArgs(p, chosen, -1, -1, -1);
    SayCommandMessage(p, kMsgLeftInCharge);
    CloseCommandMessages();
    // The voice call can fill in the message of the answer. If it stays -1, the retainer says
    // nothing.
    int reply = -1;
    PlayOfficerVoice(kVoiceLeftInCharge, chosen, p, &reply);
    if (reply >= 0) {
        m.ClearArgs();
        m.SetBushouArgs(chosen, p, -1, -1, -1);
        SayCommandMessage(chosen, reply);
        CloseCommandMessages();
    }
}

// A plan counts when its base city exists, even if ApplyPlan skipped it. The history entry and the
// warning both use this number.
int CCmdShutsujinExec::CountPlans() const {
    return static_cast<int>(std::count_if(armies.begin(), armies.end(),
                                          [](const CCmdShutsujinArmy& a) { return FindCity(a.baseCity) != nullptr; }));
}

void CCmdShutsujinExec::AddHistoryEntry() {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(IsSortieOfficer(supremeCommander) ? supremeCommander : -1, 0);
    m.SetStringArg(GetTargetName(), 0);
    m.SetGunzeiArg(supremeCommanderArmy, 0);
    m.SetNumberArg(CountPlans(), 0);
    int message = 10707;
    // Cities and towns are tested before the general place, because they are places too and would
    // otherwise get message 10705. Message 10707 stays for a target that fits none of the cases.
    if (const CCity* city = target.GetCity()) {
        message = 10703;
        m.SetCityArg(ReadCityId(city->id), 0);
    } else if (target.GetTown() != nullptr) {
        message = 10704;
        m.SetPlaceArg(TargetPlace(target));
    } else if (target.Kind() == TargetKind::Place || target.Kind() == TargetKind::GraphNode) {
        message = 10705;
        m.SetPlaceArg(target.Index() < kApplyPlaceCount ? target.Index() : -1);
    } else if (target.Kind() == TargetKind::Army) {
        message = 10706;
        m.SetGunzeiArg(target.Index() < CGunzei::kCount ? target.Index() : -1, 1);
    }
    // The text is cut to 62 bytes, and the zeroed buffer has two bytes more, so it stays
    // terminated at full length.
    char text[kHistoryTextBytes + 2] = {};
    CopyBig5Text(text, sizeof text, GetMessage(static_cast<std::uint32_t>(message)), kHistoryTextBytes);
    const CBushou* chief = FindBushou(supremeCommander);
    int x = 0;
    int z = 0;
    GetCityMapPosition(chief != nullptr ? chief->GetCityId() : -1, &x, &z);
    (void)AddBushouJishouEntry(GetGameData().state.dayCount, actingOfficer, text, x, z);
}

// Warns only when the target is a city, town or gate of the player's own force and the acting
// force is hostile to it. It must run after the plans, since it looks through the armies that
// exist by then.
void CCmdShutsujinExec::WarnInterception() {
    CBushou* player = GetPlayerBushou();
    if (player == nullptr || player->GetState() != 3) return;
    const int place = TargetPlace(target);
    if (place < 0 || (target.GetCity() == nullptr && target.GetTown() == nullptr && target.GetGate() == nullptr)) return;
    const int playerForce = GetBushouForceId(player);
    const CForce* ownerForce = target.GetForce();
    const int owner = ownerForce != nullptr ? ReadRecordId(static_cast<std::int16_t>(ownerForce->id), CForce::kCount) : -1;
    // The raised value only keeps -1 from turning into a huge unsigned number. An invalid
    // actingOfficer is still turned away by the next check.
    const int actingForce = GetBushouForceIdById(static_cast<std::uint32_t>(std::max(actingOfficer, 0)));
    if (playerForce < 0 || owner != playerForce || !IsSortieOfficer(actingOfficer)) return;
    if (!AreForcesHostile(actingForce, playerForce, false, true)) return;
    int count = CountPlans();
    for (const CGunzei& army : GetGameData().gunzeis) {
        if (army.mode != 0 || !IsSortieOfficer(army.GetLeaderId())) continue;
        const int force = GetGunzeiForceIdById(army.id);
        if (!AreForcesHostile(force, playerForce, false, true) || !AreForcesHostile(playerForce, force, false, true)) continue;
        // Each hostile army bound for the same place takes one off the number of plans, the armies
        // just sent included. Two plans and two such armies give 0 and the warning comes; a third
        // army gives -1 and the messenger stays silent.
        if (GunzeiTargetPlace(army) == place) --count;
    }
    if (count < 0) return;
    const int p = Id(player);
    PlayOfficerVoice(kVoiceInterception, kMessengerBushou, p, nullptr);
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArgs(kMessengerBushou, p, -1, -1, -1);
    m.SetForceArg(actingForce, 0);
    m.SetNumberArg(GetTotalSoldiers(), 0);
    m.SetStringArg(GetTargetMessageName(), 0);
    SayCommandMessage(kMessengerBushou, kMsgInterception);
    CloseCommandMessages();
}
