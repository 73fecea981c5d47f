// A council meeting: when a council letter falls due, the officers it names meet in the host's
// city, the computer members propose objectives, the player's officer may propose when he
// attends, everyone votes, the host decides, and the adopted objective is written into the force,
// corps or city record before the letters are taken back. Without the player's officer the same
// steps run silently; a player whose force is concerned is told of the result.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "command/council_objective.h"

class CBushou;
class CCity;

// Council kinds.
namespace hyoujou_council {
inline constexpr int kForce = 0;
inline constexpr int kCorps = 1;
inline constexpr int kCity = 2;
inline constexpr int kNone = 3;
}  // namespace hyoujou_council

// The council setting read from the letter.
class CHyoujouParam {
public:
    CHyoujouParam() { Reset(); }
    void Reset();
    // Reads the letter named by letter: the members, the host and the council's cities.
    void Init();
    void CopyFrom(const CHyoujouParam& other) { *this = other; }

    int letter = -1;
    int host = -1;
    std::vector<CBushou*> members;  // the present members after preparing
    std::vector<CBushou*> absent;
    int councilCity = -1;
    int force = -1;
    int corps = -1;
    int city = -1;
    bool noPlayer = true;
    bool playerAbsent = false;
    int kind = hyoujou_council::kNone;
    int adoptedKind = -1;
    std::vector<CCity*> cities;
    std::vector<CCity*> hostileNeighbours;
};

// Every city not of the force that neighbours one of the cities and has no owner, or an owner
// with a ruler (the force having one too) bound to the force by neither agreement; in id order.
void ListHostileNeighbourCities(std::vector<CCity*>& out, const std::vector<CCity*>& cities, int force);

// What the council's dialogs are given: the proposal choice (the player's own proposal, its
// result in result), the vote (mode 0 the host decides, 1 the player votes, 2 the result shown;
// the chosen proposal's index in chosen, -1 none) and the read-only objective.
struct SHyoujouDialogSetting {
    int councilKind = hyoujou_council::kNone;
    int force = -1, corps = -1, city = -1;
    int mode = 0;
    const std::vector<CCity*>* hostileNeighbours = nullptr;
    std::vector<CHyoujouMokuhyouParam>* proposals = nullptr;
    bool hasProposals = false;
    std::vector<int> kinds;  // the kinds the proposal choice offers, in order
    CHyoujouMokuhyouParam result;
    int chosen = -1;
};

class CHyoujouExec {
public:
    CHyoujouExec() = default;

    // Whether the council can be held; a host who has not come ends it here.
    [[nodiscard]] bool Prepare();
    void Run();
    // The decision (or the host's absence) applied and the letters returned.
    void Finish();
    void ApplyHostAbsent();
    void ApplyDecision();
    void ReturnLetters();

    void RunOpening();
    void PresentProposals();
    void PresentProposal(const CHyoujouMokuhyouParam& objective);
    void RunPlayerProposal();
    [[nodiscard]] bool IsAttending(const CBushou* officer) const;

    // Proposals.
    void CollectProposals();
    void MakeProposal(CHyoujouMokuhyouParam& out, CBushou* officer);
    [[nodiscard]] bool HasHostileLink(const CBushou* officer) const;
    void MakeLinkProposal(CHyoujouMokuhyouParam& out, const CBushou* officer);
    void MakeForceProposal(CHyoujouMokuhyouParam& out, const CBushou* officer);
    void MakeSubordinateProposal(CHyoujouMokuhyouParam& out, const CBushou* officer);
    void MakeFreeProposal(CHyoujouMokuhyouParam& out, const CBushou* officer);
    void MakeBoldProposal(CHyoujouMokuhyouParam& out, const CBushou* officer);
    void MakeCautiousProposal(CHyoujouMokuhyouParam& out, const CBushou* officer);
    void PickAttackTargets(std::vector<CCity*>& out, int max, const CBushou* officer);
    [[nodiscard]] int PickDefeatTarget(const CBushou* officer);
    void SelectTargets(std::vector<CCity*>& out, const std::vector<CCity*>& sorted, int bound, int max);
    [[nodiscard]] int GetGunjiNanido(const std::vector<CCity*>& cities, const std::vector<CCity*>& targets) const;
    [[nodiscard]] int GetGunjiNanidoOfMokuhyou(const CHyoujouMokuhyouParam& objective) const;

    // Vote and decision.
    [[nodiscard]] int GetVoteScore(const CBushou* voter, const CHyoujouMokuhyouParam& objective, bool withBonus,
                                   int voters) const;
    void CastVote(const CBushou* voter, bool decide);
    void RunVote();
    void RunDecision();
    [[nodiscard]] bool IsLargestNaiseiGoal(int* category) const;
    [[nodiscard]] bool IsOnlyGunbi() const;
    [[nodiscard]] bool IsHardest() const;
    [[nodiscard]] bool IsEasiest() const;
    [[nodiscard]] bool IsLeadersClash() const;
    [[nodiscard]] bool ShouldReportHyoujou() const;
    void ReportHyoujou();

    // The route cost between two cities' places as the target sort reads it; with caching on
    // each pair is searched once per meeting.
    [[nodiscard]] int RouteCost(int fromCity, int toCity);

    CHyoujouParam setting;
    std::vector<CCity*> councilCities;
    std::array<int, 60> reachable{};
    HyoujouForceStrength troops{};
    std::vector<CHyoujouMokuhyouParam> proposals;
    CHyoujouMokuhyouParam adopted;
    bool mostVotes = true;
    bool subordinate = false;
    int placeId = -1;
    int debateWinner = -1;
    int moderator = -1;
    int inCharge = -1;  // the officer in charge of the adopted objective
    bool hostFollowedVote = false;

    bool cacheRoutes = true;
    int routeSearches = 0;

private:
    [[nodiscard]] bool Stopped() const;
    [[nodiscard]] bool PlayerAttends() const { return !setting.noPlayer; }
    [[nodiscard]] bool HasKind(int kind) const;
    void SortByRoute(std::vector<CCity*>& candidates);
    void SortByStrength(std::vector<CCity*>& candidates) const;
    // The free proposal's kinds tried in the order given, kind 0 when none succeeds.
    void TryProposalKinds(CHyoujouMokuhyouParam& out, const CBushou* officer, const int (&order)[4]);
    [[nodiscard]] int ChooseInCharge() const;
    [[nodiscard]] SHyoujouDialogSetting DialogSetting(int mode) const;
    // The adopted objective shown read-only in the dialog of its kind, for the council's domain.
    void ShowObjective(const CHyoujouMokuhyouParam& objective) const;
    // The host's closing words when the player attends.
    void CloseCouncil();

    std::array<int, 60 * 60> routeCache_{};
    bool routeCacheReady_ = false;
};

// The goals a member proposes for the cities: domestic (commerce, agriculture, culture) or
// armament (spear, cavalry, bow training, popular support); false when no category has room.
bool MakeNaiseiGoals(CHyoujouMokuhyouParam& out, const std::vector<CCity*>& cities, const CBushou* officer);
bool MakeGunbiGoals(CHyoujouMokuhyouParam& out, const std::vector<CCity*>& cities, const CBushou* officer);

// Whether a member with these inclinations (0-4, -1 none) takes the cautious order of the free
// proposal on the day's draw (0-99).
[[nodiscard]] bool IsCautiousDraw(int military, int domestic, int draw);

// The three steps every caller runs for a council letter: the setting read, the meeting
// prepared, run and finished. False when it could not be held.
bool RunHyoujouMeeting(int letterId);
