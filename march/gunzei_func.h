// The map object of a marching army: one for each army record, in a fixed table of 1000 at the
// record's index. The record holds what the game rules see (leader, units, position, heading,
// the current node, the path, the state stack, the order target); this object holds what the
// march needs from hour to hour: its flags, its current and pending targets with their
// waypoints, its place in the road graph and the map army index, the armies it met, its
// blocking partner and its speed.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "march/map_math.h"
#include "march/node_path.h"
#include "march/state_stack.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "march/target_ref_list.h"

class CEffectSlot;
class CGundan;
class CGunzeiFormation;

// Army flags.
namespace gunzei_flag {
inline constexpr std::uint32_t kActive = 0x1;
inline constexpr std::uint32_t kSiegeTold = 0x4;
inline constexpr std::uint32_t kInBattlefield = 0x10;
inline constexpr std::uint32_t kHostileClose = 0x20;
inline constexpr std::uint32_t kMerged = 0x40;
inline constexpr std::uint32_t kWipedOut = 0x80;
inline constexpr std::uint32_t kChoseToFight = 0x100;
inline constexpr std::uint32_t kFoughtInBattleMode = 0x200;
inline constexpr std::uint32_t kLocked = 0x400;
inline constexpr std::uint32_t kHaltLeader = 0x800;
inline constexpr std::uint32_t kWaypointReached = 0x1000;
inline constexpr std::uint32_t kEntering = 0x4000;
inline constexpr std::uint32_t kWaitMarked = 0x8000;
inline constexpr std::uint32_t kWaitHeld = 0x10000;
inline constexpr std::uint32_t kDisband = 0x20000;
inline constexpr std::uint32_t kMarkedOrder = 0x40000;
inline constexpr std::uint32_t kBlocked = 0x8000000;
}  // namespace gunzei_flag

// Flag word bit of an army's map object: the player has been asked about its battle.
inline constexpr std::uint32_t kGunzeiFlagAsked = 0x200;

// What two blocked armies exchange.
struct SGunzeiMoveState {
    SIntVector position;
    SIntVector heading;
    std::int16_t currentNode = -1;
    CNode* standingNode = nullptr;
    SIntVector hourStart;
    CRouteData* route = nullptr;
    CNode* haltNode = nullptr;
};

class CGunzeiFunc final : public CTargetFunc {
public:
    static constexpr std::uint16_t kCount = 1000;
    static constexpr std::uint32_t kHaltLeader = gunzei_flag::kHaltLeader;
    static constexpr std::int32_t kContactRadius = 1024;

    CGunzeiFunc() = default;
    explicit CGunzeiFunc(std::uint16_t index) : CTargetFunc(index) {}

    // Every field back to its start: inactive, no target, no place in the graph.
    void Reset();

    // ---- the map target ----
    [[nodiscard]] int IsArmy() const override { return 1; }
    [[nodiscard]] const char* GetName() const override;
    [[nodiscard]] bool IsActive() const override { return (flags & gunzei_flag::kActive) != 0; }
    [[nodiscard]] bool IsPlayerSide() const override;
    [[nodiscard]] bool IsPlayerControlled() const override;
    [[nodiscard]] bool IsPlace() const override { return false; }
    // With a figure shown on the map.
    [[nodiscard]] bool IsOnMap() const override;
    [[nodiscard]] bool IsFallen() const override { return (flags & gunzei_flag::kWipedOut) != 0; }
    void GetPosition(std::int32_t* px, std::int32_t* pz) const override;
    [[nodiscard]] CTargetFunc* GetBattleOpponent() const override;
    [[nodiscard]] std::int32_t GetContactRadius() const override { return kContactRadius; }
    [[nodiscard]] std::int32_t GetSearchRadius() const override { return 1152; }
    [[nodiscard]] std::int32_t GetOuterRadius() const override { return 3072; }
    [[nodiscard]] int GetSoldiers() const override;
    void ForgetArmy(const CGunzeiFunc* army) override;
    [[nodiscard]] CBushou* GetLeader() const override;
    [[nodiscard]] CForce* GetForce() const override;
    [[nodiscard]] CPlaceFunc* GetPlace() override;
    [[nodiscard]] CCity* GetCity() const override;
    void FindContacts() override;
    void AddToArmyTree() override;
    void RemoveFromArmyTree() override;
    void DecideHour() override;
    void MoveHour() override;
    void EndHour() override;
    [[nodiscard]] bool IsInBattleState() const;

    // ---- the record ----
    [[nodiscard]] CGunzei* GetRecord() const;
    [[nodiscard]] CGunzeiStateStack& StateStack();
    [[nodiscard]] const CGunzeiStateStack& StateStack() const;
    [[nodiscard]] std::int8_t CurrentState() const { return StateStack().CurrentIndex(); }
    [[nodiscard]] STargetRef GetCurrentStateTarget() const { return StateStack().Top()->target; }
    [[nodiscard]] bool IsCurrentState10() const { return CurrentState() == kStateHoldTown; }
    [[nodiscard]] bool IsTravellingParty() const;
    // Merged or wiped out.
    [[nodiscard]] bool IsOutOfAction() const { return (flags & (gunzei_flag::kMerged | gunzei_flag::kWipedOut)) != 0; }
    [[nodiscard]] bool IsLocked() const { return (flags & gunzei_flag::kLocked) != 0; }
    [[nodiscard]] bool IsBlocked() const { return (flags & gunzei_flag::kBlocked) != 0; }
    void SetPosition(std::int32_t x, std::int32_t z);
    [[nodiscard]] SIntVector Position() const;
    [[nodiscard]] SIntVector Heading() const;
    void SetHeading(SIntVector heading);

    // ---- targets and waypoints ----
    void SetTarget(const STargetRef& ref);
    void SetTargetMarked(const STargetRef& ref);
    void TargetCurrentNode();
    void ClearCurrentTarget();
    void ClearPendingTarget();
    void AdvancePendingTarget();
    void UpdateTargetIds(const STargetRef& ref);
    [[nodiscard]] STargetRef GetTargetIdRef() const;
    void ValidateTargets();
    // ForgetArmy's follow-up: targets checked, a partner or obstacle gone forgotten.
    void RefreshEngagement();
    [[nodiscard]] const STargetRef* GetFirstWaypoint() const;
    // Shows where the pending order leads: the planned path.
    void PlanRoute();

    // ---- position and road graph ----
    [[nodiscard]] CNode* GetCurrentNode() const;
    void SetCurrentNode(const CNode* node);
    [[nodiscard]] CNode* GetNextNode() const;
    [[nodiscard]] CNode* GetGatheringNode() const;
    void Launch(std::int32_t x, std::int32_t z, std::int32_t headingX, std::int32_t headingZ);
    void PlaceAt(SIntVector position, SIntVector heading, CNode* node, CNode* standing);
    void SaveMoveState(SGunzeiMoveState* out) const;
    void LoadMoveState(const SGunzeiMoveState& in);

    // ---- battle ----
    void EnterBattle(CGunzeiFunc* army);
    [[nodiscard]] bool IsInBattleWith(const CGunzeiFunc* army) const;
    void MarkBattleForWarMode() const;
    [[nodiscard]] bool IsPlayerUnitInBattlefield() const;
    [[nodiscard]] bool IsAtPlaceOf(const CTargetFunc* target) const;
    bool EnterPlaceAtCurrentNode();

    // ---- units and officers ----
    void UpdateSpeed();
    // The hour's step in world units.
    [[nodiscard]] std::int32_t HourStep() const;
    [[nodiscard]] bool CanMergeWith(const CGunzeiFunc* army) const;
    bool MergeArmy(CGunzeiFunc* other);
    [[nodiscard]] bool HasOfficerAway() const;
    [[nodiscard]] bool IsPlayerForceArmy() const;
    [[nodiscard]] CGundan* GetCorps() const;
    [[nodiscard]] int CountUnitsOfKind(int troopKind) const;
    [[nodiscard]] int UsedUnitCount() const;

    // ---- figure effects ----
    bool PlayArmyEffect(int kind, int slot);
    bool PlayArmyEffectIfOnMap(int kind, int slot);
    void StopArmyEffects();

    // ---- small tests ----
    [[nodiscard]] bool CanTakeOrders() const;
    [[nodiscard]] bool IsWaitingAtOrder() const { return CurrentState() == kStateStandingOrder; }
    [[nodiscard]] bool IsMarching() const { return CurrentState() == kStateMarch; }
    [[nodiscard]] bool IsEngaging() const { return CurrentState() == kStateEngage; }
    [[nodiscard]] bool IsEntering() const { return placeToEnter != nullptr || (flags & gunzei_flag::kEntering) != 0; }
    [[nodiscard]] bool HasActiveOpponent() const;
    [[nodiscard]] bool HasMarkedOrder() const;

    // ---- the hourly move (gunzei_move.cpp) ----
    void SwapWithBlocker();
    void RetargetAfterSwap(CNode* node);

    STargetRef currentTarget;
    STargetRef pendingTarget;
    STargetRef obstacle;
    TargetRefList waypoints;
    TargetRefList pendingWaypoints;
    CNode* standingNode = nullptr;
    CRouteData* route = nullptr;  // the road link it is on
    CNode* haltNode = nullptr;
    SIntVector hourStart{-1, -1};
    CTargetFunc* placeToEnter = nullptr;
    CPlaceFunc* homePlace = nullptr;
    CGunzeiFunc* blockingPartner = nullptr;
    std::uint8_t haltSlot = 0;
    std::uint16_t speed = 0;
    std::vector<CGunzeiFunc*> armiesMet;
    CGunzeiFormation* figure = nullptr;
    CNodePath plannedPath;
    std::int32_t rememberedForce = -1;
    std::uint32_t treeCell = 0;  // the army tree cell it is filed in
    // The owner handles of the army's two effect slots.
    CEffectSlot* effectHandles[2] = {nullptr, nullptr};

private:
    bool CollectMetArmies(const void* found, CNode* blockingNode, SIntVector point, bool entering,
                          std::vector<std::pair<CGunzeiFunc*, int>>* candidates);
    void FindBlockingPartner(const std::vector<std::pair<CGunzeiFunc*, int>>& candidates, CNode* blockingNode, bool entering);
    bool ChooseObstacle(SIntVector* stop, CNode* blockingNode, SIntVector before);
    void ArriveAtNode(CNode* goal, bool fromPath);
};

// The army of index 0-999, null for any other index.
[[nodiscard]] CGunzeiFunc* GetGunzeiFunc(std::uint32_t index);
// The force id of an army: its leader's force (-1 without).
[[nodiscard]] int GetGunzeiForceId(const CGunzei* record);
// The place index (below 2500) that the army's standing node carries; -1 on a road, without a
// standing node or place, or for a bad id.
[[nodiscard]] int GetGunzeiCurrentPlace(int armyId);
// The record's path's node at its cursor (its first element), null when used up.
[[nodiscard]] CNode* GetPathCursorNode(const CGunzei* record);
