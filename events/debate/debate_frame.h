// The debate's own screen frame. Entered, it looks into the hall (35-degree view from the origin
// towards +z), lights the hall by the debate's kind, remembers the music, starts the debate of the
// current request at the match's frame rate of 0.9 and loads the debaters' figures and the split
// mask on the background reader; each pass of the debate's loop steps the phase machine once and
// each frame updates it; once the debate is done the frame ends. Leaving it tears the debate down,
// puts back the lighting, the match's frame rate and the music that played before. Main thread
// only, but for the loading job.
#pragma once

#include <array>
#include <cstdint>

#include "app/frame.h"
#include "events/debate/debate_scene_lists.h"
#include "events/debate/debate_ui_window.h"
#include "render/view.h"
#include "ui/prims/prim.h"
#include "stage/camera/map_state.h"

// Set while the debate's frame is entered (from its entry to its leave): the shadows then reach
// as far as the hall, unless the debate plays over the map.
extern bool g_DebateSceneActive;

namespace zessen {

class CFrame : public ::CFrame {
public:
    static constexpr float kFrameUpdateRate = 0.9f;

    void Update() override;
    void UpdateLate() override;
    void Draw() override;
    // One pass of the debate's phase machine.
    void Step() override { StepMatch(); }
    void StepMatch();
    [[nodiscard]] bool HasEnded() const override { return state != kFrameRunning; }
    void Enter() override;
    void Leave() override;

    // The command buttons follow the manager: the enabled commands, and the opponent's marks
    // against the player's hovered command.
    void FollowWindows();
    // The map looked at from the hall comes up or goes: what the frame draws follows it.
    void FollowMapView(bool shown);
    // The split mask's texture from the load's bytes (once), and its sprite over the screen.
    void MakeSplitMask();
    // The hall's views: with the mask, view 0 on the mask's side and, while the exchange shows
    // in two views, view 1 on the other; the stencil test off again for the 2-D passes.
    void DrawHallViews();

    // The help line of the hovered command, shown at the pointer while it is hovered.
    std::array<char, 128> help{};
    int helpMessage = -1;  // the message the help line holds
    float frameUpdateRate = kFrameUpdateRate;
    int savedMusic = -1;
    // The map as it looked when the hall came up, put back when it goes.
    SStageMapState savedMap;
    // The split mask's texture, made from the loaded bytes once the load is done, and the sprite
    // that draws it over the whole screen into the stencil.
    // What the hall's figures are made of, worked out as the hall comes up (the figure loader
    // reads these lists).
    SDebateSceneLists sceneLists;
    vhgl::CDX9TexContext* maskTexture = nullptr;
    bool maskMade = false;
    CPrimSprt mask;
    CView view;
    // The map's views as they were, put back when the hall goes.
    CView savedView;
    CView savedSecondView;
    CUIWindow ui;
    int hoveredCommand = -1;
    // The header's advantage mark as the frame last set it.
    bool advantageOn = false;
    // The command columns' slides played so far.
    int columnsSeen = 0;
    bool lit = false;
    bool uiOpen = false;
    bool buttonsShown = false;
    // The frame draws the strategic map (the map looked at from the hall).
    bool mapDrawn = false;
    // The hall's views are aimed again after the next camera-module switch.
    bool aimHall = false;
    // The main view has the negotiation's look (else the debate's).
    bool negotiationLook = false;
    // The effect kinds the hall's effect sets gave the render manager while it shows.
    int sceneEffectKinds = 0;
};

// The help of a player's command: the message and its system-text arguments (-1 none). Below the
// command's cost 13423; command 0 at full spirit 13462; command 1 while blocked 13425; else
// 13418 + the command with its own texts.
struct SDebateHelp {
    int message = -1;
    std::array<int, 2> arguments{-1, -1};
};
[[nodiscard]] SDebateHelp DebateCommandHelp(int command, int spirit, int spiritMaximum, bool blocked);

// The negotiation's look into the hall of a kind: the target's place along the hall from its
// origin (-120 when the host is the player's officer, else 170 in kind 2 and -180 in the others)
// and whether the eye stands at the envoy's end, facing the host (else at the host's, facing the
// envoy). Eye distance, height and field of view are the debate's.
struct SHallAim {
    float targetZ = 0.0f;
    bool fromNear = true;
};
[[nodiscard]] SHallAim NegotiationHallAim(bool hostIsPlayer, int kind);

// The lighting set of a debate kind: 33-36 for kinds 0-3, else -1 (the stage's default set).
[[nodiscard]] int DebateLightingSet(int kind);
// The effect pair a debate kind loads: kind 0 868/880, 1 872/882, 3 866/883, others 870/881.
struct SDebateEffectPair {
    int coordinator = 0;
    int effects = 0;
};
[[nodiscard]] SDebateEffectPair DebateEffectPair(int kind);

// The job on the background reader: the figures, the backdrop pair, the effect sets (879 and the
// kind's) and the split mask of entry 874 for the current debate.
void LoadDebateScene();
// Once the load is done, on the main thread: the effects of the loaded sets given to the render
// manager for the hall's kinds (the frame's count of them set), the sets' bytes let go.
void MakeDebateSceneEffects(CFrame& frame);
// The hall's load waited for without running frames (nothing without the background reader), so
// that a debate takes as many frames however fast its hall loads; false when a quit came first.
bool WaitForDebateSceneLoad();
// The split mask's bytes the last load read (empty when the entry is missing).
[[nodiscard]] std::uint32_t GetDebateSplitMaskSize();
// The part of the mask's texture the screen shows: its height over its width.
inline constexpr float kDebateSplitMaskHeight = 0.5625f;

// How a debate the player's officer takes part in is shown. The default pushes the frame; the
// headless players (which have nobody to press the command buttons) install a runner that fights
// the debate out without a scene; null puts the frame back.
using DebateSceneRunner = void (*)();
void InstallDebateSceneRunner(DebateSceneRunner runner);
// The runner of the headless players: the debate fought out on the current request as the
// computer would, into the debate's result record.
void FightDebateOutWithoutScene();
[[nodiscard]] DebateSceneRunner GetDebateSceneRunner();

// The debate of g_CurrentDebateRequest in its frame, pushed, stepped once per pass until a frame
// reports its end, and popped; through the installed runner when one is.
void RunDebateScene();
// The same in its frame, whatever runner is installed.
void RunDebateHall();

}  // namespace zessen
