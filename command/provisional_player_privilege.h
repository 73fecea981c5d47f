// Provisional: the player record's privilege byte (nonzero while the player holds a privilege to
// give force-level orders; the diplomacy and sortie drivers clear it when they use it). Until the
// player record names the byte it is held here, 0 at the start.
#pragma once

[[nodiscard]] int GetPlayerPrivilege();
void SetPlayerPrivilege(int value);
// Any nonzero value becomes 0.
void ClearPlayerPrivilege();
