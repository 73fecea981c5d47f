// The personnel decisions of a computer force: transfers and governors, key retainers, new corps
// and ranks, the officers it holds, calling officers of threatened cities back from their
// missions, recruiting and investigation. Each fills the candidate of the player's own command
// and runs its driver without a dialog; the walk's handlers call them with what they read of the
// walk.
#pragma once

#include <span>
#include <vector>

class CBushou;
class CCity;

// What a personnel decision reads of the walk: the force it decides for, whether it was called
// directly (outside its dates), the caller's variant, the letter the player asked the computer to
// carry out (-1 none), and the force's cities in id order with their threat levels and front
// distances (tables by city id).
struct SForceAiTurn {
    int forceId = -1;
    bool direct = false;
    int variant = 0;
    int letterArg = -1;
    std::span<CCity* const> cities;
    std::span<const int> cityThreat;
    std::span<const int> cityFront;

    [[nodiscard]] int ThreatOf(int cityId) const;
    // 3 for a city the table does not hold.
    [[nodiscard]] int FrontOf(int cityId) const;
};

// The player's officer is away from the map (location kind 1): the personnel decisions wait.
[[nodiscard]] bool IsPlayerBushouAway();

// The force's one day in thirty of the three-day walk: (force + day counter / 3) mod 30 = 0.
[[nodiscard]] bool IsForcePersonnelDay(int forceId);

// The moves a transfer plan has queued, in the walk's two working lists: officer i goes to city
// i; moves to one city stand together.
struct STransferQueue {
    std::vector<int>& officers;
    std::vector<int>& cities;

    // Before the first queued move to the same city, else at the end; ids out of range are
    // ignored.
    void Queue(int officerId, int cityId);
    void Clear();
};

// Each decision with its gates but the handler's switch bit, which the walk tests.
void PlanForceTransfers(const SForceAiTurn& turn, STransferQueue& queue);
// False when an early return asks the walk to clear the transfer queue.
bool PlanForceJuushinNinmei(const SForceAiTurn& turn);
void PlanForceGundanShinsetsu(const SForceAiTurn& turn);
bool PlanForceKanshaku(const SForceAiTurn& turn);
void PlanForceShobatsu(const SForceAiTurn& turn);
void PlanForceNinmuKaijo(const SForceAiTurn& turn);
void PlanForceTouyou(const SForceAiTurn& turn);
void PlanForceChousa(const SForceAiTurn& turn);

// The post group of the recruiting and investigation plans: 0 for post 0, 1 for posts 1-3 (and
// none), 4 for posts 4-7, 8 for the rest; dropping a group takes every actor of it and of the
// more local groups off the list.
[[nodiscard]] int GetPostGroup(int post);
void DropPostGroup(std::vector<CBushou*>& actors, int group);

// The recruiting envoy's score for the target over the route: the days of the route (30 more
// for an envoy without skill 8 who does not know the target; none above 360), then the target's
// closeness toward him, skill 8, his ability 2 and the lower id.
[[nodiscard]] long long GetTouyouEnvoyScore(const CBushou& envoy, const CBushou& target, int route);

// The transfer order and the governor appointments of a commander, as the transfer plan gives
// them.
void IssueTransferOrder(const SForceAiTurn& turn, int actorId, const std::vector<CBushou*>& officers, int cityId);
void AppointGovernors(const SForceAiTurn& turn, int actorId, const std::vector<CBushou*>& officers,
                      const std::vector<CCity*>& cities);
