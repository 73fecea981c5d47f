// The computer forces' campaigns (handler 10): which hostile cities a force attacks, in which
// order, from which of its cities and under whom, and the diplomatic support it asks for when a
// city is too strong for it. The steps that a test can look at alone are named here; the handler
// and the support request are members of CForceAi.
#pragma once

#include <array>
#include <map>
#include <vector>

class CBushou;
class CCity;
class CForce;
class CGundan;

inline constexpr int kCampaignSwitchBit = 80;
inline constexpr int kCampaignCommandKind = 80;

// The force's walk visit is a campaign day: (force id + day counter / 3) is even.
[[nodiscard]] bool IsCampaignDay(int forceId, int day);

// The cities a campaign prefers, by id (each list without repeats, in the order found). Lists
// 0-6 of `listed` in a target's keys follow this order after the requested city: coalition,
// city objectives, corps city objectives, corps force objectives, force city objectives, force
// force objectives.
struct SCampaignLists {
    int requested = -1;                    // the city to attack for a supported force; -1 none
    std::array<std::vector<int>, 6> lists;  // coalition, then the five objective lists
    std::vector<int> supported;            // cities other forces attack on this force's behalf
};
inline constexpr std::size_t kCampaignCoalitionList = 0;

// The lists of the force over its cities and corps (in id order).
[[nodiscard]] SCampaignLists BuildCampaignLists(const CForce& force, const std::vector<CCity*>& cities,
                                                const std::vector<CGundan*>& corps);
// The city is in one of the five objective lists.
[[nodiscard]] bool IsCampaignObjective(const SCampaignLists& lists, int cityId);

// A candidate target with its keys, taken once before the targets are ordered.
struct SCampaignTarget {
    CCity* city = nullptr;
    int id = 0;
    std::array<bool, 7> listed{};  // the requested city, then the six lists
    int ownNeighbours = 0;          // its neighbour cities held by the force
    double meanDays = 0;            // mean route days from the force's five nearest cities
};
// The keys of the city for the force.
[[nodiscard]] SCampaignTarget TakeCampaignTargetKeys(const SCampaignLists& lists, const CForce& force,
                                                     const std::vector<CCity*>& cities, CCity& city);
// The neighbour cities of the city that the force holds.
[[nodiscard]] int CountOwnNeighbourCities(const CCity& city, int forceId);
// The route days to the city from each of the cities, the five smallest (or fewer) averaged; 0
// without cities.
[[nodiscard]] double GetMeanSourceRouteDays(const CCity& city, const std::vector<CCity*>& cities);

// The timing gates of a campaign that no request, coalition or rank of the player's officer
// calls for: the force's start day, its algorithm type and, at the lowest level, its lead in
// cities over the player's force. True when the force may go on.
[[nodiscard]] bool PassesCampaignGates(const CForce& force);

// Every source city has the food for 150 days of its troops (80 % with a facility of kind 8).
[[nodiscard]] bool HaveCampaignProvisions(const std::vector<CCity*>& sources);
// The city's soldiers (held to 0..100000) reach pct % of its total troops with its units.
[[nodiscard]] bool IsCityGarrisonFull(const CCity& city, int pct);
// The share of the defence the attack must reach: 60 for the algorithm type with parameter A 2
// or a supported attack, else 100 + 10 x the lower standing + 20 for a source below its full
// garrison - 20 for an objective.
[[nodiscard]] int GetCampaignStrengthPercent(const CForce& force, const CCity& target, const SCampaignLists& lists,
                                             const std::vector<CCity*>& sources);

// The sources split by the rank of their officer: the ruler, the force's key retainers of slot 0
// and of slot 2, corps leaders and governors; an officer of another rank sends nothing.
[[nodiscard]] std::array<std::vector<CCity*>, 5> GroupCampaignSources(const std::vector<CCity*>& sources,
                                                                      const std::map<int, int>& officerByCity);

// The grace day that a campaign against the player's force sets: 180-209 days ahead, 360-389 at
// the lowest level.
[[nodiscard]] int NextPlayerGraceDay(int day, int level);

// The support request: a third force with its keys.
struct SCampaignForce {
    CForce* force = nullptr;
    int id = 0;
    int favour = 0;       // the acting force's favour level toward it, at most 10
    long long troops = 0;  // the soldiers of all its cities
};
[[nodiscard]] SCampaignForce TakeCampaignForceKeys(const CForce& acting, CForce& force);

// What the envoys are weighed against: the acting force, the ally, its ruler, the favour level
// toward it and the target city.
struct SCampaignEnvoyScene {
    int own = -1;
    int ally = -1;
    int allyRuler = -1;
    int level = 0;
    int target = -1;
};
// An envoy with his keys.
struct SCampaignEnvoy {
    CBushou* officer = nullptr;
    int id = 0;
    int score = 0;       // GetCampaignEnvoyScore
    long long cost = 0;  // travel days to the ally's ruler plus the mission days of the request
};
[[nodiscard]] SCampaignEnvoy TakeCampaignEnvoyKeys(const SCampaignEnvoyScene& scene, CBushou& officer);
// The envoy's ability 2 + skill 7 + his success percentage of the request (at most 100).
[[nodiscard]] int GetCampaignEnvoyScore(const SCampaignEnvoyScene& scene, const CBushou& officer);
// The request's points with the facility bonus, for the level.
[[nodiscard]] int GetCampaignRequestValue(const SCampaignEnvoyScene& scene, int envoy, int level);
// The favour level offered: 0 at level 0, else the first level from 1 whose points pass 3999,
// the whole level when none does.
[[nodiscard]] int ChooseOfferedFavour(const SCampaignEnvoyScene& scene, int envoy);
