// The sortie plan: who orders a sortie, who decides it, its target and up to sixty planned
// armies, each with its base city, days of provisions and up to ten units, and what follows from
// them (soldiers, gold, food, the gathering and march lengths and the commander). The dialog,
// the computer forces and the story events fill it; the sortie driver turns it into armies.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "data/butai.h"
#include "march/target_ref.h"

class CBushou;
class CCity;
class CGunzeiFunc;
class CNode;

inline constexpr int kSortiePlanArmies = 60;
inline constexpr int kSortiePlanSlots = 10;
// An index of this or more names every plan where an accessor allows it.
inline constexpr int kSortieAllArmies = kSortiePlanArmies;

// One planned army.
class CCmdShutsujinArmy {
public:
    CCmdShutsujinArmy();

    void Reset();
    // Compacts the units, then recomputes soldiers, cost, food, commander and route lengths.
    void Recalc();
    // 0 when the plan may march, else the first failing reason 1-6 in *reason (when given).
    [[nodiscard]] bool CanSortie(int* reason) const;
    // The used slots from the first, with the first empty one when asked and there is room.
    int ListUnits(std::vector<CButai*>* list, bool withEmptySlot);
    // The slowest troop type of the units, by the factor of the first unit's city that has a
    // facility changing the march (95 or 110); 100 without units.
    [[nodiscard]] int GetMarchSpeed() const;
    [[nodiscard]] bool IsSlotUsed(int slot) const;

    STargetRef target;
    int baseCity = -1;
    int provisionsDays = 90;
    std::array<CButai, kSortiePlanSlots> units;
    unsigned unitCount = 0;
    int soldiers = 0;
    int goldCost = 0;
    int provisionsNeed = 0;
    int gatherLength = 0;
    int marchLength = 0;
    int commander = -1;
};

class CCmdShutsujinParam {
public:
    CCmdShutsujinParam();
    // Gives back the current-sortie pointer this candidate took over, if it is still current.
    ~CCmdShutsujinParam();
    CCmdShutsujinParam(const CCmdShutsujinParam&) = default;
    CCmdShutsujinParam& operator=(const CCmdShutsujinParam&) = default;

    void Reset();
    // An officer id of 1300 or more stands for the player's officer.
    void Init(int officer, int value);
    void Refresh();
    // Makes this candidate the current sortie, remembering the one it replaces.
    void MakeCurrent();

    [[nodiscard]] CCmdShutsujinArmy* GetArmy(int index);
    [[nodiscard]] CCity* GetArmyBaseCity(int index);
    [[nodiscard]] const char* GetArmyBaseCityText(int index);
    [[nodiscard]] int GetArmyCommander(int index) const;
    [[nodiscard]] int GetArmyGatherLength(int index) const;
    [[nodiscard]] int GetArmyMarchLength(int index) const;
    [[nodiscard]] int CountArmyUnits(int index) const;
    void ListArmyUnits(int index, std::vector<CButai*>* list);
    int ListArmyBushou(int index, std::vector<CBushou*>* list) const;
    [[nodiscard]] int GetTotalSoldiers() const;
    void SetArmyDays(int index, int days);
    [[nodiscard]] const char* GetSortieKindText() const;
    [[nodiscard]] const char* GetSupremeCommanderName() const;
    void SetOriginCity(const CCity* city);
    void SetOriginArmy(const CGunzeiFunc* army);
    void SetOriginNode(const CNode* node);
    [[nodiscard]] bool HasPlayerBushou() const;
    [[nodiscard]] bool CanAllArmiesSortie() const;
    int ListBaseCityCandidates(std::vector<CCity*>* list) const;
    [[nodiscard]] bool ShouldInvitePlayer() const;
    // The target's plain name, its name as messages show it (a place wrapped in the place
    // markup) and the soldiers of a target city of a force or a target army; a filler text when
    // there is none.
    [[nodiscard]] const char* GetTargetName() const;
    [[nodiscard]] const char* GetTargetMessageName() const;
    [[nodiscard]] const char* GetTargetSoldiersText() const;

    // Fills the plan from the composition rules for its base city.
    void ComposeArmy(int index);
    // Chooses the base cities (from the candidates, or the plans' own), composes every army and,
    // with two or more, looks for a node every army's route passes.
    void PlanSortie(bool fromCandidates);
    // The node (ascending index) of a plan's base city that the route of every plan to the
    // target passes through; -1 when none. A plan from the node's own city always passes.
    [[nodiscard]] int FindMeetingNode() const;
    // The lists the dialog offers on the map; each returns its count.
    int BuildTargetList();
    int BuildBaseCityList();

    bool fixedPlan = false;
    bool privilege = false;
    int actingOfficer = -1;
    int superior = -1;
    int decider = -1;
    int callerValue = -1;
    STargetRef target;
    std::array<CCmdShutsujinArmy, kSortiePlanArmies> armies;
    int meetingNode = -1;
    int targetArmy = -1;
    int sortieKind = -1;
    int orderType = -1;
    int supremeCommander = -1;
    int supremeCommanderArmy = -1;
    int armyMode = 0;
    STargetRef origin;
    // The place each army formed is assigned to (a city under attack sallying out); -1 none.
    int assignedPlace = -1;
    bool quiet = false;
    std::array<char, 40> baseCityText{};

private:
    // Whether this candidate is the current sortie and which one it replaced; a copy is neither.
    struct CurrentLink {
        CurrentLink() = default;
        CurrentLink(const CurrentLink&) {}
        CurrentLink& operator=(const CurrentLink&) { return *this; }
        bool current = false;
        CCmdShutsujinParam* replaced = nullptr;
    };
    CurrentLink link_;
};

// The sortie being planned, null when none.
[[nodiscard]] CCmdShutsujinParam* GetCurrentSortie();

// Every named place, towns of other kinds and the places from 380 on as graph nodes, a missing
// one still entered empty. Returns the count.
int BuildSortiePlaceList();
[[nodiscard]] const std::vector<STargetRef>& GetSortieTargetList();
[[nodiscard]] const std::vector<STargetRef>& GetSortieBaseCityList();
[[nodiscard]] const std::vector<STargetRef>& GetSortiePlaceList();
