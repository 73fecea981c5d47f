// The orbit camera of the 3-D land map: a look-at point on the map, a distance from it, a yaw and
// a pitch, turned once a frame into the eye and target of the stage's view. Every change of the
// map camera goes through it: the free operations of the map view's input (turn, tilt, pan,
// wheel zoom), the stepped zoom between six fixed zoom levels with the rules of the two
// outermost levels, and timed moves that glide the camera to a target with an easing curve. It
// keeps the eye above the terrain and sets the clip planes.
//
// World units: x and z on the map plane, y the height. Angles are radians. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "engine/system/math_types.h"
#include "stage/core/stage_base.h"

class CView;

// The camera distances of zoom levels 0-5; level 6 stands for any distance beyond level 5.
inline constexpr std::array<float, 6> kZoomDistances = {3700.0f, 11000.0f, 24000.0f, 48000.0f, 174000.0f, 300000.0f};
// The two outermost levels: level 4 holds the look-at point in a box and looks nearly straight
// down, level 5 shows the whole map.
inline constexpr int kFarZoomLevel = 4;
inline constexpr int kOverviewZoomLevel = 5;
inline constexpr int kBeyondZoomLevel = 6;

inline constexpr double kCameraTurn = 6.283185308;
inline constexpr double kCameraMinDistance = 2.0;
inline constexpr double kCameraMaxDistance = 517000.0;

// The zoom level 0-6 of a distance: 0 up to 3700.1, then the first level i of 1-5 whose
// threshold (the sum of its distance and the one below it) the distance does not pass, 6 beyond.
[[nodiscard]] int GetZoomLevel(float distance);
[[nodiscard]] inline int GetZoomLevel(double distance) { return GetZoomLevel(static_cast<float>(distance)); }
// The distance of a level 0-5; 1.0 for any other level.
[[nodiscard]] double GetZoomLevelDistance(int level);

// The angle in (-3.141592654, 3.141592654], by whole turns; 0 for an angle that is not finite.
[[nodiscard]] double WrapCameraYaw(double angle);

// A look-at point in double precision; w stays 1.
struct SCameraPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
};

// The coarse height table of the map: one height per square of 3000 x 3000 units, 120 x 93
// squares. While following (the switch clear), a look-at point takes the table's height there.
class CCameraHeight : public CStageBase {
public:
    static constexpr int kColumns = 120;
    static constexpr int kRows = 93;
    static constexpr double kSquare = 3000.0;

    CCameraHeight() = default;
    virtual ~CCameraHeight() = default;

    // Each entry from the stage's terrain at the square's first corner.
    void Fill();
    // The bilinear height of the four entries around (x, z), indices clamped to the table.
    [[nodiscard]] double HeightAt(double x, double z) const;
    // The point's height from the table, unless the follow-off switch is set.
    void Follow(SCameraPoint& point) const {
        if (!followOff) point.y = HeightAt(point.x, point.z);
    }

    std::array<float, static_cast<std::size_t>(kColumns) * kRows> heights{};
    bool followOff = false;
};

// The camera's place and limits, the control's first members: the look-at point, bounds, pitch,
// yaw, distance and pitch and distance limits. The map focus keeps one for its close-up and hands
// one to the screens that take the camera over.
struct SCameraBlock {
    SCameraPoint lookAt;
    vhgl::S_VECTOR4 boundsMin{0.0f, 0.0f, 0.0f, 1.0f};
    vhgl::S_VECTOR4 boundsMax{0.0f, 0.0f, 0.0f, 1.0f};
    // The pitch as a fraction 0-1 of the way from the least pitch of the distance to the most.
    double pitchFraction = 0.0;
    double pitch = 0.0;
    // Kept in (-pi, pi].
    double yaw = 0.0;
    double distance = 0.0;
    double maxPitch = 0.0;
    double basePitch = 0.0;
    double minDistance = 0.0;
    double maxDistance = 0.0;
};

// Everything the camera control keeps but its height table, in the control's order. Screens
// take one before they move the camera for their own purpose and put it back afterwards.
struct SCameraState : SCameraBlock {
    // Set by every change: the next Update applies the state to the view.
    bool changed = true;
    // Applies the state to the view even when nothing changed.
    bool forceApply = true;
    // The last Update wrote the view.
    bool applied = false;
    // The next cursor-anchored zoom anchors the screen centre instead of the cursor.
    bool centreZoom = false;
    // The timed move: equal (normally both 0) when none runs.
    std::uint32_t step = 0;
    std::uint32_t steps = 0;
    SCameraPoint moveFromLookAt;
    SCameraPoint moveToLookAt;
    double moveFromDistance = 0.0;
    double moveToDistance = 0.0;
    double moveFromYaw = 0.0;
    double moveToYaw = 0.0;  // not wrapped
    double moveFromFraction = 0.0;
    double moveToFraction = 0.0;
    bool scripted = false;
    // The opening zoom onto a city runs (cleared by the map focus when its wait ends).
    bool opening = false;
    bool distanceChanging = false;
    bool sineEase = false;
    // At or on the way to the overview level.
    bool overview = false;
    // A city close-up is shown (the map focus sets and clears it): near clip plane 80.
    bool closeUp = false;
    // The zoom level of the last distance request is 4 or more.
    bool far = false;
    bool distanceLocked = false;
    // Turning, tilting and zooming refused; a distance change only in a scripted move.
    bool userLocked = false;
    // The last zoom step crossed into another level; cleared when a move ends.
    bool levelChanged = false;
    bool savedLookAtValid = false;
    bool savedPitchValid = false;
    // The pitch is neither saved nor restored across level 4.
    bool keepPitch = false;
    // The look-at point from before the overview, and the pitch from before level 4.
    vhgl::S_VECTOR4 savedLookAt{0.0f, 0.0f, 0.0f, 1.0f};
    double savedPitch = 1.0;
};

// A copy of the camera control's whole state: its place, its move and its zoom values. The
// map-target selections take one before they move the camera and give it back after.
struct CCameraSnapshot {
    SCameraState state;
};

// The two states hold the same camera: every value but the flags of the last update (changed,
// forced, applied and the distance-changing flag of the last move step), which say only what
// the last frame did.
[[nodiscard]] bool SameCameraState(const SCameraState& a, const SCameraState& b);

class CCameraCtrl : public CStageBase, public SCameraState {
public:
    static constexpr double kMaxPitch = 1.3264502212405205;   // 76 degrees
    static constexpr double kBasePitch = 0.1919862162321806;  // 11 degrees
    static constexpr double kDefaultDistance = 48000.0;
    static constexpr double kDefaultYaw = -0.6108652353286743;  // -35 degrees
    static constexpr double kDefaultPitch = 0.36128315329551697;
    static constexpr double kDefaultPitchFraction = 0.14923077005170543;
    static constexpr double kFarPitch = 1.2999999523162842;
    static constexpr std::uint32_t kZoomStepSteps = 500;
    static constexpr std::uint32_t kTurnSteps = 64;
    static constexpr float kOverviewCentreX = 180000.0f;
    static constexpr float kOverviewCentreZ = 152500.0f;
    // The look-at box of level 4, and the bounds box that Reset gives.
    static constexpr vhgl::S_VECTOR4 kFarBoxMin{106500.0f, 0.0f, 77500.0f, 1.0f};
    static constexpr vhgl::S_VECTOR4 kFarBoxMax{253500.0f, 10000.0f, 202500.0f, 1.0f};
    static constexpr vhgl::S_VECTOR4 kMapBoxMin{51000.0f, 0.0f, 52000.0f, 1.0f};
    static constexpr vhgl::S_VECTOR4 kMapBoxMax{312000.0f, 10000.0f, 231250.0f, 1.0f};

    CCameraCtrl() = default;
    virtual ~CCameraCtrl() = default;

    // The least pitch at a distance: 11 degrees up to about 54,600 units, rising to 76 degrees
    // from about 184,300 on.
    [[nodiscard]] double GetMinPitch(double atDistance) const;
    // The default map view, once the stage's ground has been read: the height table filled and
    // no longer followed.
    void Reset();
    // The per-frame step: a pending direct change ends a running move, the move steps on, and a
    // changed state is written to the view. True when it wrote the view.
    bool Update(CView& view);

    // Direct setters; each marks the camera changed.
    void SetYaw(double angle);
    void SetPitch(double angle);
    // Refused while the distance is locked, or user locked outside a scripted move.
    void SetDistance(double newDistance);
    void SetLookAt(const vhgl::S_VECTOR4& position);
    void SetLookAt(const SCameraPoint& position);

    // What the map view's input drives.
    void RotateYaw(double delta);
    void AddPitch(double delta);
    [[nodiscard]] bool IsTurnLocked() const;
    // The smooth wheel zoom, only within levels 0-2.
    void ZoomBy(double amount);
    // The stepped zoom to the next level in or out; point (or null) is where to zoom to.
    void ZoomStep(bool zoomIn, const vhgl::S_VECTOR4* point);
    void Pan(double forward, double right);
    void MoveInDirection(double angle, double amount);

    // Timed moves: they record the start and target and leave the camera where it is until the
    // next Update. MoveTo returns whether the requested distance is at level 4 or beyond.
    bool MoveTo(int moveSteps, bool isScripted, const vhgl::S_VECTOR4& position, double toDistance, double toYaw,
                double toPitch);
    void MoveToNow(const vhgl::S_VECTOR4& position, double toDistance, double toYaw);
    void MoveToKeepAngles(int moveSteps, const vhgl::S_VECTOR4& position, double toDistance);
    void ZoomToNow(double toDistance);
    void TurnTo(int moveSteps, double toYaw, double toDistance);
    void RotateTo(double toYaw);
    void JumpToZoomLevel(int level, const vhgl::S_VECTOR4& position);
    void MoveToZoomLevel(int moveSteps, int level, bool notify);
    // The rules of levels 4 and 5 applied to a move's target (position, yaw and pitch in-out):
    // level 5 goes to the overview centre remembering the look-at point, level 4 looks down
    // remembering the pitch, and coming back restores them. With notify the map screen's panel
    // is hidden on entering the overview and shown on leaving it.
    void ComputeZoomTarget(double newDistance, double currentDistance, bool notify, vhgl::S_VECTOR4& position,
                           double& toYaw, double& toPitch);
    // Keeps the ground point under the cursor (or the screen centre) in place while zooming.
    void KeepCursorPoint(vhgl::S_VECTOR4& position, double newDistance, double toYaw, double toPitch);
    // Ends any move where the camera stands.
    void SnapToCurrent();

    // The opening zoom onto a city: the whole map at once, then a 32-frame glide down to it.
    void PlayOpeningZoom(const vhgl::S_VECTOR4& position, double toYaw, double toPitch);
    // One view kept outside the control around story events.
    void SaveAndSetEventView();
    void RestoreSavedView();

    void GetState(SCameraState& out) const { out = static_cast<const SCameraState&>(*this); }
    // The state written in whole; any glide back to a snapshot is dropped.
    void SetState(const SCameraState& state, bool mark);
    // The whole state into the snapshot, and back. Without move the camera is back at once (the
    // next Update writes the view); with it the camera glides from where it stands over
    // kRestoreSteps and lands on the saved state exactly. A direct change during the glide
    // lands it at once; SnapToCurrent and SetState drop it where the camera stands.
    static constexpr std::uint32_t kRestoreSteps = 100;
    void SaveState(CCameraSnapshot& out) const { GetState(out.state); }
    void RestoreState(const CCameraSnapshot& snapshot, bool move);
    [[nodiscard]] bool IsRestoring() const { return arrivalPending_; }
    // The place and limits alone; written back without marking the camera changed.
    [[nodiscard]] const SCameraBlock& Block() const { return *this; }
    void SetBlock(const SCameraBlock& block) { static_cast<SCameraBlock&>(*this) = block; }

    // The current zoom level.
    [[nodiscard]] int ZoomLevel() const { return GetZoomLevel(distance); }
    // The eye and target of the present state before the terrain clearance.
    void GetEyeAndTarget(vhgl::S_VECTOR4& eye, vhgl::S_VECTOR4& target) const;

    CCameraHeight heightTable;
    // A camera move asked for by a map click that has not started yet; the map screen drops it
    // when it closes its information windows.
    bool pendingMove = false;
    // The screen rectangle of the last pick the pointer made (left, top, right, bottom), kept to
    // see whether the pointer has moved on since.
    std::array<float, 4> lastPickRect{};

private:
    // The saved state a glide back to a snapshot lands on.
    SCameraState arrival_{};
    bool arrivalPending_ = false;
    // Into the level-4 box when the distance is at level 4, else into the bounds box.
    void ClampInto(SCameraPoint& point, double boxDistance) const;
    void ClampInto(vhgl::S_VECTOR4& point, double boxDistance) const;
    // The move's start from the present state, step 0.
    void BeginMove(std::uint32_t moveSteps);
    // The move's targets applied at once.
    void LandMove();
    // A target yaw turned by a whole turn when it lies more than one away on its own side.
    [[nodiscard]] double AdjustYaw(double toYaw) const;
    // The pitch fraction of an angle at a distance (the current one when the range is empty).
    [[nodiscard]] double FractionAt(double angle, double atDistance) const;
    void WriteView(CView& view);
};
