// Capture and death of officers in battle and the fate of captives. A unit holds up to ten
// captives in its member slots; an ordinary captive is held under post 13 in a city of the
// captor's force, while a captured ruler or the player's officer is executed or released at once.
#pragma once

class CBushou;
class CButai;

// The chances (0-100, death up to 120 with noDeath) of the capture and of the death in battle.
[[nodiscard]] int GetCaptureChance(const CBushou* officer, bool noFollowUp);
[[nodiscard]] int GetBattleDeathChance(const CBushou* killer, const CBushou* victim, bool noDeath);
// True when the officer was captured into the unit; noFollowUp only fills the slot.
bool TryCaptureBushou(CButai* captor, int officerId, bool noFollowUp, int arg);
// True when the victim died or was taken captive (also with noDeath, only a capture counts).
// The flag goes to the death and to the capture's history.
bool TryKillBushouInBattle(int killerId, int victimId, bool noDeath, bool flag, CButai* captor);
// The officer beaten by the winner in a duel may die of it (the chance raised by 20 when asked):
// true when he died. Without the winner nobody strikes.
bool TryKillDefeatedOfficer(int winnerId, int loserId, bool raised);
void TakeCaptive(CBushou* captive, CBushou* captorRuler, CButai* captor, int cityId, bool withHistory, int arg);
// Execution or release of a captured ruler or of the player's officer.
void DecideCaptiveFate(CBushou* captive, CBushou* captorRuler, CButai* captor, int arg);
void ExecuteCaptive(CBushou* captive, CBushou* executioner, int arg);
void ReleaseCaptive(CBushou* captive, CButai* captor, int arg);
