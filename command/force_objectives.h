// The end of every day: the objective checks of the forces and corps, and the council sessions.
#pragma once

// The daily pass over the forces' and corps' objectives.
void RunObjectivePass();
// The council sessions of the day.
void RunCouncilSessions();
