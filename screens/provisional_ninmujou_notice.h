// Stand-in until the map screen is built.
// The map screen's notice that a mission letter changed (its letter windows
// rebuild). Until those windows exist the notice records "NotifyNinmujouChanged <letter>" in the
// call log.
#pragma once

void NotifyNinmujouChanged(int letterId);
