// City figures that the map's information windows (the city plate, the city balloons and the main
// city panel) each show a little differently, with what differs passed in: the weakest wall or
// gate against the durability ceiling, a development value's ceiling, and the soldiers a city
// still has while the sortie dialog hands them to armies. Main thread only.
#pragma once

class CCity;

// The weakest of the city's walls and gates 0 to partCount - 1 (partCount held to 0..4; the
// windows pass GetCityTaikyuuCount, the part count of the city's battle stage), each read with
// CCity::GetTaikyuu, starting from the ceiling (GetCityTaikyuuLimit): the ceiling itself without
// parts, 0 for a null city.
[[nodiscard]] int GetCityWeakestTaikyuu(const CCity* city, int ceiling, int partCount);

// weakest / ceiling when the ceiling is above 0: the plate's gauge takes it only within 0..1
// (false otherwise, and the gauge keeps its value); the panel's gauge caps it at 1.
[[nodiscard]] bool GetTaikyuuGaugeRatio(int weakest, int ceiling, float* ratio);
[[nodiscard]] float GetTaikyuuGaugeFill(int weakest, int ceiling);

// How a window reads a development ceiling (kind 0 commerce, 1 agriculture, 2 culture): with or
// without the towns' share, with or without the technology bonus of the kind (commerce bonus 1,
// agriculture bonus 0, culture none), and capped (a cap of 0 or less: none).
struct SNaiseiCeilingRule {
    bool withTowns = true;
    bool withTech = false;
    int cap = 0;
};
// The city balloon's gauge scale: the table ceiling alone.
inline constexpr SNaiseiCeilingRule kBalloonNaiseiCeiling{false, false, 0};
// The main panel's shown ceiling: with the towns and the technology (culture capped at 9999).
inline constexpr SNaiseiCeilingRule kPanelNaiseiCeiling{true, true, 0};
// The development order's test: with the towns and the technology, at most 9999.
inline constexpr SNaiseiCeilingRule kOrderNaiseiCeiling{true, true, 9999};
[[nodiscard]] int GetCityNaiseiCeiling(const CCity* city, int kind, const SNaiseiCeilingRule& rule);

// The soldiers of the city as its plate shows them: while the sortie dialog is open, what it has
// not yet given to armies (never below 0); otherwise the city's soldiers.
[[nodiscard]] int GetCitySoldiersForPlate(const CCity* city);
