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
// Makes the officer the corps' leader (post 4), with notice; nothing for a bad corps.
void AppointGundanLeader(int corpsId, int officerId);
