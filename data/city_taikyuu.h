// The walls and gates of a city and the ceiling that all of them share, with the technology sum
// that raises it. They sit with the city record because its durability accessors clamp to them;
// the siege and economy rules read them as well.
#pragma once

class CCity;

// The sum of the effect values (each at most 10000) of the city's acquired technologies of one
// effect kind, not below 0; the callers cap it. 0 for a null city.
[[nodiscard]] long long SumCityTechEffect(const CCity* city, int effectKind);

// Technology effect kind 14, within 0-5000: it raises the ceiling of the walls and gates.
[[nodiscard]] int GetCityTechBonus14(const CCity* city);

// The walls and gates of a city (0-4): the part count of its battle stage; none without one.
[[nodiscard]] int GetCityTaikyuuCount(const CCity* city);
[[nodiscard]] int GetCityTaikyuuCountById(int cityId);

// The ceiling of every wall and gate of a city: its base durability (at most 5000) and its
// technology bonus, at most 500 while the city's prosperity level is 0 and 5000 otherwise (a
// level outside 0-3 counts as above 0 here).
[[nodiscard]] int GetCityTaikyuuLimit(const CCity* city);
[[nodiscard]] int GetCityTaikyuuLimitById(int cityId);
