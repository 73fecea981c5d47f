// The battlefields where hostile armies meet on the map, kept by one manager in fixed pools: 128
// battlefields and 768 member nodes. Every battlefield but a town battlefield is bound to one
// battle record, which the battle mode reads and writes when the player fights it.
//
// Side 1 is the attacking side: at a place it holds the army that attacks the place, side 0 the
// place's defenders. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "march/battle_record_fields.h"

class CArchive;
class CBattleBase;
class CButai;
class CGunzeiFunc;
class CNode;
class CPlaceFunc;
class CTargetFunc;

// One member of a battlefield: the army and its side.
struct SBattlefieldMember {
    CGunzeiFunc* army = nullptr;
    std::uint8_t side = 0;
    SBattlefieldMember* next = nullptr;
};

// An entry of the order in which the units of a battlefield act.
struct SBattleUnitEntry {
    CButai* unit = nullptr;      // null once removed
    std::uint8_t side = 0;       // 0 or 1; 2 removed
    std::uint8_t slot = 0;       // 0-9
    std::uint8_t hitCount = 0;   // strikes taken on the map
    std::uint8_t spare = 0;
};

class CBattlefield {
public:
    static constexpr std::uint32_t kFlagWarMode = 0x01;      // fought in the battle mode
    static constexpr std::uint32_t kFlagInUse = 0x02;
    static constexpr std::uint32_t kFlagEnded = 0x04;        // the next hourly pass releases it
    static constexpr std::uint32_t kFlagTown = 0x08;         // no battle record
    static constexpr std::uint32_t kFlagTownStarted = 0x10;
    static constexpr std::uint32_t kFlagReformed = 0x20;
    static constexpr std::uint32_t kFlagArmed = 0x40;        // fought on the map only when armed
    static constexpr std::uint32_t kFlagOutcome = 0x80;
    static constexpr int kMaxMembers = 64;

    // ---- members ----
    // The new node, or null: already a member, 64 members, the pool used up, or (side negative:
    // the side of the first active member not hostile to the army) no such member.
    SBattlefieldMember* AddMember(CGunzeiFunc* army, int side);
    [[nodiscard]] bool FindMember(const CGunzeiFunc* army) const;
    void RemoveMember(CGunzeiFunc* army);
    [[nodiscard]] SBattlefieldMember* GetFirstMember() const;
    [[nodiscard]] int CountMembers() const;
    [[nodiscard]] bool HasMembers() const { return GetFirstMember() != nullptr; }
    // The active members with neither flag 0x80 nor 0x40 appended, each to its side's list.
    void ListSideArmies(std::vector<CGunzeiFunc*>* side0, std::vector<CGunzeiFunc*>* side1) const;
    [[nodiscard]] bool IsOneSideEmpty() const;
    [[nodiscard]] bool CanArmyJoin(const CGunzeiFunc* army) const;
    // Every member's battle flags cleared and its node back to the pool.
    void ReleaseMembers();

    // ---- the battle record ----
    [[nodiscard]] CBattleBase* GetBattleBase() const;
    [[nodiscard]] CPlaceFunc* GetPlace() const;
    [[nodiscard]] bool IsStage86To89() const;
    [[nodiscard]] int CountButai() const;
    [[nodiscard]] bool HasButai(int unitId) const;
    [[nodiscard]] int SumVictoryPointsOfForce(const CGunzeiFunc* army) const;
    // 0 or 1 the side that has won, 2 undecided; marks the battlefield ended when neither side
    // has a unit or a main camp left.
    int GetWinningSide();

    // ---- ending ----
    bool EndIfDecided();
    bool EndIfNotHostile();
    void Release();
    void RemoveButai(int unitId);

    // The daily re-formation: units of member armies not yet in the record fill the free slots.
    void Reform();
    // The order in which the units of the record act, rebuilt.
    void BuildUnitOrder();
    // The hour's battle on the map: the unit at the hour's position in the order acts.
    void StepHour();
    // The battle's effects and sounds on the armies' figures.
    void PlayBattleCues();
    // A town battlefield's daily step (07:00): the holders' strength becomes their force's share.
    void StepTownBattle();
    // Siege-weapon entry i (0-14) of the side: present, its kind (-1 none), its strength.
    [[nodiscard]] bool HasSlotWeapon(int side, int i) const;
    [[nodiscard]] int GetSlotWeaponKind(int side, int i) const;
    [[nodiscard]] int GetSlotWeaponCount(int side, int i) const;
    [[nodiscard]] bool HasWeaponForEntry(const SBattleUnitEntry& entry) const;
    // The unit sets its siege weapon up (its action of the hour); false when it does not.
    bool TryDeployWeapon(CButai& unit, const SBattleUnitEntry& entry);
    // The blow of the unit against a camp, wall or siege weapon, at most cap.
    [[nodiscard]] int GetSiegeDamage(int cap, const CButai* unit, const SBattleUnitEntry& entry) const;

    [[nodiscard]] bool IsEnded() const { return (flags & kFlagEnded) != 0; }
    [[nodiscard]] bool IsTown() const { return (flags & kFlagTown) != 0; }

private:
    void ActUnit(std::size_t position, int stage);
    void AttackCamp(SBattleUnitEntry& entry, unsigned camp, const std::vector<unsigned>& walls);
    void FightUnits(std::size_t position, bool weaponsOpen);
    bool UseTactic(SBattleUnitEntry& entry, SBattleUnitEntry& hit);
    void Strike(SBattleUnitEntry& entry, SBattleUnitEntry& hit);

    bool cuesPlayed_ = false;  // this hour's cues and camp sounds are played
    bool figureCues_ = false;  // this hour's tactic and camp cues show on the army figures

public:
    std::int16_t battleBaseId = -1;
    std::uint32_t flags = 0;
    std::vector<SBattleUnitEntry> unitOrder;
    int slotIndex = -1;
    CBattlefield* next = nullptr;
    CBattlefield* prev = nullptr;
};

class CBattlefieldManager {
public:
    static constexpr int kCapacity = 128;
    static constexpr int kMemberNodes = 768;

    CBattlefieldManager() = default;
    CBattlefieldManager(const CBattlefieldManager&) = delete;
    CBattlefieldManager& operator=(const CBattlefieldManager&) = delete;
    virtual ~CBattlefieldManager() = default;

    // The pools reserved (any earlier ones released), then Reset; false when reserving fails.
    bool SetUp();
    // Every active battlefield released and back on the free list, no current battlefield.
    void Reset();
    void FreePool();
    // Every active battlefield back on the free list as it stands: no member, record or army
    // is touched (the undoing of a failed load).
    void Discard();
    [[nodiscard]] bool IsSetUp() const { return capacity_ != 0; }

    // A battlefield over the first free battle record for the two armies (a engages b), set up
    // from them; false with nothing changed when no record or battlefield is free.
    bool CreateBattlefield(CGunzeiFunc* a, CGunzeiFunc* b);
    // A town battlefield (no battle record) with the army on side 1; false when either is null
    // or no battlefield is free.
    bool CreateTownBattlefield(CGunzeiFunc* army, CPlaceFunc* town);
    // A battlefield from the free list bound to the record, flags 0x02 (loads and tests); null
    // when none is free.
    CBattlefield* OpenBattlefield(int battleBaseId);

    [[nodiscard]] CBattlefield* FindBattlefield(const CTargetFunc* target, bool atPlacesOnly, bool includeTownBattles) const;
    [[nodiscard]] CBattlefield* FindBattlefieldOfArmyIndex(int index) const;
    [[nodiscard]] bool IsInAnyBattlefield(const CTargetFunc* target) const;
    [[nodiscard]] CBattlefield* FindBattlefieldOfPair(const CTargetFunc* a, const CTargetFunc* b) const;
    [[nodiscard]] CBattlefield* FindTownBattlefieldAtNode(const CGunzeiFunc* army) const;
    void CollectPlaceBattleArmies(const CTargetFunc* place, std::vector<CGunzeiFunc*>* list) const;

    void SetWarBattlefield(CBattlefield* battlefield);
    [[nodiscard]] CBattlefield* GetWarBattlefield() const { return current_; }
    [[nodiscard]] bool IsButaiInWarBattlefield(int unitId) const;

    void UpdateHourly();
    void PruneBattlefields();
    // Flag 0x40 on every active battlefield (the end of a strategy-loop pass).
    void ArmAll();

    // The save section's body: written or read by the archive's mode.
    bool Serialize(CArchive& archive);

    [[nodiscard]] CBattlefield* GetFirstActive() const { return activeHead_; }
    [[nodiscard]] int GetActiveCount() const { return activeCount_; }

private:
    friend class CBattlefield;
    struct SMemberList {
        SBattlefieldMember* head = nullptr;
        SBattlefieldMember* tail = nullptr;
        int count = 0;
    };

    CBattlefield* TakeFree();
    SBattlefieldMember* AppendNode(CBattlefield& battlefield, CGunzeiFunc* army, int side);
    void Unlink(CBattlefield* battlefield);
    SMemberList& ListOf(const CBattlefield& battlefield) const;
    void FreeList(CBattlefield& battlefield);
    [[nodiscard]] CBattlefield* FindPlaceBattlefield(const CTargetFunc& place, bool includeEnded) const;

    CBattlefield* current_ = nullptr;
    std::unique_ptr<SBattlefieldMember[]> nodes_;
    std::unique_ptr<SMemberList[]> lists_;
    SBattlefieldMember* freeNodes_ = nullptr;
    std::unique_ptr<CBattlefield[]> battlefields_;
    int capacity_ = 0;
    CBattlefield* freeHead_ = nullptr;
    CBattlefield* activeHead_ = nullptr;
    CBattlefield* activeTail_ = nullptr;
    int activeCount_ = 0;
};

// The one manager, set up on first use and destroyed at exit.
[[nodiscard]] CBattlefieldManager& GetBattlefieldManager();
