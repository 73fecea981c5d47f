// Short labels and availability tests: the force label of a history entry, the display name of
// any place, whether a play-record condition text or a film title exists, and whether a face
// picture may be given to an officer.
#pragma once

class CCity;

// The short label of the city's force in a 4-byte buffer: its state name, or its ruler's name
// when the force has no state title, cut to at most 3 bytes at a character boundary. The buffer
// stays four zero bytes without a city or a force.
void GetCityForceLabel(char (&label)[4], const CCity* city);
void GetCityForceLabelById(char (&label)[4], int cityId);

// The place filters of GetPlaceLabel.
inline constexpr int kPlaceLabelAny = -1;
inline constexpr int kPlaceLabelCitySuffix = 0;
inline constexpr int kPlaceLabelCity = 1;
inline constexpr int kPlaceLabelGate = 2;

// The display text of place n (below 2500) for the kind filter, or null. A city asked with the
// suffix filter gives the name of the city that owns its place with the city suffix, in one
// shared buffer that the next such call overwrites.
[[nodiscard]] const char* GetPlaceLabel(int placeIndex, int kind);

// Game text 19193 + index exists and is not empty (index below 100).
[[nodiscard]] bool HasPlayRecordUnlockText(int index);
// The film (0-34) has a title.
[[nodiscard]] bool HasMovieTitle(int film);

// Whether the face (below 1400) may be used, for the officer (an invalid id: no particular
// officer).
[[nodiscard]] bool IsKaoIdAvailable(int faceId, int officerId);
