// What the flows and the strategy loop ask of the march logic over the game's records: the army
// figure manager and a battle's resolution on the map.
//
// Provisional: until the army figures are built the manager's pool is empty (no army gets a
// formation, each step does nothing), and a side is resolved by recording it on its
// battlefield. Main thread only.
#pragma once

#include <cstdint>

#include "march/battle_resolve.h"

class CBattleBase;
class CBattlefield;
class CGunzeiFunc;

// An army's formation on the map.
class CGunzeiFormation {
public:
    static constexpr int kPopupFrames = 120;

    // The pop-up text over the army for 120 frames: a tactic's name, or a system text.
    void ShowTacticName(int tactic) { ShowPopup(tactic, -1); }
    void ShowLabel(int textId) { ShowPopup(-1, textId); }

    // Bit 0 placed, bit 1 moving, bit 10 hidden.
    std::uint32_t flags = 0;
    int popupTactic = -1;
    int popupText = -1;
    int popupFrames = 0;

private:
    void ShowPopup(int tactic, int textId) {
        popupTactic = tactic;
        popupText = textId;
        popupFrames = kPopupFrames;
    }
};
[[nodiscard]] inline bool IsFormationShown(const CGunzeiFormation* f) { return f != nullptr && (f->flags & 0x401) == 0x1; }
void PlaceFormationAtArmy(CGunzeiFormation* formation, const CGunzeiFunc* army);

// The army marker manager.
class CGunzeiManager {
public:
    void Update() { ++updates; }
    // A formation from the pool for the army (none: the pool is empty); back to the pool.
    CGunzeiFormation* AcquireFormation(const CGunzeiFunc* army);
    void ReleaseFormation(CGunzeiFormation* formation);
    // The steps of the hour and of the frame, the figures' draw pass: nothing to do yet.
    void RebuildFormations() {}
    void RefreshHourly() {}
    void DropUnused() {}
    void StepFrame() {}
    void Draw() {}

    int updates = 0;
    // Set at the end of the game: the markers stay as they are.
    bool endFlag = false;
};
[[nodiscard]] CGunzeiManager& GetGunzeiManager();

// Flag word bit of an army's map object: the player has been asked about its battle.
inline constexpr std::uint32_t kGunzeiFlagAsked = 0x200;

// For tests: the markers back to the start.
void ResetMarchPlay();
