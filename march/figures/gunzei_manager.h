// The army figure manager: owns every formation and the figure pools behind them, decides each
// frame which formations are visible and at which detail, draws the far markers, finds the army
// under the mouse and the armies inside a selection rectangle, and hands formations to the armies
// that gain figures.
//
// The strategy frame drives it in this order: PruneFormations, StepFrame and UpdateVisibility in
// the frame's update, UpdateCamera in its late update, FlushArmyMarkers in the map screen's
// drawing; the hourly map update calls OnMarchTick after the armies moved. The stage set-up
// builds the pools (Init) and the stage release frees them (Release); nothing is allocated during
// play. The figures follow the march and never change a game record. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "march/figures/unit_manager_base.h"
#include "march/figures/gunzei_formation.h"
#include "stage/core/render_helpers.h"
#include "ui/prims/prim.h"
#include "ui/sprites/flag_painters.h"

namespace vhgl {
class IMemoryAllocator;
}  // namespace vhgl
class CGunzeiFormation;
class CGunzeiFunc;

// The map figures are shown only while this is 1: the system menu and the other screens that
// cover the map clear it while they are open.
extern std::uint8_t ArmyMarkersShown;

inline constexpr std::uint32_t kGunzeiFormationCapacity = 700;
inline constexpr std::uint32_t kGunzeiMarkerCapacity = 1000;
inline constexpr std::uint32_t kGunzeiSoldierOffsetCapacity = 15;
// The fade-in and fade-out of a formation, in ms.
inline constexpr std::uint16_t kGunzeiFadeMs = 500;
// Beyond this many boxes a frame CollectFormationBounds adds none.
inline constexpr int kGunzeiBoundsLimit = 100;
// Sprite numbers of the far markers.
inline constexpr int kMarkerFillSprite = 869;
inline constexpr int kMarkerFrameSprite = 871;
inline constexpr int kMarkerPlayerFillSprite = 873;
inline constexpr int kMarkerPlayerFrameSprite = 875;
inline constexpr int kTravellerFrameSprite = 955;

// The formations: a pool of 700, the in-use chain linked through each formation's next and
// previous pointers, and the free chain.
struct SGunzeiFormationList {
    vhgl::IMemoryAllocator* allocator = nullptr;
    CGunzeiFormation* pool = nullptr;
    CGunzeiFormation* head = nullptr;
    CGunzeiFormation* tail = nullptr;
    CGunzeiFormation* freeHead = nullptr;
    std::uint32_t count = 0;
    std::uint32_t capacity = kGunzeiFormationCapacity;
};

struct SGunzeiVisibleNode {
    CGunzeiFormation* formation = nullptr;
    SGunzeiVisibleNode* next = nullptr;
    SGunzeiVisibleNode* previous = nullptr;
};

// The formations visible this frame, nearest to the camera first.
struct SGunzeiVisibleList {
    vhgl::IMemoryAllocator* allocator = nullptr;
    SGunzeiVisibleNode* pool = nullptr;
    SGunzeiVisibleNode* head = nullptr;
    SGunzeiVisibleNode* tail = nullptr;
    SGunzeiVisibleNode* freeHead = nullptr;
    std::uint32_t count = 0;
    std::uint32_t capacity = kGunzeiFormationCapacity;
};

// One far marker: its frame (base) and its fill (overlay), as the marker painter draws them.
using SGunzeiMarker = SArmyMarkerPrims;

class CGunzeiManager final : public CUnitManagerBase {
public:
    CGunzeiManager();
    // Destroys the marker records and sprites only: the pools are the stage release's to free.
    ~CGunzeiManager() override;

    bool Reset() override;
    // Frees every pool: the soldier offset table, the visible list, the formations (each detached
    // first), the squads and their soldier lists, the soldiers.
    void Release() override;
    bool Update(std::uint32_t stepMs, vhgl::CCamera* camera) override;
    bool UpdateSeconds(float stepSeconds, vhgl::CCamera* camera) override;
    void UpdateCamera(vhgl::CCamera* camera) override;
    void OnMarchTick() override;
    // For each visible formation with an active army, while the counter is below 100, a box
    // around the formation's figures.
    void CollectFormationBounds(SOrientedBoxList* list, int* counter) override;
    [[nodiscard]] CGunzeiFunc* PickArmy(int x, int y) override;
    // Builds every pool from the allocator; false at the first that fails (what was built stays
    // for Release).
    [[nodiscard]] bool Init(vhgl::IMemoryAllocator* allocator);

    void UpdateVisibility(vhgl::CCamera* camera);
    void PruneFormations();
    void FlushArmyMarkers();
    // The far marker of one army (at most 1000 a frame).
    void DrawGunzeiMarker(CGunzeiFunc* army);
    // The indexes of the player's armies whose figures stand inside the screen rectangle (edges
    // included); the count of the list.
    int SelectArmiesInRect(std::int32_t* out, int x, int y, int width, int height);
    // The same armies appended to the list (the drag frame of the map screen); their count.
    int CollectPlayerArmiesInRect(std::vector<std::int32_t>* out, int x, int y, int width, int height);
    // A formation from the pool attached to the army (one it had already is released first);
    // null when the pool is exhausted.
    CGunzeiFormation* AcquireFormation(CGunzeiFunc* army);
    // The army's formation back to the pool: its sounds stopped, detached.
    void ReleaseFormation(CGunzeiFormation* formation);
    // After the armies were reloaded: every formation re-attached and placed again.
    void RebuildFormations();
    // Every figure, sound and effect of every formation removed; the formations stay.
    void DestroyAllFigures();
    // Numbers 1-5 for formations standing close together, so that their soldiers shift apart.
    void NumberNeighbourFormations();

    // The formations of the in-use chain, and the visible list.
    [[nodiscard]] CGunzeiFormation* FirstFormation() const { return formations.head; }
    [[nodiscard]] std::uint32_t FormationCount() const { return formations.count; }
    [[nodiscard]] const SGunzeiVisibleNode* FirstVisible() const { return visible.head; }
    [[nodiscard]] std::uint32_t VisibleCount() const { return visible.count; }

    SGunzeiFormationList formations;
    SGunzeiVisibleList visible;
    CGunzeiFunc* pickedArmy = nullptr;
    std::array<SGunzeiMarker, kGunzeiMarkerCapacity> markers{};
    std::uint32_t markerCount = 0;
    std::array<CPrimSprt, 3> travellerMarker;
    std::int32_t markerPhase = 0;
    std::uint8_t markersSuspended = 0;
    std::uint8_t travellerMarkerIdle = 1;


private:
    void RemoveDismissedFormations();
    void ClearVisibleList();
    bool AppendVisible(CGunzeiFormation* formation);
    void RemoveVisible(CGunzeiFormation* formation);
    void SortVisibleList();
    void FreeFormation(CGunzeiFormation* formation);

    vhgl::IMemoryAllocator* allocator_ = nullptr;
    // The camera and zoom level of the last visibility pass, which the markers and the picks use.
    vhgl::CCamera* camera_ = nullptr;
    int zoom_ = 0;
    // The boxes CollectFormationBounds hands out.
    std::array<SBoundingBox, kGunzeiBoundsLimit> bounds_{};
};

// The one manager, built on first use and destroyed at exit.
CGunzeiManager& ConstructGunzeiManager();
[[nodiscard]] CGunzeiManager& GetGunzeiManager();

// The formation is shown on the map: visible and not hidden.
[[nodiscard]] inline bool IsFormationShown(const CGunzeiFormation* f) {
    return f != nullptr && (f->flags & (formation_flag::kVisible | formation_flag::kHidden)) == formation_flag::kVisible;
}
// The army was put somewhere without walking: its formation loses its visible and shown bits and
// is placed at the army at once.
void PlaceFormationAtArmy(CGunzeiFormation* formation, CGunzeiFunc* army);

// The disbanding of an army on the map: its formation's sounds stop and it plays the disband
// effect; when it is visible and not hidden it is marked dismissed and fades out over 500 ms,
// otherwise it is detached and goes back to the pool at once.
void DismissGunzeiFormation(CGunzeiFunc* army);

// For tests: the manager released and back to its construction state, the map figures shown.
void ResetGunzeiManager();
