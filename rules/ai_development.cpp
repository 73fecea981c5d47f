/*
 * Decides for computer forces whether a city's commerce, agriculture, culture, public support or
 * training should be raised and by how much, and gives the order. Most public functions are thin
 * entries to shared routines that switch on the kind of work, so a change in one of those reaches
 * several kinds at once. Work still promised in the letters of the city's serving officers is
 * counted with the present value, both in the due tests and in the quotas. The order functions
 * fill a command's candidate object and run a copy of it. The chance test for taking on a task
 * stands apart and rests on the task table.
 */
#include "rules/ai_development.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "command/development_commands.h"
#include "command/training_commands.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_work.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/force_members.h"
#include "rules/house_rewards.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"

namespace {

// Indexed by task: the ability, then the skill, -1 for none. Task 3 is {0, 3}, so it needs ability
// 0 and skill 3.
constexpr std::array<SAiTask, 30> kTasks = {{
    {3, 0}, {3, 1}, {3, 2}, {0, 3}, {1, 4}, {2, -1}, {2, 8}, {2, 8}, {2, -1}, {2, 5},
    {2, 6}, {2, 6}, {2, 6}, {2, 6}, {2, 6}, {2, 6}, {3, 0}, {3, 1}, {3, 2}, {0, 3},
    {1, 4}, {2, 6}, {2, -1}, {2, 6}, {2, -1}, {2, 8}, {2, 8}, {2, -1}, {2, -1}, {2, 5},
}};

constexpr int kStrictAbility = 70;
constexpr int kTaskPeriod = 10;
constexpr int kTrainingMax = 3000;
constexpr int kDevelopMax = 9999;
// Gold the city must hold before a work counts as due; it is only compared here, not spent.
constexpr int kGoldForCommerce = 1000;
constexpr int kGoldForOthers = 1250;
// Upper limits for an objective in Quota: the first for one set by a corps or force, the second
// for a city's own.
constexpr int kForceTargetMax = 600000;
constexpr int kCityTargetMax = 300000;
// Compared with policyKind in Quota, where the work's type must match the policy of the level that
// decides.
constexpr int kDomestic = 2;
constexpr int kMilitary = 3;

// The five kinds of development and their letter kinds.
enum class Dev { kShougyou, kNougyou, kBunka, kMinshin, kKunren };

// These numbers must agree with letterKind in the mission letters, or UnderWay finds no work in
// progress.
int LetterKindOf(Dev d) {
    switch (d) {
        case Dev::kShougyou: return 0;
        case Dev::kNougyou: return 1;
        case Dev::kBunka: return 2;
        case Dev::kMinshin: return 12;
        case Dev::kKunren: return 11;
    }
    return -1;
}

int TypeOf(Dev d) { return d == Dev::kKunren ? kMilitary : kDomestic; }

// Position of a kind's objective value in a unit's row.
int TargetIndex(Dev d, int troopKind) {
    switch (d) {
        case Dev::kShougyou: return 0;
        case Dev::kNougyou: return 1;
        case Dev::kBunka: return 2;
        case Dev::kMinshin: return 3;
        // Training has one entry per troop kind, so the meaning of a row depends on its policy:
        // entry 0 is commerce in a domestic row and troop kind 0 in a military one.
        case Dev::kKunren: return troopKind >= 0 && troopKind <= 4 ? troopKind : -1;
    }
    return -1;
}

int ValueOf(Dev d, const CCity* city, int troopKind) {
    switch (d) {
        case Dev::kShougyou: return GetCityShougyou(city);
        case Dev::kNougyou: return GetCityNougyou(city);
        case Dev::kBunka: return GetCityBunka(city);
        case Dev::kMinshin: return GetCityMinshin(city);
        case Dev::kKunren: return troopKind >= 0 && troopKind <= 2 ? GetCityJukuren(city, troopKind) : 0;
    }
    return 0;
}

// Adds up what the serving officers' letters of this kind have still to bring, each as goal less
// progress and never below 0. A goal of 500 with progress 120 adds 380; a goal already passed adds
// nothing, so it cannot hide the work left in another letter.
int UnderWay(Dev d, int cityId, int troopKind) {
    const CCity* city = FindCity(cityId);
    if (city == nullptr) return 0;
    const CGame& game = GetGameData();
    const int kind = LetterKindOf(d);
    long long sum = 0;
    for (const std::uint16_t id : city->officerLists[CCity::kServingOfficers]) {
        const CBushou* o = FindBushou(id);
        if (o == nullptr) continue;
        // Read as unsigned, so a negative id turns into a large number; ids from the letter count
        // upward mean that the officer has no letter.
        const int letterId = static_cast<std::uint16_t>(o->ninmujouId);
        if (letterId >= CNinmujou::kCount) continue;
        const CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(letterId)];
        if (letter.letterKind != kind) continue;
        if (d == Dev::kKunren) {
            if (letter.GetTargetWord(0) != cityId || letter.GetTargetWord(1) != troopKind) continue;
        } else if (letter.GetTargetWord(1) == cityId) {
            // The letters of the other cities' works count here.
            continue;
        }
        const int goal = std::clamp<int>(letter.goalWord[0], -1, 32767);
        int progress = std::clamp(GetBushouWorkProgress(*o), -1, 32767);
        if (progress < 0) progress = 0;
        sum += std::max(0, goal - progress);
    }
    // The sum runs in 64 bits and is capped at the largest int, so many large goals cannot
    // overflow the result.
    return static_cast<int>(std::min<long long>(sum, 0x7FFFFFFF));
}

// The due walk: at the city's first officer without a letter, whether the room holds.
template <class Room>
bool FirstFreeOfficerDecides(const CCity* city, Room room) {
    // The room is asked once at most, since its answer does not depend on which officer is free. A
    // city whose officers all hold letters is never due.
    for (const std::uint16_t id : city->officerLists[CCity::kServingOfficers]) {
        const CBushou* o = FindBushou(id);
        if (o == nullptr) continue;
        if (static_cast<std::uint16_t>(o->ninmujouId) >= CNinmujou::kCount) return room();
    }
    return false;
}

// The story events' flag that stops the kind: 0-4 commerce, agriculture, culture, training and
// public support.
int RuleFlagOf(Dev d) {
    // Training is 3 and public support 4 here, the reverse of their order in Dev, so the enum
    // value cannot be used as the flag.
    switch (d) {
        case Dev::kShougyou: return 0;
        case Dev::kNougyou: return 1;
        case Dev::kBunka: return 2;
        case Dev::kKunren: return 3;
        case Dev::kMinshin: return 4;
    }
    return -1;
}

// Due means that the value and the work under way together stay below the ceiling. With ceiling
// 5000, value 4200 and 900 under way the sum is 5100 and nothing is due; with 700 under way it is
// 4900 and the work is due.
bool IsDue(Dev d, int cityId, int ceiling) {
    const CCity* city = FindCity(cityId);
    if (city == nullptr || IsGameRuleFlagSet(RuleFlagOf(d))) return false;
    if (city->kin < (d == Dev::kShougyou ? kGoldForCommerce : kGoldForOthers)) return false;
    return FirstFreeOfficerDecides(city, [&] { return ceiling > ValueOf(d, city, 0) + UnderWay(d, cityId, 0); });
}

// Returns what the deciding objective still leaves open. The city's policy is asked first; kind 0
// passes the question to the corps, and kind 0 there passes it to the force. A level whose kind is
// neither 0 nor the work's type ends the search with 0.
int Quota(Dev d, int cityId, int troopKind) {
    const CCity* city = FindCity(cityId);
    if (city == nullptr || GetCityForceId(city) < 0) return 0;
    const int index = TargetIndex(d, troopKind);
    // A troop kind without an entry reads as -1 instead of indexing outside the row.
    const auto target = [index](const std::int32_t* row) { return index < 0 ? -1 : row[index]; };
    const int type = TypeOf(d);
    if (city->policyKind == 0) {
        const CGundan* corps = FindGundan(ReadGundanId(city->gundanId));
        if (corps == nullptr) return 0;
        long long objective = 0;
        long long total = 0;
        std::vector<CCity*> cities;
        if (corps->policyKind == 0) {
            const CForce* force = FindForce(GetCityForceId(city));
            if (force == nullptr || force->policyKind != type) return 0;
            objective = target(force->policyTarget.data());
            (void)ListForceCities(force, &cities);
        } else if (corps->policyKind == type) {
            objective = target(corps->policyTarget.data());
            for (const std::uint16_t id : corps->cityList)
                if (CCity* c = FindCity(id)) cities.push_back(c);
        } else {
            return 0;
        }
        // An objective of a corps or force is measured against all the cities gathered for it, so
        // the quota is the whole remainder and not this city's share: objective 50000, cities at
        // 18000 and 20000 and 2000 under way leave 10000.
        for (const CCity* c : cities) total += ValueOf(d, c, troopKind) + UnderWay(d, c->id, troopKind);
        // The objective is limited before the total comes off, so 700000 counts as 600000; a total
        // beyond the objective gives 0, not a negative quota.
        return static_cast<int>(std::max(0LL, std::min(std::max(objective, -1LL), static_cast<long long>(kForceTargetMax)) - total));
    }
    if (city->policyKind == type) {
        const long long objective = target(city->policyTarget.data());
        const long long left = std::min(std::max(objective, -1LL), static_cast<long long>(kCityTargetMax)) -
                               ValueOf(d, city, troopKind) - UnderWay(d, cityId, troopKind);
        return static_cast<int>(std::max(0LL, left));
    }
    return 0;
}

// The development orders: the computer's candidate names the city, its one worker and level 0.
template <class Param>
void RunDevelopmentOrder(int officerId, int cityId, const std::vector<CBushou*>& assigned) {
    // The order is dropped without a report unless there is exactly one worker and both ids have a
    // record.
    if (assigned.size() != 1 || FindBushou(officerId) == nullptr || FindCity(cityId) == nullptr) return;
    const int worker = ReadOwnBushouId(assigned.front());
    if (worker < 0) return;
    Param param;
    param.actor = officerId;
    param.city = cityId;
    param.cities.push_back(FindCity(cityId));
    param.SetChosenOfficer(worker);
    param.level = 0;
    param.Refresh();
    // The order runs on a copy, with Init between copying and running, so the object filled above
    // is not the one that Run works on.
    Param copy;
    copy.CopyFrom(param);
    copy.Init();
    (void)copy.Run();
}

// The city's leading officer for its training.
int LeadingOfficer(const CCity* city) {
    int best = -1;
    int bestScore = 0;
    for (const std::uint16_t id : city->officerLists[CCity::kServingOfficers]) {
        const CBushou* o = FindBushou(id);
        if (o == nullptr) continue;
        const int post = ReadBushouPost(o);
        // The player's officer in post 0, 4, 8 or an odd post from 1 to 11 leads whatever the
        // scores are, and the search ends at him.
        if (IsPlayerBushouRecord(o) && (post == 0 || post == 4 || post == 8 || (post >= 1 && post <= 11 && post % 2 == 1)))
            return id;
        const int score = GetBushouCommandScoreById(static_cast<std::uint32_t>(id), city->id);
        // Equal scores go to the smaller id, so the order of the list does not matter. The test
        // for best below 0 lets the first officer in even with a score of 0 or less.
        if (best < 0 || score > bestScore || (score == bestScore && id < best)) {
            best = id;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

SAiTask GetAiTask(int task) {
    return task >= 0 && task < static_cast<int>(kTasks.size()) ? kTasks[static_cast<std::size_t>(task)] : SAiTask{4, -1};
}

// Passes when the ability, a fifth of the closeness to the superior and twice the skill value
// together exceed the drawn number. Ability 60, closeness 50 and skill 3 make 60 + 10 + 6 = 76,
// which beats a draw of up to 75.
bool CanBushouDoAiTask(int officerId, int task, bool strict, bool skipSkill) {
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr || task < 0 || task > 29) return false;
    const SAiTask t = GetAiTask(task);
    // The strict test sets floors before the draw: base ability 70 and, unless skipSkill is set,
    // some value in the skill. Meeting them does not spare the officer the draw.
    if (strict) {
        if (t.ability >= 4 || officer->GetBaseAbility(t.ability) < kStrictAbility) return false;
        if (!skipSkill && t.skill >= 0 && GetBushouSkillValueById(static_cast<std::uint32_t>(officerId), t.skill) == 0)
            return false;
    }
    const int a = t.ability >= 4 ? 1 : std::clamp(officer->GetAbility(t.ability), 1, 100);
    const int s = t.skill >= 0 ? GetBushouSkillValueById(static_cast<std::uint32_t>(officerId), t.skill) : 0;
    const int superior = GetBushouSuperiorId(officerId, false);
    const int c = superior >= 0 ? officer->GetIntimacy(superior) : 0;
    // His present letter is part of the seed, so taking on or losing a letter can change the
    // answer for the same task.
    const int r = SeededRandom(100, kTaskPeriod, officerId, task, FindBushouNinmujou(officerId), 0, 0);
    return a + c * 20 / 100 + 2 * s > r;
}

bool IsCityShougyouDue(int cityId) {
    return IsDue(Dev::kShougyou, cityId, GetCityShougyouLimitById(cityId));
}
bool IsCityNougyouDue(int cityId) { return IsDue(Dev::kNougyou, cityId, GetCityNougyouLimitById(cityId)); }
bool IsCityBunkaDue(int cityId) {
    return IsDue(Dev::kBunka, cityId, std::clamp(GetCityNaiseiLimitById(cityId, 2, false), 0, kDevelopMax));
}
bool IsCityMinshinDue(int cityId) {
    const CCity* city = FindCity(cityId);
    // The ceiling is 1000 plus the bonus, held within 0 to 9999: a bonus of 500 makes 1500.
    return city != nullptr && IsDue(Dev::kMinshin, cityId, std::clamp(1000 + GetCityTechBonus2(city), 0, kDevelopMax));
}

bool IsCityKunrenDue(int cityId, int troopKind) {
    const CCity* city = FindCity(cityId);
    if (city == nullptr || IsGameRuleFlagSet(3) || city->kin < kGoldForOthers) return false;
    // Each troop kind has a limit of its own, at index 3 + k, so the test loops here instead of
    // using IsDue with its single ceiling. With limit 2500, training 2100 and 300 under way there
    // is room for 100, and one kind with room is enough.
    return FirstFreeOfficerDecides(city, [&] {
        for (int k = 0; k < 3; ++k) {
            if (troopKind < 3 && k != troopKind) continue;
            const long long room = static_cast<long long>(GetCityNaiseiLimit(city, 3 + k, false)) -
                                   std::min(GetCityJukuren(city, k), kTrainingMax) - UnderWay(Dev::kKunren, cityId, k);
            if (room > 0) return true;
        }
        return false;
    });
}

void RunAiShougyou(int o, int c, const std::vector<CBushou*>& a) { RunDevelopmentOrder<CCmdShougyouParam>(o, c, a); }
void RunAiNougyou(int o, int c, const std::vector<CBushou*>& a) { RunDevelopmentOrder<CCmdNougyouParam>(o, c, a); }
void RunAiBunka(int o, int c, const std::vector<CBushou*>& a) { RunDevelopmentOrder<CCmdBunkaParam>(o, c, a); }
void RunAiMinshin(int o, int c, const std::vector<CBushou*>& a) { RunDevelopmentOrder<CCmdMinshinParam>(o, c, a); }

void RunAiKunren(int officerId, int cityId, const std::vector<CBushou*>& assigned, int troopKind) {
    const CCity* city = FindCity(cityId);
    if (city == nullptr || assigned.size() != 1 || FindBushou(officerId) == nullptr) return;
    int kind = troopKind;
    if (kind >= 3) {
        const CBushou* lead = FindBushou(LeadingOfficer(city));
        int bestScore = 0;
        kind = -1;
        for (int k = 0; k < 3; ++k) {
            const int training = GetCityJukuren(city, k);
            // A fully trained kind is no candidate. When all three are, kind stays -1 and no order
            // is given.
            if (training >= kTrainingMax) continue;
            const int aptitude = lead == nullptr ? 0 : GetBushouAptitude(lead, k);
            // Training below 2000 is worth four points of aptitude, and k only breaks ties in
            // favour of the lower kind. Aptitude 2 with training 1500 gives kind 0 ((2 + 4) * 3 -
            // 0) * 2 + 5 = 41; aptitude 5 with training 2400 gives kind 1 (5 * 3 - 1) * 2 + 5 =
            // 33, so kind 0 is trained.
            const int score = ((aptitude + (training < 2000 ? 4 : 0)) * 3 - k) * 2 + 5;
            if (kind < 0 || score > bestScore) {
                kind = k;
                bestScore = score;
            }
        }
        if (kind < 0) return;
    }
    const int worker = ReadOwnBushouId(assigned.front());
    if (worker < 0) return;
    CCmdKunrenParam param;
    param.actor = officerId;
    param.city = cityId;
    param.cities.push_back(FindCity(cityId));
    param.officer = worker;
    param.troopKind = kind;
    param.targetIndex = 0;
    param.Refresh();
    CCmdKunrenExec copy;
    copy.CopyFrom(param);
    (void)copy.Run();
}

int GetCityShougyouQuota(int cityId) { return Quota(Dev::kShougyou, cityId, 0); }
int GetCityNougyouQuota(int cityId) { return Quota(Dev::kNougyou, cityId, 0); }
int GetCityBunkaQuota(int cityId) { return Quota(Dev::kBunka, cityId, 0); }
int GetCityMinshinQuota(int cityId) { return Quota(Dev::kMinshin, cityId, 0); }
int GetCityKunrenQuota(int cityId, int troopKind) { return Quota(Dev::kKunren, cityId, troopKind); }
// These count the work left in the letters alone, without the city's present value; an unknown
// city gives 0.
int GetCityShougyouUnderWay(int cityId) { return UnderWay(Dev::kShougyou, cityId, 0); }
int GetCityNougyouUnderWay(int cityId) { return UnderWay(Dev::kNougyou, cityId, 0); }
int GetCityBunkaUnderWay(int cityId) { return UnderWay(Dev::kBunka, cityId, 0); }
int GetCityMinshinUnderWay(int cityId) { return UnderWay(Dev::kMinshin, cityId, 0); }
int GetCityKunrenUnderWay(int cityId, int troopKind) { return UnderWay(Dev::kKunren, cityId, troopKind); }
