// The routed units' banners: a unit that breaks with its cues is noted, and the battle root shows
// its banner (the routed unit's leader, his side, where the unit stands and whether it is his
// side's commander's) at its next step. Main thread only.
#pragma once

class CWarUnit;

// Notes the unit for a banner; a unit already waiting for one is not noted twice.
void NoteWarUnitRouted(const CWarUnit* unit);
// Requests the banner of every noted unit that is still on the field, in the order they broke,
// and forgets them.
void PlayRoutedBanners();
// Forgets the noted units (a battle begins or ends).
void ClearRoutedBanners();
// How many units wait for their banner.
[[nodiscard]] int CountRoutedBanners();
