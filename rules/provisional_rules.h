// Stand-ins for rules that the officer rules call before their own homes exist. Each does the
// least its callers rely on; the work that builds the real rule takes it out of here. Names
// that another rule file will carry are prefixed Provisional so that both can live side by side.
#pragma once

#include <cstddef>
#include <cstdint>

class CBushou;
class CForce;
class CGunzei;

// The bond record id (0-99) that ties officer a to officer b, from a's six bond slots, else
// from the player's bond list when one of the two is the player's officer; -1 when none.
[[nodiscard]] int GetBushouKizunaId(const CBushou* a, const CBushou* b);
[[nodiscard]] int GetBushouKizunaIdById(std::uint32_t a, std::uint32_t b);

// True when the officer is one of the three officers of one of the army's ten units.
[[nodiscard]] bool FindBushouInGunzei(const CGunzei* army, int officerId);

// The value 0-9 of a skill (0-29) for the officer: the skill levels (each at most 9) of the
// items he owns that carry it, his own level for skills 0-19, and one more for skill 0 or 1
// where his home city has a facility of kind 7 or 6. Raw gives the sum unlimited.
[[nodiscard]] int GetBushouSkillValue(const CBushou* officer, int skill, bool raw = false);

// True when one of the city's sixteen facility slots holds a built facility of the kind.
[[nodiscard]] bool ProvisionalHasCityFacilityKindById(std::uint32_t cityId, int kind);

// The place where an army stands: the place index of its record (below 2500), -1 when none.
// The road graph does not yet tell the node or link it stands on between places.
[[nodiscard]] int ProvisionalGetGunzeiCurrentPlace(int armyId);

// Road route lengths over the map's road graph; 0 until the map stage measures them.
[[nodiscard]] int ProvisionalGetRouteLengthFromArmyToCity(int armyId, int cityId);
[[nodiscard]] int ProvisionalGetRouteLengthBetweenCities(int cityA, int cityB);

// Clears size bytes of the buffer, then writes the force's name cut to size - 1 bytes at a
// character boundary: its title text for a title code up to 42, else its ruler's full name.
// Nothing beyond the clearing for a null force or a force id of 60 or more.
void GetForceName(char* buffer, std::size_t size, const CForce* force);
void GetForceNameById(char* buffer, std::size_t size, int forceId);
