// What the flows and the strategy loop ask of the march logic over the game's records: the
// per-frame steps, the army markers, the contact
// of the player's army with a battle, and a battle's resolution on the map.
//
// Provisional: until the march logic lands nothing marches, so the steps do nothing and a side
// is resolved by recording it on its battlefield. Main thread only.
#pragma once

#include <cstdint>

class CBattleBase;
class CBattlefield;
class CGunzeiFunc;

void StepMarchPerFrame();
void StepMarchMarkersLate();

// The army marker manager.
class CGunzeiManager {
public:
    void Update() { ++updates; }

    int updates = 0;
    // Set at the end of the game: the markers stay as they are.
    bool endFlag = false;
};
[[nodiscard]] CGunzeiManager& GetGunzeiManager();

// Flag word bit of an army's map object: the player has been asked about its battle.
inline constexpr std::uint32_t kGunzeiFlagAsked = 0x200;

// The army is in use, not taken for other work, in its battle state, takes part in a battlefield
// not yet decided, and one of its ten units is led by the player's officer.
[[nodiscard]] bool IsPlayerArmyInContact(const CGunzeiFunc& army);
// The army's battlefield becomes the pending battle of the player's army.
void MakePlayerBattlePending(const CGunzeiFunc& army);

// The battle base of a battlefield; null for none or an id of 500 or more.
[[nodiscard]] CBattleBase* GetBattleBaseOf(const CBattlefield* battlefield);
// The battle stage the base is fought on (its stage byte), -1 when 90 or more.
[[nodiscard]] int GetBattleBaseStageId(const CBattleBase& base);
// A side's strength word (0-5000).
[[nodiscard]] int GetBattleBaseStrength(const CBattleBase& base, int side);

// Resolves a side of the battle on the map (1 the first side, 0 the second).
void ResolveBattleSide(int side, CBattlefield& battlefield, int flag);

// For tests: the markers back to the start.
void ResetMarchPlay();
