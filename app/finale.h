// The finale after a force has unified the land.
//
// Provisional: until the finale's presentation exists it ends at once.
#pragma once

// Runs the finale of the winning force (-1 none) and returns when it has ended.
void RunFinale(int force);
[[nodiscard]] int GetLastFinaleForce();
