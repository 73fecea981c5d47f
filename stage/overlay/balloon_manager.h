// The map balloons: what the mouse points at on the 3-D map (a city, town or gate, a place of the
// fourth range, an army, a road-graph node or a building) and the small information balloon shown
// for it. The manager owns the twelve balloon windows, keeps the pointed target (current) and a
// selected one, and drives the cursor, hover and selection markers and the road-node plates
// (balloon_markers.cpp, node_marker.h). One instance, built on first use. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/system/math_types.h"
#include "march/target_ref.h"
#include "ui/instances/map_balloons.h"

class CCmnWindow;
class CEffectSlot;
class CGunzeiFunc;
class CNode;
class CPlaceFunc;
class CArtificialObject;

// A balloon's place on the screen and its size, in pixels.
struct SBalloonPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

class CBalloonManager {
public:
    static constexpr int kWindows = kMapBalloonCount;
    // The windows' order: the attach order of the balloon table.
    static constexpr int kCityBalloon = kMapBalloonCity;
    static constexpr int kTownBalloon = kMapBalloonTown;
    static constexpr int kGateBalloon = kMapBalloonGate;
    static constexpr int kRegionBalloon = kMapBalloonRegion;
    static constexpr int kArmyBalloon = kMapBalloonArmy;
    static constexpr int kOfficerBalloon = kMapBalloonOfficer;
    static constexpr int kAppointmentBalloon = kMapBalloonAppointment;
    static constexpr int kCityWorkBalloon = kMapBalloonCityWork;
    static constexpr int kTrainingBalloon = kMapBalloonTraining;
    static constexpr int kDiplomacyBalloon = kMapBalloonDiplomacy;
    static constexpr int kCouncilBalloon = kMapBalloonCouncil;
    static constexpr int kDiplomacyCityBalloon = kMapBalloonDiplomacyCity;
    // Pick kinds.
    static constexpr std::uint8_t kPickPlaces = 0x02;
    static constexpr std::uint8_t kPickArmies = 0x04;
    static constexpr std::uint8_t kPickNodes = 0x10;
    static constexpr std::uint8_t kPickObjects = 0x20;
    // Candidate codes of the priority.
    static constexpr std::uint8_t kArmyCandidate = 0;
    static constexpr std::uint8_t kPlaceCandidate = 1;
    static constexpr std::uint8_t kNodeCandidate = 2;
    static constexpr std::uint8_t kNoCandidate = 3;
    // The markers' effect kinds.
    static constexpr int kCursorMarkerKind = 16;
    static constexpr int kOwnHoverMarkerKind = 14;
    static constexpr int kHoverMarkerKind = 15;
    static constexpr int kSelectionMarkerKind = 71;

    CBalloonManager();
    ~CBalloonManager();
    CBalloonManager(const CBalloonManager&) = delete;
    CBalloonManager& operator=(const CBalloonManager&) = delete;

    // ---- the balloons (balloon_manager.cpp) ----
    // The map screen's set-up: each window set up in the balloon table's order and kept in
    // windows; the markers none.
    void Init();
    // Every window detached and closed (the appointment balloon by its own detach), then the
    // three markers released; the pointed target and the candidates forgotten, to be picked
    // again at the next update.
    void Clear();
    // The same for the city, army and officer balloons only.
    void DetachMainBalloons();
    // Once an input step of the map screen: the pick, the balloon shown, the node plates.
    void Update();
    // A target's balloon shown (kinds 2, 3, 5 and 6 become current).
    void ShowFor(const STargetRef& target);
    void SetEnabled(bool on);
    // Hides every balloon window.
    void CloseAll();
    // Has no effect.
    void RecentreOnScreen() {}
    // A balloon shows a target (the war start clears it and closes the windows).
    [[nodiscard]] bool HasPending() const { return !current.IsNone(); }
    void ClearPending() { current.Clear(); }

    // The steps of Update.
    void PickCandidates(const vhgl::S_VECTOR4& point);
    void PickArmyCandidate(std::int32_t mouseX, std::int32_t mouseY);
    void ChooseCurrent();
    void ShowPlaceBalloon();
    void ShowNodeBalloon();
    void ShowObjectBalloon();
    void ShowArmyBalloon();
    // Hides all twelve windows.
    void HideAll();
    // The building-kind table of the object balloon: the message id of kind k, -1 for none.
    [[nodiscard]] static int ObjectBalloonMessage(int kind);

    // ---- the markers (balloon_markers.cpp) ----
    // The cursor marker on the map's 3-D cursor point shown or let go.
    void UpdateMarkerEffect(bool show);
    void UpdateHoverMarker(const STargetRef& target);
    void UpdateSelectionMarker(const STargetRef& target);
    // After the march's hourly step: both markers again below zoom level 4, released from it on.
    void RefreshMarkers();
    void ResetSelection(bool keep);
    void ClearSelection();
    // The road-node plates while a map-target selection asks for them.
    void DrawNodeMarkers();
    // A marker let go: stopped (only marked when busy) while it plays, else reset; null after.
    static void ReleaseMarker(CEffectSlot*& marker);
    // Each marker whose effect has ended, or whose slot now carries another effect, forgotten.
    void ForgetEndedMarkers();

    std::uint8_t enabled = 1;
    std::uint8_t repick = 1;
    std::uint8_t pickKinds = 0x3F;
    vhgl::S_VECTOR4 pointedPoint{0.0f, 0.0f, 0.0f, 1.0f};
    STargetRef current;
    STargetRef selected;
    STargetRef placeCandidate;
    STargetRef armyCandidate;
    STargetRef nodeCandidate;
    CArtificialObject* objectUnderPoint = nullptr;
    std::array<std::uint8_t, 4> priority{kArmyCandidate, kPlaceCandidate, kNodeCandidate, kNoCandidate};
    std::array<CCmnWindow*, kWindows> windows{};
    // The twelve window objects (balloon_manager.cpp).
    struct SWindowObjects;
    std::unique_ptr<SWindowObjects> windowObjects;
    std::uint8_t showNodeMarkers = 0;
    std::uint8_t highlightAllNodes = 1;
    std::uint8_t markerReleasePending = 0;
    // The map screen's HUD is shown (its last SetMapHudShown).
    std::uint8_t hudShown = 1;
    CEffectSlot* cursorMarker = nullptr;
    CEffectSlot* hoverMarker = nullptr;
    CEffectSlot* selectionMarker = nullptr;
    std::int32_t selectedPlaceIndex = -1;
    std::int32_t selectedArmyIndex = -1;
    // The arcs the last place balloon asked the arc marker for.
    std::uint32_t arcRequests = 0;
    // The army the balloons last showed the route of (the arrows lose it at the next army step).
    CGunzeiFunc* arrowArmy = nullptr;

private:
    // The pointed target, the three candidates and the object under the point, all none.
    void ForgetPick();
    void ShowCityBalloon(int city, SBalloonPoint mouse);
    void DrawCityArcs(int city);
    // A window placed next to the point and opened; nothing for one that is not set up.
    void OpenNear(CCmnWindow& window, SBalloonPoint point);
    [[nodiscard]] bool IsWindowSetUp(const CCmnWindow& window) const;
};

// The one balloon manager, built on first use.
[[nodiscard]] CBalloonManager& GetBalloonManager();
// Its second name.
[[nodiscard]] inline CBalloonManager& GetMapBalloonSet() { return GetBalloonManager(); }
// For tests and a fresh start of play: the manager as a program start has it, its windows off the
// current frame's layers first.
void ResetBalloonManager();

// A balloon of the size next to a screen point, kept inside the map's free area and off the open
// overlay window; the variant for army and officer balloons.
[[nodiscard]] SBalloonPoint PlaceBalloonNearPoint(SBalloonPoint point, SBalloonPoint size);
[[nodiscard]] SBalloonPoint PlaceArmyBalloon(SBalloonPoint point, SBalloonPoint size);
// The road-graph node nearest a world point within 500 grid units, or null.
[[nodiscard]] CNode* FindNodeNearPoint(const vhgl::S_VECTOR4& point);
// The city object, else the building object, under a world point; null for none. The buildings'
// hit radius widens with the zoom level (1.5 near to 4.5 at level 5 and beyond).
[[nodiscard]] CArtificialObject* FindStageObjectAtPoint(const vhgl::S_VECTOR4& point);
// The hover and selection markers' scale for a target.
[[nodiscard]] float GetTargetMarkerScale(const STargetRef& target);
// The map's 3-D cursor point, which the map and battle screens move.
[[nodiscard]] vhgl::S_VECTOR4& MapCursorPoint();
