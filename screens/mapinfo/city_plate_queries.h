// The small questions the city plate and its panes ask of the game and the map screen: the zoom
// level and screen mode they follow, the player's standing toward a city's force, the city a
// mission letter points at and whether a city is a target of the objective the player's officer
// works under. Every id out of range reads as none. Main thread only.
#pragma once

#include <cstdint>

// The zoom level (0-5) of the stage camera; 5 is the whole map.
[[nodiscard]] int GetCityPlateZoomLevel();
// The stage camera is at the whole-map level.
[[nodiscard]] bool IsFarZoom();
// The map screen's mode (the kind of the running target selection; 0 in the ordinary view).
[[nodiscard]] int GetCityPlateScreenMode();
// Screen modes 15-19, 21 and 22: the diplomacy selections in which only capitals take part.
[[nodiscard]] constexpr bool IsCapitalOnlyMode(int mode) {
    return (mode >= 15 && mode <= 19) || mode == 21 || mode == 22;
}
// Screen modes 15-22, the diplomacy selections.
[[nodiscard]] constexpr bool IsDiplomacyMode(int mode) { return mode >= 15 && mode <= 22; }

// The player's force id; -1 without an officer or a force.
[[nodiscard]] int GetPlateViewerForceId();
// The force id of the city (-1 none or a city out of range).
[[nodiscard]] int GetPlateCityForceId(int cityId);
// The city's force is below 60 and its capital is this city.
[[nodiscard]] bool IsPlateCityForceCapital(int cityId);

// The player's force's three diplomacy values toward a force, as the raw bytes (the third not
// capped); absent without a player force or for a force id not below 60.
struct SPlateDiploValues {
    bool present = false;
    int d1 = 0;
    int d2 = 0;
    int d3 = 0;
    // An absent value counts as below 10.
    [[nodiscard]] bool D1AtLeast10() const { return present && d1 >= 10; }
    [[nodiscard]] bool D2AtLeast10() const { return present && d2 >= 10; }
    [[nodiscard]] bool D3AtLeast10() const { return present && d3 >= 10; }
};
[[nodiscard]] SPlateDiploValues GetPlayerDiploValues(int forceId);

// The intimacy (-100..100) of force b's ruler toward force a's ruler; 0 when either force or
// ruler is missing.
[[nodiscard]] int GetForceRulerIntimacy(int forceA, int forceB);

// The force carries a coalition mark: it is the game's first or second special force, or its
// own coalition flag is set.
[[nodiscard]] bool IsForceCoalitionMarked(int forceId);

// The target city of a mission letter by its kind; -1 for a letter id of 3160 or more or a letter
// without a target city.
[[nodiscard]] int GetNinmujouTargetCity(int letterId);

// The city is a target of the objective that the player officer's city, corps or force follows.
[[nodiscard]] bool IsPlayerWorkTargetCity(int cityId);
