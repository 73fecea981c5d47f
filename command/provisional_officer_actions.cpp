// Provisional commands of the officers' own actions, recorded.
#include "command/provisional_officer_actions.h"

#include <initializer_list>
#include <utility>

#include "command/city_works.h"
#include "command/koushou_command.h"
#include "command/seichou_commands.h"
#include "command/town_commands.h"
#include "command/visit_actions.h"
#include "rules/player.h"
#include "turn/officer_action.h"
#include "turn/ten_day_action.h"

namespace {

// Governs recording only; the commands run the same with the log on or off.
bool g_logOn = false;

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Joins the name and values with single spaces: "Visit" with 5, 20, 40, -1 becomes "Visit 5 20 40
// -1".
void Record(const char* what, std::initializer_list<int> values) {
    if (!g_logOn) return;
    std::string line = what;
    for (const int v : values) line += " " + std::to_string(v);
    Log().push_back(std::move(line));
}

}  // namespace

bool RunBushouWorkCommand(int commandType, int officerId, int assistant, int plan, int house, int city,
                          int troopKind) {
    Record("Work", {commandType, officerId, assistant, plan, house, city, troopKind});
    // The city goes into the record only and isn't passed on.
    return RunOfficerCityWork(commandType, officerId, assistant, plan, house, troopKind);
}
bool RunBushouTownCommand(int commandType, int officerId, int townId) {
    Record("Town", {commandType, officerId, townId});
    // The town id is likewise only recorded; the command gets the type and the officer.
    return personal_cmd::RunKaijuuCommand(commandType, officerId);
}
bool RunBushouChousaCommand(int officerId, int cityId) {
    Record("Chousa", {officerId, cityId});
    TenDayAction search;
    search.Init(officerId);
    // The search starts only if Init has left this officer as its actor; otherwise the result is
    // false and Start isn't called.
    return search.actor == officerId && search.Start();
}
void RunBushouVisitSubAction(int kind, int visited, int visitor, int item) {
    Record("Visit", {kind, visited, visitor, item});
    // A call on the player's officer is announced as a visit, the sub-action's kind its index.
    constexpr int kVisitAction = 8;
    // The test for visited >= 0 keeps an id of -1 from counting as the player's officer, whatever
    // GetPlayerBushouId returns.
    const bool toPlayer = visited >= 0 && visited == GetPlayerBushouId();
    if (toPlayer) (void)RequestOfficerAction(kVisitAction, visitor, kind, 0, 1);
    // The mission work (recruitment 0, investigation 4, invitation 5, persuasion 6) is carried out
    // on any officer; the other kinds are calls on the player's officer.
    const bool mission = kind == 0 || kind == 4 || kind == 5 || kind == 6;
    // Kind 5 on another officer runs without an announcement, kind 2 on the player's officer is
    // announced and run, and kind 2 on another officer is only recorded. The visitor comes before
    // the visited here, the reverse of this function's own parameters.
    if (mission || toPlayer) RunHoumonVisitType(kind, visitor, visited, item);
}
// Accepts every call and changes nothing but the log.
bool JoinBushouBehavior(int officerId, int behaviorId) {
    Record("Join", {officerId, behaviorId});
    return true;
}
bool RunBushouGaikouVisitCommand(int officerId) {
    Record("GaikouVisit", {officerId});
    CCmdKoushouExec negotiation;
    negotiation.envoy = officerId;
    return negotiation.Run();
}
bool RunBushouEnterTerritoryCommand(int officerId) {
    Record("Command237", {officerId});
    CCmdGaikouStayExec stay;
    stay.officer = officerId;
    // SetRuler takes no argument, so the officer is filled in before it.
    stay.SetRuler();
    return stay.Run();
}

// Drops lines left from an earlier recording, so each one starts empty.
void StartOfficerActionLog() {
    Log().clear();
    g_logOn = true;
}
// Moves the lines out and leaves the log empty but still on, so it can be called several times
// during one recording.
std::vector<std::string> TakeOfficerActionLog() { return std::exchange(Log(), {}); }
// Lines not taken by now are lost.
void StopOfficerActionLog() {
    g_logOn = false;
    Log().clear();
}
