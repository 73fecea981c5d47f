// The councils a computer force calls: the ruler's force council, a council for each corps and
// the corps leaders' councils of their cities. A council that nobody has to travel to is held at
// once; the others wait for their day in the evening pass.
#include "command/force_ai.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/field_operate.h"
#include "command/council_meeting.h"
#include "command/council_order_commands.h"
#include "command/force_ai_councils.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "rules/council_lists.h"
#include "rules/list_sort.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

// A set bit switches its pass off: each of the three passes returns at once when IsAiSwitchBitSet
// answers true.
constexpr int kSwitchForceCouncil = 17;
constexpr int kSwitchCorpsCouncil = 18;
constexpr int kSwitchCityCouncil = 19;
constexpr std::size_t kAttendees = 8;
constexpr int kInCity = 1;

// Gives -1 for no officer as well as for an officer without a letter, so callers can compare kinds
// without testing for null first.
int LetterKindOf(const CBushou* o) {
    const int letter = o == nullptr ? -1 : ReadRecordId(o->ninmujouId, CNinmujou::kCount);
    return letter < 0 ? -1 : GetGameData().ninmujous[static_cast<std::size_t>(letter)].letterKind;
}

// Unlike LetterKindOf this reads the record directly, so the officer must not be null.
bool HoldsLetter(const CBushou* o) { return ReadRecordId(o->ninmujouId, CNinmujou::kCount) >= 0; }

bool IsAtHome(const CBushou* o) { return o->GetPresentCityId() == o->GetCityId(); }

// Who comes first among the members when the player's officer is one of them: he himself, then
// the higher posts, the higher rank classes (a ruler's first), the greater abilities and the lower
// ids.
long long MemberKey(const CBushou* o) {
    // The key packs the criteria into one number, each weighted above the next. The player's 20
    // outweighs any post gap below 20. One post is worth 9 rank classes: post 11 with class 8
    // gives 10 * 9 - 8 = 82, still above post 12 with class 0 at 9 * 9 = 81. One class is worth
    // 400 ability points, and the id, subtracted last, only settles equal officers.
    const long long p = IsPlayerBushouRecord(o) ? 1 : 0;
    long long abilities = 0;
    for (int i = 0; i < 4; ++i) abilities += GetBushouEffectiveAbility(o, i, true);
    const long long post = ReadBushouPost(o);
    const long long rankClass = GetBushouKaikyuu(o);
    return (((20 * p - post + 21) * 9 - rankClass) * 400 + abilities + 1) * CBushou::kCount - o->id;
}

// The order is given as the player's council menu gives it; a council without travel is then held
// at once from its letter.
template <class Exec, class Fill>
void StartCouncil(int actor, const std::vector<CBushou*>& attendees, Fill fill) {
    // The parameter type comes from the order itself, so one template serves all three councils.
    // The fill callback sets the city or corps that differs between them, and has to run before
    // Refresh.
    decltype(Exec::param) candidate;
    candidate.Reset();
    candidate.actorId = actor;
    candidate.participants = attendees;
    fill(candidate);
    candidate.Refresh();
    Exec run;
    run.param = candidate;
    run.Init();
    // The days are read from the order's own copy after Run. Anything but 0 leaves the council
    // waiting, and a failed order ends here too.
    if (!run.Run() || run.param.days != 0) return;
    // The letter is looked up only now, because the passes pick a caller while he holds none.
    const CBushou* leader = FindBushou(actor);
    if (leader == nullptr) return;
    (void)RunHyoujouMeeting(ReadRecordId(leader->ninmujouId, CNinmujou::kCount));
}

// The ruler may call a council: he is a computer officer at home, free of letters, with a letter of
// his seat to give.
const CBushou* CouncilRuler(const CForce* force) {
    const CBushou* r = force == nullptr ? nullptr : FindBushou(force->GetRulerId());
    // The null test must stay first, since the letter and home tests read the record.
    if (r == nullptr || IsPlayerBushouRecord(r) || HoldsLetter(r) || !IsAtHome(r)) return nullptr;
    return FindBushouNinmujou(r->id) < 0 ? nullptr : r;
}

// All three conditions must hold. With due day 120, day 119 is too early; on day 120 a council is
// due only if the kind and the amount are both 0.
bool IsCouncilDue(int today, int dueDay, int kind, int daysLeft) { return today >= dueDay && kind == 0 && daysLeft == 0; }

void RunForceCouncil(const CForce* force, const std::vector<int>& threat) {
    if (IsAiSwitchBitSet(kSwitchForceCouncil)) return;
    const CBushou* r = CouncilRuler(force);
    if (r == nullptr) return;
    if (!IsCouncilDue(GetGameData().GetDayCount(), force->policyDueDay, force->policyKind, force->policyAmount)) return;
    // The ruler's home serves twice: attendees are judged by it, and it is the city of the
    // council.
    const int home = r->GetCityId();
    std::vector<CBushou*> members;
    ListSeiryokuHyoujouMembers(members, r->id);
    StartCouncil<CCmdHyoujouSeiryokuExec>(r->id, ChooseCouncilAttendees(members, home, threat),
                                          [home](CCmdHyoujouSeiryokuParam& p) { p.cityId = home; });
}

void RunCorpsCouncils(const CForce* force, const std::vector<CGundan*>& corpsOfForce, const std::vector<int>& threat) {
    if (IsAiSwitchBitSet(kSwitchCorpsCouncil)) return;
    const CBushou* r = CouncilRuler(force);
    if (r == nullptr) return;
    const int today = GetGameData().GetDayCount();
    const int playerCorps = GetPlayerGundanId();
    std::vector<CGundan*> kept;
    CGundan* held = nullptr;
    for (CGundan* g : corpsOfForce) {
        if (!IsCouncilDue(today, g->policyDueDay, g->policyKind, g->policyAmount)) continue;
        // The corps led by a ruler gets no corps council.
        if (IsBushouRuler(FindBushou(g->GetLeaderId()))) continue;
        if (g->id == playerCorps) {
            held = g;
        } else {
            kept.push_back(g);
        }
    }
    SortRecordList(kept, [](const CGundan* a, const CGundan* b) { return a->id < b->id; });
    // The player's corps goes last, after the others in id order: corps 3, 5 and 9 with the player
    // in 5 are handled as 3, 9, 5.
    if (held != nullptr) kept.push_back(held);
    for (const CGundan* g : kept) {
        // Stays empty for every corps but the player's, which leaves the choice of attendees to
        // the order.
        std::vector<CBushou*> attendees;
        if (g->id == playerCorps) {
            std::vector<CBushou*> members;
            ListGundanHyoujouMembers(members, r->id, g->id);
            attendees = ChooseCouncilAttendees(members, r->GetCityId(), threat);
        }
        const int corps = g->id;
        StartCouncil<CCmdHyoujouGundanExec>(r->id, attendees, [corps](CCmdHyoujouGundanParam& p) { p.gundanId = corps; });
    }
}

void RunCityCouncils(const CForce* force, const std::vector<int>& threat) {
    if (IsAiSwitchBitSet(kSwitchCityCouncil) || force == nullptr) return;
    // While the ruler leads a force council of his own, the city councils wait for it.
    if (LetterKindOf(FindBushou(force->GetRulerId())) == 40) return;
    CGame& game = GetGameData();
    const CBushou* player = GetPlayerBushou();
    const int playerCorps = GetPlayerGundanId();
    std::vector<const CBushou*> leaders;
    const CBushou* held = nullptr;
    for (const CBushou& o : game.bushous) {
        // The corps' force first: it passes over the officers of every other force at once.
        const CGundan* corps = FindGundan(ReadGundanId(o.gundanId));
        if (corps == nullptr || corps->forceId != force->id) continue;
        if (&o == player || HoldsLetter(&o) || !IsAtHome(&o) || !IsBushouGundanLeader(&o)) continue;
        // This leaves the whole pass, not just this officer: one eligible leader without a letter
        // to give means that no city council is called for the force, not even by leaders already
        // collected.
        if (FindBushouNinmujou(o.id) < 0) return;
        if (corps->id == playerCorps) {
            held = &o;
        } else {
            leaders.push_back(&o);
        }
    }
    if (held != nullptr) leaders.push_back(held);
    const int today = game.GetDayCount();
    // Without a player's officer in a force this is -1, which matches no city, so none is put
    // last.
    const int playerHome = player != nullptr && GetPlayerForceId() >= 0 ? player->GetCityId() : -1;
    for (const CBushou* leader : leaders) {
        const int home = leader->GetCityId();
        const CGundan* corps = FindGundan(ReadGundanId(leader->gundanId));
        if (corps == nullptr) continue;
        std::vector<CCity*> kept;
        CCity* heldCity = nullptr;
        for (const std::uint16_t id : corps->cityList) {
            CCity* c = FindCity(id);
            // A city whose governor is the corps leader himself needs no council between the two.
            if (c == nullptr || c->GetTaishuId() == leader->id) continue;
            if (!IsCouncilDue(today, c->policyDueDay, c->policyKind, c->policyAmount)) continue;
            if (c->id == playerHome) {
                heldCity = c;
            } else {
                kept.push_back(c);
            }
        }
        SortRecordList(kept, [](const CCity* a, const CCity* b) { return a->id < b->id; });
        // As with the corps, the player's home city comes after the others, which are in id order.
        if (heldCity != nullptr) kept.push_back(heldCity);
        for (const CCity* c : kept) {
            std::vector<CBushou*> members;
            ListToshiHyoujouMembers(members, leader->id, c->id);
            const int city = c->id;
            // Attendees are judged by the leader's home, not by the city the council is about; the
            // city only goes into the parameters.
            StartCouncil<CCmdHyoujouToshiExec>(leader->id, ChooseCouncilAttendees(members, home, threat),
                                               [city](CCmdHyoujouToshiParam& p) { p.cityId = city; });
        }
    }
}

}  // namespace

std::vector<CBushou*> ChooseCouncilAttendees(std::vector<CBushou*> members, int home, const std::vector<int>& threat) {
    // A city id outside the table counts as not threatened, so an officer without a valid city is
    // kept by this test.
    const auto threatened = [&threat](int city) {
        return city >= 0 && static_cast<std::size_t>(city) < threat.size() && threat[static_cast<std::size_t>(city)] != 0;
    };
    std::erase_if(members, [&](const CBushou* m) {
        const int kind = LetterKindOf(m);
        if (kind >= 30 && kind <= 35) return true;
        // Only other cities hold their officers back. With home 12, a member from threatened city
        // 15 is dropped, while one from city 12 stays even if 12 is threatened.
        return m->GetCityId() != home && threatened(m->GetCityId());
    });
    const CBushou* player = GetPlayerBushou();
    // Tested after the first removal, because the player's officer may himself have been dropped
    // by it.
    const bool playerIn = std::find(members.begin(), members.end(), player) != members.end();
    if (player != nullptr && playerIn && player->GetPresentCityId() == home &&
        (player->GetLocationKind() == kInCity || StrategyLoopEntryFlag != 0)) {
        // The player's officer is present at home here, so this removal cannot drop him.
        std::erase_if(members, [home](const CBushou* m) { return m->GetPresentCityId() != home; });
    }
    // An empty list is a valid answer and means that the order picks the attendees itself.
    if (player == nullptr || std::find(members.begin(), members.end(), player) == members.end()) return {};
    SortRecordList(members, [](const CBushou* a, const CBushou* b) { return MemberKey(a) > MemberKey(b); });
    // The cut must follow the sort, or high posts could be lost; the player's officer has the
    // highest key and so survives it.
    if (members.size() > kAttendees) members.resize(kAttendees);
    return members;
}

// The three handlers hand over the walk's own threat table, so one walk judges all its councils by
// the same threats.
void CForceAi::PlanHyoujouSeiryoku() { RunForceCouncil(force, cityThreat); }
void CForceAi::PlanHyoujouGundan() { RunCorpsCouncils(force, corps, cityThreat); }
void CForceAi::PlanHyoujouToshi() { RunCityCouncils(force, cityThreat); }
