// The duel's frame (see duel_frame.h).
#include "events/duel/duel_frame.h"

#include "app/frame_services.h"
#include "events/duel/duel_manager.h"
#include "events/match/match_entry.h"
#include "events/match/match_manager.h"
#include "sound/sound_entry.h"
#include "ui/toolkit/input_state.h"

namespace ikkiuchi {

void CFrame::Enter() {
    savedMusic = IsBgmPlaying() ? GetCurrentBgm() : -1;
    GetDuelManager().Begin();
    g_MatchFrameRate = frameUpdateRate;
    ui.Open();
    hoveredCommand = -1;
}

void CFrame::Leave() {
    ui.Close();
    g_MatchFrameRate = 1.0f;
    GetDuelManager().End();
    if (savedMusic >= 0) {
        PlayBgm(savedMusic, 0.5f);
        savedMusic = -1;
    }
}

void CFrame::Update() {
    if (frame_services::IsQuitRequested()) return;
    CManager& manager = GetDuelManager();
    if (manager.phase == DUEL_DONE) {
        state = 1;
        return;
    }
    AdvanceMatchTimeScaleRamp();
    manager.Update();
    FollowWindows();
}

void CFrame::FollowWindows() {
    CManager& manager = GetDuelManager();
    const int id = layers.GetHoveredControlId();
    const int hovered = id >= event_match::ui::kFirstPlayerCommandId &&
                                id < event_match::ui::kFirstPlayerCommandId + event_match::ui::kMatchCommands
                            ? id - event_match::ui::kFirstPlayerCommandId
                            : -1;
    if (hovered != hoveredCommand) {
        hoveredCommand = hovered;
        manager.SetHoveredCommand(hovered);
    }
    for (std::size_t c = 0; c < static_cast<std::size_t>(event_match::ui::kMatchCommands); ++c) {
        ui.player.buttons[c].SetEnabled(manager.enabled[0][c]);
        ui.enemy.buttons[c].SetEnabled(manager.enabled[1][c]);
        ui.enemy.buttons[c].button.compare = manager.compareMarks[c];
    }
}

void CFrame::StepMatch() {
    CManager& manager = GetDuelManager();
    const CMouseState* mouse = GetMouseState();
    manager.SetClick(mouse != nullptr && mouse->IsClick(1));
    manager.Step();
}

void RunDuelScene() {
    CFrame frame;
    RunMatchSceneFrame(frame);
}

}  // namespace ikkiuchi
