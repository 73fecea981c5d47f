// The commands that change officers: relations, bonds, abilities, rank, merit, gauge and renown,
// posts and corps, home cities, scheduled actions, death, recruiting and the three story
// officers. They hand the change to the officer rules, which keep the records in step and tell
// the player what concerns him; the commands only check their operands.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/game.h"
#include "data/kizuna.h"
#include "data/story_fields.h"
#include "events/commands/cmd_common.h"
#include "events/commands/command_families.h"
#include "library/social/social_run.h"
#include "rules/bonds.h"
#include "rules/bushou_death.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_merit.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_post.h"
#include "rules/bushou_proposals.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_work.h"
#include "rules/city_owner.h"
#include "rules/force_members.h"
#include "rules/gundan_rules.h"
#include "rules/kizuna_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

using namespace event_cmd;

// Handlers turn operand words into ids or record pointers, stop quietly when one does not resolve
// or is out of range, and then call a rule or write the record's field. Officer words go through
// the running event's slots, by way of Officer for an id and OffAt for a record. Flag operands
// come in two senses, so check each one: Inverted switches on at 0, while a plain test against 0
// switches on at any other value. Shared steps sit in helpers such as OffJoinAt, OffTakeBehavior
// and OffMayRecruit, which several commands feed with differently placed operands.
// OfficerCommandHandlers exposes the table that maps command numbers to handlers.
constexpr int kOffRankCount = 82;
constexpr int kOffFaceCount = 1200;
constexpr int kOffStampDays = 30;
constexpr int kOffGrudgeSlots = 5;
constexpr int kOffSpouseBond = 4;
constexpr int kOffGradeCount = 5;
constexpr int kOffBehaviorKinds = 30;
constexpr int kOffEventNumbers = 600;
constexpr int kOffRegisteredFirst = 700;
constexpr int kOffRegisteredLast = 849;
constexpr std::size_t kOffProtectOption = 5;
constexpr std::array<int, 3> kOffStoryOfficers = {940, 941, 942};

// The range check comes before the lookup, so callers can pass an unresolved id such as -1 and
// need only test the pointer.
CBushou* OffRecord(int id) { return ValidOfficer(id) ? FindBushou(id) : nullptr; }
CBushou* OffAt(const EventCommand& r, EventCommandScope& s, int n) { return OffRecord(Officer(r, s, n)); }
int OffToday() { return GetGameData().GetDayCount(); }
// The sign test keeps an unresolved officer, -1, from matching a player id that is itself
// negative.
bool OffIsPlayer(int id) { return id >= 0 && id == GetPlayerBushouId(); }
int OffCorps(const CBushou* o) { return o == nullptr ? -1 : ReadGundanId(o->gundanId); }
int OffHomeCity(const CBushou* o) { return o == nullptr ? -1 : ReadCityId(o->cityId); }
// Only a negative city is caught here; any other value indexes the city table directly, so pass a
// resolved id.
int OffCityCorps(int city) { return city < 0 ? -1 : ReadGundanId(GetGameData().cities[static_cast<std::size_t>(city)].gundanId); }

// An officer whom the game's protection option keeps where he is.
bool OffProtected(const CBushou& o) {
    // Ids 700 to 849 are exempt whatever the option says; 699 and 850 go on to the flag and option
    // test.
    const int id = ReadOwnBushouId(&o);
    if (id >= kOffRegisteredFirst && id <= kOffRegisteredLast) return false;
    return o.scenarioFlag == 1 && GetGameData().state.option[kOffProtectOption] == 1;
}

// --- relations, bonds and values ---

void OffSwap(const EventCommand& r, EventCommandScope& s) {
    const int a = Officer(r, s, 0);
    const int b = Officer(r, s, 1);
    // Nothing is exchanged here: the two are marked as acquainted. Two different operand words can
    // resolve to the same officer, hence the a != b test.
    if (ValidOfficer(a) && ValidOfficer(b) && a != b)
        MarkBushouPairAcquainted(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
}

void OffAbilityExp(const EventCommand& r, EventCommandScope& s) {
    const int o = Officer(r, s, 0);
    // Read unsigned, -1 becomes 4294967295, so the one comparison refuses negative ability numbers
    // as well as those from 4 up.
    if (ValidOfficer(o) && Word(r, 1) < 4) ApplyAbilityExperienceById(Int(r, 1), static_cast<std::uint32_t>(o), Int(r, 2), Inverted(r, 3));
}

void OffIntimacy(const EventCommand& r, EventCommandScope& s) {
    CBushou* a = OffAt(r, s, 0);
    CBushou* b = OffAt(r, s, 1);
    if (a == nullptr || b == nullptr || a == b) return;
    // The seventh argument stays 0 here; OffIntimacyBy is the command that passes an amount of its
    // own there.
    ChangeBushouIntimacy(a, b, Int(r, 2), Int(r, 3) != 0, Inverted(r, 7), Int(r, 4), 0, true);
}

void OffIntimacyBy(const EventCommand& r, EventCommandScope& s) {
    CBushou* a = OffAt(r, s, 0);
    CBushou* b = OffAt(r, s, 1);
    const std::uint32_t kind = Word(r, 2);
    if (a == nullptr || b == nullptr || kind > 8 || Word(r, 3) > 1) return;
    // The kind decides the sign: with operand 8 at 10, kind 4 passes 10 and kind 5 passes -10.
    const int amount = kind <= 4 ? Int(r, 8) : -Int(r, 8);
    ChangeBushouIntimacy(a, b, static_cast<int>(kind), Int(r, 3) != 0, Inverted(r, 4), Int(r, 5), amount, Inverted(r, 9));
}

// A bond outside the table, or one whose grade is 5 or more, gives -1, so OffMarry ranks it below
// the grades 0 to 4.
int OffGrade(int bond) {
    if (bond < 0 || bond >= CKizuna::kCount) return -1;
    const int grade = GetGameData().kizunas[static_cast<std::size_t>(bond)].bondGrade;
    return grade >= kOffGradeCount ? -1 : grade;
}

void OffMarry(const EventCommand& r, EventCommandScope& s) {
    CBushou* a = OffAt(r, s, 0);
    CBushou* b = OffAt(r, s, 1);
    if (a == nullptr || b == nullptr || !CanMarry(b, a)) return;
    const int bond = GetBushouKizunaId(b, a);
    // A pair without a bond gets the spouse bond directly. A pair with one is only upgraded: if
    // the spouse bond had grade 3, a bond of grade 2 would be tried for replacement and one of
    // grade 3 left as it is.
    if (bond < 0 || bond >= CKizuna::kCount) {
        FormBushouKizuna(b, a, kOffSpouseBond, false, false);
    } else if (OffGrade(bond) < OffGrade(kOffSpouseBond)) {
        (void)TryFormBushouKizuna(b, a, kOffSpouseBond, false, false, false);
    }
}

// An unknown or negative bond number falls back to bond 0 instead of cancelling the command.
int OffBondKind(const EventCommand& r, int n) { return Word(r, n) < CKizuna::kCount ? Int(r, n) : 0; }

void OffBond(const EventCommand& r, EventCommandScope& s) {
    CBushou* a = OffAt(r, s, 0);
    CBushou* b = OffAt(r, s, 1);
    if (a != nullptr && b != nullptr) FormBushouKizuna(b, a, OffBondKind(r, 2), Inverted(r, 3), Inverted(r, 4));
}

// Works as OffBond does with the player as the partner, so the bond number and flags sit one
// operand earlier.
void OffBondWithPlayer(const EventCommand& r, EventCommandScope& s) {
    CBushou* player = GetPlayerBushou();
    CBushou* o = OffAt(r, s, 0);
    if (player != nullptr && o != nullptr) FormBushouKizuna(o, player, OffBondKind(r, 1), Inverted(r, 2), Inverted(r, 3));
}

void OffMeetPlayer(const EventCommand& r, EventCommandScope& s) {
    CBushou* player = GetPlayerBushou();
    CBushou* o = OffAt(r, s, 0);
    if (player != nullptr && o != nullptr) StartPlayerTimerB(o, player, Inverted(r, 1));
}

void OffKnowForce(const EventCommand& r, EventCommandScope& s) {
    CBushou* o = OffAt(r, s, 0);
    const int force = ResolveEventForce(Word(r, 1));
    if (o == nullptr || force < 0) return;
    std::vector<CBushou*> members;
    (void)ListForceBushouById(force, &members, false, false);
    const int id = ReadOwnBushouId(o);
    for (CBushou* m : members) {
        const int other = ReadOwnBushouId(m);
        if (m == o || other < 0) continue;
        // Acquaintance is set in both directions, but the flags cover only ids below
        // kRelationCount. Each direction therefore tests the id of the officer who becomes known:
        // if the member's id is too high and o's is not, only the member gets a flag.
        if (other < CBushou::kRelationCount) o->SetKnowsBushou(other, true);
        if (id < CBushou::kRelationCount) m->SetKnowsBushou(id, true);
    }
}

void OffRank(const EventCommand& r, EventCommandScope& s) {
    CBushou* o = OffAt(r, s, 0);
    // Ranks 0 to 81 are written; any other value leaves the present rank in place.
    if (o != nullptr && Word(r, 1) < kOffRankCount) o->rankId = static_cast<std::uint8_t>(Word(r, 1));
}

void OffMerit(const EventCommand& r, EventCommandScope& s) {
    const int o = Officer(r, s, 0);
    // An amount of 0 skips the rule altogether, so none of its three switches takes effect either.
    if (ValidOfficer(o) && Int(r, 1) != 0)
        AddBushouKousekiById(static_cast<std::uint32_t>(o), Int(r, 1), Inverted(r, 2), Inverted(r, 3), Inverted(r, 4));
}

void OffGauge(const EventCommand& r, EventCommandScope& s) {
    CBushou* o = OffAt(r, s, 0);
    if (o == nullptr) return;
    const int delta = Int(r, 1);
    if (delta >= 0) {
        o->AddGauge(delta);
    } else {
        // The loss is worked out in 64 bits because the lowest int has no positive counterpart. A
        // delta of -40 subtracts 40; -300 and -2147483648 both subtract 255.
        o->SubGauge(-static_cast<long long>(delta) > 255 ? 255 : -delta);
    }
}

void OffGaugeWithin(const EventCommand& r, EventCommandScope& s) {
    CBushou* o = OffAt(r, s, 0);
    const int delta = Int(r, 1);
    const int most = Int(r, 2);
    const int least = Int(r, 3);
    // The limits must satisfy 0 <= least <= most <= 255, or nothing happens.
    if (o == nullptr || most >= 256 || least < 0 || least > most || delta == 0) return;
    // Only officers holding posts 1 to 13 are affected.
    if (o->post < 1 || o->post > 13) return;
    const int g = o->gauge;
    // The limit stops the change but does not pull the gauge back. With most at 100, a gauge of 90
    // and a delta of 20 give 100, while a gauge already at 120 stays at 120. The line below
    // mirrors this for least.
    if (delta > 0 && g < most) o->SetGauge(std::min(g + delta, most));
    if (delta < 0 && g > least) o->SetGauge(std::max(g + delta, least));
}

void OffRenown(const EventCommand& r, EventCommandScope& s) {
    CBushou* o = OffAt(r, s, 0);
    const std::uint32_t index = Word(r, 1);
    const int delta = Int(r, 2);
    if (o == nullptr || index > 2 || delta == 0) return;
    if (delta > 0) {
        o->AddRepute(static_cast<int>(index), delta);
    } else {
        // The sign selects the call and the amount is passed as a positive number: a delta of -15
        // calls SubRepute with 15.
        o->SubRepute(static_cast<int>(index), -delta);
    }
}

void OffFace(const EventCommand& r, EventCommandScope& s) {
    CBushou* o = OffAt(r, s, 0);
    if (o == nullptr || Int(r, 1) == 0) return;
    // Operand 0 has already returned, so 1 to 1199 set a face, and 1200 or more, or a negative
    // number, stores -1.
    o->faceSetId = static_cast<std::int16_t>(Word(r, 1) < kOffFaceCount ? Int(r, 1) : -1);
}

void OffCondition(const EventCommand& r, EventCommandScope& s) {
    CBushou* o = OffAt(r, s, 0);
    if (o != nullptr && Word(r, 1) <= 2) o->condition = static_cast<std::uint8_t>(Word(r, 1));
}

void OffHidden(const EventCommand& r, EventCommandScope& s) {
    // Only the low byte is kept, so 256 stores 0.
    if (CBushou* o = OffAt(r, s, 0)) o->auxByte = static_cast<std::uint8_t>(Word(r, 1) & 0xFF);
}

std::int16_t OffIdOrNone(int id) { return static_cast<std::int16_t>(ValidOfficer(id) ? id : -1); }

void OffFormerLord(const EventCommand& r, EventCommandScope& s) {
    // An operand that gives no valid officer still writes: it stores -1 and so removes the earlier
    // entry. OffFoe does the same with its own field.
    if (CBushou* a = OffAt(r, s, 0)) a->partnerId = OffIdOrNone(Officer(r, s, 1));
}

void OffFoe(const EventCommand& r, EventCommandScope& s) {
    CBushou* a = OffAt(r, s, 0);
    const int b = Officer(r, s, 1);
    // The command is ignored when both operands name the same officer, which leaves the earlier
    // entry alone.
    if (a != nullptr && ReadOwnBushouId(a) != b) a->linkedId4 = OffIdOrNone(b);
}

void OffGrudge(const EventCommand& r, EventCommandScope& s) {
    CBushou* a = OffAt(r, s, 0);
    const int b = Officer(r, s, 2);
    // Slots run from 0 to 4. An invalid officer is refused here instead of emptying the slot;
    // OffGrudgeClear does the emptying.
    if (a != nullptr && Word(r, 1) < kOffGrudgeSlots && ValidOfficer(b)) a->memberId[Word(r, 1)] = static_cast<std::int16_t>(b);
}

void OffGrudgeClear(const EventCommand& r, EventCommandScope& s) {
    CBushou* a = OffAt(r, s, 0);
    if (a != nullptr && Word(r, 1) < kOffGrudgeSlots) a->memberId[Word(r, 1)] = -1;
}

void OffPlayerTimer(const EventCommand& r, EventCommandScope& s) {
    const int o = Officer(r, s, 0);
    if (!ValidOfficer(o) || OffIsPlayer(o) || Int(r, 1) == 0) return;
    // The stamp lies 30 days ahead and is capped at 65535: day 100 gives 130, day 65520 gives
    // 65535. Officers with ids from kRelationCount up get no stamp, though the window still opens
    // for them. The stamp is written first, so it is in place while the window runs.
    if (o < CBushou::kRelationCount) GetGameData().player.SetDayStampA(static_cast<unsigned>(o), std::min(OffToday() + kOffStampDays, 65535));
    OpenSocialWndOnBushou(o, 1);
    RunSocialWnd();
}

void OffClearStamps(const EventCommand& r, EventCommandScope& s) {
    const int o = Officer(r, s, 0);
    if (!ValidOfficer(o) || OffIsPlayer(o)) return;
    // These four switches are on when the operand is not 0, the opposite of the Inverted flags.
    ClearPlayerOfficerTablesById(static_cast<std::uint32_t>(o), Int(r, 1) != 0, Int(r, 2) != 0, Int(r, 3) != 0, Int(r, 4) != 0);
}

void OffWordSent(const EventCommand& r, EventCommandScope& s) {
    CBushou* o = OffAt(r, s, 0);
    if (o == nullptr || OffIsPlayer(ReadOwnBushouId(o))) return;
    // The notice takes a group, so the one officer is wrapped in a group of his own.
    NoticeGroup group;
    group.members.push_back(o);
    group.showText = Inverted(r, 3);
    ShowNoticeD(group, Int(r, 2), Inverted(r, 1));
}

// --- posts, corps, cities and departures ---

void OffDismiss(const EventCommand& r, EventCommandScope& s) {
    const int o = Officer(r, s, 0);
    const int post = Int(r, 1);
    // Posts 4, 8 and 13 are refused, as is anything outside 1 to 12; the command does not fall
    // back to another post.
    const bool kept = (post >= 1 && post <= 3) || (post >= 5 && post <= 7) || (post >= 9 && post <= 12);
    if (ValidOfficer(o) && kept) SetBushouPostById(static_cast<std::uint32_t>(o), post, -1, false);
}

void OffCorpsLeader(const EventCommand& r, EventCommandScope& s) {
    CBushou* o = OffAt(r, s, 0);
    const int corps = OffCorps(o);
    // The officer is put at the head of the corps he already belongs to; without one nothing
    // happens.
    if (corps >= 0) AppointGundanLeader(corps, ReadOwnBushouId(o));
}

void OffGovernor(const EventCommand& r, EventCommandScope& s) {
    const int city = ResolveEventCity(Word(r, 0));
    const int o = Officer(r, s, 1);
    if (city >= 0 && ValidOfficer(o)) AppointCityTaishuById(city, o, Inverted(r, 2));
}

void OffLeaveForce(const EventCommand& r, EventCommandScope& s) {
    const int o = Officer(r, s, 0);
    if (!ValidOfficer(o)) return;
    const int force = ResolveEventForce(Word(r, 1));
    // A force word that does not resolve gives ruler -1, and the release still goes ahead.
    const int ruler = force < 0 ? -1 : ReadBushouId(GetGameData().forces[static_cast<std::size_t>(force)].rulerId);
    ReleaseBushouById(static_cast<std::uint32_t>(o), ruler, Inverted(r, 2), true);
}

void OffDies(const EventCommand& r, EventCommandScope& s) {
    const int o = Officer(r, s, 0);
    // OffDiesBy and OffDiesWithSuccessor take from operands the officer and corps that are fixed
    // at -1 here.
    if (ValidOfficer(o)) ProcessBushouDeathById(static_cast<std::uint32_t>(o), -1, -1, true, true, -1);
}

void OffDiesBy(const EventCommand& r, EventCommandScope& s) {
    const int a = Officer(r, s, 0);
    if (!ValidOfficer(a)) return;
    // The third operand names an officer whose corps is passed on. If he does not resolve, the
    // corps is -1 and the death is still processed.
    const int corps = OffCorps(OffAt(r, s, 2));
    ProcessBushouDeathById(static_cast<std::uint32_t>(a), Officer(r, s, 1), corps, Inverted(r, 3), true, -1);
}

void OffDiesWithSuccessor(const EventCommand& r, EventCommandScope& s) {
    const int a = Officer(r, s, 0);
    if (!ValidOfficer(a)) return;
    const int corps = OffCorps(OffAt(r, s, 2));
    // Operands 4 and 5 supply the two last arguments, which OffDiesBy fixes at true and -1.
    ProcessBushouDeathById(static_cast<std::uint32_t>(a), Officer(r, s, 1), corps, Inverted(r, 3), Inverted(r, 4), Officer(r, s, 5));
}

void OffTransfer(const EventCommand& r, EventCommandScope& s) {
    const int o = Officer(r, s, 0);
    const int city = ResolveEventCity(Word(r, 1));
    if (ValidOfficer(o) && city >= 0) TransferBushouToCity(o, city, Inverted(r, 2), Int(r, 3) != 0, Int(r, 4) != 0);
}

void OffTransferTo(const EventCommand& r, EventCommandScope& s) {
    CBushou* a = OffAt(r, s, 0);
    CBushou* b = OffAt(r, s, 1);
    // Unlike OffTransfer, this command leaves a protected officer where he is.
    if (a == nullptr || b == nullptr || OffProtected(*a)) return;
    const int city = OffHomeCity(b);
    if (city >= 0) TransferBushouToCity(ReadOwnBushouId(a), city, Inverted(r, 2), Int(r, 3) != 0, Int(r, 4) != 0);
}

// Moves a into b's corps at the given city. flagAt is the operand index of the first of three
// switches, since the two callers place them differently: OffJoinCorps uses operands 4 to 6,
// OffJoinCorpsAtHome 3 to 5. The first is inverted, the other two are not. Null records and city
// -1 are accepted and end the command, so callers pass their lookups unchecked.
void OffJoinAt(CBushou* a, const CBushou* b, int city, std::uint32_t kind, const EventCommand& r, int flagAt) {
    if (a == nullptr || b == nullptr || city < 0 || kind > 7 || OffProtected(*a)) return;
    const int corps = OffCorps(b);
    // The city has to belong to b's own corps, otherwise a would join one corps while living in a
    // city of another.
    if (corps < 0 || corps != OffCityCorps(city)) return;
    MoveBushouToGundan(ReadOwnBushouId(a), corps, city, static_cast<int>(kind), Inverted(r, flagAt), Int(r, flagAt + 1) != 0,
                       Int(r, flagAt + 2) != 0, true);
}

void OffJoinCorps(const EventCommand& r, EventCommandScope& s) {
    OffJoinAt(OffAt(r, s, 0), OffAt(r, s, 1), ResolveEventCity(Word(r, 2)), Word(r, 3), r, 4);
}

void OffJoinCorpsAtHome(const EventCommand& r, EventCommandScope& s) {
    const CBushou* b = OffAt(r, s, 1);
    OffJoinAt(OffAt(r, s, 0), b, OffHomeCity(b), Word(r, 2), r, 3);
}

void OffJoinCityCorps(const EventCommand& r, EventCommandScope& s) {
    const int o = Officer(r, s, 0);
    const int city = ResolveEventCity(Word(r, 1));
    const int corps = OffCityCorps(city);
    // An unresolved city already gives corps -1 through OffCityCorps, so testing the corps covers
    // both.
    if (ValidOfficer(o) && corps >= 0)
        MoveBushouToGundan(o, corps, city, Int(r, 2), Inverted(r, 3), Int(r, 4) != 0, Int(r, 5) != 0, true);
}

// Gives null for a null officer and for a behavior id outside the table, so callers need only this
// one check.
CBushouBehavior* OffBehavior(const CBushou* o) {
    const int id = o == nullptr ? -1 : ReadRecordId(o->behaviorId, CBushouBehavior::kCount);
    return id < 0 ? nullptr : &GetGameData().bushouBehaviors[static_cast<std::size_t>(id)];
}

void OffLeaveBehavior(const EventCommand& r, EventCommandScope& s) {
    CBushou* o = OffAt(r, s, 0);
    if (OffBehavior(o) != nullptr) LeaveBushouBehavior(o, Inverted(r, 1), Int(r, 2));
}

// The running event takes over the officer's scheduled action: its kind (when given) and the
// event's number.
void OffTakeBehavior(const CBushou* o, EventCommandScope& s, bool withKind, std::uint32_t kind) {
    CBushouBehavior* action = OffBehavior(o);
    // The kind, 0 to 29, is checked before any write, so a refused kind leaves the event number
    // untouched too.
    if (action == nullptr || (withKind && kind >= kOffBehaviorKinds)) return;
    if (withKind) action->kind = static_cast<std::uint8_t>(kind);
    const std::uint32_t number = s.context.running.headerWord;
    // Event numbers from 0 to 599 are stored; 600 and above are stored as -1.
    action->paramWord[1] = static_cast<std::int16_t>(number < kOffEventNumbers ? static_cast<int>(number) : -1);
    // Tells the game state that an action changed; it follows the writes and is skipped when the
    // command is refused.
    SetScheduledActionChanged(GetGameData().state);
}

void OffBehaviorKind(const EventCommand& r, EventCommandScope& s) { OffTakeBehavior(OffAt(r, s, 0), s, true, Word(r, 1)); }
void OffBehaviorEvent(const EventCommand& r, EventCommandScope& s) { OffTakeBehavior(OffAt(r, s, 0), s, false, 0); }
// The player's two variants take no officer operand, so the kind is operand 0 here and not operand
// 1.
void OffPlayerBehaviorKind(const EventCommand& r, EventCommandScope& s) { OffTakeBehavior(GetPlayerBushou(), s, true, Word(r, 0)); }
void OffPlayerBehaviorEvent(const EventCommand&, EventCommandScope& s) { OffTakeBehavior(GetPlayerBushou(), s, false, 0); }

// --- recruiting ---

struct OffRecruit {
    // The officer to be recruited.
    int a;
    // Not 0 lets him be taken while he is free; it has no bearing on a serving officer.
    int mayFree;
    // The officer whose corps or home city receives him.
    int destination;
    int excluded;  // -1 none
    // Officers whose service in the same force allows the move; -1 leaves a place unused.
    std::array<int, 2> tests;
    // Number of an event variable that allows the move while it holds 0.
    std::uint32_t var;
};

bool OffMayRecruit(const OffRecruit& v, EventCommandScope& s) {
    const CBushou* a = OffRecord(v.a);
    const CBushou* d = OffRecord(v.destination);
    // A ruler cannot be recruited, and the destination officer must have a corps. Callers rely on
    // this check when they use the destination without a null test.
    if (a == nullptr || d == nullptr || OffCorps(d) < 0 || IsBushouRuler(a)) return false;
    const int force = GetBushouForceId(a);
    if (const CBushou* e = OffRecord(v.excluded)) {
        const int other = GetBushouForceId(e);
        // Refuses when the excluded officer belongs to the same force as the candidate. The test
        // for other >= 0 keeps two officers without a force from counting as comrades.
        if (other >= 0 && other == force) return false;
    }
    // For a free officer mayFree alone decides; the tests and the variable are not looked at.
    if (a->state == kBushouFree) return v.mayFree != 0;
    if (a->state != kBushouServing) return false;
    // A serving officer may go if any one of three things holds: a test officer serves in his
    // force, the event variable is 0, or his force's ruler is the player. If he and a test officer
    // both serve force 5, the answer is yes whatever the variable holds.
    for (int t : v.tests) {
        const CBushou* o = OffRecord(t);
        if (o != nullptr && force >= 0 && o->state == kBushouServing && GetBushouForceId(o) == force) return true;
    }
    // A variable number of 32 or more is not read and simply does not grant permission.
    if (v.var < static_cast<std::uint32_t>(kResultVariables) && s.context.variables[v.var] == 0) return true;
    // Must come before the line below, which uses the force as an index.
    if (force < 0) return false;
    return IsPlayerBushou(static_cast<std::uint32_t>(ReadBushouId(GetGameData().forces[static_cast<std::size_t>(force)].rulerId)));
}

void OffRecruitInto(const OffRecruit& v, EventCommandScope& s) {
    if (!OffMayRecruit(v, s)) return;
    const CBushou* d = OffRecord(v.destination);
    // The kind is fixed at 3, and corps and city both come from the destination officer.
    MoveBushouToGundan(v.a, OffCorps(d), OffHomeCity(d), 3, false, true, true, true);
}

void OffRecruit2450(const EventCommand& r, EventCommandScope& s) {
    OffRecruitInto({Officer(r, s, 0), Int(r, 1), Officer(r, s, 2), -1, {Officer(r, s, 3), -1}, Word(r, 4)}, s);
}
void OffRecruit2470(const EventCommand& r, EventCommandScope& s) {
    // Operand 1 names the excluded officer here, which moves the later operands up by one compared
    // with command 2450.
    OffRecruitInto({Officer(r, s, 0), Int(r, 2), Officer(r, s, 3), Officer(r, s, 1), {Officer(r, s, 4), -1}, Word(r, 5)}, s);
}
void OffRecruit2480(const EventCommand& r, EventCommandScope& s) {
    // Laid out like 2450 with a second test officer in operand 4, so the variable moves to operand
    // 5.
    OffRecruitInto({Officer(r, s, 0), Int(r, 1), Officer(r, s, 2), -1, {Officer(r, s, 3), Officer(r, s, 4)}, Word(r, 5)}, s);
}
void OffRecruit2490(const EventCommand& r, EventCommandScope& s) {
    const OffRecruit v{Officer(r, s, 0), Int(r, 2), Officer(r, s, 3), Officer(r, s, 1), {Officer(r, s, 4), -1}, Word(r, 5)};
    if (!OffMayRecruit(v, s)) return;
    // Shares operands 0 to 5 with command 2470, but sends the officer to the destination's home
    // city by a transfer instead of placing him in the corps.
    TransferBushouToCity(v.a, OffHomeCity(OffRecord(v.destination)), Inverted(r, 6), Int(r, 7) != 0, Int(r, 8) != 0);
}

// --- the three story officers ---

void OffCompanion(const EventCommand& r, EventCommandScope&) {
    const std::uint32_t index = Word(r, 0);
    if (index > 3) return;
    // Index 0, 1 or 2 selects officer 940, 941 or 942, and 3 stores 0xFFFF in place of an id.
    GetGameData().state.specialOfficerId = static_cast<std::uint16_t>(index < 3 ? kOffStoryOfficers[index] : 0xFFFF);
}

void OffPlaceStoryOfficer(std::uint32_t index, int city) {
    if (index > 3 || city < 0) return;
    // Index 3 means whoever specialOfficerId holds at this moment, so OffCompanion has to run
    // first for it to name the officer it chose. An id that is not valid ends in a null record and
    // moves no one.
    const int id = index < 3 ? kOffStoryOfficers[index] : ReadBushouId(GetGameData().state.specialOfficerId);
    CBushou* o = OffRecord(id);
    if (o == nullptr) return;
    // Home and present city are written together so that the two agree; these are direct writes,
    // with no transfer rule called.
    o->cityId = static_cast<std::uint8_t>(city);
    o->presentCityId = static_cast<std::uint8_t>(city);
    o->locationKind = 0;
}

void OffStoryOfficerCity(const EventCommand& r, EventCommandScope&) { OffPlaceStoryOfficer(Word(r, 0), ResolveEventCity(Word(r, 1))); }
void OffStoryOfficerWith(const EventCommand& r, EventCommandScope& s) { OffPlaceStoryOfficer(Word(r, 0), OffHomeCity(OffAt(r, s, 1))); }

// The size is written by hand: raise it with every entry added. Too many entries do not compile,
// while too large a size leaves default entries at the end.
constexpr std::array<EventCommandHandlerEntry, 48> kOfficerHandlers{{
    {280, OffSwap},          {300, OffAbilityExp},    {330, OffIntimacy},        {340, OffPlayerTimer},
    {350, OffPlayerBehaviorKind}, {400, OffBehaviorKind}, {410, OffBehaviorEvent}, {420, OffPlayerBehaviorEvent},
    {520, OffBondWithPlayer}, {530, OffMeetPlayer},   {730, OffDies},            {750, OffCondition},
    {970, OffJoinCorps},     {980, OffJoinCorpsAtHome}, {990, OffMarry},         {1000, OffRank},
    {1010, OffGauge},        {1020, OffGaugeWithin},  {1030, OffRenown},         {1040, OffIntimacyBy},
    {1310, OffTransfer},     {1320, OffTransferTo},   {1330, OffFormerLord},     {1470, OffLeaveForce},
    {1490, OffCorpsLeader},  {1500, OffGovernor},     {1570, OffLeaveBehavior},  {1640, OffDiesBy},
    {1650, OffHidden},       {1860, OffGrudge},       {1870, OffGrudgeClear},    {1960, OffDismiss},
    {2000, OffFace},         {2040, OffCompanion},    {2180, OffBond},           {2190, OffJoinCityCorps},
    {2200, OffWordSent},     {2230, OffKnowForce},    {2350, OffClearStamps},    {2390, OffMerit},
    {2400, OffStoryOfficerCity}, {2410, OffStoryOfficerWith}, {2450, OffRecruit2450}, {2460, OffFoe},
    {2470, OffRecruit2470},  {2480, OffRecruit2480},  {2490, OffRecruit2490},    {2500, OffDiesWithSuccessor},
}};

}  // namespace

std::span<const EventCommandHandlerEntry> OfficerCommandHandlers() { return kOfficerHandlers; }
