#include "command/force_objectives.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/call_log.h"
#include "command/command_frame.h"
#include "command/council_sessions.h"
#include "command/council_meeting.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/council_orders.h"
#include "rules/force_relations.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "text/message_manager.h"
#include "turn/bushou_behavior.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr int kLastHour = 23;
constexpr int kDaysCap = 1080;

// Objective kinds of the city, corps and force records.
constexpr int kTakeCities = 1;
constexpr int kDevelopment = 2;
constexpr int kMilitary = 3;
constexpr int kTimeOnly = 4;

// The values the councils set targets for, as the pass sums them.
enum Value : std::size_t {
    kCommerce,
    kFarming,
    kCulture,
    kSupport,
    kTraining0,
    kTraining1,
    kTraining2,
    kValueCount,
};

using Values = std::array<int, kValueCount>;

Values CityValues(const CCity& city) {
    return {GetCityShougyou(&city), GetCityNougyou(&city),    GetCityBunka(&city),      GetCityMinshin(&city),
            GetCityJukuren(&city, 0), GetCityJukuren(&city, 1), GetCityJukuren(&city, 2)};
}

// One more day gone: 0 stays 0, more than the cap counts from the cap. True when none is left.
bool CountDown(std::uint16_t& daysLeft) {
    int d = std::min<int>(daysLeft, kDaysCap);
    if (d > 0) --d;
    daysLeft = static_cast<std::uint16_t>(d);
    return d == 0;
}

// A city taken means held by a friend: unowned or in hostile hands it is still to be taken.
bool IsStillToTake(int forceId, int cityId) {
    return AreForcesHostile(forceId, GetCityForceIdById(cityId), false, true);
}

// The development targets are the first three, commerce, farming and culture; the military ones
// the three trainings and then public support.
bool ReachesTargets(int kind, const Values& v, const std::array<int, 5>& t) {
    if (kind == kDevelopment) return v[kCommerce] >= t[0] && v[kFarming] >= t[1] && v[kCulture] >= t[2];
    return v[kTraining0] >= t[0] && v[kTraining1] >= t[1] && v[kTraining2] >= t[2] && v[kSupport] >= t[3];
}

template <class Record>
std::array<int, 5> Targets(const Record& r) {
    std::array<int, 5> t{};
    for (unsigned i = 0; i < t.size(); ++i) t[i] = r.GetPolicyTarget(i);
    return t;
}

// The working state of one evening's pass over the objectives.
class CObjectivePass {
public:
    void TallyValues();
    void CheckCityObjectives();
    void CheckGundanObjectives();
    void CheckForceObjectives();
    void ReportResults();

private:
    // The corps and force objectives share their checks; the sums and the lists differ.
    template <class Record>
    void CheckHolder(Record& r, int forceId, const Values& sums, std::vector<Record*>& reached,
                     std::vector<Record*>& taken, std::vector<Record*>& runOut);

    std::array<Values, CGundan::kCount> corpsSums_{};
    std::array<Values, CForce::kCount> forceSums_{};
    std::vector<CCity*> citiesReached_, citiesTaken_, citiesRunOut_;
    std::vector<CGundan*> corpsReached_, corpsRunOut_, corpsTaken_;
    std::vector<CForce*> forcesReached_, forcesTaken_, forcesRunOut_;
};

void CObjectivePass::TallyValues() {
    corpsSums_ = {};
    forceSums_ = {};
    citiesReached_.clear();
    citiesTaken_.clear();
    citiesRunOut_.clear();
    corpsReached_.clear();
    corpsRunOut_.clear();
    corpsTaken_.clear();
    forcesReached_.clear();
    forcesTaken_.clear();
    forcesRunOut_.clear();
    for (const CCity& city : GetGameData().cities) {
        const CGundan* corps = FindGundan(ReadGundanId(city.gundanId));
        if (corps == nullptr) continue;
        const Values v = CityValues(city);
        const int force = ReadForceId(corps->forceId);
        for (std::size_t i = 0; i < kValueCount; ++i) {
            corpsSums_[corps->id][i] += v[i];
            if (force >= 0) forceSums_[static_cast<std::size_t>(force)][i] += v[i];
        }
    }
}

void CObjectivePass::CheckCityObjectives() {
    for (CCity& city : GetGameData().cities) {
        if (!city.IsValid()) continue;
        const std::array<int, 5> t = Targets(city);
        switch (city.policyKind) {
            case kTakeCities:
                if (t[0] < 0 || t[0] >= CCity::kCount || !IsStillToTake(GetCityForceId(&city), t[0])) {
                    citiesTaken_.push_back(&city);
                } else if (CountDown(city.policyAmount)) {
                    citiesRunOut_.push_back(&city);
                }
                break;
            case kDevelopment:
            case kMilitary:
                if (ReachesTargets(city.policyKind, CityValues(city), t)) {
                    citiesReached_.push_back(&city);
                } else if (CountDown(city.policyAmount)) {
                    citiesRunOut_.push_back(&city);
                }
                break;
            default: break;
        }
    }
}

template <class Record>
void CObjectivePass::CheckHolder(Record& r, int forceId, const Values& sums, std::vector<Record*>& reached,
                                 std::vector<Record*>& taken, std::vector<Record*>& runOut) {
    const std::array<int, 5> t = Targets(r);
    switch (r.policyKind) {
        case kTakeCities: {
            const bool left = std::any_of(t.begin(), t.end(), [forceId](int c) {
                return c >= 0 && c < CCity::kCount && IsStillToTake(forceId, c);
            });
            if (!left) {
                taken.push_back(&r);
            } else if (CountDown(r.policyAmount)) {
                runOut.push_back(&r);
            }
            break;
        }
        case kDevelopment:
        case kMilitary:
            if (ReachesTargets(r.policyKind, sums, t)) {
                reached.push_back(&r);
            } else if (CountDown(r.policyAmount)) {
                runOut.push_back(&r);
            }
            break;
        case kTimeOnly:
            if (CountDown(r.policyAmount)) runOut.push_back(&r);
            break;
        default: break;
    }
}

void CObjectivePass::CheckGundanObjectives() {
    for (CGundan& corps : GetGameData().gundans) {
        const int force = ReadForceId(corps.forceId);
        if (!corps.IsValid() || force < 0) continue;
        CheckHolder(corps, force, corpsSums_[corps.id], corpsReached_, corpsTaken_, corpsRunOut_);
    }
}

void CObjectivePass::CheckForceObjectives() {
    for (CForce& force : GetGameData().forces) {
        if (!force.IsValid()) continue;
        CheckHolder(force, force.id, forceSums_[force.id], forcesReached_, forcesTaken_, forcesRunOut_);
    }
}

void CObjectivePass::ReportResults() {
    const CBushou* player = GetPlayerBushou();
    const CGundan* playerCorps = player == nullptr ? nullptr : FindGundan(ReadGundanId(player->gundanId));
    const int playerForce = playerCorps == nullptr ? -1 : ReadForceId(playerCorps->forceId);
    // A city concerns him when he lives there or leads its corps; a corps when he serves in it or
    // rules its force; a force when it is his.
    const auto cityFlag = [&](const CCity* c) {
        if (playerCorps == nullptr) return false;
        return player->GetCityId() == c->id || (IsBushouGundanLeader(player) && c->gundanId == playerCorps->id);
    };
    const auto corpsFlag = [&](const CGundan* g) {
        if (playerCorps == nullptr) return false;
        return g->id == playerCorps->id || (IsBushouRuler(player) && ReadForceId(g->forceId) == playerForce);
    };
    const auto forceFlag = [&](const CForce* f) { return playerForce >= 0 && f->id == playerForce; };

    for (CCity* c : citiesReached_) FinishCityOrder(c, kOrderAchieved, cityFlag(c));
    for (CCity* c : citiesTaken_) FinishCityOrder(c, kOrderWithdrawn, cityFlag(c));
    for (CCity* c : citiesRunOut_) FinishCityOrder(c, kOrderFailed, cityFlag(c));
    for (CGundan* g : corpsReached_) FinishGundanOrder(g, kOrderAchieved, corpsFlag(g));
    for (CGundan* g : corpsTaken_) FinishGundanOrder(g, kOrderWithdrawn, corpsFlag(g));
    for (CGundan* g : corpsRunOut_) FinishGundanOrder(g, kOrderFailed, corpsFlag(g));
    for (CForce* f : forcesReached_) FinishForceOrder(f, kOrderAchieved, forceFlag(f));
    for (CForce* f : forcesTaken_) FinishForceOrder(f, kOrderWithdrawn, forceFlag(f));
    for (CForce* f : forcesRunOut_) FinishForceOrder(f, kOrderFailed, forceFlag(f));
}

// ---------------------------------------------------------------------------------------------
// The councils of the evening

constexpr int kForceCouncil = 40;
constexpr int kCityCouncil = 42;
constexpr int kLetterBlocks = 351;
constexpr int kMsgCouncilSoon = 10316;
constexpr int kMsgCouncilToday = 10318;
constexpr int kMsgAttendAsk = 10319;
constexpr int kScreenModeCouncil = 13;
// The council letter's fourth target word is set once the player has been told of it.
constexpr int kToldWord = 3;

bool IsCouncilLetter(const CNinmujou& n) { return n.letterKind >= kForceCouncil && n.letterKind <= kCityCouncil; }

// Officer 971 speaks to the player's officer; the slots after the two officers are the message's.
void TellPlayer(int messageId, int city, int number) {
    CMessageManager& args = GetMessageManager();
    args.ClearArgs();
    args.SetBushouArgs(kMessengerBushou, GetPlayerBushouId(), -1, -1, -1);
    if (city >= 0) args.SetCityArg(city, 0);
    args.SetNumberArg(number, 0);
    SayCommandMessage(kMessengerBushou, messageId);
    CloseCommandMessages();
}

// The council of today in the city he stands in: whether he goes to it himself.
bool PlayerChoosesToAttend(const CBushou& player) {
    TellPlayer(kMsgCouncilToday, -1, 0);
    GetMessageManager().SetNumberArg(player.behaviorId, 0);
    if (!RunYesNoBox(GetMessage(static_cast<std::uint32_t>(kMsgAttendAsk)), true)) return false;
    if (player.behaviorId >= 0) EndBushouBehavior(player.behaviorId);
    GetStrategyWinMgr().pendingMode = kScreenModeCouncil;
    return true;
}

struct SQueuedCouncil {
    int letter;
    int priority;
};

// Whether the letter's council is held tonight, and with which priority.
bool ShouldHold(CNinmujou& n, int today, int* priority) {
    const int city = n.GetTargetWord(0);
    const int day = n.GetLetterValue();
    const CBushou* player = GetPlayerBushou();
    bool allPresent = true;
    bool withPlayer = false;
    bool attends = false;
    for (int i = 0; i < CNinmujou::kSlotCount; ++i) {
        const CBushou* m = FindBushou(n.GetBushouId(i));
        if (m == nullptr) break;
        if (m == player) {
            withPlayer = true;
            if (today == day) {
                n.SetTargetWord(kToldWord, 1);
                if (m->GetPresentCityId() == city) attends = PlayerChoosesToAttend(*m) || attends;
            }
        }
        if (m->GetPresentCityId() != city) allPresent = false;
    }
    if (allPresent && withPlayer && n.GetTargetWord(kToldWord) == 0) {
        TellPlayer(kMsgCouncilSoon, city, day - today);
        n.SetTargetWord(kToldWord, 1);
    }
    if (today < day && !(allPresent && !withPlayer)) return false;
    if (attends) return false;
    const int k = kCityCouncil - n.letterKind;
    *priority = 2 * k + (withPlayer ? 1 : 0);
    return true;
}

}  // namespace

void RunObjectivePass() {
    RecordCall("RunObjectivePass");
    CObjectivePass pass;
    pass.TallyValues();
    pass.CheckCityObjectives();
    pass.CheckGundanObjectives();
    pass.CheckForceObjectives();
    pass.ReportResults();
}

std::vector<int> QueueEveningCouncils() {
    CGame& game = GetGameData();
    const int today = game.GetDayCount();
    std::vector<SQueuedCouncil> queue;
    for (int c = 0; c < kLetterBlocks; ++c) {
        for (const int id : {9 * c, 9 * c + 1}) {
            CNinmujou& n = game.ninmujous[static_cast<std::size_t>(id)];
            int priority = 0;
            if (!IsCouncilLetter(n) || !ShouldHold(n, today, &priority)) continue;
            // Before the first of lower priority: equal ones keep the order of their letters.
            const auto at = std::find_if(queue.begin(), queue.end(),
                                         [priority](const SQueuedCouncil& q) { return q.priority < priority; });
            queue.insert(at, {id, priority});
        }
    }
    std::vector<int> letters;
    letters.reserve(queue.size());
    for (const SQueuedCouncil& q : queue) letters.push_back(q.letter);
    return letters;
}

void RunCouncilSessions() {
    RecordCall("RunCouncilSessions");
    if (GetGameData().state.hour != kLastHour) return;
    for (const int letter : QueueEveningCouncils()) (void)RunHyoujouMeeting(letter);
}
