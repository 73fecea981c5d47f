// Stand-in until the siege weapons' combat is built.
// What a placed weapon does each frame (its target, turning, blows and shots). Until it lands a
// weapon stands idle: it picks no target and fires nothing.
#pragma once

#include <cstdint>

class CWarHeikiManager;

void StepHeikiWeapon(CWarHeikiManager& manager, int entry, std::uint32_t elapsed);
void ResolveHeikiPendingShot(CWarHeikiManager& manager, int entry);
// A siege shot of battle index 0-24 has landed.
void OnHeikiProjectileLanded(int battleIndex);
