// The computer forces' decisions: one object walks the forces and, for each, 28 decision handlers
// that fill the same candidates as the menus and run the same drivers. The walk is spread over a
// three-day cycle, a slice every hour, and resumes where the last hour stopped; direct calls run
// one force or one handler at once and leave the walk as it was.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class CCity;
class CForce;
class CGundan;
class STargetRef;
struct SCampaignEnvoy;
struct SCampaignForce;
struct SCampaignTarget;

inline constexpr int kForceAiHandlerCount = 28;

// One handler call of the trace: the clock hour and day, the force and the handler index,
// whether the handler ran (false: its force had no ruler or its switch bit was set), and whether
// it was a step of the hourly walk rather than of a direct call.
struct SForceAiStep {
    int day = 0;
    int hour = 0;
    int force = 0;
    int handler = 0;
    bool ran = false;
    bool walk = false;
    int value = 0;  // the value a direct caller passed (0 in the walk)
    friend bool operator==(const SForceAiStep&, const SForceAiStep&) = default;
};

class CForceAi {
public:
    // Makes the force current (an id above 59: none) and rebuilds its city and corps lists and
    // per-city tables. keepNotices 0 clears the player's order notices when the player's force is
    // selected at handler 0.
    void SelectForce(int forceId, int keepNotices);
    // Hour 0: on a day divisible by 3, the forces to walk and the steps per hour.
    void BuildForceOrder();
    // Every hour: this hour's slice of the walk.
    void StepForces();
    // Every handler of the force once, at once; letterId is the mission letter the player accepted
    // (-1 for none). Returns false.
    bool RunForce(int forceId, int letterId);
    // One handler of the force at once; value is not read (the trace keeps it). Returns false.
    bool RunHandler(int forceId, int index, int value, int directFlag, int keepNotices, int variantValue);
    // The redistribution handler for the force, restricted to one acting officer. Returns false.
    bool RunRedistribution(int forceId, int officerId, int value);

    // The trace of handler calls, kept only while it is on.
    void StartTrace();
    [[nodiscard]] std::vector<SForceAiStep> TakeTrace();
    void StopTrace();
    // Back to a freshly built object (tests).
    void Reset();

    // The handlers, in table order.
    void PlanArmyAttack();
    void PlanSaibunpai();
    void PlanShobatsu();
    void PlanArmyRecall();
    void PlanSortie();
    void PlanSortieB();
    void PlanGuardReturn();
    void PlanYousei();
    void PlanSortieC();
    void PlanNothing();
    void PlanCampaign();
    void PlanGundanShinsetsu();
    void PlanKanshaku();
    void PlanTransfers();
    void PlanJuushinNinmei();
    void PlanNinmuKaijo();
    void PlanYoukyuu();
    void PlanGaikou();
    void PlanHyoujouSeiryoku();
    void PlanHyoujouGundan();
    void PlanHyoujouToshi();
    void PlanDevelopment();
    void PlanCityDevelopment();
    void PlanMilitaryDevelopment();
    void PlanKaijuu();
    void PlanForceTouyou();
    void PlanForceChousa();
    void PlanDevelopmentAll();

    // The orderings of the handlers' lists (true when a goes before b), for the list sort.
    // The alliance plan's target forces, with the acting force published in the sort context:
    // the acting force's old partner last (force 1 for force 0; force 0 for forces 1 and 2),
    // neighbours of the player's force first while he has one, then the larger threat class, the
    // more troops and the lower id.
    [[nodiscard]] static bool CompareGaikouForces(const CForce* a, const CForce* b);
    // The campaign's targets, over their keys (force_ai_campaign.h): the requested city, the
    // coalition's cities and the five objective lists first, one list after another; then more
    // neighbours held by the force, the smaller mean route days and the lower id.
    [[nodiscard]] static bool CompareCampaignTargets(const SCampaignTarget& a, const SCampaignTarget& b);
    // The third forces a campaign asks for support: the higher favour, the more soldiers, the
    // lower id.
    [[nodiscard]] static bool CompareCampaignForces(const SCampaignForce& a, const SCampaignForce& b);
    // Their envoys: the higher score, the smaller travel and mission days, the lower id.
    [[nodiscard]] static bool CompareGaikouEnvoys(const SCampaignEnvoy& a, const SCampaignEnvoy& b);

    // A campaign on the city is short of strength: a third force is won over with goodwill or
    // asked to attack it.
    void RequestCampaignSupport(CCity* target, int attack, int defence);

    // The reinforcement request's helpers for the city: out gets the candidate forces (in list
    // order) that may be asked, hostile to a force of an army heading for it; their number, 0
    // when no army threatens it.
    int ListReinforcementAllies(int cityId, const std::vector<int>& candidates, std::vector<int>& out) const;

    // The walk state and the current force.
    std::uint32_t position = 0;       // index into the walk order of the force being walked
    int stepBudget = 0;               // handler steps this call may still take
    int handlerIndex = 0;             // next handler, 0-27
    std::uint8_t isPlayerForce = 0;   // 1: the current force is the player's
    std::uint8_t direct = 0;          // nonzero: a direct call runs a handler outside its date rules
    std::uint8_t variant = 0;         // a direct caller's second value (transfers)
    int targetOfficer = -1;           // the one acting officer of a direct redistribution; -1 none
    CForce* force = nullptr;          // the current force; null for none
    std::vector<CCity*> cities;       // its cities, in id order
    std::vector<CGundan*> corps;      // its corps, in id order
    std::vector<int> cityThreat;      // by city id: threat level 0-5 of the force's cities
    std::vector<int> cityFront;       // by city id: front distance 0-3, -1 for a missing city
    std::uint8_t sortieFailed = 0;    // set when a campaign sortie was not applied
    int letterArg = -1;               // the mission letter handed to RunForce; -1 otherwise
    std::vector<int> transferOfficers;  // transfers: queued officers
    std::vector<int> transferCities;    // transfers: their destination cities, entry by entry

private:
    struct SSavedWalk {
        std::uint32_t position;
        int stepBudget;
        int handlerIndex;
        int letterArg;
        std::uint8_t isPlayerForce;
        CForce* force;
        std::vector<CCity*> cities;
    };
    [[nodiscard]] SSavedWalk SaveWalk() const;
    void RestoreWalk(SSavedWalk saved);
    // Runs handler `index` of the current force (when it has a ruler and the handler is not
    // switched off) and writes the trace.
    void RunCurrentHandler(int index);
    void SelectWalkPosition();

    bool traceOn_ = false;
    bool inWalk_ = false;
    std::vector<SForceAiStep> trace_;
    int tracedValue_ = 0;

    // Military handlers (0, 3-6, 8, 10).
    // A campaign sortie from the source cities (plan k from city k), led by the officer mapped to
    // the first of them; sortieFailed tells whether the driver refused to apply it.
    void LaunchCampaignSortie(const std::vector<CCity*>& sources, const STargetRef& target,
                              const std::map<int, int>& officerByCity);
};

// The handler table: the member to run and the switch bit that turns it off (-1: none).
struct SForceAiHandler {
    void (CForceAi::*run)();
    int switchBit;
};

inline constexpr std::array<SForceAiHandler, kForceAiHandlerCount> g_ForceAiHandlers = {{
    {&CForceAi::PlanArmyAttack, 88},
    {&CForceAi::PlanSaibunpai, 33},
    {&CForceAi::PlanShobatsu, 30},
    {&CForceAi::PlanArmyRecall, 87},
    {&CForceAi::PlanSortie, 83},
    {&CForceAi::PlanSortieB, 85},
    {&CForceAi::PlanGuardReturn, 86},
    {&CForceAi::PlanYousei, 14},
    {&CForceAi::PlanSortieC, 84},
    {&CForceAi::PlanNothing, -1},
    {&CForceAi::PlanCampaign, 80},
    {&CForceAi::PlanGundanShinsetsu, 20},
    {&CForceAi::PlanKanshaku, 27},
    {&CForceAi::PlanTransfers, 25},
    {&CForceAi::PlanJuushinNinmei, 24},
    {&CForceAi::PlanNinmuKaijo, 34},
    {&CForceAi::PlanYoukyuu, 11},
    {&CForceAi::PlanGaikou, 12},
    {&CForceAi::PlanHyoujouSeiryoku, 17},
    {&CForceAi::PlanHyoujouGundan, 18},
    {&CForceAi::PlanHyoujouToshi, 19},
    {&CForceAi::PlanDevelopment, 36},
    {&CForceAi::PlanCityDevelopment, 35},
    {&CForceAi::PlanMilitaryDevelopment, 38},
    {&CForceAi::PlanKaijuu, 9},
    {&CForceAi::PlanForceTouyou, 6},
    {&CForceAi::PlanForceChousa, 5},
    {&CForceAi::PlanDevelopmentAll, 37},
}};

// Built on first use.
[[nodiscard]] CForceAi& GetForceAi();
