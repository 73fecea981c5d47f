// Provisional: a message shown over a city of the map. Until the map camera can move there, the
// call is recorded in the call log as "ShowMessageAtCity <city>" and the text goes to the
// frame's message window, which always waits for the player.
#pragma once

void ShowMessageAtCity(int cityId, const char* text, bool wait);
