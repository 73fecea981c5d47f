// Stand-in until the extras' other screens are built: the play records, the officer
// encyclopaedia (with its scenario load). Each has nothing to show
// yet and returns at once as a screen the player left.
#pragma once

// Each returns true (the player is back in the collection window).
bool RunPlayRecords();
bool RunOfficerEncyclopaedia();
