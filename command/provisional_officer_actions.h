// Provisional: the commands and drivers that the officers' own actions start: the work commands
// of the cities, the investigation, joining a scheduled action and the diplomatic commands. Until
// they exist each asks nothing, passes its own check and records its run as one line
// ("Work 228 40 41 4 0", "Visit 5 20 40 -1", ...) while the log is on. The visit sub-actions
// are recorded too and run the visit actions for real.
#pragma once

#include <string>
#include <vector>

// Work commands 228 market, 229 farmland, 230 scholar, 231 barracks and 246 patrol: recorded, then
// run for real (RunOfficerCityWork).
bool RunBushouWorkCommand(int commandType, int officerId, int assistant, int plan, int house, int city,
                          int troopKind);
// Town commands 224 and 225: recorded, then run for real on the town of the officer's letter.
bool RunBushouTownCommand(int commandType, int officerId, int townId);
// The investigation: a ten-day action (a search of the city, scheduled action kind 10).
bool RunBushouChousaCommand(int officerId, int cityId);
// The visit sub-action of the kind (0-6) of the visitor with the visited officer: the mission
// work on any officer, the other kinds on the player's officer; a call on the player's officer
// is also announced to the quests (a visit with the kind as its index).
void RunBushouVisitSubAction(int kind, int visited, int visitor, int item);
// The officer joins the scheduled action.
bool JoinBushouBehavior(int officerId, int behaviorId);
// The negotiation at the target force (command types 236 and 238) and the diplomatic stay (237),
// recorded and then run for real.
bool RunBushouGaikouVisitCommand(int officerId);
bool RunBushouEnterTerritoryCommand(int officerId);

void StartOfficerActionLog();
[[nodiscard]] std::vector<std::string> TakeOfficerActionLog();
void StopOfficerActionLog();
