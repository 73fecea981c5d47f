// Provisional until the game data names these fields of the player record (no work filed for it yet): the
// privilege byte (nonzero while the player holds a privilege to give force-level orders; the diplomacy and
// sortie drivers clear it when they use it) and the consultation pause day (until then a head does not
// consult the player's officer as his key retainer). Until then they are held here, 0 at the start.
#pragma once

[[nodiscard]] int GetPlayerPrivilege();
void SetPlayerPrivilege(int value);
// Any nonzero value becomes 0.
void ClearPlayerPrivilege();

[[nodiscard]] int GetPlayerConsultationWaitDay();
// Days above 65535 are not stored; below 0 store 0.
void SetPlayerConsultationWaitDay(int day);

// The sortie's fields of the player record: the officer left in charge of the player's affairs
// while he marches (-1 none), the pending move destination (-1 none) and the day until which no
// sortie is proposed to him. Days above 65535 are not stored.
[[nodiscard]] int GetPlayerOfficerInCharge();
void SetPlayerOfficerInCharge(int officerId);
[[nodiscard]] int GetPlayerPendingMove();
void SetPlayerPendingMove(int cityId);
[[nodiscard]] int GetPlayerSortiePauseDay();
void SetPlayerSortiePauseDay(int day);
