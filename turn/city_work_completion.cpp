// The end of the city works: the ceiling checks and the five due handlers.
#include "turn/city_work_completion.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/city.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "dialogs/naisei_kekka_dlg.h"
#include "dialogs/naisei_kinds.h"
#include "rules/bushou_actions.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_values.h"
#include "rules/bushou_work.h"
#include "rules/city_economy.h"
#include "rules/city_values.h"
#include "rules/city_work_services.h"
#include "rules/history.h"
#include "rules/naisei_gain.h"
#include "rules/ninmujou_goal.h"
#include "rules/ninmujou_posts.h"
#include "rules/ninmujou_rules.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "turn/bushou_behavior.h"
#include "turn/city_work_view.h"
#include "text/text_getters.h"
#include "turn/ninmujou_handlers.h"

namespace {

constexpr int kSlots = 3;
constexpr int kNone = -1;
constexpr int kPlainLeave = 1;
// How a record's byte says that no house took part; ids 0 to 39 name a real one.
constexpr int kNoHouse = 255;
constexpr int kHouseIds = 40;
constexpr int kFullChance = 100;
constexpr int kPatrolRate = 1000;

// What tells the five works apart at their end.
struct SWorkRow {
    // FindRoles knows the leader of market, farmland, scholar and patrol works by a letter of this
    // kind.
    int letterKind;
    int workType;       // the gain rule's work type and the renown and experience work kind
    // The plan and house lent to the reference officer, whose gain is the yardstick for the
    // rewards.
    int referencePlan;
    int referenceHouse;
    int msgHistory;     // the ceiling's history entry; the shown text follows it
    int kindConstant;
};
// The position in this table is the work kind, so the order must agree with kMarket, kPatrol and
// kBarracks and with the kinds 1 and 2 passed by the farmland and scholar handlers.
constexpr std::array<SWorkRow, 5> kRows = {{
    {0, 0, 0, 0, 13213, 33},
    {1, 1, 5, 7, 13213, 33},
    {2, 2, 10, 14, 13213, 33},
    {12, 3, 15, kNone, 13215, 31},
    {11, 4, 19, 22, 13217, 30},
}};
constexpr int kMarket = 0;
constexpr int kPatrol = 3;
constexpr int kBarracks = 4;

// The kind is not range checked; callers pass 0 to 4.
const SWorkRow& Row(int kind) { return kRows[static_cast<std::size_t>(kind)]; }

int Today() { return GetGameData().GetDayCount(); }

// Works out the id from the record's position in the table. A pointer that is null or lies outside
// the table gives -1.
int RecordIdOf(const SBushouBehaviorContext& context) {
    const auto& records = GetGameData().bushouBehaviors;
    if (context.record == nullptr || context.record < records.data() || context.record >= records.data() + records.size())
        return kNone;
    return static_cast<int>(context.record - records.data());
}

CNinmujou* LetterOf(int officerId) {
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return nullptr;
    const int letter = ReadRecordId(officer->ninmujouId, CNinmujou::kCount);
    return letter < 0 ? nullptr : &GetGameData().ninmujous[static_cast<std::size_t>(letter)];
}

// The city of the letter: the barracks letter keeps it in its second target field.
int LetterCity(const CNinmujou& letter, int kind) { return letter.GetTargetWord(kind == kBarracks ? 0 : 1); }

bool ValidCity(int city) { return city >= 0 && city < CCity::kCount; }

// Tells whether the officer still has a running action. The due handlers ask this after calling
// other handlers that may have ended it.
bool HasAction(int officerId) {
    const CBushou* officer = FindBushou(officerId);
    return officer != nullptr && ReadRecordId(officer->behaviorId, CBushouBehavior::kCount) >= 0;
}

bool IsPlayer(int officerId) { return officerId >= 0 && IsPlayerBushou(static_cast<std::uint32_t>(officerId)); }

bool BattleScreenUp() { return GetGameData().state.sceneMode == 2; }

// An id that names no plan gives 0, so the draw against it cannot succeed. Values above 100 are
// cut to 100.
int PlanChance(int plan) {
    if (plan < 0 || plan >= CBehaviorPlan::kCount) return 0;
    return std::min<int>(GetGameData().behaviorPlans[static_cast<std::size_t>(plan)].planByte[0], kFullChance);
}

// Who does what in the work, worked out from its participants.
struct SRoles {
    // A role nobody fills stays at -1, and the later steps accept that for the assistant and the
    // visiting officer. Without a leader the work just ends.
    int leader = kNone;
    int assistant = kNone;
    int visiting = kNone;
    int player = kNone;  // the participating player's officer
    // In the order of the record's slots, which the barracks work relies on.
    std::vector<int> all;
};

// A nonzero workKind marks an officer who joined the work; FindRoles makes him the visiting one
// instead of the assistant.
bool Joined(int officerId) {
    const CBushou* officer = FindBushou(officerId);
    return officer != nullptr && officer->workKind != 0;
}

// Sorts the participants into roles in one of two ways. The barracks work goes by slot, the other
// works by the letter each officer holds.
SRoles FindRoles(const CBushouBehavior& record, int kind) {
    SRoles roles;
    for (int slot = 0; slot < kSlots; ++slot) {
        const int id = record.GetBushouId(slot);
        // Slots are filled from the front, so the first empty one ends the list.
        if (id < 0) break;
        roles.all.push_back(id);
        if (IsPlayer(id)) roles.player = id;
    }
    if (kind == kBarracks) {
        // Without a letter the first officer is no leader, and the caller then ends the work.
        if (roles.all.empty() || LetterOf(roles.all[0]) == nullptr) return roles;
        roles.leader = roles.all[0];
        if (roles.all.size() > 1) {
            // If the second officer joined, there is no assistant and a third slot is not looked
            // at.
            if (Joined(roles.all[1])) {
                roles.visiting = roles.all[1];
                return roles;
            }
            roles.assistant = roles.all[1];
        }
        if (roles.all.size() > 2) roles.visiting = roles.all[2];
        return roles;
    }
    for (const int id : roles.all) {
        const CNinmujou* letter = LetterOf(id);
        // The first holder of a fitting letter leads. A second one is treated like any other
        // participant.
        if (roles.leader < 0 && letter != nullptr && letter->letterKind == Row(kind).letterKind) {
            roles.leader = id;
            continue;
        }
        (Joined(id) ? roles.visiting : roles.assistant) = id;
    }
    return roles;
}

std::vector<int> Participants(const CBushouBehavior& record) {
    std::vector<int> all;
    for (int slot = 0; slot < kSlots; ++slot) {
        const int id = record.GetBushouId(slot);
        if (id < 0) break;
        all.push_back(id);
    }
    return all;
}

// The work's value in the city and its ceiling.
struct SLevel {
    int value = 0;
    int ceiling = 0;
};
// The troop kind matters only for the barracks, where each kind has its own value and ceiling.
SLevel LevelOf(int kind, int city, int troopKind) {
    switch (kind) {
    case 0: return {GetCityShougyouById(city), GetCityShougyouLimitById(city)};
    case 1: return {GetCityNougyouById(city), GetCityNougyouLimitById(city)};
    case 2: return {GetCityBunkaById(city), GetCityBunkaLimitById(city)};
    case kPatrol: return {GetCityMinshinById(city), GetCityMinshinLimitById(city)};
    default: return {GetCityJukurenById(city, troopKind), GetCityJukurenLimitById(city, troopKind)};
    }
}

// Ends a work with nothing left to gain: the leader leaves it as soon as the city's value has
// reached its ceiling, and a player with a stake in it is told.
void CheckCeiling(SBushouBehaviorContext& context, int kind) {
    if (context.record == nullptr) return;
    const int recordId = RecordIdOf(context);
    const int leader = context.record->GetBushouId(0);
    const CNinmujou* letter = LetterOf(leader);
    const int city = letter == nullptr ? kNone : LetterCity(*letter, kind);
    if (!ValidCity(city)) {
        // Without a letter or a valid city the work has no aim, so the record is closed without a
        // notice.
        EndBushouBehavior(recordId);
        return;
    }
    // Copied now, so the check for the player below does not depend on what leaving does to the
    // record.
    const std::vector<int> participants = Participants(*context.record);
    // The barracks letter carries the troop kind in word 1, the word that holds the city in the
    // other works' letters.
    const int troopKind = kind == kBarracks ? letter->GetTargetWord(1) : 0;
    const SLevel level = LevelOf(kind, city, troopKind);
    if (level.value < level.ceiling) return;
    // Read before the leader leaves, because the notice still needs it afterwards.
    const int letterKind = letter->letterKind;
    LeaveBushouBehavior(FindBushou(leader), false, kPlainLeave);
    if (!IsPlayerConcernedInWork(leader, participants)) return;
    const char* name = kind == kPatrol ? nullptr
                       : kind == kBarracks ? GetTroopKindText(troopKind)
                                           : GetNinmuName(letterKind);
    SetWorkNoticeArgs(leader, city, name);
    AddWorkHistory(GetBushouForceIdById(static_cast<std::uint32_t>(leader)), Row(kind).msgHistory, city);
    // In a battle the history entry above is kept and only the window is left out.
    if (BattleScreenUp()) return;
    SetWorkNoticeArgs(leader, city, name);
    // The shown text directly follows the history text: 13213 is written to the history and 13214
    // appears in the window.
    ShowWorkMessage(Row(kind).msgHistory + 1);
}

// The reward points of a gain against the reference officer's.
int RewardPoints(int gain, int reference) { return gain * 100 / (reference < 2 ? 1 : reference); }

// Pays renown and merit for one role: 0 the leader, 1 the assistant, 2 the visiting officer. An
// unfilled role finds no officer and is passed over.
void RewardOfficer(int id, int workKind, int points, int role) {
    CBushou* officer = FindBushou(id);
    if (officer == nullptr) return;
    if (role == 0)
        ChangeBushouRenown(officer, workKind, points, kNone, role, 0, kNoWorkRenown, kNone);
    else
        ChangeBushouRenownById(static_cast<std::uint32_t>(id), workKind, points, role, 0, kNoWorkRenown, kNone);
    AddWorkMerit(officer, points);
}

void GainExperience(int id, int workKind, int role, int house) {
    // Needed because a role of -1 would turn into a huge id in the unsigned cast below.
    if (id < 0) return;
    if (role == 0)
        GainBushouWorkExperience(FindBushou(id), workKind, false, role, 0, house);
    else
        GainBushouWorkExperienceById(static_cast<std::uint32_t>(id), workKind, false, role, 0, house);
}

// The leader's letter handler ran: false (the record ended when he still works) when his letter
// is gone.
bool LetterSurvives(int recordId, int leader) {
    // This handler can take the letter away, so a letter pointer fetched earlier must not be used
    // after it. The callers fetch theirs again.
    RunBushouNinmujouHandler(leader);
    if (LetterOf(leader) != nullptr) return true;
    // If the leader no longer has an action there is no work of his left to end.
    if (HasAction(leader)) EndBushouBehavior(recordId);
    return false;
}

// The steps every due handler shares once the gain is known: the result, the progress, the
// rewards, the intimacy, the end of the record, the player's day stamp, the value raised.
struct SFinish {
    int kind = 0;
    int recordId = kNone;
    SRoles roles;
    int city = kNone;
    int gain = 0;
    int reference = 1;
    int house = kNoHouse;
    SNaiseiKekkaData data;
    bool showResult = false;
};

// Stops at 9999, or at kMinshinMax for the patrol, not at the city's own ceiling. The sum is
// formed as int, so 9950 + 80 becomes 9999 and cannot wrap in the 16-bit field.
void RaiseValue(int kind, int city, int gain) {
    CCity* c = FindCity(city);
    if (c == nullptr) return;
    switch (kind) {
    case 0: c->shougyou = static_cast<std::uint16_t>(std::min(9999, c->shougyou + gain)); break;
    case 1: c->nougyou = static_cast<std::uint16_t>(std::min(9999, c->nougyou + gain)); break;
    case 2: c->bunka = static_cast<std::uint16_t>(std::min(9999, c->bunka + gain)); break;
    default: c->minshin = static_cast<std::uint16_t>(std::min<int>(CCity::kMinshinMax, c->minshin + gain)); break;
    }
}

void ShowResult(int kind, const SNaiseiKekkaData& data, int assistant, int visiting) {
    switch (kind) {
    case 0: ShowShijouWorkResult(data, assistant, visiting); break;
    case 1: ShowNouchiWorkResult(data, assistant, visiting); break;
    case kPatrol: ShowJunsatsuWorkResult(data, assistant, visiting); break;
    default: ShowGakushaHeishaWorkResult(data, assistant, visiting); break;
    }
}

// The barracks work tells of a new troop type when the player has a stake in the city or work.
bool HeishaAnnounces(int city, const SRoles& roles, const CNinmujou* letter) {
    // The player has a stake if the city is his home, if he takes part, or if he or an officer
    // directly under him issued the letter.
    const int player = GetPlayerBushouId();
    if (player < 0) return false;
    const CBushou* p = FindBushou(player);
    if (p != nullptr && p->cityId == city) return true;
    if (roles.player >= 0) return true;
    const int issuer = letter == nullptr ? kNone : ReadBushouId(letter->letterWordB);
    return issuer >= 0 && (issuer == player || GetBushouSuperiorId(issuer, false) == player);
}

// The order matters: the result window comes first, then progress, rewards and the end of the
// record, and the city's value rises last. The roles were copied out of the record, so they still
// hold after it has ended.
void Complete(SFinish& f) {
    const SRoles& r = f.roles;
    const int workKind = Row(f.kind).workType;
    // Shown while the city still has its old value; the raise follows near the end.
    if (f.showResult) ShowResult(f.kind, f.data, r.assistant, r.visiting);
    CBushou* leader = FindBushou(r.leader);
    // Comes before the goal is tested, so that this gain counts towards it.
    AddBushouMissionProgress(leader, 0, f.gain);
    if (const CNinmujou* letter = LetterOf(r.leader); letter != nullptr) {
        const int deadline = std::clamp(letter->letterValue, 0, 65535);
        if (Today() <= deadline && IsNinmujouAchievedById(letter->id) && leader != nullptr)
            SetBushouAchievedFlag(*leader, 1);
    }
    // A gain of 45 against a reference of 30 gives 150 points. References below 2 count as 1,
    // which rules out a division by zero.
    const int points = RewardPoints(f.gain, f.reference);
    RewardOfficer(r.leader, workKind, points, 0);
    RewardOfficer(r.assistant, workKind, points, 1);
    RewardOfficer(r.visiting, workKind, points, 2);
    GainExperience(r.leader, workKind, 0, f.house);
    GainExperience(r.assistant, workKind, 1, f.house);
    GainExperience(r.visiting, workKind, 2, f.house);
    if (CBushou* assistant = FindBushou(r.assistant); assistant != nullptr)
        ChangeBushouIntimacy(leader, assistant, 3, false, true, 1, 0, true);
    EndBushouBehavior(f.recordId);
    // Only when the player leads does his assistant get today's stamp, and only while the timer
    // for that officer is active. The limit of 1000 guards the index.
    if (r.assistant >= 0 && r.assistant < 1000 && IsPlayer(r.leader) &&
        IsPlayerTimerActiveAById(static_cast<std::uint32_t>(r.assistant)))
        GetGameData().player.dayStampA[static_cast<std::size_t>(r.assistant)] = static_cast<std::uint16_t>(Today());
    if (f.kind == kBarracks) {
        // Looked up afresh after the rewards and the end of the record; without a letter the troop
        // kind is passed as -1.
        const CNinmujou* letter = LetterOf(r.leader);
        const int troopKind = letter == nullptr ? kNone : letter->GetTargetWord(1);
        ApplyHeishaTraining(f.city, troopKind, f.gain, HeishaAnnounces(f.city, r, letter));
    } else {
        RaiseValue(f.kind, f.city, f.gain);
    }
    // Letters of other officers are closed at once when achieved; the player's own is left open
    // here.
    if (!IsPlayer(r.leader)) (void)CompleteNinmujouIfAchieved(leader);
}

// Copies what the result window needs. It must run after the gain is set and before Complete ends
// the record, since the combination is read from it.
void FillCommon(SFinish& f, const CNinmujou* letter, bool success) {
    SNaiseiKekkaData& d = f.data;
    d.record = f.recordId;
    d.city = f.city;
    d.success = success ? 1 : 0;
    d.kindConstant = Row(f.kind).kindConstant;
    d.combination = GetGameData().bushouBehaviors[static_cast<std::size_t>(f.recordId)].paramFlag;
    d.workType = Row(f.kind).workType;
    d.gain = f.gain;
    d.goal = letter == nullptr ? 0 : letter->goalWord[0];
    d.actor = f.roles.leader;
}

// What is left up to the ceiling: 750 of 800 leaves 50. A value already above the ceiling leaves
// 0, and so does a negative one, which would make the room larger than the ceiling itself.
int RoomBelow(int kind, int city, int troopKind) {
    const SLevel level = LevelOf(kind, city, troopKind);
    const int room = level.ceiling - level.value;
    return room < 0 || room > level.ceiling ? 0 : room;
}

// The result window shows for the player's part or a combination.
bool WantsResult(const SRoles& roles, int combination) { return roles.player >= 0 || combination < 30; }

// Market, farmland and scholar.
void FinishNaiseiWork(SBushouBehaviorContext& context, int kind) {
    if (context.record == nullptr) return;
    // The three works share these steps: settle roles and city, let the letter and pass handlers
    // run, draw the plan's success, compute the gain and the figures for the window, then measure
    // it against the reference officer.
    SFinish f;
    f.kind = kind;
    f.recordId = RecordIdOf(context);
    f.roles = FindRoles(*context.record, kind);
    const int leader = f.roles.leader;
    if (leader < 0) {
        EndBushouBehavior(f.recordId);
        return;
    }
    // FindRoles names a leader here only if he holds the fitting letter, so the pointer is not
    // null.
    f.city = LetterCity(*LetterOf(leader), kind);
    const int drawKey = GetBushouEffectiveAbility(FindBushou(leader), 3, true);
    std::vector<CBushou*> list{FindBushou(leader)};
    if (!LetterSurvives(f.recordId, leader)) return;
    RunBushouBehaviorPassHandlerByBushou(GetBushouBehaviorPassContext(), leader);
    // The pass handler may have ended the leader's action. Then there is nothing to finish, and no
    // reward is given.
    if (!HasAction(leader)) return;

    const CBushouBehavior& record = GetGameData().bushouBehaviors[static_cast<std::size_t>(f.recordId)];
    const int plan = record.paramByte[1];
    f.house = record.paramByte[0];
    const int combination = record.paramFlag;
    // A plan chance of 60 succeeds on rolls 0 to 59. A failure does not stop the work; it only
    // enters the gain through planChosen.
    const bool success = SeededRandom(100, 1, drawKey, Row(kind).workType, 0, 0, 0) < PlanChance(plan);
    SNaiseiCandidate c;
    c.actor = 1300;
    c.officers = &list;
    c.assistant = f.roles.assistant;
    c.combination = combination;
    c.workKind = Row(kind).workType;
    c.ability = 3;
    c.plan = plan;
    c.planChosen = success;
    c.city = f.city;
    c.capped = true;
    c.house = f.house;
    // Taken before the gain is applied, so the window can compare the two.
    const int room = RoomBelow(kind, f.city, 0);
    f.gain = ComputeNaiseiCandidateGain(c);

    const CNinmujou* letter = LetterOf(leader);
    FillCommon(f, letter, success);
    f.data.room = room;
    // The same work with plan, assistant, combination and house taken out, which leaves the
    // leader's own share.
    SNaiseiCandidate plain = c;
    plain.plan = plain.assistant = plain.combination = kNone;
    plain.house = kNone;
    f.data.plainGain = ComputeNaiseiCandidateGain(plain);
    SNaiseiCandidate base = c;
    base.scope = 2;
    f.data.baseGain = ComputeNaiseiCandidateGain(base);
    f.data.bonus = letter == nullptr ? kNone : GetNaiseiWorkGain(letter->goalWord[0], c.workKind, f.city, leader, kNone);
    f.data.rate = GetCityHaneiGainRateById(f.city);
    // The window appears if the player takes part, or if the record's combination is below 30.
    f.showResult = WantsResult(f.roles, combination);

    // The yardstick is a fixed officer doing the same work in the same city, with the table's plan
    // counted as successful. Rewards thus follow how the real gain compares with his.
    std::vector<CBushou*> reference{FindBushou(kRewardReferenceBushou)};
    SNaiseiCandidate ref;
    ref.actor = 1300;
    ref.officers = &reference;
    ref.workKind = c.workKind;
    ref.ability = 3;
    ref.plan = Row(kind).referencePlan;
    ref.planChosen = true;
    ref.city = f.city;
    ref.house = Row(kind).referenceHouse;
    f.reference = ComputeNaiseiCandidateGain(ref);
    Complete(f);
}

}  // namespace

// The letter is looked up at the time of the call. If the leader has lost it, only the player's
// own participation still counts.
bool IsPlayerConcernedInWork(int leader, const std::vector<int>& participants) {
    const int player = GetPlayerBushouId();
    if (player < 0) return false;
    if (const CNinmujou* letter = LetterOf(leader); letter != nullptr) {
        const int issuer = ReadBushouId(letter->letterWordB);
        if (issuer >= 0 && (issuer == player || GetBushouSuperiorId(issuer, false) == player)) return true;
    }
    return std::find(participants.begin(), participants.end(), player) != participants.end();
}

void CheckNaiseiWorkCeiling(SBushouBehaviorContext& context) {
    // The record's own kind picks the table row, so this handler suits the records of market,
    // farmland and scholar works.
    if (context.record != nullptr) CheckCeiling(context, context.record->kind);
}
void CheckJunsatsuWorkCeiling(SBushouBehaviorContext& context) { CheckCeiling(context, kPatrol); }
void CheckHeishaWorkCeiling(SBushouBehaviorContext& context) { CheckCeiling(context, kBarracks); }

void FinishShijouWork(SBushouBehaviorContext& context) { FinishNaiseiWork(context, kMarket); }
void FinishNouchiWork(SBushouBehaviorContext& context) { FinishNaiseiWork(context, 1); }
void FinishGakushaWork(SBushouBehaviorContext& context) { FinishNaiseiWork(context, 2); }

// Differs from the other works in that the plan's chance decides whether an encounter takes place,
// and the encounter's outcome then serves as the house in the gain.
void FinishJunsatsuWork(SBushouBehaviorContext& context) {
    if (context.record == nullptr) return;
    SFinish f;
    f.kind = kPatrol;
    f.recordId = RecordIdOf(context);
    f.roles = FindRoles(*context.record, kPatrol);
    const int leader = f.roles.leader;
    if (leader < 0) {
        EndBushouBehavior(f.recordId);
        return;
    }
    f.city = LetterCity(*LetterOf(leader), kPatrol);
    if (!LetterSurvives(f.recordId, leader)) return;
    RunBushouBehaviorPassHandlerByBushou(GetBushouBehaviorPassContext(), leader);
    if (!HasAction(leader)) return;

    CBushouBehavior& record = GetGameData().bushouBehaviors[static_cast<std::size_t>(f.recordId)];
    const int plan = record.paramByte[1];
    int outcome = kNone;
    // For a leader exempt from duels neither the draw nor the encounter happens, and the outcome
    // stays -1.
    if (!IsBushouDuelExempt(leader) && SeededRandom(100, 1, leader, 0, 0, 0, 0) < PlanChance(plan)) {
        outcome = RunJunsatsuEncounter(leader, f.roles.player);
        // An interrupted encounter without a house leaves here with the record still in place, so
        // no gain or reward is booked.
        if ((outcome < 0 || outcome >= kHouseIds) && IsWorkInterrupted()) return;
        // Only 0 to 39 is stored as a house. Any other outcome becomes 255, as the byte cannot
        // hold -1.
        record.paramByte[0] = static_cast<std::uint8_t>(outcome >= 0 && outcome < kHouseIds ? outcome : kNoHouse);
    }
    f.house = outcome;
    const int room = RoomBelow(kPatrol, f.city, 0);
    f.gain = ComputeJunsatsuGain(leader, plan, f.roles.assistant, f.city, outcome, true);
    const CNinmujou* letter = LetterOf(leader);
    // Always marked as a success, since the plan's draw has already been spent on the encounter.
    FillCommon(f, letter, true);
    f.data.room = room;
    f.data.plainGain = ComputeJunsatsuGain(leader, kNone, kNone, f.city, kNone, true);
    f.data.bonus = letter == nullptr ? kNone : GetNaiseiWorkGain(letter->goalWord[0], kWorkPatrol, f.city, leader, kNone);
    f.data.rate = kPatrolRate;
    f.showResult = WantsResult(f.roles, record.paramFlag);

    const CBushou* reference = FindBushou(kRewardReferenceBushou);
    const int a = GetBushouEffectiveAbility(reference, 1, true);
    // The reference officer's own part grows faster above 70: an ability of 90 adds 20 * 10 / 100
    // = 2 and 90 * 5 / 100 = 4. Helper contribution and plan bonus come on top.
    const int sum = GetHelperContribution(1300, kWorkPatrol, kRewardReferenceBushou, 1) +
                    GetBehaviorPlanBonus(0, Row(kPatrol).referencePlan, true, kRewardReferenceBushou) +
                    std::max(a - 70, 0) * 10 / 100 + a * 5 / 100;
    // Kept between 1 and the city's ceiling, with 1 winning even if that ceiling is 0, because the
    // rewards are divided by it.
    f.reference = std::max(std::min(std::max(sum, 0), GetCityMinshinLimitById(f.city)), 1);
    Complete(f);
}

void FinishHeishaWork(SBushouBehaviorContext& context) {
    if (context.record == nullptr) return;
    SFinish f;
    f.kind = kBarracks;
    f.recordId = RecordIdOf(context);
    f.roles = FindRoles(*context.record, kBarracks);
    const int leader = f.roles.leader;
    if (leader < 0) {
        EndBushouBehavior(f.recordId);
        return;
    }
    // Unlike in the other works, the city is read only after this call, from the letter that
    // survived it.
    if (!LetterSurvives(f.recordId, leader)) return;
    const CNinmujou* letter = LetterOf(leader);
    f.city = LetterCity(*letter, kBarracks);
    // A letter without a valid city falls back to the city the leader is in.
    if (!ValidCity(f.city)) f.city = FindBushou(leader)->GetPresentCityId();
    RunBushouBehaviorPassHandlerByBushou(GetBushouBehaviorPassContext(), leader);
    if (!HasAction(leader)) return;

    const CBushouBehavior& record = GetGameData().bushouBehaviors[static_cast<std::size_t>(f.recordId)];
    const int plan = record.paramByte[1];
    f.house = record.paramByte[0];
    const int troopKind = letter->GetTargetWord(1);
    // The seed is the sum of ability 0 over the three roles. Unfilled ones add nothing, so 70 and
    // 60 without a visiting officer give 130.
    int drawKey = 0;
    for (const int id : {leader, f.roles.assistant, f.roles.visiting})
        if (const CBushou* o = FindBushou(id); o != nullptr) drawKey += o->GetAbility(0);
    const bool success = SeededRandom(100, 1, drawKey, 0, 0, 0, 0) < PlanChance(plan);
    SHeishaCandidate c;
    c.actor = leader;
    c.assistant = f.roles.assistant;
    c.troopKind = troopKind;
    c.plan = plan;
    c.planChosen = success;
    c.house = f.house;
    c.combination = record.paramFlag;
    c.city = f.city;
    c.capped = true;
    const int room = RoomBelow(kBarracks, f.city, troopKind);
    f.gain = ComputeHeishaGain(c);
    FillCommon(f, letter, success);
    f.data.troopKind = troopKind;
    f.data.room = room;
    // Keeps leader, troop kind and city but drops every helper, for the window's comparison with
    // the full gain.
    SHeishaCandidate plain = c;
    plain.assistant = plain.plan = plain.house = plain.combination = kNone;
    f.data.plainGain = ComputeHeishaGain(plain);
    f.data.bonus = GetNaiseiWorkGain(letter->goalWord[0], kWorkBarracks, f.city, leader, troopKind);
    // The training rule's per-cent rate, per mille; its "none" for a bad troop kind is the whole rate.
    f.data.rate = GetNaiseiDisplayRate(true, f.city, troopKind);
    f.showResult = WantsResult(f.roles, record.paramFlag);

    // The reference officer trains the same troop kind in the same city. His plan counts as not
    // successful here, while FinishNaiseiWork counts it as successful.
    SHeishaCandidate ref;
    ref.actor = kRewardReferenceBushou;
    ref.troopKind = troopKind;
    ref.plan = Row(kBarracks).referencePlan;
    ref.planChosen = false;
    ref.house = Row(kBarracks).referenceHouse;
    ref.city = f.city;
    ref.capped = true;
    f.reference = ComputeHeishaGain(ref);
    Complete(f);
}

// Points of 0 or less are ignored. With 59950 merit, 50 points are accepted and reach 60000, but
// 60 points change nothing and the officer stays at 59950.
void AddWorkMerit(CBushou* officer, int points) {
    if (officer == nullptr || points <= 0) return;
    // A sum past the cap is dropped whole, as the game always did.
    if (officer->GetMerit() + points > 60000) return;
    (void)officer->AddMerit(points);
}
