// Until the selection dialog is built the choice is the scenario the setup flow was given.
#include "setup/scenario_select.h"

#include "setup/setup_flow.h"

int RunScenarioSelect() { return GetSetupScenario(); }
