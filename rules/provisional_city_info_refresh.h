// Provisional until the map screen is built: the refresh of its city information window after an
// officer's work ends, which reads the window's refresh flag. The call is recorded
// ("RefreshCityInfoWinIfFlagged") in the call log and does nothing else.
#pragma once

void RefreshCityInfoWinIfFlagged();
