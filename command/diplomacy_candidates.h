// The candidates of the diplomacy commands that send an envoy to another force: the alliance (and
// the truce, which works on the same candidate) and goodwill. A menu or a computer force fills the
// acting officer (and, for the computer, the target, the envoy and the favours), refreshes the
// candidate and hands a copy to the command driver, which completes it, runs the player's dialog
// when the mode asks for one and writes the envoy's mission letter.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "command/record_list.h"

class CBushou;
class CCity;
class CForce;

// The leading fields every diplomacy candidate shares, in this order.
struct SDiplomacyLead {
    std::int32_t actorId = -1;        // acting officer (below 1300)
    std::int32_t envoyId = -1;        // officer sent as envoy, -1 none
    std::int32_t targetForceId = -1;  // force addressed (below 60), -1 none
    std::int32_t targetRulerId = -1;  // ruler of the target force, -1 none

    // Road days from the officer (an id above 1299 means the envoy) to the target ruler: to his
    // army's place while he marches, or with homeOnly to his home city; 0 when either end is
    // missing or no road leads there.
    [[nodiscard]] int RouteToTargetRuler(int officer, bool homeOnly) const;
};

// The lead of the candidates that spend favours (alliance, truce, demand).
struct SFavourLead : SDiplomacyLead {
    std::uint32_t ongiUsed = 0;  // favours spent: 0..5 from the dialog, 0..10 from the computer

    // The target force; its ruler, and the favours held to the acting force's stock toward it.
    void SetTargetForce(int force);
    // The alliance route (to the ruler's army when he marches).
    [[nodiscard]] int GetEnvoyRouteLength(int officer) const { return RouteToTargetRuler(officer, false); }
};

// The target force and its ruler (-1 unless the force is below 60 and has a ruler).
void SetDiplomacyTarget(SDiplomacyLead& candidate, int force);
// The ruler of the force; -1 for a force of 60 or more or one without a ruler.
[[nodiscard]] int GetDiplomacyTargetRuler(int force);
// The acting force's favour stock toward the force, read at most 10; 0 when either is missing.
[[nodiscard]] int GetForceFavourStock(int forceId, int towardForce);

inline constexpr int kDiplomacyListCapacity = 1300;

// The fields that the two candidates share after their leads.
struct SDiplomacyChoice {
    CRecordList<CBushou, kDiplomacyListCapacity> envoyList;  // in SortEnvoys order
    CRecordList<CForce, 60> forceList;
    CRecordList<CCity, 60> cityList;
    std::int32_t superiorId = -1;  // the ruler of the actor's force
    std::uint8_t missionCommand = 0;
    std::int32_t step = 0;
    std::uint8_t listsGiven = 0;
    std::uint8_t envoyFixed = 0;
    std::int32_t mode = -1;
    std::int32_t forceCount = 0;
    std::uint8_t computerActor = 0;  // set by the driver's Init for an actor not the player's officer

    // Every field at its reset value, the lists emptied.
    void ResetChoice();
};

// The decision modes whose dialog lets the player choose target and envoy, and those in which he
// only accepts or declines a proposal.
[[nodiscard]] bool IsDiplomacyChoosingMode(int mode);
[[nodiscard]] bool IsDiplomacyApprovingMode(int mode);

// Orders the envoys by ability 2 (high first), ties by column 114 (high first), ties of both in
// name order.
void SortDiplomacyEnvoys(CRecordList<CBushou, kDiplomacyListCapacity>& envoys);

// The alliance and truce candidate (commands 191 and 194).
class CCmdGaikouParam : public SFavourLead, public SDiplomacyChoice {
public:
    std::uint8_t dialogResult = 0;  // 1 OK, 0 cancel or no dialog; not reset

    CCmdGaikouParam() { Reset(); }
    void Reset();
    void SortEnvoys() { SortDiplomacyEnvoys(envoyList); }
    // Mission days with the officer as envoy (an id above 1299 means the envoy).
    [[nodiscard]] int GetDoumeiDays(int officer) const;
    void RefreshDoumeiMode();
    void RefreshDoumei();
    // The truce works on this candidate too: its mission days, mode and refresh.
    [[nodiscard]] int GetTeisenDays(int officer) const;
    void RefreshTeisenMode();
    void RefreshTeisen();
    // Every field and list but the dialog's result.
    void CopyFrom(const CCmdGaikouParam& other);
};

// The goodwill candidate (command 189).
class CCmdShinzenParam : public SDiplomacyLead, public SDiplomacyChoice {
public:
    std::int32_t cityCount = 0;
    std::uint8_t dialogResult = 0;

    CCmdShinzenParam() { Reset(); }
    void Reset();
    void SortEnvoys() { SortDiplomacyEnvoys(envoyList); }
    // 2 x the road days to the target ruler's home city + 60.
    [[nodiscard]] int GetShinzenDays(int officer) const;
    [[nodiscard]] int GetEnvoyRouteLength(int officer) const { return RouteToTargetRuler(officer, true); }
    void RefreshShinzenMode();
    void RefreshShinzen();
    void CopyFrom(const CCmdShinzenParam& other);
};

// The demand candidate (command 190): gold (kind 0), food (1) or one of the acting force's
// officers held in the target force's cities (2). Each kind has its own targets, their cities and
// what may be demanded of each target.
class CCmdYoukyuuParam : public SFavourLead {
public:
    static constexpr int kKinds = 3;

    std::int32_t demandKind = -1;
    std::int32_t demandValue = 0;  // the gold or food amount, or the demanded officer
    CRecordList<CBushou, kDiplomacyListCapacity> envoyList;
    std::array<CRecordList<CForce, 60>, kKinds> forceLists;
    std::array<CRecordList<CCity, 60>, kKinds> cityLists;
    std::array<std::vector<int>, kKinds> amountLists;  // in the order of forceLists
    std::int32_t superiorId = -1;
    std::uint8_t missionCommand = 0;
    std::int32_t step = 0;
    std::uint8_t listsGiven = 0;
    std::uint8_t envoyFixed = 0;
    std::int32_t mode = -1;
    std::int32_t forceCount = 0;  // over the three kinds; 1 when the target is given
    std::uint8_t computerActor = 0;
    std::uint8_t dialogResult = 0;  // not reset

    CCmdYoukyuuParam() { Reset(); }
    void Reset();
    void SortEnvoys() { SortDiplomacyEnvoys(envoyList); }
    // Mission days with the officer as envoy (an id above 1299 means the envoy).
    [[nodiscard]] int GetYoukyuuDays(int officer) const;
    // What the letter carries: the amount in hundreds (toward zero), or the officer.
    [[nodiscard]] int GetDemandFigure() const;
    void RefreshYoukyuuMode();
    void Refresh();
    // Every field and list but the dialog's result.
    void CopyFrom(const CCmdYoukyuuParam& other);
};

// The reinforcement request's candidate (command 193): an ally is asked to attack a city of
// another force or to defend one of the acting force's own.
class CCmdYouseiParam : public SFavourLead {
public:
    std::int32_t targetCityId = -1;  // the city to attack or defend
    std::uint8_t cityIsForeign = 0;  // 1 attack (not the acting force's), 0 defend
    CRecordList<CBushou, kDiplomacyListCapacity> envoyList;
    CRecordList<CForce, 60> forceList;       // allies that may be asked
    CRecordList<CCity, 60> forceCityList;    // their cities, for the choice of the ally on the map
    CRecordList<CCity, 60> attackCityList;
    CRecordList<CCity, 60> defendCityList;
    std::int32_t superiorId = -1;
    std::uint8_t missionCommand = 0;
    std::int32_t step = 0;
    std::uint8_t listsGiven = 0;
    std::uint8_t envoyFixed = 0;
    std::int32_t mode = -1;
    std::int32_t forceCount = 0;
    std::int32_t cityCount = 0;
    std::uint8_t computerActor = 0;
    std::uint8_t dialogResult = 0;  // not reset

    CCmdYouseiParam() { Reset(); }
    void Reset();
    void SortEnvoys() { SortDiplomacyEnvoys(envoyList); }
    // The actor's force, without an actor the envoy's; -1 none.
    [[nodiscard]] int GetActorForceId() const;
    // The city, and whether it is to be attacked.
    void SetTargetCity(int city);
    // The attack and defence cities that the letter and the estimate carry (-1 for the other).
    [[nodiscard]] int AttackCity() const { return cityIsForeign != 0 ? targetCityId : -1; }
    [[nodiscard]] int DefenceCity() const { return cityIsForeign == 0 ? targetCityId : -1; }
    // Mission days with the officer as envoy (an id above 1299 means the envoy).
    [[nodiscard]] int EstimateDays(int officer) const;
    [[nodiscard]] int GetEnvoyRouteLength(int officer) const { return RouteToTargetRuler(officer, false); }
    void RefreshMode();
    void Refresh();
    // Every field and list but the dialog's result.
    void CopyFrom(const CCmdYouseiParam& other);
};

// The advice to surrender's candidate (command 195). The adviser foretells for each envoy whether
// he would succeed; those he foresees succeeding come first.
class CCmdKankokuParam : public SDiplomacyLead {
public:
    std::int32_t advisorId = -1;
    CRecordList<CBushou, kDiplomacyListCapacity> envoyList;
    CRecordList<CForce, 60> forceList;
    CRecordList<CCity, 60> forceCityList;
    CRecordList<CBushou, kDiplomacyListCapacity> likelyEnvoyList;  // in envoyList order
    std::int32_t superiorId = -1;
    std::int32_t envoyDraw = 0;      // the chosen envoy's draw 0-99
    std::vector<int> envoyDrawList;  // one per envoyList entry
    std::uint8_t missionCommand = 0;
    std::int32_t mode = -1;
    std::int32_t step = 0;
    std::uint8_t listsGiven = 0;
    std::uint8_t envoyFixed = 0;
    std::int32_t forceCount = 0;
    std::uint8_t computerActor = 0;
    std::uint8_t dialogResult = 0;  // not reset

    CCmdKankokuParam() { Reset(); }
    void Reset();
    void RefreshMode();
    // The adviser's forecast for the target force: the draws, the likely envoys and the first
    // likely envoy's draw. Nothing without a target.
    void PredictEnvoys();
    // Envoys known to the player's officer first, then by ability 2, skill 7 and reading; the
    // likely envoys lead the list and every envoy keeps his draw.
    void SortEnvoys();
    // 2 x the road days to the target ruler + 30 (an id above 1299 means the envoy).
    [[nodiscard]] int EstimateDays(int officer) const;
    void Refresh();
    // The envoy, and his draw when he is one of the list.
    void SelectEnvoy(int officerId);
    void CopyFrom(const CCmdKankokuParam& other);
};

// The order of the advice's envoys: true when a goes before b.
[[nodiscard]] bool CompareKankokuEnvoys(const CBushou* a, const CBushou* b);
