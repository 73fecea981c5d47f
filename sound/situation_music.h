// The music of the player's situation: his officer's status, the ruler he serves or the city he is
// in and its region, enemy armies marching on his cities, and the battles he fights. A situation
// number is a track number (2-9 ruler themes, 10 a female officer, 11-16 regions, 17 rank 0 in
// the city, 18 city 55, 19 own troops in the field, 20 danger, 21-29 battles, 33 player status 1,
// 52 the music jingle); the settings may give situations 0-99 other tracks.
#pragma once

// The track of a situation (0-99): the settings' choice when it is a track with a file, else s.
[[nodiscard]] int GetSituationTrack(int situation);
// The theme of an officer (2-10), -1 for none.
[[nodiscard]] int GetOfficerThemeTrack(int officerId);
// The region track of a city (11-16).
[[nodiscard]] int GetRegionTrack(int cityId);
// Each a track or -1; a value above 199 counts as none.
[[nodiscard]] int GetCityTrack(int cityId);
[[nodiscard]] int GetServingOfficerTrack();
[[nodiscard]] int GetLinkedOfficerTrack();
[[nodiscard]] int GetMapSituationTrack();
// A battle base (0-499; another value: the battle of battle mode).
[[nodiscard]] int GetBattleTrack(int battle);
// The situation's track as PlaySituationBgm finds it (battle or map), before the settings' choice.
[[nodiscard]] int GetSituationTrackNow();

// While not 0 the situation music changes nothing (the strategy loop, the map's target
// selections and the battle raise it).
[[nodiscard]] int GetSituationMusicHoldCount();
void SetSituationMusicHoldCount(int count);

