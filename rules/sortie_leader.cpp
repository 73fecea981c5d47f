/*
 * Chooses who leads a sortie unit. SelectSortieLeader scores the candidates with
 * GetBushouSortieLeaderScore, which in turn takes the best of the three aptitudes from
 * GetBushouTroopAptitude. Nothing is stored between calls, so a caller who needs several leaders
 * must take each chosen officer off its list before asking again.
 */
#include "rules/sortie_leader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_seniority.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/city_lists.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kAptitudeMax = 3;
// The key-retainer skill that trains each kind: spear, cavalry, bow.
constexpr std::array<int, 3> kKindSkill{14, 12, 13};
constexpr std::array<int, 7> kLeaderTeamSkills{10, 11, 12, 13, 14, 15, 16};
constexpr std::array<int, 2> kLeaderMainSkills{18, 19};
constexpr int kMaxShare = 100000;
constexpr int kPlayerBonus = 3000;
// The posts from which the player's officer leads a unit by right.
constexpr std::array<int, 9> kPlayerLeaderPosts{0, 1, 3, 4, 5, 7, 8, 9, 11};

// Counts skills held at any level above 0; the level itself makes no difference.
template <std::size_t N>
int CountSkills(const BushouSkillValues& values, const std::array<int, N>& skills) {
    return static_cast<int>(std::count_if(skills.begin(), skills.end(),
                                          [&values](int k) { return values[static_cast<std::size_t>(k)] > 0; }));
}

}  // namespace

int GetBushouTroopAptitude(const CBushou* officer, int kind) {
    if (officer == nullptr || kind < 0 || kind > 2) return 0;
    int value = std::min<int>(officer->aptitude[static_cast<std::size_t>(kind)], kAptitudeMax);
    if (HasCityJuushinSkill(FindBushouHomeCity(officer), kKindSkill[static_cast<std::size_t>(kind)])) ++value;
    // Capped again after the bonus: 2 becomes 3, while 3 stays 3.
    return std::min(value, kAptitudeMax);
}

int GetBushouSortieLeaderScore(const CBushou* officer, int cityId, int unitCount) {
    const CCity* city = FindCity(cityId);
    // Refusing a unit count of 0 or less also protects the division below.
    if (officer == nullptr || city == nullptr || unitCount <= 0) return 0;
    const std::array<int, 4> e = GetBushouEffectiveAbilities(officer, true);
    const int e0 = e[0];
    const int e1 = e[1];
    const int e2 = e[2];
    int m = 0;
    for (int kind = 0; kind < 3; ++kind) m = std::max(m, GetBushouTroopAptitude(officer, kind));
    const BushouSkillValues skills = GetBushouSkillValues(officer, false);
    const int a = CountSkills(skills, kLeaderTeamSkills);
    const int b = CountSkills(skills, kLeaderMainSkills);
    const int share = std::clamp<int>(city->heiJinkou, 0, kMaxShare) / unitCount;
    // One point of the first ability is worth 100, of the second 25, of the third 1; an aptitude
    // level is worth 1000, a main skill 2000 and a team skill 100. Abilities 80, 70 and 60,
    // aptitude 3, two team skills and one main skill give 15010. With a rank score of 5000 and
    // 12000 soldiers over 4 units, 3000 / 2 is added: 16510.
    int score = e2 + 25 * (4 * (a + 10 * (m + 2 * b) + e0) + e1) + std::min(GetBushouRankScore(officer), share) / 2;
    if (IsPlayerBushouRecord(officer)) score += kPlayerBonus;
    return score;
}

CBushou* SelectSortieLeader(std::vector<CBushou*> candidates, int unitCount) {
    CBushou* best = nullptr;
    unsigned bestScore = 0;
    for (CBushou* r : candidates) {
        if (r == nullptr) continue;
        if (IsPlayerBushouRecord(r)) {
            const int post = GetBushouPositionIndex(r);
            // Ends the search at once, whatever the others score and wherever he stands in the
            // list. In another post he competes by score, with his bonus.
            if (std::find(kPlayerLeaderPosts.begin(), kPlayerLeaderPosts.end(), post) != kPlayerLeaderPosts.end()) return r;
        }
        const auto score = static_cast<unsigned>(GetBushouSortieLeaderScore(r, ReadCityId(r->cityId), unitCount));
        // The null test lets the first officer win even with a score of 0.
        if (best == nullptr || score > bestScore || (score == bestScore && r->id < best->id)) {
            best = r;
            bestScore = score;
        }
    }
    return best;
}
