// The sorties the computer forces send out: a campaign from several cities, the relief of a
// threatened city, the guard of a road node and the sally of a city under attack. Each builds a
// sortie candidate of its own, which is the current sortie while it lives, and runs the sortie
// driver without a dialog.
#pragma once

#include <map>
#include <vector>

#include "march/target_ref.h"

class CCity;
class CCmdShutsujinParam;
class CForce;

// What a sortie is for, as the army-composition rules read it.
inline constexpr int kSortiePurposeCampaign = 1;
inline constexpr int kSortiePurposeSally = 2;
inline constexpr int kSortiePurposeGuard = 3;
inline constexpr int kSortiePurposeRelief = 4;

// One sortie step: the acting officer, the target, the base city of plan k (in plan order), the
// purpose, the reference city and the place the armies are assigned (-1 none).
struct SSortieStep {
    int officer = -1;
    STargetRef target;
    std::vector<int> baseCities;
    int purpose = 0;
    STargetRef reference;
    int assignedPlace = -1;
};

// How a step ended: refused by the availability check, or run and applied or not.
enum class ESortieStepResult { Refused, NotApplied, Applied };

// The steps' arguments. The campaign's officer is the one mapped to the first source city (its
// sources are at most sixty); the relief needs both cities and an officer id below 1300 (false
// without); the guard needs both records and a node index below 2500 (false without), and a
// node index that no node has leaves the target empty.
[[nodiscard]] SSortieStep MakeCampaignStep(const std::vector<CCity*>& sources, const STargetRef& target,
                                           const std::map<int, int>& officerByCity);
[[nodiscard]] bool MakeReliefStep(const CCity* source, const CCity* target, int officerId, SSortieStep* out);
[[nodiscard]] bool MakeGuardStep(const CCity* source, const CForce* force, int officerId, int node, SSortieStep* out);
[[nodiscard]] SSortieStep MakeSallyStep(const CCity& city, int commanderId);

// Fills a candidate that Init has prepared: target, plans (each recalculated, the candidate
// refreshed), then the purpose, the reference city and the assigned place, refreshed again.
void FillSortieCandidate(CCmdShutsujinParam& candidate, const SSortieStep& step);
// The whole step; *soldiers (when given) takes the candidate's total soldiers when it was applied,
// else 0.
ESortieStepResult RunSortieStep(const SSortieStep& step, int* soldiers);

// The relief and guard steps: the soldiers sent, 0 when nothing was sent.
int LaunchReliefSortie(CCity* source, CCity* target, int officerId);
int LaunchGuardSortie(CCity* source, CForce* force, int officerId, int node);
// The sally of a city: false when the availability check refused it.
bool LaunchSallySortie(CCity* city, int commanderId);
