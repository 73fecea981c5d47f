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

// Whether two forces stand against each other: true when both have a ruler, differ, and
// neither of force a's two agreements toward b runs (with lastingOnly: runs more than six more
// periods); resultForBadId when either id is 60 or more.
[[nodiscard]] bool AreForcesHostile(int forceA, int forceB, bool lastingOnly, bool resultForBadId);

// The event history: appends an entry to the ring of 2000 and returns its index. The officer's
// form takes the colour and the force name (cut to the 3-byte title) of the officer's force.
int AddJishouEntry(int day, int colorId, const char* title, const char* text, int x, int z);
int AddBushouJishouEntry(int day, int officerId, const char* text, int x, int z);
// The map position of the officer's city; 0 and 0 while the map places are not built.
void GetBushouCityMapPosition(const CBushou* officer, int* x, int* z);

// The header text of an officer-list column; the ability columns 30-33 name the four abilities.
[[nodiscard]] const char* ProvisionalGetBushouColumnHeader(int column);

// Takes the officer's mission letter away (no letter given): the letter forgets its carrier and
// the officer his letter. A letter id hands that letter to him.
void SetBushouNinmujou(CBushou* officer, int letterId, bool notice, bool flagA, bool flagB);

// Bonds formed by the command rules: the bond of kind k between two officers, written into the
// first free bond slot of each (a slot already naming the partner is reused). TryForm replaces
// an existing bond only by one of a higher grade.
void FormBushouKizuna(CBushou* a, CBushou* b, int kizunaId);
void TryFormBushouKizuna(CBushou* a, CBushou* b, int kizunaId);

// The strategy screen's answers to an ended scheduled action: the main command bar is told,
// the loop pauses and the city information is refreshed, and the player's guidance follows.
// Until the screen exists these are counted for the tests.
void ProvisionalNotifyBehaviorEnded(int officerId);
void ProvisionalPauseAndRefreshStrategyScreen();
void ProvisionalUpdateMainLineNavi();
struct ProvisionalStrategyScreenCalls {
    int behaviorEnded = 0;
    int pauseAndRefresh = 0;
    int mainLineNavi = 0;
};
[[nodiscard]] ProvisionalStrategyScreenCalls& GetProvisionalStrategyScreenCalls();
