/*
 * Maps an officer's post to a block of nine mission letters and decides from that who can receive
 * a letter, take a mission or speak for a command. Posts 0-3 belong to the force, 4-7 to the corps
 * and 8-11 to the city, headed by 0, 4 and 8; post 12 follows its city's governor. Command level
 * picks the block and seat kind the positions in it. The receive check and the candidate list
 * build on the first free letter found there, read afresh from the game records.
 */
#include "rules/ninmujou_posts.h"

#include <algorithm>
#include <cstddef>

#include "battle/war_mode.h"
#include "command/visit_actions.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_merit.h"
#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "rules/naisei_mokuhyou.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "screens/plate_support.h"
#include "ui/computer_control.h"

namespace {

// City blocks start at letter 0, force blocks at 540, corps blocks at 1080. Each gap holds 60
// blocks of nine, so city and force ids must stay below 60 or the ranges overlap.
constexpr int kBlock = 9;
constexpr int kForceBlockStart = 540;
constexpr int kGundanBlockStart = 1080;
constexpr int kLetterKinds = 60;
constexpr int kAbleAbility = 90;
constexpr int kSeatHead = 0;
constexpr int kSeatPost12 = 1;
constexpr int kSeatFirst = 2;
constexpr int kSeatSecond = 3;
constexpr int kSeatThird = 4;
constexpr int kPost12 = 12;
constexpr int kMsgLocked = 12528;
constexpr int kMsgNoItem = 12123;
constexpr int kItemNotOffered = 23;
constexpr int kWaitPeriod = 65535;
constexpr int kWaitDraw = 30;

CBushou* Officer(int id) { return FindBushou(id); }

int Post(int id) { return ReadBushouPost(Officer(id)); }

bool IsHeadPost(int post) { return post == 0 || post == 4 || post == 8; }

// The seat kind that owns position p of a block.
int PositionSeatKind(int p) {
    static constexpr int kSeats[kBlock] = {kSeatHead, kSeatHead, kSeatPost12, kSeatFirst, kSeatFirst,
                                           kSeatSecond, kSeatSecond, kSeatThird, kSeatThird};
    return p >= 0 && p < kBlock ? kSeats[p] : -1;
}

bool IsLetterFree(int letter) {
    const CGame& game = GetGameData();
    // The cast turns a negative id into a huge one, so one test guards the array at both ends. A
    // kind of 60 or more marks the letter as free.
    return static_cast<unsigned>(letter) < CNinmujou::kCount &&
           game.ninmujous[static_cast<std::size_t>(letter)].letterKind >= kLetterKinds;
}

int HomeCityGovernor(const CBushou* officer) {
    const CCity* city = FindBushouHomeCity(officer);
    return city == nullptr ? -1 : ReadBushouId(city->taishuId);
}

int ForceRulerOf(const CBushou* officer) {
    const CForce* force = FindBushouForce(officer);
    return force == nullptr ? -1 : force->GetRulerId();
}

int CorpsLeaderOf(const CBushou* officer) {
    const CGundan* corps = FindBushouGundan(officer);
    return corps == nullptr ? -1 : corps->GetLeaderId();
}

bool PlayerBattleRunning() { return IsWarRunning(); }

// Families a post may take letters of (bit f for family f).
unsigned AllowedFamilies(int post) {
    // 0x1F is families 0-4, 0x01 family 0, 0x12 families 1 and 4, 0x17 all but family 3. Post 12
    // gets no family, so the candidate searches pass it over.
    switch (post) {
        case 0:
        case 1:
            return 0x1F;
        case 2:
        case 6:
        case 10:
            return 0x01;
        case 3:
        case 7:
        case 11:
            return 0x12;
        case 4:
        case 5:
        case 8:
        case 9:
            return 0x17;
        default:
            return 0;
    }
}

bool PostTakesFamily(int post, int letterKind) {
    return (AllowedFamilies(post) >> GetNinmujouFamily(letterKind) & 1) != 0;
}

bool ListHolds(const std::vector<CBushou*>& list, int id) {
    return id >= 0 && std::any_of(list.begin(), list.end(), [id](const CBushou* o) { return ReadOwnBushouId(o) == id; });
}

// The seat (0-2) a command's family looks at first: the second key retainer for family 0, the
// third for family 1, else the first.
int MatchingSeat(int family) { return family == 0 ? 1 : family == 1 ? 2 : 0; }

// The unit an officer heads: its head post and its three key-retainer ids.
struct HeadedUnit {
    bool heads = false;
    std::array<int, 3> juushin{-1, -1, -1};
};

// An officer can head several units, so the widest is tried first. A ruler whose force is not
// found heads nothing here; his corps and city are not tried.
HeadedUnit UnitHeadedBy(const CBushou* officer) {
    HeadedUnit u;
    if (officer == nullptr) return u;
    if (IsBushouRuler(officer)) {
        if (const CForce* f = FindBushouForce(officer)) {
            u.heads = true;
            for (std::size_t i = 0; i < 3; ++i) u.juushin[i] = ReadBushouId(f->juushinId[i]);
        }
    } else if (IsBushouGundanLeader(officer)) {
        if (const CGundan* k = FindBushouGundan(officer)) {
            u.heads = true;
            for (std::size_t i = 0; i < 3; ++i) u.juushin[i] = ReadBushouId(k->juushinId[i]);
        }
    } else if (IsBushouTaishu(officer)) {
        if (const CCity* c = FindBushouHomeCity(officer)) {
            u.heads = true;
            for (std::size_t i = 0; i < 3; ++i) u.juushin[i] = ReadBushouId(c->juushinId[i]);
        }
    }
    return u;
}

}  // namespace

// Posts 0-3 look up the force's ruler, 4-7 the corps leader, 8-12 the governor of the home city. A
// head is looked up in his own unit, not the one above; forceRuler ignores the post and goes to
// the ruler. Returns -1 if nobody is found.
int GetBushouSuperiorId(int officerId, bool forceRuler) {
    const CBushou* officer = Officer(officerId);
    if (officer == nullptr) return -1;
    int superior = -1;
    if (forceRuler) {
        superior = ForceRulerOf(officer);
    } else {
        const int post = ReadBushouPost(officer);
        if (post >= 0 && post <= 3) superior = ForceRulerOf(officer);
        else if (post >= 4 && post <= 7) superior = CorpsLeaderOf(officer);
        else if (post >= 8 && post <= kPost12) superior = HomeCityGovernor(officer);
    }
    superior = ReadRecordId(superior, CBushou::kCount);
    // While a battle runs the deputy answers in the player's place; without a deputy the player's
    // id stands.
    if (superior >= 0 && superior == GetPlayerBushouId() && PlayerBattleRunning()) {
        const int deputy = GetDeputyBushouId();
        if (deputy >= 0) return deputy;
    }
    return superior;
}

// Post 12 borrows its level from the home city's governor: force if he leads both corps and force,
// corps if he leads just the corps, otherwise city.
int GetBushouCommandLevel(int officerId) {
    const CBushou* officer = Officer(officerId);
    const int post = ReadBushouPost(officer);
    if (post < 0) return kCommandLevelNone;
    if (post <= 3) return kCommandLevelForce;
    if (post <= 7) return kCommandLevelGundan;
    if (post <= 11) return kCommandLevelCity;
    if (post != kPost12) return kCommandLevelNone;
    if (FindBushouHomeCity(officer) == nullptr) return kCommandLevelNone;
    const int governor = HomeCityGovernor(officer);
    // Both lookups give -1 when nobody is found, so without the governor >= 0 test two missing
    // officers would match.
    const bool leadsCorps = governor >= 0 && governor == CorpsLeaderOf(officer);
    if (leadsCorps && governor == ForceRulerOf(officer)) return kCommandLevelForce;
    return leadsCorps ? kCommandLevelGundan : kCommandLevelCity;
}

int GetPostSeatKind(int post) {
    if (post < 0 || post > kPost12) return -1;
    // 12 must be caught before the modulo, since 12 % 4 is 0 and would read as a head. Post 7
    // gives 2 + 3 - 1 = 4, the third seat.
    if (post == kPost12) return kSeatPost12;
    return post % 4 == 0 ? kSeatHead : kSeatFirst + post % 4 - 1;
}

// With type -1 the result, 1 or 2, is how many of a seat's positions ListBushouFreeNinmujou may
// offer. Heads get 2 outright; key retainers need 90 in the ability tied to their seat.
int GetBushouRoleClass(int officerId, int type) {
    const CBushou* officer = Officer(officerId);
    if (officer == nullptr) return 1;
    const auto byAbility = [officer](int ability) {
        return GetBushouEffectiveAbility(officer, ability, true) >= kAbleAbility ? 2 : 1;
    };
    switch (type) {
        case 0:
            return byAbility(2);
        case 1:
            return byAbility(3);
        case 2:
            return byAbility(0);
        case -1:
            switch (GetPostSeatKind(ReadBushouPost(officer))) {
                case kSeatHead:
                    return 2;
                case kSeatFirst:
                    return byAbility(2);
                case kSeatSecond:
                    return byAbility(3);
                case kSeatThird:
                    return byAbility(0);
                default:
                    return 1;
            }
        default:
            return 1;
    }
}

// Force 2, position 3 gives 540 + 2 * 9 + 3 = 561; city 5, position 2 gives 47. Officers of the
// same level and unit share a block, so two of them can be led to the same letter.
int GetBushouNinmujouSlot(int officerId, int position) {
    const CBushou* officer = Officer(officerId);
    if (officer == nullptr || position < 0 || position >= kBlock) return -1;
    switch (GetBushouCommandLevel(officerId)) {
        case kCommandLevelForce: {
            const int force = GetBushouForceId(officer);
            return force < 0 ? -1 : kForceBlockStart + force * kBlock + position;
        }
        case kCommandLevelGundan: {
            const int corps = ReadGundanId(officer->gundanId);
            return corps < 0 ? -1 : kGundanBlockStart + corps * kBlock + position;
        }
        case kCommandLevelCity: {
            const int city = ReadCityId(officer->cityId);
            return city < 0 ? -1 : city * kBlock + position;
        }
        default:
            return -1;
    }
}

bool ListBushouFreeNinmujou(int officerId, std::vector<int>& letters) {
    letters.clear();
    const CBushou* officer = Officer(officerId);
    if (officer == nullptr) return false;
    const int seat = GetPostSeatKind(ReadBushouPost(officer));
    const int roleClass = GetBushouRoleClass(officerId, -1);
    int counted = 0;
    for (int p = 0; p < kBlock; ++p) {
        const int letter = GetBushouNinmujouSlot(officerId, p);
        if (letter < 0 || seat < 0 || PositionSeatKind(p) != seat) continue;
        // Positions are counted whether free or not, so a letter in use still takes up the
        // allowance. With role class 1 and position 3 in use, position 4 is not offered.
        ++counted;
        if (counted <= roleClass && IsLetterFree(letter)) letters.push_back(letter);
    }
    return !letters.empty();
}

int FindBushouNinmujou(int officerId) {
    if (Officer(officerId) == nullptr) return -1;
    std::vector<int> letters;
    const int player = GetPlayerBushouId();
    // During a battle the deputy draws on the player's letters first and falls back to his own if
    // none is free.
    if (officerId == GetDeputyBushouId() && PlayerBattleRunning() && player >= 0 && player != officerId) {
        if (ListBushouFreeNinmujou(player, letters)) return letters.front();
    }
    return ListBushouFreeNinmujou(officerId, letters) ? letters.front() : -1;
}

bool CanBushouReceiveNinmujou(int officerId) {
    const CBushou* officer = Officer(officerId);
    if (officer == nullptr || IsPlayerBushouRecord(officer) || GetBushouForceId(officer) < 0) return false;
    const int letter = FindBushouNinmujou(officerId);
    if (letter < 0) return false;
    const int post = ReadBushouPost(officer);
    const int player = GetPlayerBushouId();
    // The wait between letters binds non-heads whose superior is the player. While a deputy stands
    // in during a battle, the superior reads as the deputy and the wait does not apply. Slots 0-2
    // are the key retainers, 3 is post 12; post 6 uses 6 % 4 - 1 = 1.
    if (!IsHeadPost(post) && player >= 0 && GetBushouSuperiorId(officerId, false) == player) {
        int seat = -1;
        if (post == kPost12) seat = 3;
        else if (post >= 1 && post <= 11 && post % 4 != 0) seat = post % 4 - 1;
        if (seat >= 0 && GetPlayerNextLetterDay(seat) > GetGameData().GetDayCount()) return false;
    }
    if (!IsBushouAvailableForOrders(officerId)) return false;
    if (post == kPost12) {
        const int home = ReadCityId(officer->cityId);
        if (home < 0 || officer->GetPresentCityId() != home) return false;
        // Post 12 officers of one block share position 2, so an officer could be led to the very
        // letter the player would get; the player keeps it.
        if (player >= 0 && letter == FindBushouNinmujou(player)) return false;
    }
    return true;
}

bool IsBushouAvailableForOrders(int officerId) {
    const CBushou* officer = Officer(officerId);
    if (officer == nullptr) return false;
    // Holding a letter blocks post 12 alone; other posts pass whatever they hold. The cast makes
    // -1 read as 65535, out of range and so no letter.
    return !(ReadBushouPost(officer) == kPost12 &&
             static_cast<std::uint16_t>(officer->ninmujouId) < CNinmujou::kCount);
}

// With anyButRuler set, post 0 gives 1 and every other value gives 0, even an invalid one. Without
// it 0, 4 and 8 give 1, and a post outside 0-12 gives -1, which a plain truth test would take for
// yes.
int IsBushouHeadPost(int officerId, bool anyButRuler) {
    const int post = Post(officerId);
    if (anyButRuler && post != 0) return 0;
    if (post < 0 || post > kPost12) return -1;
    return IsHeadPost(post) ? 1 : 0;
}

// Reason 2 means the objective forbids the kind, 1 that the player's next mission day has not
// come; an invalid officer or kind leaves -1. The objective is tested first, so 2 wins when both
// apply.
bool CanBushouTakeNinmu(int* reason, int officerId, int letterKind, int value) {
    if (reason != nullptr) *reason = -1;
    if (Officer(officerId) == nullptr || static_cast<unsigned>(letterKind) >= kLetterKinds) return false;
    const bool isPlayer = officerId == GetPlayerBushouId();
    if (isPlayer && IsFreeMissionOn()) return true;
    if (letterKind <= 2 || letterKind == 11 || letterKind == 12) {
        int objectiveReason = -1;
        if (!CanDoNaiseiUnderMokuhyou(&objectiveReason, officerId, letterKind, value)) {
            if (reason != nullptr) *reason = 2;
            return false;
        }
    }
    if (isPlayer && GetGameData().GetDayCount() < GetPlayerNextMissionDay()) {
        if (reason != nullptr) *reason = 1;
        return false;
    }
    return true;
}

// Officers count as together only when one of them is the player and both are in the same valid
// city. A pair without the player is apart even in one city.
bool AreBushouApart(int a, int b) {
    const CBushou* pa = Officer(a);
    const CBushou* pb = Officer(b);
    if (pa == nullptr || pb == nullptr) return true;
    if (!IsPlayerBushouRecord(pa) && !IsPlayerBushouRecord(pb)) return true;
    const int city = pa->GetPresentCityId();
    return !(city >= 0 && city < CCity::kCount && city == pb->GetPresentCityId());
}

bool AreBushouIdsValid(int a, int b) {
    return static_cast<unsigned>(a) < CBushou::kCount && static_cast<unsigned>(b) < CBushou::kCount;
}

int GetNinmujouFamily(int letterKind) {
    // Negative kinds are caught first because -5 / 10 is 0 and would land in family 0. Otherwise
    // the tens digit decides, capped at 4: 12 gives 1, 57 gives 4.
    if (letterKind < 0) return 4;
    return letterKind >= 40 ? 4 : letterKind / 10;
}

void RewardNinmujouAssignee(int letterId, int result, int merit) {
    if (static_cast<unsigned>(letterId) >= CNinmujou::kCount || (result != 1 && result != 2)) return;
    const int assignee = GetGameData().ninmujous[static_cast<std::size_t>(letterId)].GetBushouId(0);
    const CBushou* officer = Officer(assignee);
    if (officer == nullptr || IsBushouRuler(officer)) return;
    // The carrier gets half, rounded toward zero: 75 * 50 / 100 is 37. Dividing before multiplying
    // would give 0.
    GiveBushouKouseki(assignee, merit * 50 / 100, 0);
}

void GiveBushouKouseki(int officerId, int merit, int option) {
    AddBushouKouseki(Officer(officerId), merit, option != 0, true, true, true, true);
}

// Fills the list with pointers into the live game records, in record order. The player is left
// out, as CanBushouReceiveNinmujou refuses him.
void ListNinmujouCandidates(std::vector<CBushou*>& list, int forceId, int letterKind) {
    list.clear();
    if (ReadRecordId(forceId, CForce::kCount) < 0) return;
    CGame& game = GetGameData();
    for (CBushou& officer : game.bushous) {
        const int id = ReadOwnBushouId(&officer);
        if (id < 0 || GetBushouForceId(&officer) != forceId) continue;
        if (!PostTakesFamily(ReadBushouPost(&officer), letterKind)) continue;
        if (CanBushouReceiveNinmujou(id)) list.push_back(&officer);
    }
}

// Unlike ListNinmujouCandidates, this looks at neither free letters nor waits, and the player or
// the asking officer himself can be chosen.
int FindBestNinmujouCandidate(int officerId, int letterKind) {
    const CBushou* officer = Officer(officerId);
    if (officer == nullptr) return -1;
    const int force = GetBushouForceId(officer);
    if (force < 0) return -1;
    const int home = ReadCityId(officer->cityId);
    long long best = -1;
    int bestId = -1;
    for (const CBushou& other : GetGameData().bushous) {
        const int id = ReadOwnBushouId(&other);
        if (id < 0 || GetBushouForceId(&other) != force) continue;
        const int post = ReadBushouPost(&other);
        if (!PostTakesFamily(post, letterKind)) continue;
        if (!(post >= 0 && post <= 7) && !(home >= 0 && ReadCityId(other.cityId) == home)) continue;
        // A point of ability weighs 2600, a lower id breaks ties, and the player is worth 1300
        // ids. At ability 80 the player with id 500 scores 210100 and beats another officer with
        // id 100, who scores 209200.
        long long score = static_cast<long long>(GetBushouEffectiveAbility(&other, 2, true)) * 2600 + 2600 - id;
        if (!IsPlayerBushouRecord(&other)) score -= 1300;
        if (score > best) {
            best = score;
            bestId = id;
        }
    }
    return bestId;
}

int GetBushouAbilityFloor60(int officerId) {
    const CBushou* officer = Officer(officerId);
    if (officer == nullptr) return 60;
    return std::max(60, GetBushouEffectiveAbility(officer, 2, true));
}

// The wait is a threshold on the game's day count, not time since the force last acted. Kinds
// outside the table return true at once. A missing force or ruler returns false with daysLeft 0,
// so 0 alone does not mean ready.
bool IsForceAiWaitOver(int forceId, int actionKind, int* daysLeft) {
    if (daysLeft != nullptr) *daysLeft = 0;
    const CForce* force = FindForce(forceId);
    if (force == nullptr || FindBushou(force->GetRulerId()) == nullptr) return false;
    struct Row {
        int kinds[4];
        int days[3];
    };
    static constexpr Row kRows[] = {
        {{80, -1, -1, -1}, {270, 180, 90}},
        {{6, 12, -1, -1}, {180, 120, 60}},
        {{9, -1, -1, -1}, {180, 90, 0}},
        {{20, 24, 25, 27}, {180, 180, 180}},
    };
    const Row* row = nullptr;
    for (const Row& r : kRows)
        if (std::find(std::begin(r.kinds), std::end(r.kinds), actionKind) != std::end(r.kinds)) row = &r;
    // The negative test is needed because an actionKind of -1 would match the -1 that pads the
    // rows.
    if (row == nullptr || actionKind < 0) return true;
    int threshold = row->days[GetGameLevel()];
    const int level = GetForceAiLevel(force);
    // Each AI level below 3 adds 30 days: kind 6 at game level 1 and AI level 1 waits 120 + 60 =
    // 180 before the draw is added.
    if (level <= 3) threshold += 30 * (3 - level);
    threshold += SeededRandom(kWaitDraw, kWaitPeriod, forceId, 0, 0, 0, 0);
    const int today = GetGameData().GetDayCount();
    if (daysLeft != nullptr) *daysLeft = std::max(0, threshold - today);
    return today >= threshold;
}

// Several modes can fit at once, so the order of the tests decides: computer control, the
// key-retainer match, the player among the executors, e, then how a and b compare with d.
int GetCommandParamMode(int a, int b, int d, const std::vector<CBushou*>& executors, bool e, int commandKind) {
    if (IsComputerControlOn()) return 2;
    const int g = GetNinmujouFamily(commandKind);
    const CBushou* pa = Officer(a);
    const CBushou* pb = Officer(b);
    const CBushou* pd = Officer(d);
    if (a != d && pa != nullptr && pb != nullptr && pd != nullptr) {
        const int dHome = ReadCityId(pd->cityId);
        // Mode 0 needs b and d to share a home city and both be there now, with d in the seat a's
        // unit gives the command's family. For kind 2, family 0, that is juushinId[1].
        if (dHome >= 0 && ReadCityId(pb->cityId) == dHome && pd->GetPresentCityId() == dHome &&
            pb->GetPresentCityId() == dHome) {
            const std::size_t seat = static_cast<std::size_t>(MatchingSeat(g));
            bool matches = false;
            if (IsBushouRuler(pa)) {
                const CForce* f = FindBushouForce(pa);
                matches = f != nullptr && ReadBushouId(f->juushinId[seat]) == d;
            } else if (IsBushouGundanLeader(pa)) {
                const CGundan* k = FindBushouGundan(pa);
                matches = k != nullptr && ReadBushouId(k->juushinId[seat]) == d;
            } else if (IsBushouTaishu(pa)) {
                const CCity* c = FindBushouHomeCity(pa);
                matches = c != nullptr && ReadBushouId(c->juushinId[seat]) == d;
            }
            if (matches) return 0;
        }
    }
    const int player = GetPlayerBushouId();
    const bool listHasPlayer = ListHolds(executors, player);
    if (a != d && listHasPlayer) return 4;
    if (e) return b == d ? 1 : a == d ? 3 : 2;
    if (a == d) {
        if (executors.empty()) return 8;
        return listHasPlayer ? 7 : 6;
    }
    if (b == d) return 7;
    if (listHasPlayer) return 7;
    return executors.empty() ? 7 : 5;
}

// Appends without clearing, the officer first. His key retainers join only when together is set
// and he heads a unit.
void ListCommandParticipants(std::vector<CBushou*>& list, int officerId, bool together, int commandKind, int other) {
    CBushou* officer = Officer(officerId);
    if (officer == nullptr) return;
    list.push_back(officer);
    if (!together) return;
    const HeadedUnit unit = UnitHeadedBy(officer);
    if (!unit.heads) return;
    const int g = GetNinmujouFamily(commandKind);
    // For families 2 and 3 both entries are the first key retainer, so he can appear twice;
    // picking by best ability and lowest id is unaffected.
    const int second = g == 0 ? unit.juushin[1] : g == 1 ? unit.juushin[2] : g == 4 ? other : unit.juushin[0];
    for (const int id : {unit.juushin[0], second}) {
        CBushou* o = Officer(id);
        if (o != nullptr && HaveNonzeroHomeCities(id, other)) list.push_back(o);
    }
}

// Situations 0, 4 and 7 give the player and those above 8 give b. Otherwise the highest ability 2
// speaks, from a's side for 3 and 6 and from b's for the rest. On a tie the player wins, then the
// lowest id.
int ChooseSpeakingBushou(int a, int b, int commandKind, int situation) {
    if (situation == 0 || situation == 4 || situation == 7) return GetPlayerBushouId();
    if (situation > 8) return b;
    std::vector<CBushou*> list;
    const bool together = !AreBushouApart(a, b);
    if (situation == 3 || situation == 6) ListCommandParticipants(list, a, together, commandKind, b);
    else ListCommandParticipants(list, b, together, commandKind, a);
    if (list.empty()) return b;
    int best = -1;
    for (const CBushou* o : list) best = std::max(best, GetBushouEffectiveAbility(o, 2, true));
    int chosen = -1;
    for (const CBushou* o : list) {
        if (GetBushouEffectiveAbility(o, 2, true) != best) continue;
        const int id = ReadOwnBushouId(o);
        if (IsPlayerBushouRecord(o)) return id;
        if (chosen < 0 || id < chosen) chosen = id;
    }
    return chosen;
}

// One held item of an allowed kind is enough. The no-item message also covers a player in the
// wrong kind of place or past the gift stage. Without a player record, reason is left untouched.
bool CanOfferItemOnVisit(int* reason) {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return false;
    if (reason != nullptr) *reason = -1;
    if (IsCommandLocked(7, 5)) {
        if (reason != nullptr) *reason = kMsgLocked;
        return false;
    }
    const int playerId = ReadOwnBushouId(player);
    if (player->GetLocationKind() == 2 && !IsHoumonGiftEnded()) {
        for (const CItem& item : GetGameData().items) {
            if (item.id >= CItem::kCount || item.GetOwnerId() != playerId) continue;
            if (item.holdState == 1 && item.itemKind != kItemNotOffered) return true;
        }
    }
    if (reason != nullptr) *reason = kMsgNoItem;
    return false;
}

namespace {

constexpr int kForceAiLevelMax = 3;

}  // namespace

// The player's force gets 3, and so does any valid force once two or fewer still have a ruler.
// Otherwise the ruler's profileCodeE is the level; a value above 3 or a missing ruler gives 0,
// which means the longest waits in IsForceAiWaitOver.
int GetForceAiLevel(const CForce* force) {
    if (force == nullptr || force->id >= CForce::kCount) return 0;
    const CGame& game = GetGameData();
    int remaining = 0;
    for (const CForce& f : game.forces)
        if (f.HasRuler()) ++remaining;
    if (remaining <= 2 || force->id == GetPlayerForceId()) return kForceAiLevelMax;
    const CBushou* ruler = FindBushou(force->GetRulerId());
    return ruler != nullptr && ruler->profileCodeE <= kForceAiLevelMax ? ruler->profileCodeE : 0;
}
