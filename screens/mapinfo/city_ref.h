// The references that the map's information windows hold: a city, an army or a gate by id, with
// its resolved record (and, for a city, a state word; for an army, the values its windows show).
// An id out of range resolves to -1 and no record. Main thread only.
#pragma once

#include <cstdint>

class CCity;
class CGate;
class CGunzei;

inline constexpr std::uint16_t kCityRefNoCity = 0x100;

struct CityInfoRef {
    std::int32_t cityId = -1;
    const CCity* city = nullptr;
    std::uint16_t state = kCityRefNoCity;

    // A city id below 60 gets its record; any other becomes -1 with no record and the state word
    // 256.
    void Update();
};

// An army: its record, force, leader, troops and the player's two ties to it.
struct GunzeiInfoRef {
    std::int32_t armyId = -1;
    const CGunzei* record = nullptr;
    std::int32_t forceId = -1;
    std::int32_t leaderId = -1;  // below 1300, else -1
    std::int32_t troops = 0;
    std::uint8_t playerControlled = 0;
    std::uint8_t playerInArmy = 0;

    // An army id below 1000 takes that army's record and its values afresh. Any other id becomes
    // -1; a record held until then goes with all its values, while values given without a record
    // (the preview of an army not yet formed) stay.
    void Update();
    // The empty form: -1, no record, -1, -1, 0 and both flags clear.
    void Reset() { *this = GunzeiInfoRef{}; }
};

// A gate by id.
struct GateInfoRef {
    std::int32_t gateId = -1;
    const CGate* record = nullptr;

    // A gate id below 20 takes that gate's record; any other becomes -1 with no record.
    void Update();
};
