// The map targets: everything an army can march to, meet or fight on the strategic map. The
// places (cities, towns, gates and the other places bound to road-graph nodes) lie in a fixed
// table of 2500 whose index is the id of the node a place is bound to; the marching armies lie
// in a fixed table of 1000 at the index of their records. Both keep the armies they are in
// contact with during the hour.
#pragma once

#include <cstdint>
#include <vector>

#include "march/target_ref.h"

class CBushou;
class CCity;
class CForce;
class CGate;
class CGunzei;
class CGunzeiFunc;
class CNode;
class CPlaceFunc;
class CRouteData;
class CTown;
template <class T>
struct TargetTable;

using ArmyContactList = std::vector<CGunzeiFunc*>;

class CTargetFunc {
public:
    static constexpr std::uint16_t kNoIndex = 0xFFFF;
    // Flag bits 6 and 7: the object is taken for other work.
    static constexpr std::uint32_t kFlag40 = 0x40;
    static constexpr std::uint32_t kFlag80 = 0x80;

    CTargetFunc(const CTargetFunc&) = delete;
    CTargetFunc& operator=(const CTargetFunc&) = delete;
    virtual ~CTargetFunc() = default;

    // The index in the object's table; none for an object made outside the tables.
    [[nodiscard]] std::uint16_t GetIndex() const { return index_; }
    // True when flag bit 6 or 7 is set.
    [[nodiscard]] bool HasFlag40Or80() const;

    // Drops from the hostile contacts every army that is null or not active.
    void PruneContacts();
    [[nodiscard]] virtual int IsArmy() const = 0;
    [[nodiscard]] virtual const char* GetName() const = 0;
    [[nodiscard]] virtual bool IsActive() const = 0;
    [[nodiscard]] virtual bool IsPlayerSide() const = 0;
    [[nodiscard]] virtual bool IsPlayerControlled() const = 0;
    [[nodiscard]] virtual bool IsPlace() const = 0;
    [[nodiscard]] virtual bool IsOnMap() const = 0;
    [[nodiscard]] virtual bool IsFallen() const = 0;
    // The map position (x, z) in world units.
    virtual void GetPosition(std::int32_t* x, std::int32_t* z) const = 0;
    // The world point of the position on the stage's ground.
    void GetWorldPosition(float* x, float* y, float* z) const;
    [[nodiscard]] virtual CTargetFunc* GetBattleOpponent() const { return nullptr; }
    [[nodiscard]] virtual std::int32_t GetContactRadius() const { return 1; }
    [[nodiscard]] virtual std::int32_t GetSearchRadius() const { return 1; }
    [[nodiscard]] virtual std::int32_t GetOuterRadius() const { return 1; }
    // The square (x - r, z - r, x + r, z + r) around the position.
    void GetBounds(float out[4], std::int32_t margin) const;
    [[nodiscard]] virtual int GetSoldiers() const = 0;
    // Drops from both contact lists every army that is null, not active, or the given one.
    virtual void ForgetArmy(const CGunzeiFunc* army);
    [[nodiscard]] virtual CBushou* GetLeader() const = 0;
    [[nodiscard]] virtual CForce* GetForce() const = 0;
    [[nodiscard]] virtual CPlaceFunc* GetPlace() = 0;
    [[nodiscard]] virtual CCity* GetCity() const = 0;
    // The hour's contact lists begin empty (a place keeps its hostile contacts).
    virtual void BeginHour();
    // The armies near the target from the army tree, sorted into the two contact lists.
    virtual void FindContacts();
    // Files the target in the army tree and takes it out again.
    virtual void AddToArmyTree();
    virtual void RemoveFromArmyTree();
    virtual void DecideHour() {}
    virtual void MoveHour() {}
    virtual void EndHour() {}

    std::uint32_t flags = 0;
    ArmyContactList hostileContacts;
    ArmyContactList friendlyContacts;

protected:
    CTargetFunc() = default;
    explicit CTargetFunc(std::uint16_t index) : index_(index) {}

private:
    // The fixed tables give each element its index.
    template <class T>
    friend struct TargetTable;

    std::uint16_t index_ = kNoIndex;
};

// A place of the map. Indices 0-59 are the cities (a city's place index is its id), 60-359 the
// towns (town id + 60), 360-379 the gates, 380-459 the other places bound to nodes; 460 and up
// stay unbound.
class CPlaceFunc final : public CTargetFunc {
public:
    static constexpr std::uint16_t kCount = 2500;
    // Place flags.
    static constexpr std::uint32_t kFighting = 0x01;
    static constexpr std::uint32_t kBesieged = 0x02;
    static constexpr std::uint32_t kOwnerless = 0x20;
    static constexpr std::uint32_t kOpponentAtNode = 0x40;

    CPlaceFunc() = default;
    explicit CPlaceFunc(std::uint16_t index) : CTargetFunc(index) {}

    [[nodiscard]] int IsArmy() const override { return 0; }
    [[nodiscard]] const char* GetName() const override;
    // A city always; any other place while it is bound to a node.
    [[nodiscard]] bool IsActive() const override;
    [[nodiscard]] bool IsPlayerSide() const override;
    [[nodiscard]] bool IsPlayerControlled() const override;
    [[nodiscard]] bool IsPlace() const override { return true; }
    // Cities and every place from 360 up; a town while its home city holds it on the map.
    [[nodiscard]] bool IsOnMap() const override;
    [[nodiscard]] bool IsFallen() const override;
    // The position of the bound node; (-1, -1) while unbound.
    void GetPosition(std::int32_t* x, std::int32_t* z) const override;
    [[nodiscard]] int GetSoldiers() const override;
    void ForgetArmy(const CGunzeiFunc* army) override;
    [[nodiscard]] CBushou* GetLeader() const override;
    [[nodiscard]] CForce* GetForce() const override;
    [[nodiscard]] CPlaceFunc* GetPlace() override { return this; }
    [[nodiscard]] CCity* GetCity() const override;
    // The armies standing on the place's node, sorted into the two contact lists.
    void FindContacts() override;
    // The battlefield check, then the opponent check.
    void EndHour() override;

    // Binds the place to a node (the node's target becomes this place); null unbinds it.
    void BindNode(CNode* node);

    std::int16_t nodeIndex = -1;
    std::int32_t mapObjectIndex = -1;
    std::int32_t wallDamage = 0;

private:
    void CheckBattlefield();
    void CheckOpponents();
};

// Whether the place's map object (its city object for a city, its building otherwise) is shown
// this frame; false for a place without one.
[[nodiscard]] bool IsMapObjectShown(const CPlaceFunc* place);
// The place of index 0-2499, null for any other index.
[[nodiscard]] CPlaceFunc* GetPlaceFunc(std::uint32_t index);
// The army table's element of index 0-999 as built (GetGunzeiFunc is the table's access).
[[nodiscard]] CGunzeiFunc* GetGunzeiFuncTable(std::uint32_t index);
// The town and gate records of a place (60-359, 360-379); null otherwise.
[[nodiscard]] CTown* GetPlaceTown(const CPlaceFunc* place);
[[nodiscard]] CGate* GetPlaceGate(const CPlaceFunc* place);
// The places of a valid city, a valid town and an officer's city; null otherwise.
[[nodiscard]] CPlaceFunc* GetCityPlaceFunc(const CCity* city);
[[nodiscard]] CPlaceFunc* GetTownPlaceFunc(const CTown* town);
[[nodiscard]] CPlaceFunc* GetBushouCityPlaceFunc(const CBushou* officer);
// The road-graph node of a target: a city's own node, else the node of its node index (an
// army's current node); null when none.
[[nodiscard]] CNode* GetTargetNode(const CTargetFunc* target);
// The force owning an active place (a city's, a town's, a gate's); null otherwise.
[[nodiscard]] CForce* GetPlaceForce(const CPlaceFunc* place);
[[nodiscard]] CForce* GetCityForce(const CCity* city);
// A seeded draw of 0 .. n - 1 that stays the same through the hour.
[[nodiscard]] int DrawHourRandom(int n);
// Both targets active and their forces hostile (the lasting-agreement flag clear).
[[nodiscard]] bool AreTargetsHostile(const CTargetFunc* a, const CTargetFunc* b);
// A city's walls are broken at durability 0 (within its ceiling), a gate's likewise.
[[nodiscard]] bool IsWallBroken(const CPlaceFunc* place);
// A siege's blow on the walls: a city's walls and gates each lose the amount (within 0 and the
// city's ceiling), a gate takes it on its durability; other places are not hurt.
void ApplyWallDamage(CPlaceFunc* place, int amount);
// Every place unbound with its flags and contacts cleared; every army reset and bound to its
// record again (new games, loads and tests).
void ResetMapTargets();

#include "march/gunzei_func.h"
