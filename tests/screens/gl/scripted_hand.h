// The battle scripts' hand moves (tests/screens/battle/battle_command_script.h) given to the
// scripted player as the window system's own events, one a frame.
#pragma once

#include "platform/sdl/test_events.h"
#include "tests/screens/battle/battle_command_script.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::mapgl {

inline void QueueHandMove(const SHandMove& move) {
    tour::ScriptedPlayer& hand = tour::GetScriptedPlayer();
    switch (move.kind) {
    case SHandMove::Kind::Frame: hand.QueueFrames(1); return;
    case SHandMove::Kind::Move: hand.QueueMove(move.x, move.y); return;
    case SHandMove::Kind::Button:
        hand.Queue([move] { return platform::sdl::PushMouseButton(move.button, move.down, move.x, move.y) || true; });
        return;
    case SHandMove::Kind::Control:
        hand.Queue([move] { return platform::sdl::PushControlKeyEvent(move.down) || true; });
        return;
    case SHandMove::Kind::Wheel: hand.Queue([move] { return platform::sdl::PushMouseWheel(move.x) || true; }); return;
    }
}

// The port of the scripted player: its moves, its idleness, and frames read as the scenes read them.
inline SBattleHandPort ScriptedHandPort() {
    SBattleHandPort port;
    port.queue = &QueueHandMove;
    port.idle = [] { return tour::GetScriptedPlayer().Idle(); };
    port.settle = [](int frames) { return ReadFrameAfter(frames); };
    return port;
}

}  // namespace zorel::test::mapgl
