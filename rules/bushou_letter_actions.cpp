// The handlers of the officers' own actions that carry out a mission letter: visits to officers,
// the investigation, the five city works, winning over a town, travel and the diplomacy missions.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "command/city_works.h"
#include "command/koushou_command.h"
#include "command/seichou_commands.h"
#include "command/town_commands.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "rules/address_forms.h"
#include "rules/bushou_action_steps.h"
#include "rules/bushou_actions.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/diplomacy_missions.h"
#include "rules/naisei_gain.h"
#include "rules/naisei_help.h"
#include "rules/ninmujou_goal.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "rules/town.h"
#include "rules/town_meetings.h"
#include "turn/ten_day_action.h"

using namespace bushou_action;

namespace {

// The investigation: the ten-day search of the city (scheduled action kind 10).
void StartSearch(int officerId) {
    // The search starts only if Init has accepted the officer as its actor; otherwise the step
    // passes without effect.
    TenDayAction search;
    search.Init(officerId);
    if (search.actor == officerId) (void)search.Start();
}

// The diplomatic stay at the target force (command type 237), with the force's ruler as host.
bool RunGaikouStay(int officerId) {
    CCmdGaikouStayExec stay;
    stay.officer = officerId;
    stay.SetRuler();
    return stay.Run();
}

int Id(const CBushou& o) { return static_cast<int>(o.id); }

bool ValidCity(int c) { return c >= 0 && c < CCity::kCount; }

// The officer's letter when it is of the kind.
const CNinmujou* LetterOfKind(const CBushou* o, int kind) {
    // A null officer is accepted, so a letter returned from here also proves that the officer
    // exists. The handlers rely on that when they dereference context.officer afterwards.
    if (o == nullptr) return nullptr;
    const CNinmujou* letter = LetterOf(*o);
    return letter != nullptr && letter->letterKind == kind ? letter : nullptr;
}

// Travel to the city, or stand there already (location kind 0 in it).
bool IsThere(const CBushou& o, int cityId) { return IsInCity(o, cityId); }

// Handlers 8-10: a visit to the letter's officer at his home city.
bool RunLetterVisit(SBushouActionContext& context, int kind, int visitKind) {
    // False means that the letter or its target does not fit this handler. True covers a visit, a
    // journey and mere waiting alike, so it does not tell that a visit took place.
    const CNinmujou* letter = LetterOfKind(context.officer, kind);
    if (letter == nullptr) return false;
    CBushou& o = *context.officer;
    const int t = letter->GetTargetWord(0);
    CBushou* target = FindBushou(t);
    if (target == nullptr) return false;
    const bool idle = IsBushouIdle(Id(o));
    // For kind 21 a busy officer waits wherever he is. For kinds 22 and 23 being busy holds him
    // back only while he is away from the target's home city; once there he goes on to the checks
    // below.
    if (kind == 21 && !idle) return true;
    const int home = target->GetCityId();
    if (!IsThere(o, home)) {
        if (kind != 21 && !idle) return true;
        (void)TravelToCity(o, home);
        return true;
    }
    if (IsNinmujouAchieved(letter) || !CanApproachBushouInCity(Id(o), t, CCity::kCount, nullptr)) return true;
    const int player = GetPlayerBushouId();
    // Another officer has to be idle to receive the visit, but the player's officer is visited
    // even while he is busy.
    if (t != player && !IsBushouIdle(t)) return true;
    // A visitor who does not know the target and has no level in skill 8 may first have to wait.
    // Kind 21 skips the wait when the target is in state 4 or is kin. The visit goes ahead as soon
    // as WaitThirtyDays returns false.
    if (t != player && !o.KnowsBushou(t) && o.GetSkillLevel(8) == 0) {
        const bool waits = kind != 21 || (!target->IsState4() && !IsBushouKin(&o, target));
        if (waits && WaitThirtyDays(o)) return true;
    }
    RunBushouVisit(t, Id(o), visitKind, -1);
    return true;
}

// The five city works.
struct CityWork {
    int letterKind;
    int drawKey;        // k of the assistant's draw
    int workKind;
    int facility;       // -1: no house (patrol)
    int houseDrawKey;   // k' of the house draw
    int defaultHouse;
    int preferredPlan;  // -1: none (patrol)
    int defaultPlan;
    int commandType;
    // When true, the letter's word 0 is the city and word 1 the troop kind; when false, word 1 is
    // the city and there is no troop kind.
    bool cityIsFirstTarget;
    int helperActorMode;  // 0: no actor, ability 3; 1: the officer, ability 0; 2: the officer, ability 1
};

// The rows follow the field order of CityWork. Patrol is the exception among them: its facility of
// -1 makes ChooseHouse return no house, and its preferred plan of -1 switches ChoosePlan to
// scoring by temperament.
constexpr CityWork kMarket{0, 0, kWorkMarket, 0, 0, 0, 4, 0, 228, false, 0};
constexpr CityWork kFarmland{1, 1, kWorkFarmland, 1, 1, 7, 9, 5, 229, false, 0};
constexpr CityWork kScholar{2, 2, kWorkScholar, 2, 2, 14, 14, 10, 230, false, 0};
constexpr CityWork kBarracks{11, 4, kWorkBarracks, 3, 2, 21, 23, 19, 231, true, 1};
constexpr CityWork kPatrol{12, 3, kWorkPatrol, -1, 0, -1, -1, 15, 246, false, 2};

// Picks the candidate with the best chance of helping, or -1 when none has a chance above 0.
int ChooseAssistant(const CBushou& o, const CityWork& work, int city) {
    std::vector<CBushou*> actors{const_cast<CBushou*>(&o)};
    std::vector<CBushou*> candidates;
    ListNaiseiHelperCandidates(candidates, actors, city);
    // One draw serves all candidates, so whether the player's officer may be asked is settled once
    // for the call: he is passed over unless the draw is below 25.
    const int r = SeededRandom(100, 1, Id(o), work.drawKey, 0, 0, 0);
    const int player = GetPlayerBushouId();
    int best = -1;
    unsigned bestScore = 0;
    for (const CBushou* a : candidates) {
        if (a == nullptr) continue;
        const int aid = Id(*a);
        const int c = GetBestNaiseiHelpChance(actors, aid, city);
        if (c <= 0 || (aid == player && r >= 25)) continue;
        const int contribution = work.helperActorMode == 0   ? GetHelperContribution(aid, work.workKind, -1, 3)
                                 : work.helperActorMode == 1 ? GetHelperContribution(aid, work.workKind, Id(o), 0)
                                                             : GetHelperContribution(aid, work.workKind, Id(o), 1);
        // Chance ranks first, then contribution, then the lower id. Chance 50, contribution 40 and
        // id 10 give 6500000 + 52000 - 10 + 1300 = 6553290. One point of chance outweighs 99
        // points of contribution, and one point of contribution outweighs the whole id range below
        // 1300.
        const unsigned score = static_cast<unsigned>(c) * 130000u + static_cast<unsigned>(contribution) * 1300u -
                               static_cast<unsigned>(aid) + 1300u;
        if (best < 0 || score > bestScore) {
            best = aid;
            bestScore = score;
        }
    }
    return best;
}

int ChooseHouse(const CBushou& o, const CityWork& work, int city, int troopKind) {
    if (work.facility < 0) return -1;
    std::vector<int> houses;
    // The troop kind narrows the list only for facility 3; the other works pass -1.
    ListNaiseiHouses(houses, Id(o), city, work.facility, false, work.facility == 3 ? troopKind : -1);
    if (houses.size() <= 1) return work.defaultHouse;
    // The draw counts positions among the houses other than the default. With houses 0, 3 and 5
    // and default 0, n is 0 or 1, and n = 1 picks house 5. A list of one or none has already
    // returned the default.
    const int n = SeededRandom(static_cast<int>(houses.size()) - 1, 1, Id(o), work.houseDrawKey, 1, 0, 0);
    int seen = 0;
    for (const int h : houses) {
        if (h == work.defaultHouse) continue;
        if (seen++ == n) return h;
    }
    return work.defaultHouse;
}

int ChoosePlan(const CBushou& o, const CityWork& work) {
    std::vector<int> plans;
    ListNaiseiBehaviorPlans(plans, Id(o), work.workKind, false);
    // The preferred plan wins outright whenever it is offered; the scoring below is for the cases
    // where it is not, or where the work has none.
    if (work.preferredPlan >= 0 && std::find(plans.begin(), plans.end(), work.preferredPlan) != plans.end())
        return work.preferredPlan;
    const bool bold = o.profileCodeG == 2 || o.profileCodeG == 3;
    int best = work.defaultPlan;
    unsigned bestScore = 0;
    bool any = false;
    for (const int plan : plans) {
        if (plan < 0 || plan >= CBehaviorPlan::kCount) continue;
        const CBehaviorPlan& record = GetGameData().behaviorPlans[static_cast<std::size_t>(plan)];
        // The cap at 100 also keeps 100 - rating from wrapping round below zero in unsigned
        // arithmetic.
        const unsigned rating = std::min<unsigned>(record.planByte[0], 100);
        const unsigned bonus = record.planByte[1];
        unsigned score = 0;
        if (work.preferredPlan < 0) {
            // A bold officer favours high ratings on patrol, any other low ones. Rating 70, bonus
            // 20 and plan 16 give 702033 for the bold and 302033 for the rest, whose weight is 30.
            const unsigned w = bold ? rating : 100 - rating;
            score = (w * 5000 + bonus * 50 + static_cast<unsigned>(plan)) * 2 + 1;
        } else {
            // The same scale as for a bold officer on patrol: one rating point is worth 100 bonus
            // points, and on equal rating and bonus the higher plan number wins.
            score = ((bonus + rating * 100) * 50 + static_cast<unsigned>(plan)) * 2 + 1;
        }
        if (!any || score > bestScore) {
            any = true;
            best = plan;
            bestScore = score;
        }
    }
    return best;
}

bool RunCityWork(SBushouActionContext& context, const CityWork& work) {
    const CNinmujou* letter = LetterOfKind(context.officer, work.letterKind);
    if (letter == nullptr) return false;
    const CBushou& o = *context.officer;
    const int city = letter->GetTargetWord(work.cityIsFirstTarget ? 0 : 1);
    if (!ValidCity(city)) return false;
    // From here on the letter fits, so the handler answers true even when it only waits, travels
    // or finds the mission already achieved.
    if (!IsBushouIdle(Id(o))) return true;
    if (!IsThere(o, city)) {
        (void)TravelToCity(o, city);
        return true;
    }
    if (IsNinmujouAchieved(letter)) return true;
    const int troopKind = work.cityIsFirstTarget ? letter->GetTargetWord(1) : -1;
    // The assistant, house and plan are chosen only once the officer stands idle in the city with
    // work left to do, so the choice reflects the state at the moment the work starts.
    const int assistant = ChooseAssistant(o, work, city);
    const int house = ChooseHouse(o, work, city, troopKind);
    const int plan = ChoosePlan(o, work);
    (void)RunOfficerCityWork(work.commandType, Id(o), assistant, plan, house, troopKind);
    return true;
}

bool ArmyFollows(int armyId, int otherArmy) {
    const CGunzei* army = FindGunzei(armyId);
    // A negative otherArmy means there is no army to follow, so it must not be compared with the
    // army's own target.
    if (army == nullptr || otherArmy < 0) return false;
    // A move after another army keeps it as the army's target army.
    if (ReadGunzeiId(army->placeWordA) == otherArmy) return true;
    return army->target.Kind() == TargetKind::Army && army->target.Index() == otherArmy;
}

const CNinmujou* GaikouLetter(const CBushou* o, int firstKind, int lastKind) {
    if (o == nullptr) return nullptr;
    const CNinmujou* letter = LetterOf(*o);
    if (letter == nullptr || letter->letterKind < firstKind || letter->letterKind > lastKind) return nullptr;
    // Target word 0 has to name an existing force. As in LetterOfKind, a letter returned from here
    // proves that the officer is not null.
    return FindForce(letter->GetTargetWord(0)) != nullptr ? letter : nullptr;
}

bool RunGaikouVisit(SBushouActionContext& context, const CNinmujou& letter) {
    const CBushou& o = *context.officer;
    const int force = letter.GetTargetWord(0);
    int city = -1;
    int army = -1;
    // Fills in where the mission is to be received: a city, an army or both. The values start at
    // -1, and the same pair is used for the arrival test, the journey and the ruler's whereabouts.
    GetGaikouMissionTargetCity(&city, &army, Id(o), letter.letterKind, force);
    const bool idle = IsBushouIdle(Id(o));
    if (!IsBushouAtMeetingPlace(Id(o), city, army)) {
        if (!idle) return true;
        if (o.GetLocationKind() == kInCity) {
            (void)TravelToCity(o, city, army);
        } else if (o.GetLocationKind() == kWithArmy) {
            const int own = ArmyOf(o);
            // A new order is given only if the army is neither headed for the city nor following
            // the target army, so a march under way is not ordered again on every pass.
            if (own >= 0 && !IsArmyHeadedFor(own, city) && !ArmyFollows(own, army)) (void)MoveTo(o, city, army);
        }
        return true;
    }
    if (!idle) return true;
    const CForce* target = FindForce(force);
    // Applies only when the target is the player's force: the envoy then waits at the meeting
    // place until the player's ruler is there too. For other forces the visit does not depend on
    // the ruler's position.
    const bool rulerAway = force == GetPlayerForceId() && target != nullptr &&
                           !IsBushouAtMeetingPlace(target->GetRulerId(), city, army);
    if (!rulerAway) VisitGunzeiOnTravel(Id(o));
    return true;
}

std::vector<int> ForceCities(int forceId) {
    // Cities come in ascending id order. A force without cities gives an empty list, which callers
    // must expect.
    std::vector<int> cities;
    for (int c = 0; c < CCity::kCount; ++c)
        if (GetCityForceIdById(c) == forceId) cities.push_back(c);
    return cities;
}

}  // namespace

// The two numbers are the letter kind and the visit kind. Kind 21 is the one that RunLetterVisit
// treats differently for busy officers and for the wait.
bool RunNinmujouMeetOfficer(SBushouActionContext& context) { return RunLetterVisit(context, 23, 5); }
bool RunNinmujouVisitOfficer(SBushouActionContext& context) { return RunLetterVisit(context, 21, 0); }
bool RunNinmujouCallOnOfficer(SBushouActionContext& context) { return RunLetterVisit(context, 22, 4); }

bool RunNinmujouChousa(SBushouActionContext& context) {
    const CNinmujou* letter = LetterOfKind(context.officer, 20);
    if (letter == nullptr) return false;
    const CBushou& o = *context.officer;
    const int city = letter->GetTargetWord(0);
    if (!ValidCity(city)) return false;
    if (!IsBushouIdle(Id(o))) return true;
    if (!IsThere(o, city)) {
        (void)TravelToCity(o, city);
        return true;
    }
    // An achieved letter still answers true, so the officer stays in the city without starting
    // another search.
    if (!IsNinmujouAchieved(letter)) StartSearch(Id(o));
    return true;
}

bool RunNinmujouShijou(SBushouActionContext& context) { return RunCityWork(context, kMarket); }
bool RunNinmujouNouchi(SBushouActionContext& context) { return RunCityWork(context, kFarmland); }
bool RunNinmujouGakusha(SBushouActionContext& context) { return RunCityWork(context, kScholar); }
bool RunNinmujouHeisha(SBushouActionContext& context) { return RunCityWork(context, kBarracks); }
bool RunNinmujouJunsatsu(SBushouActionContext& context) { return RunCityWork(context, kPatrol); }

bool RunNinmujouKaijuu(SBushouActionContext& context) {
    const CNinmujou* letter = LetterOfKind(context.officer, 25);
    if (letter == nullptr) return false;
    CBushou& o = *context.officer;
    const int townId = letter->GetTargetWord(0);
    if (townId < 0 || townId >= CTown::kCount) return false;
    const CTown* town = &GetGameData().towns[static_cast<std::size_t>(townId)];
    const int place = GetTownPlace(town);
    if (place < 0) return false;
    const bool idle = IsBushouIdle(Id(o));
    // The town is won over from an army standing at its place, so an officer who is not with one
    // is first sent off, and only when he is idle.
    if (o.GetLocationKind() != kWithArmy) {
        if (idle) (void)MoveTo(o, place, -1);
        return true;
    }
    if (!idle) return true;
    const int armyId = ArmyOf(o);
    const CGunzei* army = FindGunzei(armyId);
    if (army == nullptr) return true;
    const int at = army->GetPlaceIndex();
    // Corrects an army that is neither there nor on its way. One already headed for the place
    // falls through and is held by the marching test below.
    if (at != place && !IsArmyHeadedFor(armyId, place)) {
        (void)MoveTo(o, place, -1);
        return true;
    }
    const CGunzeiFunc* marching = GetGunzeiFunc(static_cast<std::uint32_t>(armyId));
    if (marching == nullptr || marching->IsMarching() || IsNinmujouAchieved(letter) || at < 0 || at != place)
        return true;
    const int force = GetBushouForceId(&o);
    const int townForce = GetTownForceId(town);
    // Command 225 needs a level in skill 5, no visit wait day set, a town of another force, and a
    // gain that leaves the share below 100. A share of 70 with a gain of 20 qualifies; with a gain
    // of 30 it reaches 100 and command 224 is run instead.
    if (o.GetSkillLevel(5) > 0 && GetBushouVisitWaitDay(o) < 0 && townForce != force &&
        GetTownForceShare(town, force) + GetKaijuuGain(Id(o), townId) < 100) {
        (void)personal_cmd::RunKaijuuCommand(225, Id(o));
        // Marks the command as used: while this value stays at 0 or above, later passes take
        // command 224.
        SetBushouVisitWaitDay(o, 0);
    } else {
        (void)personal_cmd::RunKaijuuCommand(224, Id(o));
    }
    return true;
}

bool RunNinmujouTravel(SBushouActionContext& context) {
    // Checked here because LetterOf takes a reference and this handler accepts a range of kinds,
    // 40 to 42, instead of going through LetterOfKind.
    if (context.officer == nullptr) return false;
    const CNinmujou* letter = LetterOf(*context.officer);
    if (letter == nullptr || letter->letterKind < 40 || letter->letterKind > 42) return false;
    const int city = letter->GetTargetWord(0);
    if (!ValidCity(city)) return false;
    if (IsBushouIdle(Id(*context.officer))) (void)TravelToCity(*context.officer, city);
    return true;
}

bool RunNinmujouGaikouFirstVisit(SBushouActionContext& context) {
    const CNinmujou* letter = GaikouLetter(context.officer, 30, 35);
    // A negative visit state means the first visit is still to come. The three handlers below need
    // state 0 and kinds 31 to 34, so letters of kinds 30 and 35 are served by this one alone.
    if (letter == nullptr || GetBushouGaikouVisitState(*context.officer) >= 0) return false;
    return RunGaikouVisit(context, *letter);
}

bool RunNinmujouGaikouVisit(SBushouActionContext& context) {
    const CNinmujou* letter = GaikouLetter(context.officer, 31, 34);
    if (letter == nullptr || GetBushouGaikouVisitState(*context.officer) != 0) return false;
    // A repeat visit needs a mission value of at least 100. Below that the answer is false, while
    // the lobby and territory handlers do not look at the value and can still apply.
    if (GetBushouGaikouMissionValue(Id(*context.officer)) < 100) return false;
    return RunGaikouVisit(context, *letter);
}

bool RunNinmujouGaikouLobby(SBushouActionContext& context) {
    const CNinmujou* letter = GaikouLetter(context.officer, 31, 34);
    if (letter == nullptr || GetBushouGaikouVisitState(*context.officer) != 0) return false;
    const CBushou& o = *context.officer;
    const int player = GetPlayerBushouId();
    std::vector<CBushou*> listed;
    ListForceLobbyTargets(&listed, Id(o), letter->GetTargetWord(0));
    std::vector<const CBushou*> candidates;
    for (const CBushou* v : listed) {
        // Only officers who are in their home city are considered, since the journey below goes to
        // the home city.
        if (v == nullptr || v->GetPresentCityId() != v->GetCityId()) continue;
        if (Id(*v) == player && IsBushouLobbyClosedToPlayer(o)) continue;
        int reason = -1;
        if (CanLobbyBushou(&reason, Id(o), Id(*v))) candidates.push_back(v);
    }
    // With nobody to lobby the handler does not apply. With candidates but a busy officer, or one
    // outside a city, it answers true and waits.
    if (candidates.empty()) return false;
    if (o.GetLocationKind() != kInCity || !IsBushouIdle(Id(o))) return true;
    const int here = o.GetPresentCityId();
    // Decides what the scores mean: with a candidate in this city the best one here is visited,
    // otherwise the nearest one's city becomes the goal.
    const bool anyHere = std::any_of(candidates.begin(), candidates.end(),
                                     [here](const CBushou* v) { return v->GetPresentCityId() == here; });
    int best = -1;
    unsigned bestScore = 0;
    for (const CBushou* v : candidates) {
        const int vid = Id(*v);
        unsigned score = 0;
        if (anyHere) {
            if (v->GetPresentCityId() != here || !CanApproachBushouInCity(Id(o), vid, here, nullptr)) continue;
            if (vid != player && !IsBushouIdle(vid)) continue;
            // Worth ranks first and the lower id breaks ties: worth 10 with id 40 gives 11 * 1300
            // - 40 = 14260. The added 1 keeps a worth of 0 from wrapping below zero.
            score = static_cast<unsigned>(GetBushouWorthScore(vid) + 1) * 1300u - static_cast<unsigned>(vid);
        } else {
            score = Nearness(GetBushouRouteLengthToCity(Id(o), v->GetCityId())) * 1300u - static_cast<unsigned>(vid);
        }
        if (best < 0 || score > bestScore) {
            best = vid;
            bestScore = score;
        }
    }
    // Reached when candidates are in this city but none can be approached or is idle. The officer
    // waits for them and does not travel to one elsewhere.
    if (best < 0) return true;
    if (anyHere)
        RunBushouVisit(best, Id(o), 6, -1);
    else
        (void)TravelToCity(o, GetGameData().bushous[static_cast<std::size_t>(best)].GetCityId());
    return true;
}

bool RunNinmujouGaikouEnterTerritory(SBushouActionContext& context) {
    const CNinmujou* letter = GaikouLetter(context.officer, 31, 34);
    if (letter == nullptr || GetBushouGaikouVisitState(*context.officer) != 0) return false;
    const CBushou& o = *context.officer;
    const int force = letter->GetTargetWord(0);
    const bool idle = IsBushouIdle(Id(o));
    const int kind = o.GetLocationKind();
    // Being in one city of the target force is enough, whichever it is; the stay begins there once
    // the officer is idle.
    if (kind == kInCity && GetCityForceIdById(o.GetPresentCityId()) == force) {
        if (idle) (void)RunGaikouStay(Id(o));
        return true;
    }
    const std::vector<int> cities = ForceCities(force);
    // An army already headed for one of the force's cities is left alone, even if another of them
    // has become nearer.
    if (kind == kWithArmy) {
        const int army = ArmyOf(o);
        for (const int c : cities)
            if (IsArmyHeadedFor(army, c)) return true;
    }
    if (!idle || (kind != kInCity && kind != kWithArmy)) return true;
    const unsigned weight = kind == kWithArmy ? 60u : 1300u;
    int best = -1;
    unsigned bestScore = 0;
    for (const int c : cities) {
        // The nearest city wins, and on equal nearness the lower id: with an army, nearness 5
        // gives 288 for city 12 and 270 for city 30. The weight is the same for all cities
        // compared in one call.
        const unsigned score = Nearness(GetBushouRouteLengthToCity(Id(o), c)) * weight - static_cast<unsigned>(c);
        if (best < 0 || score > bestScore) {
            best = c;
            bestScore = score;
        }
    }
    // Best stays -1 when the force holds no city; the officer then remains where he is and the
    // handler still answers true.
    if (best >= 0) (void)TravelToCity(o, best);
    return true;
}
