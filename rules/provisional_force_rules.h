// Provisional: the corps and ownership rules that a secession and the founding of a force call
// before the corps rules and the change of a city's owner are built. Each does the least its
// callers rely on; the work that builds the real rules replaces them. SettleCityForceChange, whose work (the towns, letters and armies
// of a city changing owner) belongs to those rules, only records itself in the call log as
// "SettleCityForceChange <old corps> <city> <new corps>".
#pragma once

class CBushou;

// Frees every seat a serving officer holds in his corps and its force (its leader or a key
// retainer), also one his post byte does not name, before he leaves the force; a post byte naming
// a freed seat falls to governor or plain service.
void LeaveForceSeats(CBushou* officer);
// The city joins the corps, and every officer serving in it is registered in it again so that he
// follows it into the corps.
void MoveCityToGundan(int cityId, int corpsId);
void SettleCityForceChange(int oldCorpsId, int cityId, int newCorpsId, int armyId);
