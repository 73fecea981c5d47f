// The battlefields where marching armies meet, kept by one manager. This is the least the game
// needs until the march logic lands: a battlefield holds its battle base and the map objects
// taking part; nothing makes one during play yet, and the pending battle of the player's army is
// only what was last set.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CGunzeiFunc;
class CNode;
class CPlaceFunc;
class CTargetFunc;

class CBattlefield {
public:
    // Flag word bits: the battle is decided; the strategy loop has seen it.
    static constexpr std::uint32_t kFlagDecided = 0x4;
    static constexpr std::uint32_t kFlagSeenByLoop = 0x40;

    explicit CBattlefield(std::uint16_t battleBase) : battleBase(battleBase) {}

    [[nodiscard]] bool HasMember(const CTargetFunc* target) const;
    // The armies of each side (members of side 0 and side 1, in member order).
    void ListSideArmies(std::vector<CGunzeiFunc*>* first, std::vector<CGunzeiFunc*>* second) const;
    // Until battlefields are fought none takes a further army in; AddMember keeps the member.
    [[nodiscard]] bool CanArmyJoin(const CGunzeiFunc* army) const;
    void AddMember(CGunzeiFunc* army, int side);
    [[nodiscard]] bool HasButai(int unitId) const;
    // The end processing after a decided battle.
    void EndStep() { ended = true; }

    std::uint32_t flags = 0;
    std::uint16_t battleBase;
    std::vector<const CTargetFunc*> members;
    std::vector<int> sides;
    bool ended = false;
    // The side resolved on the map (1 the first, 0 the second), -1 while none is.
    int resolvedSide = -1;
};

class CBattlefieldManager {
public:
    // The battlefield in which an army or place takes part, or null. The two flags narrow and
    // widen the search (the places counted, the marked battlefields counted).
    [[nodiscard]] CBattlefield* FindBattlefield(const CTargetFunc* target, bool restrictPlaces, bool includeMarked) const;

    // Until battlefields are built: a new battlefield is refused (no free record), the hour's
    // step does nothing, no town battlefield is found or made.
    CBattlefield* CreateBattlefield(CGunzeiFunc* a, CGunzeiFunc* b);
    CBattlefield* CreateTownBattlefield(CGunzeiFunc* army, CPlaceFunc* town);
    [[nodiscard]] CBattlefield* FindTownBattlefieldAtNode(const CNode* node) const;
    [[nodiscard]] CBattlefield* FindBattlefieldOfPair(const CGunzeiFunc* a, const CGunzeiFunc* b) const;
    void UpdateHourly() {}
    // The armies of every battlefield of the target appended.
    void CollectPlaceBattleArmies(const CTargetFunc* target, std::vector<CGunzeiFunc*>* list) const;
    // The battlefield fought in the battle mode.
    void SetWarBattlefield(CBattlefield* battlefield) { pendingPlayerBattle_ = battlefield; }

    // The battle of the player's army waiting to be fought; null when none.
    [[nodiscard]] CBattlefield* GetPendingPlayerBattle() const { return pendingPlayerBattle_; }
    void SetPendingPlayerBattle(CBattlefield* battlefield) { pendingPlayerBattle_ = battlefield; }

    // The battlefields in the order they were opened.
    [[nodiscard]] const std::vector<std::unique_ptr<CBattlefield>>& Battlefields() const { return battlefields_; }
    // Opens a battlefield over a battle base.
    CBattlefield& AddBattlefield(std::uint16_t battleBase);
    // Every battlefield gone, no pending battle.
    void Clear();

private:
    CBattlefield* pendingPlayerBattle_ = nullptr;
    std::vector<std::unique_ptr<CBattlefield>> battlefields_;
};

// The one manager, built on first use and destroyed at exit.
[[nodiscard]] CBattlefieldManager& GetBattlefieldManager();
