// The towns between the cities: the forces' influence in each (up to four slots of a force and
// a share of 0-100), the owning city that takes a town's effect, and the rules that move both:
// a town leaves its city when the owning force's share falls below 50 and joins the nearest
// near city of a force that reaches 100.
//
// The town record's fields as these rules read them: the kind is `scenarioCode`, the place
// `scenarioWord` (the town id + 60 when it holds none), the near cities `scenarioCityId`, the
// influence forces `shareCityId`, the owning city `cityId`, the shares `share`.
#pragma once

#include "data/game.h"
#include "stage/camera/map_focus.h"

// A town kind's effect on its owning city, read from the kind record in one place: the effect
// kind 0-5 (-1 for a kind of 30 or more), the effect and soldier values (each 0-300000) and the
// troop type (a troop type id below 40, -1 none).
struct TownKindEffect {
    int effectKind = -1;
    int effectValue = 0;
    int soldierValue = 0;
    int troopType = -1;
};
[[nodiscard]] TownKindEffect GetTownKindEffect(int kindId);

// The town's place on the map.
[[nodiscard]] int GetTownPlace(const CTown* town);

// Getters; bad ids give -1 (or 0 for the shares).
[[nodiscard]] int GetTownHomeCityIdById(int townId);
[[nodiscard]] int GetTownForceId(const CTown* town);
[[nodiscard]] int GetTownForceIdById(int townId);
[[nodiscard]] int GetTownForceColor(const CTown* town);
[[nodiscard]] int GetTownForceColorById(int townId);
// The sum of the shares (each at most 100) of the slots that name the force; 0 for a null town
// or a force of 60 or more.
[[nodiscard]] int GetTownForceShare(const CTown* town, int forceId);
// The share of the force that owns the city.
[[nodiscard]] int GetTownCityForceShare(const CTown* town, int cityId);

// The start of a new game: the scenario's shares of the four near cities become the shares of
// the forces that hold them, summed per force (at most 100) in order of first appearance.
void InitTownForceShares();

// Changes the force's share by delta, takes an excess above 100 from the other slots (the
// smallest first), lets the town leave a city whose force falls below 50 and join the nearest
// near city of a force at 100. letterId is the mission letter of the change (-1 none).
void ChangeTownForceShare(CTown* town, int forceId, int delta, bool showMessages, int letterId);
// The town leaves its owning city: the player's notices, and the soldiers its effect gave.
void ReleaseTown(CTown* town, bool showMessages);
// The town joins the city: its soldiers, and the player's notices.
void AttachTownToCity(CTown* town, int cityId, bool showMessages, int letterId);

// What FocusMapOnPlace keeps to put the camera back.
struct MapCameraSave {
    bool moved = false;
    int city = -1;
    int flag = 0;
    SCameraBlock state;
};
// Unless a battle runs: keeps the map camera in *save, moves it to the place's node (0-2499)
// and runs a frame. *save tells whether it moved.
void FocusMapOnPlace(int place, MapCameraSave* save);
// Puts a moved camera back and runs a frame.
void RestoreMapFocus(const MapCameraSave& save);
// Shows the text in the message window at the place: during a battle where the map is; else
// with the camera moved there and back.
void ShowMessageAtPlace(int place, const char* text);
