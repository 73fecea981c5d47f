// Stand-in until the siege weapons' combat is built (see provisional_heiki_combat.h).
#include "battle/provisional_heiki_combat.h"

void StepHeikiWeapon(CWarHeikiManager& /*manager*/, int /*entry*/, std::uint32_t /*elapsed*/) {}
void ResolveHeikiPendingShot(CWarHeikiManager& /*manager*/, int /*entry*/) {}
void OnHeikiProjectileLanded(int /*battleIndex*/) {}
