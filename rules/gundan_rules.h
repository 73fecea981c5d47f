// The corps rules: small getters over corps records, their city lists, the nearest city of a
// corps' force, and the appointment of a corps leader. Id twins take ids below 120 and give
// -1, 0 or nothing for another.
#pragma once

class CGundan;

// The owning force (below 60) of gate 0-19; -1 otherwise.
[[nodiscard]] int GetGateForceId(int gateId);
// Empties the corps' city list and appends, in city order, every city whose corps it is.
void RebuildGundanCityList(CGundan* corps);
// True when the corps' leader is a valid officer and the ruler of its force.
[[nodiscard]] bool IsRulerGundan(const CGundan* corps);
[[nodiscard]] bool IsRulerGundanById(int corpsId);
// The corps' force (below 60); -1 otherwise.
[[nodiscard]] int GetGundanForceIdById(int corpsId);
// The troops of the corps' cities, without units; 0 for null.
[[nodiscard]] int GetGundanTotalTroops(const CGundan* corps);
// The food of the corps' cities, each read within 0..1000000; 0 for null.
[[nodiscard]] int GetGundanHyourou(const CGundan* corps);
// The city of the corps' force, other than the excluded one, nearest to the map position by
// whole straight-line distance, the lower id on a tie; -1 when none or for a corps without force.
[[nodiscard]] int FindNearestForceCity(const CGundan* corps, int excludedCity, int x, int z);
[[nodiscard]] int FindNearestForceCityById(int corpsId, int excludedCity, int x, int z);
// Makes the officer the corps' leader (post 4), with notice; nothing for a bad corps. With no
// officer (an id that names none) the leader's seat is emptied: a leader who still holds post 4
// falls to governor (post 8) when he governs his home city, else to plain service (12).
void AppointGundanLeader(int corpsId, int officerId);
// Merges the corps into the target corps (120 or more: the corps of its force's ruler): its
// letters against it end, its leader and key retainers (for the ruler's corps, the force's) fall
// to governor or plain service, its cities move over, and, while the force has a ruler, its
// captives follow and the record is emptied (the force ends with its last corps). Nothing for
// null or a target that is no other valid corps.
void DissolveGundan(CGundan* corps, int targetCorpsId);
void DissolveGundanById(int corpsId, int targetCorpsId);
// A new corps of the officer's force, led by him and holding the city; its id, or -1 when he
// already leads a corps, does not serve, the city's governor leads a corps or no record is free.
[[nodiscard]] int CreateGundan(int officerId, int cityId);
// What the corps still lacks of its order's target at the item (kind 2: commerce, agriculture,
// culture; kind 3: spear, cavalry, bow training, public support; else commerce against target 0),
// summed over its cities; negative when the target is passed.
[[nodiscard]] int GetGundanOrderShortfall(const CGundan* corps, int orderKind, int item);
