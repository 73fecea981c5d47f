// What a command would bring, shown before the player confirms it: the merit reward of the
// mission it issues (with the standard worker, officer 991, as the actor of every work), the
// month's forecast of recruiting and surrender advice per candidate, and the lists that feed the
// demand and treasure dialogs. Every reward is 0 or more; bad ids give 0.
#pragma once

#include <vector>

class CBushou;
class CItem;

inline constexpr int kStandardWorker = 991;

[[nodiscard]] int PreviewNaiseiReward(int orderKind, int amount, int cityId, int option);
[[nodiscard]] int PreviewKunrenReward(int letterKind, int amount, int cityId, int option, int troopKind);
[[nodiscard]] int PreviewMinshinReward(int letterKind, int amount, int cityId, int option);
[[nodiscard]] int PreviewChousaReward(int letterKind);
[[nodiscard]] int PreviewAbilityReward(int letterKind, int officerId);
[[nodiscard]] int PreviewKaijuuReward(int letterKind, int townId, int points);
[[nodiscard]] int PreviewShinzenReward(int letterKind, int envoy);

// A diplomacy proposal as the demand dialog describes it.
struct SGaikouProposal {
    int proposer = -1;  // force
    int target = -1;    // force
    int friendship = 0;
    int envoy = -1;
    int extra1 = -1;
    int extra2 = -1;
};
[[nodiscard]] int PreviewGaikouReward(const SGaikouProposal& proposal, int kind, int target);

// One yes or no per candidate; the draws (may be null) get the month's draw of each.
void ForecastTouyouResults(int commander, int target, const std::vector<int>& candidates, std::vector<bool>* results,
                           std::vector<int>* draws);
void ForecastKankokuResults(int commander, int targetForce, const std::vector<int>& candidates,
                            std::vector<bool>* results, std::vector<int>* draws);

// The recruiting targets of the officer's force that serve a force themselves (their corps has
// one); empty when the officer has none.
void ListTouyouTargetsInForces(std::vector<CBushou*>& list, int officerId, bool includeBusy);
// The items held by officers of the officer's force, in item order, less those of kind 2.
void ListForceTreasures(std::vector<CItem*>* list, int officerId);
// For each force: type 0 the gold, 1 the food the officer's force may demand of it, 2 the officer
// it would demand back; 0 for other types.
void ListYoukyuuAmounts(std::vector<int>* out, const std::vector<int>& forces, int officerId, int type);
