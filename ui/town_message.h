// A message shown with the map camera moved to a town, the camera put back afterwards.
#pragma once

inline constexpr int kTownMessageTownCount = 300;
inline constexpr int kTownMessageTextBytes = 255;

// During a running battle only the message. Otherwise the camera is kept and zooms in, moves to
// the town (0-299; any other index moves nothing), the message waits for the player, and the
// camera comes back. The text is cut to 255 bytes on a character boundary.
void ShowTownMessage(int town, const char* text);
