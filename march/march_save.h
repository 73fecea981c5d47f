// The march's save sections "PlaceFunc" and "GunzeiFunc" (the battlefields' "Battlefield" is
// the battlefield manager's), the reset of all march state before a game is set up or loaded,
// and the lists of map targets in play.
#pragma once

#include <cstdint>
#include <vector>

class CArchive;
class CGunzeiFunc;
class CPlaceFunc;

// "PlaceFunc": for each of the 2500 places in index order, its hostile contacts (an army list),
// its flags (32-bit) and its node index (16-bit). Reading stops at the first failed entry.
[[nodiscard]] bool SerializePlaceFuncSection(CArchive& archive);
// "GunzeiFunc": for each of the 1000 armies in index order, its entry (CGunzeiFunc's) and the
// rebuild of what it derives from it. Reading stops at the first failed entry.
[[nodiscard]] bool SerializeGunzeiFuncSection(CArchive& archive);
// One army's entry: the hostile contacts, the flags, the current, pending and obstacle
// references, both waypoint lists, the standing node, the road link and the halt node.
[[nodiscard]] bool SerializeGunzeiFunc(CArchive& archive, CGunzeiFunc& army);
// "Battlefield": the active battlefields (the battlefield manager's Serialize). Reading refuses a
// battlefield or member count that the bytes left cannot hold.
[[nodiscard]] bool SerializeBattlefieldManager(CArchive& archive);

// An army list: a 32-bit count, then each army's 16-bit index (0xFFFF for null). Reading
// refuses a count above 1000 or beyond the bytes left before reading any; an index of 1000 or
// more reads as a null element.
[[nodiscard]] bool TransferArmyList(CArchive& archive, std::vector<CGunzeiFunc*>& list);

// Every army and place back to its start, the lists in play emptied, the battlefields gone,
// the graph's army lists emptied. The places' wall damage stays.
void RebuildMarchState();
// The places in use: the valid cities, towns and gates, in that order.
void BuildActivePlaceList();
// The places and armies in play and the force army lists emptied; the hourly state reset.
void ClearActiveTargetLists();

// A copy of what reading the march's sections can change (the battlefields too), taken before a
// load so that a load that fails part-way can put it back (and rebuild the registrations from it).
void KeepMarchSaveState();
void RestoreMarchSaveState();
