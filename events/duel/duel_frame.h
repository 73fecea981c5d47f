// The duel's own screen frame: entered, it lights the arena with the duel's lighting set, puts the
// duel's camera module in place with the arena control over the screen and starts the duel of the
// current request at the match's frame rate of 0.7; each pass of the duel's loop steps the phase
// machine once and each frame updates it; once the duel is done the frame ends, and leaving it
// tears the duel down, gives the map its camera, lighting and view back, puts the match's frame
// rate back and restarts the music that played before. While it runs the post effects take the
// arena's look. Main thread only.
#pragma once

#include "app/frame.h"
#include "events/duel/duel_ui_window.h"
#include "events/match/match_look.h"
#include "render/view.h"
#include "stage/camera/map_state.h"

// Set while the duel's frame is entered (from its entry to its leave): the shadows then reach as
// far as the arena.
extern bool g_DuelSceneActive;

namespace ikkiuchi {

class CFrame : public ::CFrame {
public:
    static constexpr float kFrameUpdateRate = 0.7f;
    // The stage environment's lighting set of the arena.
    static constexpr int kLightingSet = 32;

    void Update() override;
    // The arena and the riders into the display lists once the scene is set up.
    void UpdateLate() override;
    // The arena and the riders from the display lists, finished by the post effects in the duel's
    // look, then its effect layers about the windows.
    void Draw() override;
    // One pass of the duel's phase machine.
    void Step() override { StepMatch(); }
    void StepMatch();
    [[nodiscard]] bool HasEnded() const override { return state != kFrameRunning; }
    void Enter() override;
    void Leave() override;

    // The duel's windows follow the manager: the enabled commands, and the opponent's marks
    // against the player's hovered command.
    void FollowWindows();

    float frameUpdateRate = kFrameUpdateRate;
    int savedMusic = -1;
    // The frame's own view: the screen effects stand before it, still while the arena's camera
    // moves.
    CView view;
    // The map's view, put back as the duel is left.
    CView savedView;
    // The map's camera and close-up, put back as the duel is left.
    SStageMapState savedMap;
    // The arena's lighting set is selected (the map's comes back on leaving).
    bool lit = false;
    // The map's post-effect look, put back as the duel is left.
    event_match::SMatchLookKeeper mapLook;
    CFieldOperateDB arena;
    CUIWindow ui;
    int hoveredCommand = -1;
    // The header's advantage mark as the frame last set it.
    bool advantageOn = false;
    // The command columns' slides played so far.
    int columnsSeen = 0;
};

// The duel of g_CurrentDuelRequest in its frame, pushed, stepped once per pass until a frame
// reports its end, and popped.
void RunDuelScene();

}  // namespace ikkiuchi
