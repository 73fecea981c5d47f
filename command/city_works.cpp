/*
 * Drives a city work from the availability check to the scheduled action that stands for it. One
 * table row per work supplies the ids, messages and switches, so CanExecute, Run and Apply share a
 * single flow and the derived types differ only in how they fill and price the parameter block. A
 * caller resets the object, calls Init, then Run, and calls Apply only when Run returned true.
 * Neither Run nor Apply repeats the tests of CanExecute. The mission letter ties the steps
 * together: it names the city, the accompanying officers and the budget, and Apply writes the
 * reduced budget back into it.
 */
#include "command/city_works.h"

#include <algorithm>
#include <array>

#include "command/command_frame.h"
#include "data/game.h"
#include "dialogs/facility_work_dlg.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_relations.h"
#include "rules/city_values.h"
#include "rules/daily_processing.h"
#include "rules/naisei_help.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/stratagem_rules.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "turn/officer_action.h"

namespace {

// Actor ids from here up mean the player's officer; StoreActor swaps in his real id.
constexpr int kPlayerStandIn = 1300;
constexpr int kWorkDays = 20;
constexpr int kHeishaShortHouse = 27;
constexpr int kHeishaShortDays = 17;
constexpr int kPatrolFacilityKind = 9;
constexpr int kPatrolShortening = 5;
constexpr int kBaseCost = 100;
constexpr int kMinimumMoney = 100;
constexpr int kMaxStoredValue = 9999;
// The largest day that the record's 16-bit day fields can hold.
constexpr int kLastDay = 65535;
constexpr int kWorksVoiceAccepts = 117;
constexpr int kMsgNotInCity = 11877;
constexpr int kMsgMemberAbsent = 11878;
constexpr int kNone = -1;
constexpr int kBudgetWord = 2;

// What tells the five works apart.
struct SCityWorkFamily {
    int commandType;
    int lock;           // byte 5, bit (lock % 8)
    int letterKind;
    // Barracks letters keep the city in target word 0 and the troop kind in word 1; the other four
    // works read the city from word 1.
    bool cityIsFirstTarget;
    int msgCeiling;
    int msgSecondCeiling;  // -1: no second test
    int msgMoney;
    int msgForce;
    int memberSlots;       // the letter's first officers that must stand in the city
    int requestKind;
    int behaviorKind;
    // Stored as the plan byte when the block's plan is out of range, so a record still gets a plan
    // number: 19 for barracks, for example.
    int planWhenNone;
    bool storesHouse;
    bool voiceById;
    // Set for patrol alone: a letter without a budget (-1) gets 0 in its budget word once the work
    // is applied, where the other works leave the -1 standing.
    bool budgetNoneBecomesZero;
};

// Rows must stay in the order of ECityWork, because Family uses the enum value as the index
// without a range check. The locks do not follow that order: barracks has 44 and patrol 43.
constexpr std::array<SCityWorkFamily, 5> kFamilies = {{
    {228, 40, 0, false, 11880, 11881, 11882, 11879, 1, 1, 0, 0, true, false, false},
    {229, 41, 1, false, 11896, 11897, 11898, 11895, 5, 2, 1, 5, true, false, false},
    {230, 42, 2, false, 11900, 11901, 11902, 11899, 1, 3, 2, 10, true, false, false},
    {231, 44, 11, true, 12177, kNone, 12178, 12179, 0, 4, 4, 19, true, true, false},
    {246, 43, 12, false, 12151, kNone, 12152, 12153, 0, 5, 3, 15, false, false, true},
}};

const SCityWorkFamily& Family(ECityWork work) { return kFamilies[static_cast<std::size_t>(work)]; }

// Null covers both an unknown officer and one whose letter id is out of range, so callers need one
// test. The pointer leads into the live game data, which is how Apply changes the letter itself.
CNinmujou* LetterOf(int officerId) {
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return nullptr;
    const int letter = officer->GetNinmujouId();
    if (letter < 0 || letter >= CNinmujou::kCount) return nullptr;
    return &GetGameData().ninmujous[static_cast<std::size_t>(letter)];
}

int LetterCity(const SCityWorkFamily& family, const CNinmujou& letter) {
    return letter.GetTargetWord(family.cityIsFirstTarget ? 0 : 1);
}

// The work's value at or above its ceiling: 1 by the stored value, 2 by the effective one, 0 below.
int CeilingReached(ECityWork work, const CCity& city, int troopKind) {
    // The stored value is capped before the comparison, so a stored 12000 counts as 9999. The
    // result chooses the message: with a limit of 500, a stored 500 gives 1, while a stored 480
    // whose effective value is 510 gives 2.
    const auto stored = [](int value) { return std::min(value, kMaxStoredValue); };
    switch (work) {
    case ECityWork::kMarket: {
        const int limit = GetCityShougyouLimit(&city);
        if (stored(city.shougyou) >= limit) return 1;
        return GetCityShougyou(&city) >= limit ? 2 : 0;
    }
    case ECityWork::kFarmland: {
        const int limit = GetCityNougyouLimit(&city);
        if (stored(city.nougyou) >= limit) return 1;
        return GetCityNougyou(&city) >= limit ? 2 : 0;
    }
    case ECityWork::kScholar: {
        const int limit = GetCityBunkaLimit(&city);
        if (stored(city.bunka) >= limit) return 1;
        return GetCityBunka(&city) >= limit ? 2 : 0;
    }
    case ECityWork::kBarracks:
        // Barracks and patrol return 1 or 0 only, which is why their rows can leave the second
        // ceiling message at -1.
        return GetCityJukuren(&city, troopKind) >= GetCityJukurenLimit(&city, troopKind) ? 1 : 0;
    case ECityWork::kPatrol:
        return GetCityMinshin(&city) >= GetCityMinshinLimit(&city) ? 1 : 0;
    }
    return 0;
}

// Returns false so that a test can set its reason and leave in one statement.
bool Refuse(char* reason, int messageId) {
    SetCommandReason(reason, messageId);
    return false;
}

// The arguments of the ceiling and force messages.
void SetWorkArgs(ECityWork work, int cityId) {
    // Old arguments are cleared first, then slot 0 is filled to suit the text: the city for
    // barracks, the player's officer for the other works. This must happen before Refuse, which
    // fetches the message text.
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    if (work == ECityWork::kBarracks)
        messages.SetCityArg(cityId >= 0 && cityId < CCity::kCount ? cityId : -1, 0);
    else
        messages.SetBushouArg(GetPlayerBushouId(), 0);
}

// No plan costs nothing, so a work without one is priced at the base 100, and a plan worth 50
// brings it to 150.
int PlanCost(int plan) {
    if (plan < 0 || plan >= CBehaviorPlan::kCount) return 0;
    return GetGameData().behaviorPlans[static_cast<std::size_t>(plan)].planValue;
}

// Puts the officer into the record's next participant slot, after he leaves what he was doing.
void Join(CBushouBehavior& record, int& filled, CBushou& officer) {
    // Leaving comes before the new id is stored, since behaviorId is the officer's link to his old
    // action. An officer already linked to this record is not taken out of it. Callers keep filled
    // below 3 when they add members or the helper.
    if (officer.behaviorId >= 0 && officer.behaviorId != static_cast<std::int16_t>(record.id))
        LeaveBushouBehavior(&officer, false, 1);
    record.bushouId[static_cast<std::size_t>(filled++)] = static_cast<std::int16_t>(ReadOwnBushouId(&officer));
    officer.behaviorId = static_cast<std::int16_t>(record.id);
}

}  // namespace

int CityWorkCommandType(ECityWork work) { return Family(work).commandType; }
int CityWorkBehaviorKind(ECityWork work) { return Family(work).behaviorKind; }

void CCmdCityWorkExec::Reset() { params = SCityWorkParams{}; }

void CCmdCityWorkExec::StoreActor(int actor) {
    params.actor = actor >= kPlayerStandIn ? GetPlayerBushouId() : actor;
    params.isPlayer = params.actor >= 0 && IsPlayerBushou(static_cast<std::uint32_t>(params.actor)) ? 1 : 0;
}

bool CCmdCityWorkExec::CanExecute(char* reason) const {
    CBushou* player = GetPlayerBushou();
    if (player == nullptr) return false;
    if (reason != nullptr) reason[0] = '\0';
    const SCityWorkFamily& family = Family(work);
    // The tests run from here in a fixed order and the first failure decides the message. A lock
    // therefore hides all later reasons, and the force test speaks only when everything else has
    // passed.
    if (IsCommandLockSet(family.lock)) return Refuse(reason, 12528);
    const CNinmujou* letter = LetterOf(GetPlayerBushouId());
    // A missing letter or one of another kind refuses with the reason left empty: the work does
    // not concern this officer.
    if (letter == nullptr || letter->letterKind != family.letterKind) return false;
    const int cityId = LetterCity(family, *letter);
    const CCity* city = FindCity(cityId);
    if (city == nullptr || player->GetPresentCityId() != cityId) return Refuse(reason, kMsgNotInCity);
    // Word 1 is a troop kind only in a barracks letter; elsewhere it is the city, so it must not
    // be passed on.
    const int troopKind = work == ECityWork::kBarracks ? letter->GetTargetWord(1) : 0;
    if (const int reached = CeilingReached(work, *city, troopKind); reached != 0) {
        SetWorkArgs(work, cityId);
        return Refuse(reason, reached == 1 ? family.msgCeiling : family.msgSecondCeiling);
    }
    // Negative money counts as 0. Exactly 100 passes, 99 is refused, and the message receives the
    // required sum as its number.
    if (std::max(GetGameData().player.GetMoney(), 0) < kMinimumMoney) {
        GetMessageManager().ClearArgs();
        GetMessageManager().SetNumberArg(kMinimumMoney, 0);
        return Refuse(reason, family.msgMoney);
    }
    for (int slot = 0; slot < family.memberSlots; ++slot) {
        const CBushou* member = FindBushou(letter->GetBushouId(slot));
        // A slot whose id finds no officer is passed over, so a letter with fewer officers than
        // memberSlots is not refused for its empty slots.
        if (member != nullptr && member->GetPresentCityId() != cityId) return Refuse(reason, kMsgMemberAbsent);
    }
    if (GetCityForceId(city) != GetPlayerForceId()) {
        SetWorkArgs(work, cityId);
        return Refuse(reason, family.msgForce);
    }
    return true;
}

bool CCmdCityWorkExec::Run() {
    const SCityWorkFamily& family = Family(work);
    bool go = true;
    if (params.isPlayer != 0) {
        CGame& game = GetGameData();
        // While playerCommandFlag is set, RequestOfficerActionCheck is asked first, and a true
        // answer ends the run before the dialog opens. The flag is raised below only after the
        // dialog has been accepted.
        if (game.state.playerCommandFlag != 0 && RequestOfficerActionCheck(family.requestKind, kNone))
            return false;
        go = RunCityWorkDialog(work, params);
        if (go) game.state.playerCommandFlag = 1;
    }
    // Checked after the dialog because the dialog may have chosen the helper. An unsuitable helper
    // is dropped and the work goes ahead without him. An actor who cannot be found gets kCount as
    // his letter id, one past the last valid letter.
    if (params.helper >= 0) {
        const CBushou* actor = FindBushou(params.actor);
        const int letter = actor == nullptr ? CNinmujou::kCount : actor->GetNinmujouId();
        if (!CanHelpNinmujouWork(params.helper, letter)) params.helper = kNone;
    }
    return go;
}

bool CCmdCityWorkExec::Apply() {
    const SCityWorkFamily& family = Family(work);
    CBushou* actor = FindBushou(params.actor);
    CNinmujou* letter = LetterOf(params.actor);
    if (actor == nullptr || letter == nullptr) return false;
    // The record first: with every record in use the work is refused before anything is paid.
    const int recordId = AllocBushouBehavior();
    if (recordId < 0) return false;
    CGame& game = GetGameData();
    const bool isPlayer = params.isPlayer != 0;
    if (isPlayer) {
        if (family.voiceById)
            PlayOfficerVoice(kWorksVoiceAccepts, params.actor, kNone, nullptr);
        else
            PlayOfficerVoiceKind(kWorksVoiceAccepts, params.actor, kNone, nullptr);
        // Only the player pays from his purse here; the letter's budget below is reduced for
        // computer-run actors as well.
        game.player.SubMoney(params.cost);
    }
    // A budget of 500 with a cost of 120 becomes 380, and one of 80 stops at 0. A budget of -1 is
    // left alone unless the row asks for zero, when max(-1 - 120, 0) stores 0.
    const int budget = letter->GetTargetWord(kBudgetWord);
    if (budget != -1 || family.budgetNoneBecomesZero)
        letter->SetTargetWord(kBudgetWord, std::max(budget - params.cost, 0));

    CBushouBehavior& record = game.bushouBehaviors[static_cast<std::size_t>(recordId)];
    // The id has to be in place before the Join calls, which compare it with each officer's
    // current action and copy it into behaviorId.
    record.id = static_cast<std::uint16_t>(recordId);
    record.Clear();
    const int today = game.GetDayCount();
    record.kind = static_cast<std::uint8_t>(family.behaviorKind);
    record.startDay = static_cast<std::uint16_t>(today);
    // Capped because the field has 16 bits: day 65520 plus 20 is 65540, which would wrap round to
    // 4 and make the action due long ago.
    record.dueDay = static_cast<std::uint16_t>(std::min(today + params.duration, kLastDay));
    record.paramByte[1] = static_cast<std::uint8_t>(params.plan >= 0 && params.plan < CBehaviorPlan::kCount
                                                        ? params.plan : family.planWhenNone);
    // 255 marks no house in the byte; works that store none, such as patrol, leave the byte as
    // Clear set it.
    if (family.storesHouse)
        record.paramByte[0] =
            static_cast<std::uint8_t>(params.house >= 0 && params.house < CHouse::kCount ? params.house : 255);
    record.paramWord[0] = 0;
    if (isPlayer && params.combo >= 0 && params.combo < CNaiseiCombo::kCount)
        record.paramFlag = static_cast<std::uint8_t>(params.combo);

    // The actor takes slot 0, then come up to two officers of the letter, then the helper if one
    // of the three slots is still free. A letter listing the actor and one other leaves room for
    // him; two others besides the actor fill the record.
    int filled = 0;
    Join(record, filled, *actor);
    for (int slot = 0; slot < 2 && filled < 3; ++slot) {
        const int member = letter->GetBushouId(slot);
        // The first negative id ends the list, so the letter's officers are expected without gaps.
        // The actor may be listed himself and is skipped to keep him from joining twice.
        if (member < 0) break;
        if (member == params.actor) continue;
        if (CBushou* officer = FindBushou(member); officer != nullptr) Join(record, filled, *officer);
    }
    bool helperIsPlayer = false;
    if (CBushou* helper = FindBushou(params.helper); helper != nullptr && filled < 3) {
        Join(record, filled, *helper);
        helperIsPlayer = IsPlayerBushou(static_cast<std::uint32_t>(params.helper));
    }
    if (work == ECityWork::kPatrol && isPlayer) {
        // Starts at 1 because slot 0 holds the actor, who is paired with each of his companions;
        // the companions are not paired with each other here.
        for (int slot = 1; slot < filled; ++slot)
            MarkBushouPairAcquainted(static_cast<std::uint32_t>(params.actor),
                                     static_cast<std::uint32_t>(record.bushouId[static_cast<std::size_t>(slot)]));
    }
    // The map is refreshed when the player leads the work or was added as its helper.
    if (isPlayer || helperIsPlayer) RefreshMapAfterCommand();
    return true;
}

void CCmdNaiseiWorkExec::Init(int actor, int helper, int plan, int house) {
    // Cost is not touched here, so after Reset it stays 0 until the dialog sets it.
    StoreActor(actor);
    params.helper = helper;
    params.plan = plan;
    params.house = house;
    params.duration = kWorkDays;
}

void CCmdHeishaExec::Init(const SCityWorkParams& block) {
    params = block;
    Recalc();
    if (block.actor >= kPlayerStandIn) {
        params.actor = GetPlayerBushouId();
        if (const CNinmujou* letter = LetterOf(params.actor); letter != nullptr)
            params.troopKind = std::clamp(letter->GetTargetWord(1), -1, 32767);
    }
    StoreActor(params.actor);
}

void CCmdHeishaExec::InitDefault() {
    SCityWorkParams block;
    block.actor = kPlayerStandIn;
    Init(block);
}

void CCmdHeishaExec::Recalc() {
    // An unknown actor leaves duration and cost as the block brought them.
    if (FindBushou(params.actor) == nullptr) return;
    params.duration = params.house == kHeishaShortHouse ? kHeishaShortDays : kWorkDays;
    params.cost = kBaseCost + PlanCost(params.plan);
}

void CCmdJunsatsuExec::Init(const SCityWorkParams& block) {
    params = block;
    params.house = kNone;
    // Must come before Recalc, which looks up the letter through the actor and needs his real id.
    StoreActor(params.actor);
    Recalc();
}

void CCmdJunsatsuExec::InitDefault() {
    SCityWorkParams block;
    block.actor = kPlayerStandIn;
    block.duration = kWorkDays;
    Init(block);
}

void CCmdJunsatsuExec::Recalc() {
    const CNinmujou* letter = LetterOf(params.actor);
    // Without a patrol letter the block keeps the duration and cost it came with, such as the 20
    // days from InitDefault.
    if (letter == nullptr || letter->letterKind != Family(work).letterKind) return;
    params.duration = kWorkDays;
    // For a patrol letter word 1 is the city; with the facility there, 20 - 5 gives 15 days.
    if (HasCityFacilityKindById(letter->GetTargetWord(1), kPatrolFacilityKind)) params.duration -= kPatrolShortening;
    params.cost = kBaseCost + PlanCost(params.plan);
}

bool RunOfficerCityWork(int commandType, int officerId, int helper, int plan, int house, int troopKind) {
    SCityWorkParams block;
    block.actor = officerId;
    block.helper = helper;
    block.plan = plan;
    block.house = house;
    switch (commandType) {
    case 228:
    case 229:
    case 230: {
        CCmdNaiseiWorkExec work(commandType == 228 ? ECityWork::kMarket
                                : commandType == 229 ? ECityWork::kFarmland : ECityWork::kScholar);
        work.Reset();
        work.Init(officerId, helper, plan, house);
        // Apply is reached only when Run returned true, so a work that did not start records
        // nothing. The barracks and patrol cases rely on the same short circuit.
        return work.Run() && work.Apply();
    }
    case 231: {
        CCmdHeishaExec work;
        work.Reset();
        block.troopKind = troopKind;
        work.Init(block);
        return work.Run() && work.Apply();
    }
    case 246: {
        CCmdJunsatsuExec work;
        work.Reset();
        work.Init(block);
        return work.Run() && work.Apply();
    }
    default:
        return false;
    }
}
