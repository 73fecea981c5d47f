// When the screen of a scene on the map has come to rest, so that a case reads its frame as soon as
// what it waits for has happened instead of after a fixed count of frames: no window on any layer
// still opens, closes or slides, the camera has no timed move or glide back running, the stage's
// background reader is idle and its fade over the map is done. What moves for ever (the map's sky,
// water and light, faces breathing, blinking prompts, the header's clock) is not asked about: a
// case whose grid takes in such a thing keeps its fixed frames, since its reference holds the
// picture at that count.
#pragma once

#include <memory>
#include <utility>

#include "app/run_frame.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::still {

// The frames running that the screen must have stood still: a window's last step and the frame
// drawn after it.
inline constexpr int kStillRun = 2;

[[nodiscard]] inline bool ScreenStandsStill() { return tour::ScreenStandsStill(); }

// Runs frames until the screen has stood still for kStillRun frames running, at most `most`
// frames; false when the game ends on the way.
[[nodiscard]] inline bool RunFramesUntilStill(int most) {
    int still = 0;
    for (int i = 0; i < most && still < kStillRun; ++i) {
        if (RunFrame() != 0) return false;
        still = ScreenStandsStill() ? still + 1 : 0;
    }
    return true;
}

// Frames until the screen stands still (at most `most`), then one more whose presented frame is
// read; false when the game ends first or the frame cannot be read.
[[nodiscard]] inline bool ReadStillFrame(int most) { return RunFramesUntilStill(most) && mapgl::ReadFrameAfter(0); }

// The same as a pass of the scripted player: one frame a call, done once the screen has stood
// still for kStillRun frames running or after `most` frames. The player calls a copy of the pass
// each frame, so its counts live outside it.
inline void QueueUntilStill(tour::ScriptedPlayer& player, int most) {
    auto counts = std::make_shared<std::pair<int, int>>(0, 0);
    player.Queue([most, counts] {
        auto& [frames, still] = *counts;
        ++frames;
        still = ScreenStandsStill() ? still + 1 : 0;
        return still > kStillRun || frames >= most;
    });
}

}  // namespace zorel::test::still
