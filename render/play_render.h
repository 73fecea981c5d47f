// What the strategy frame asks of the render side: the post-effect set-up.
//
// Provisional: until the post effects are built the set-up only answers. Main thread only.
#pragma once

#include "render/view_set.h"

// Every part of the render side back to its start (the tests' fresh start).
void ResetPlayRender();

// ---------------------------------------------------------------------------------------------
// The post-effect manager's set-up

[[nodiscard]] bool SetupPostEffects();

// Test hook: the set-up steps above fail while set.
struct PlayRenderFaults {
    bool postEffects = false;
};
[[nodiscard]] PlayRenderFaults& GetPlayRenderFaults();
