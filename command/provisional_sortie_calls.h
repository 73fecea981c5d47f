// Provisional: the army's standing order that the player's armies are given when they set out.
// Until the march keeps it with the army, the mode (0-7) and target of each army are held here;
// a cleared order has no target and mode 255.
#pragma once

#include "march/target_ref.h"

struct SGunzeiStandingOrder {
    int mode = 255;
    STargetRef target;
};

// Stores a mode 0-7 and the target; another mode or army id changes nothing.
void SetGunzeiOrder(int armyId, int mode, const STargetRef& target);
void ClearGunzeiOrder(int armyId);
[[nodiscard]] SGunzeiStandingOrder GetGunzeiStandingOrder(int armyId);
void ClearAllGunzeiOrders();
