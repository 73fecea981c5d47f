// The battlefields where marching armies meet, kept by one manager. This is the least the game
// needs until the march logic lands: no battlefield exists yet, so none is ever found, and the
// pending battle of the player's army is only what was last set.
#pragma once

class CBattlefield;
class CTargetFunc;

class CBattlefieldManager {
public:
    // The battlefield in which an army or place takes part, or null. The two flags narrow and
    // widen the search (the places counted, the marked battlefields counted).
    [[nodiscard]] CBattlefield* FindBattlefield(const CTargetFunc* target, bool restrictPlaces, bool includeMarked) const;

    // The battle of the player's army waiting to be fought; null when none.
    [[nodiscard]] CBattlefield* GetPendingPlayerBattle() const { return pendingPlayerBattle_; }
    void SetPendingPlayerBattle(CBattlefield* battlefield) { pendingPlayerBattle_ = battlefield; }

private:
    CBattlefield* pendingPlayerBattle_ = nullptr;
};

// The one manager, built on first use and destroyed at exit.
[[nodiscard]] CBattlefieldManager& GetBattlefieldManager();
