// The map focus: where the map camera looks when the game, not the player, moves it. It plays the
// opening zoom onto the player's city, shows the close-up of one city (its model seen from 1300
// units, the map screen marking the city as focused), jumps to cities, looks at positions, graph
// nodes and armies, follows an army, hands the camera to a screen and takes it back, keeps the
// camera around a story event, and can wait for a camera move by running frames.
//
// "Steps" is the length of a camera move as the camera control counts it: 0 or 1 lands on the
// next camera update, 64 is a short glide. Main thread only; WaitCameraMove runs nested frames.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/system/math_types.h"
#include "march/target_ref.h"
#include "stage/camera/camera_ctrl.h"

class CCity;
class CGunzeiFunc;
class CPlaceFunc;
class CTargetFunc;

class CMapFocus {
public:
    static constexpr int kCities = 60;
    static constexpr double kCloseUpDistance = 1300.0;
    // The distance the camera comes back to when it leaves a close-up (zoom level 0).
    static constexpr double kCityDistance = 3700.0;
    static constexpr double kCityYaw = 0.6283185482025146;    // 36 degrees
    static constexpr double kCityPitch = 0.3490658402442932;  // 20 degrees

    // Enters the close-up of the city (steps long), or leaves the close-up without a city. False,
    // with nothing done, while a camera move runs.
    bool FocusPlace(const CCity* city, int steps);
    // The camera goes back from a shown close-up to the city at 3700 with the map's yaw and
    // pitch from before the close-up.
    void LeaveCloseUp(int steps);
    // The close-up of a city 0-59; any other id leaves the close-up.
    bool FocusCity(int cityId, int steps);
    // Without useTarget the close-up is left. With it, the close-up of the remembered place's
    // city: refused while target close-ups are blocked, or when the remembered target is not a
    // city's place.
    bool FocusRememberedPlace(bool useTarget, int steps);
    // The camera over a city 0-59 at once, the close-up following on the next camera update;
    // nothing for the city shown already.
    void JumpToCity(int cityId);

    // Leaves a shown close-up at once (unless an event keeps one) and glides to the position,
    // keeping the distance and angles.
    void FocusPosition(const vhgl::S_VECTOR4& position, int steps);
    void FocusTarget(const CTargetFunc* target, int steps);
    // Looks at an army's position at once, lifted to the terrain; refused while the whole map is
    // shown.
    void FocusArmy(const vhgl::S_VECTOR4& position);
    void TrackArmy(const CGunzeiFunc& army);
    // The army the camera keeps centred (none stops following). Refused (false) for an army
    // without the player's officer, while a camera move runs, and while the whole map is shown.
    bool SetFollowedArmy(CGunzeiFunc* army);
    // What the map screen last pointed at: a place, or an active army.
    void RememberTarget(const STargetRef& target);
    void RememberPlace(const CPlaceFunc* place);

    // The opening zoom of main play onto a city 0-59.
    void OpenOnCity(int cityId);
    // Runs frames until the camera move has landed, the camera stops writing the view, or a quit
    // is asked for.
    void WaitCameraMove();
    // The camera kept around a story event, and put back after it.
    void SaveForEvent();
    void RestoreAfterEvent();

    STargetRef rememberedTarget;
    CGunzeiFunc* followedArmy = nullptr;
    // The camera from before the close-up, looking at the city from 3700.
    SCameraBlock savedCamera;
    std::int32_t closeUpCity = -1;
    bool targetCloseUpBlocked = false;
    // The map view's wheel may enter and leave the close-up of the remembered place.
    bool wheelCloseUpEnabled = true;
    bool closeUpActive = false;
    bool waiting = false;
    // Map clicks go through to the map (cleared while the pointer is over a main information
    // window, and at the start of a fresh game's play); the map view's wheel handling is on.
    bool mapInputEnabled = true;
    // The camera target latched when Enter went down over the pointed map point; the latch is
    // taken only while cameraLatchHeld is clear, and kept after Enter is let go while latchKept.
    vhgl::S_VECTOR4 latchedCameraTarget{0.0f, 0.0f, 0.0f, 0.0f};
    bool cameraLatchHeld = false;
    bool latchKept = false;
    std::int32_t savedEventCity = -1;

private:
    // A close-up shown at once gives way before the camera looks elsewhere.
    void DropCloseUpNow();
};

[[nodiscard]] CMapFocus& GetMapFocus();
// The world point of the map pointer: written by the balloons' marker updates and the map input.
extern vhgl::S_VECTOR4 g_PointerWorldAnchor;
// The focus as a program start has it (the stage's own reset and tests).
void ResetMapFocus();

// The stage's city view shows a city.
[[nodiscard]] bool IsCityCloseUpShown();
// Focuses graph node 0-2499 and waits for the move.
void FocusNodeAndWait(int node, int steps);

// For a screen that takes the map camera: the camera's block, the close-up city (-1 none) and the
// game's camera-follow flag (then cleared) go to the outputs (null ones are passed over), and the
// camera comes to zoom level 0. Restoring puts the close-up, the block and the flag back and
// returns the flag.
void SaveCameraForWindow(SCameraBlock* block, int* city, int* follow);
int RestoreCameraForWindow(const SCameraBlock& block, int city, int follow);

// The map-target selection's candidates as the stage's target list; null changes nothing.
void SetStageTargetList(const std::vector<STargetRef>* list);
