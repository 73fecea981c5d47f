// What the end of a city work tells the player: the message arguments, history entries and texts
// the ceiling checks and the due handlers share. Main thread only.
#pragma once

// The leader, the city and a string (a mission or troop kind's name; none when null).
void SetWorkNoticeArgs(int leader, int city, const char* name);
// A history entry of the message (arguments already set) for the force, at the city.
void AddWorkHistory(int forceId, int messageId, int city);
// The message in the message window, closed afterwards.
void ShowWorkMessage(int messageId);
// The system text naming troop kind 0-2 (spear, cavalry, bow); empty for another kind.
[[nodiscard]] const char* GetTroopKindText(int troopKind);
// A modal contest must stop: the player quits or the strategy loop is leaving.
[[nodiscard]] bool IsWorkInterrupted();
