// Provisional: the refresh of the strategic map's city information window after an officer's
// work ends, until the map screen keeps the window's refresh flag. The call is recorded
// ("RefreshCityInfoWinIfFlagged") in the call log and does nothing else.
#pragma once

void RefreshCityInfoWinIfFlagged();
