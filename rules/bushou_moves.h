// Where an officer is and where he belongs: his present city (or army or unit), his home city,
// leaving a unit, coming back into service in a city of a force, and the officers of a city that
// passes to another force.
#pragma once

#include <cstdint>

class CBushou;

// Puts the officer in the city (60 or more: nowhere); with transfer a free or captive officer's
// home city follows. Returns his state, 0 after a transfer; -1 for null. Nothing when he is
// already there.
int SetBushouLocationCity(CBushou* officer, int city, bool transfer, bool leaveFlag, bool notice);
int SetBushouLocationCityById(std::uint32_t id, int city);

// Makes the city his home city, changing corps when the city's corps takes him. Nothing for an
// id of 1300 or more or a city of 60 or more.
void TransferBushouToCity(int id, int city, bool quiet, bool move, bool flag);

// Takes the officer out of the unit he is in; the last officer leaving destroys the unit unless
// keepUnit is set.
void RemoveBushouFromButai(CBushou* officer, bool keepUnit, bool notice);
void RemoveBushouFromButaiById(std::uint32_t id);

// Back into service in a city of his force (60 or more: the city his force would send him to);
// without a force he is released.
void ChangeBushouForce(CBushou* officer, int city, bool quiet);

// The officers of a city that passes to a corps of another force go to the nearest other city of
// the old corps' force, or are released when there is none. Nothing for a city of 60 or more.
void EvacuateCityBushou(int city, int oldCorps);

// How the cities that an officer can return to are ordered.
struct CityOrder {
    int forceId = -1;
    int corpsId = -1;
    int refPlace = -1;  // where he is now: a city id or a map place index
};
// True when city a goes before city b: the order's corps first, then its force, then the nearer
// to the reference place, then the lower id.
[[nodiscard]] bool CityReturnOrder(const CityOrder& order, int cityA, int cityB);
// The squared map distance between the reference place and the city.
[[nodiscard]] std::int64_t GetCityDistanceSquared(const CityOrder& order, int city);
