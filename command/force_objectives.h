// (temporary until the walk lands)
#pragma once
void RunObjectivePass();
void RunCouncilSessions();
