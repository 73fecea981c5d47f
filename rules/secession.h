// An officer breaking away from his force with the cities under him: who among the officers of
// those cities follows him and who refuses, whether the break succeeds, the new force on success
// and the followers' fall on failure, and who would join such a plot before it is launched.
#pragma once

#include <vector>

class CBushou;
class CCity;

// The cities the rebel may take: all of his force's cities for a force key retainer, his corps'
// cities for its leader or a key retainer of it, else his home city alone.
void ListSecessionTerritory(std::vector<CCity*>* out, const CBushou* rebel);
// The rebel and the listed followers first, then every officer of the territory's cities decided
// in turn. Both lists are emptied first; nothing more for a bad rebel or one without a force.
void SplitSecessionFollowers(std::vector<CBushou*>* followers, std::vector<CBushou*>* refusers, CBushou* rebel,
                             const std::vector<CCity*>& territory, const std::vector<CBushou*>& listed);
// For a force id outside 0-59 a free one is looked up.
[[nodiscard]] bool IsSecessionSuccessful(const CBushou* rebel, const std::vector<CBushou*>& followers,
                                         const std::vector<CBushou*>& refusers, int bonus, int newForceId);
// The whole event; true when the new force was founded.
bool RunBushouSecession(CBushou* rebel, const std::vector<CBushou*>& listed, int bonus);

// Who would join the plotter's plot (after the already chosen) and who would not. Officers the
// plotter does not know of (not in known) count only when bonded to him.
void ListSecessionPartners(std::vector<CBushou*>* agreeing, std::vector<CBushou*>* refusing, const CBushou* plotter,
                           const std::vector<CBushou*>& known, const std::vector<CBushou*>& chosen);
[[nodiscard]] bool RejectsSecessionPartner(const CBushou* x, const CBushou* q);
[[nodiscard]] bool AcceptsSecessionPartnerByBond(const CBushou* x, const CBushou* q);
[[nodiscard]] bool AcceptsSecessionPartnerByScore(const CBushou* x, const CBushou* q);

// True when c1 comes before c2 as a refuser's destination from the reference city: a city of the
// reference's corps first, then the nearer, then the lower id.
[[nodiscard]] bool CompareCityForRelocation(int reference, int c1, int c2);
