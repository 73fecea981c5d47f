// Provisional: the corps and force rules that a secession calls before the corps rules and the
// founding of forces are built. Each does the least its callers rely on; the work that builds
// the real rules replaces them. SettleCityForceChange, whose work (the towns, letters and armies
// of a city changing owner) belongs to those rules, only records itself in the call log as
// "SettleCityForceChange <old corps> <city> <new corps>".
#pragma once

// The first force id 50-59 whose record has no ruler; -1 when none.
[[nodiscard]] int GetFreeForceId();
// A force with the officer as ruler in the city: he leaves a force he serves, the given id (or,
// outside 0-59, a free one) and a corps without a force (0-119) are taken, the city joins that
// corps and he rules from it. The force id; -1 when no id or corps is free. Nothing is announced.
int FoundNewForce(int cityId, int officerId, int forceId, int flag, bool announce, int extra);
// The city joins the corps, and every officer serving in it is registered in it again so that he
// follows it into the corps.
void MoveCityToGundan(int cityId, int corpsId);
// The corps' cities (and with them their officers) join the target corps of its force (none: the
// corps of its force's ruler); its leader gives up the post and the corps is left without a force.
void MergeGundanInto(int corpsId, int targetCorpsId);
void SettleCityForceChange(int oldCorpsId, int cityId, int newCorpsId, int armyId);
