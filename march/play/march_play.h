// What the flows and the strategy loop ask of the march logic over the game's records: the army
// figure manager and a battle's resolution on the map.
//
// Provisional: until the army figures are built the manager's pool is empty (no army gets a
// formation, each step does nothing), a disbanded army's formation is only marked, and a side is
// resolved by recording it on its battlefield. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "march/battle_resolve.h"
#include "march/figures/gunzei_formation.h"

class CBattleBase;
class CBattlefield;
class CGunzeiFunc;

[[nodiscard]] inline bool IsFormationShown(const CGunzeiFormation* f) { return f != nullptr && (f->flags & 0x401) == 0x1; }
void PlaceFormationAtArmy(CGunzeiFormation* formation, const CGunzeiFunc* army);

// The disbanding of the army on the map: its formation plays the disband effect and, when it is
// shown, fades out over 500 ms marked dismissed; otherwise it is detached and goes back to the
// pool at once.
void DismissGunzeiFormation(CGunzeiFunc* army);

// The army markers are drawn only while this is 1; the modal menus of the map screen clear it
// while they are open.
extern std::uint8_t ArmyMarkersShown;

// Where an army's marker stood on the screen at the last draw of the markers.
struct SArmyMarkerRect {
    std::int32_t army = -1;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The army marker manager.
class CGunzeiManager {
public:
    // The army whose marker rectangle holds the screen point (the one drawn last, on
    // top, first), or null. Until the markers are drawn their rectangles are those set in
    // markerRects.
    [[nodiscard]] CGunzeiFunc* HitTest(int x, int y) const;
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
    std::vector<SArmyMarkerRect> markerRects;
    // Set at the end of the game: the markers stay as they are.
    bool endFlag = false;
};
[[nodiscard]] CGunzeiManager& GetGunzeiManager();

// Flag word bit of an army's map object: the player has been asked about its battle.
inline constexpr std::uint32_t kGunzeiFlagAsked = 0x200;

// For tests: the markers back to the start.
void ResetMarchPlay();
