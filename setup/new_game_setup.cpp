// The set-up's working lists; the steps that fill them come with the set-up itself.
#include "setup/new_game_setup.h"

#include "rules/bushou_getters.h"

std::vector<CBushou*> EntryList;
std::vector<CBushou*> PlayerCandidates;
std::vector<CBushou*> RaisedHiddenOfficers;
std::vector<CBushou*> RaisedAbsentOfficers;
int ChosenOfficer = -1;

// The scenario's all-adult flag is read once the set-up maps it.
bool IsEntryOfficerOfAge(const CBushou& officer) { return GetBushouAge(&officer) > 14; }

void BuildEntryList() { EntryList.clear(); }
void PlaceEntryOfficers() {}
