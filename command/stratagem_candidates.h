// The candidates of the commands that send one officer against another side: rumour, scouting
// and recruiting share CCmdForceOfficerParam (one refresher each), investigation has its own
// CCmdForceChousaParam with a target city. A caller fills the acting officer (or a letter, or for
// a computer force also the target and the envoy), refreshes, copies the candidate into its
// driver and runs it. Each envoy carries a draw fixed for 30 days; an advising officer forecasts
// from it who would succeed, and the chosen envoy's draw goes into the mission letter.
#pragma once

#include <cstdint>
#include <vector>

#include "command/record_list.h"
#include "data/bushou.h"
#include "data/city.h"

// The road length from where the envoy stands (his city, his army or his unit's army) to the
// target's home city; 0 when either is missing or the envoy is nowhere.
[[nodiscard]] int GetStratagemRouteLength(int targetId, int envoyId);
// The same to a city (the investigation's route); 0 when missing.
[[nodiscard]] int GetChousaRouteLength(int cityId, int envoyId);

using CBushouRecordList = CRecordList<CBushou, CBushou::kCount>;
using CCityRecordList = CRecordList<CCity, CCity::kCount>;

// A stable sort of the officers by an officer-list column's key.
void SortBushouRecordsByColumn(CBushouRecordList& list, int column, bool ascending);

// The envoy side that the stratagem candidates share: the advisor, the envoys with their draws
// and forecasts, the decision mode and the two list bytes.
struct SStratagemEnvoys {
    std::int32_t advisorId = -1;
    std::int32_t envoyId = -1;
    std::int32_t suggestedEnvoyId = -1;
    CBushouRecordList envoyList;
    CBushouRecordList likelyEnvoyList;
    std::int32_t envoyDraw = -1;
    std::vector<int> envoyDrawList;
    std::int32_t mode = -1;
    std::uint8_t listsGiven = 0;
    std::uint8_t envoyFixed = 0;

    void ResetEnvoys();
    void CopyEnvoys(const SStratagemEnvoys& other);
    // The draw of the envoy in the envoy list; -1 when he is not in it.
    [[nodiscard]] int DrawOf(int envoy) const;
    // The envoys forecast to succeed, in envoy order: the first is suggested and his draw taken
    // (the draw stays when none is).
    void TakeForecast(const std::vector<CBushou*>& likely);
    // Both lists sorted by the order (an officer comparator for a stable sort, or a callable that
    // sorts one list in place), then the forecast envoys first; draws stay with their envoys.
    template <class Sort>
    void SortAndRegroup(Sort sort);
};

class CCmdForceOfficerParam : public SStratagemEnvoys {
public:
    CCmdForceOfficerParam() { Reset(); }

    // Every field as after a fresh construction; the dialog's result keeps its value.
    void Reset();
    // Every id, list and value but the dialog's result; nothing onto itself.
    void CopyFrom(const CCmdForceOfficerParam& other);

    void RefreshRyuugen();
    void RefreshSakuteki();
    void RefreshTouyou();
    void RefreshRyuugenMode();
    void RefreshSakutekiMode();
    void RefreshTouyouMode();
    // The advisor's forecast for every envoy against the target (nothing without a target).
    void PredictRyuugenEnvoys();
    void PredictSakutekiEnvoys();
    void PredictTouyouEnvoys();
    // The forecast envoys first, each group in envoy order; every draw stays with its envoy.
    void SortEnvoys();
    void SortTouyouEnvoys();

    // "a before b": the less loyal target, then the abler, then by name; the envoy who knows the
    // player's officer, then the wittier, then one with skill 8, then by name.
    [[nodiscard]] static bool CompareTargetCandidates(const CBushou* a, const CBushou* b);
    [[nodiscard]] static bool CompareEnvoyCandidates(const CBushou* a, const CBushou* b);

    std::int32_t ninmujouId = -1;
    std::int32_t actorId = -1;
    std::int32_t superiorId = -1;
    std::int32_t targetBushouId = -1;
    CBushouRecordList targetList;
    std::int32_t routeLength = 0;
    std::uint8_t dialogResult = 0;  // 1 when the player confirmed the dialog; written by the driver

private:
    enum class EKind { kTouyou, kSakuteki, kRyuugen };
    void RefreshFor(EKind kind);
    void RefreshModeFor(EKind kind);
    void PredictFor(EKind kind);
};

class CCmdForceChousaParam : public SStratagemEnvoys {
public:
    CCmdForceChousaParam() { Reset(); }

    void Reset();
    void CopyFrom(const CCmdForceChousaParam& other);
    void Refresh();
    void RefreshMode();
    // The advisor and his forecast for every envoy (nothing in modes 2, 5 and above 8).
    void AdviseAndPredict();
    void Predict();
    // The abler first, the forecast envoys ahead of the others; draws stay with their envoys.
    void SortEnvoys();

    std::int32_t ninmujouId = -1;
    std::int32_t actorId = -1;
    std::int32_t superiorId = -1;
    std::int32_t targetCityId = -1;
    CCityRecordList targetCityList;
    CCityRecordList commandCityList;
    std::int32_t routeLength = 1;
    std::uint8_t dialogResult = 0;
};

// Investigation's chances for an envoy in a city: A from the officers kept there, B from its
// undiscovered towns; both 0 for an envoy of another force than the city's.
struct SChousaChances {
    int a = 0;
    int b = 0;
};
[[nodiscard]] SChousaChances GetChousaChances(int envoyId, int cityId);
