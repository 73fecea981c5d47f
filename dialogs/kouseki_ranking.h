// The quarter's merit ranking: force by force the officers ranked by the merit they earned in the
// quarter just ended, the best three of the force and of each of its cities rewarded with merit
// and gold, and the ranking of the player's force (or city) shown to him with his own award.
#pragma once

#include <vector>

class CBushou;
class CCity;
class CForce;

// Quarter merit from which a place is rewarded.
inline constexpr int kKousekiAwardMinimum = 300;
// The play record unlocked when the player's officer heads his force's ranking.
inline constexpr int kKousekiTopRecord = 26;

// A ranking list: the highest quarter merit first, then the higher merit, then the lower id;
// the player's officer after every officer of his own quarter merit.
void SortKousekiRankingList(std::vector<CBushou*>& list);

// The ranking and the awards of one force; nothing for null, a force without a ruler or while the
// story events have switched the ranking off.
void AwardForceKousekiRanking(CForce* force);

// The speaker of a ranking shown to the player: his head himself, or the head's envoy in the
// player's city, or the adviser (971).
[[nodiscard]] int GetKousekiRankingSpeaker(int headId);

// The player's own award from a ranking (force row with a force, city row without), when his
// officer holds one of its first three places with a quarter merit of 300 or more: two history
// entries, the good-news sound, the award message, the gold and the merit.
void GiveKousekiRankingPlayerAward(const CForce* force, const CCity* city, const std::vector<CBushou*>& list);

// The merit-ranking dialog's state: the three indexes it shows (-1 none) and the ranked records.
class CKousekiRankingState {
public:
    // Every index -1 and no records.
    void Reset();

    int indexes[3] = {-1, -1, -1};
    std::vector<CBushou*> records;
};

// The quarter merit a ranking reads (capped at 60000).
[[nodiscard]] int GetKousekiQuarterMerit(const CBushou* officer);
// Whether two officers are together for the ranking: in a city (location kinds 0-2) with the same
// present city, or both in one army.
[[nodiscard]] bool IsKousekiTogether(const CBushou* a, const CBushou* b);

// The story events' switch that stops the rankings.
[[nodiscard]] bool IsKousekiRankingOff();
void SetKousekiRankingOff(bool off);
