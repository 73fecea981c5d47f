// The plans that the map screen holds while the player organises on the map itself: the transfer
// order (officers planned from city to city), the redistribution (gold and food planned per city,
// with the pool of what is taken out and not yet given) and the corps organisation (cities planned
// to corps). The city plates, the command's windows and its driver all read and change the one
// plan the screen object holds. Lists point into the game data and never own the records; an id
// out of its range reads as -1.
#pragma once

#include <cstdint>
#include <vector>

class CBushou;
class CCity;

struct IdouCityEntry {
    std::int32_t city = -1;
    std::int32_t actor = -1;         // the officer who gives the order
    std::int32_t movableCount = 0;   // officers the order may move out of the city
    std::int32_t plannedCount = 0;   // officers whose destination is the city
};

struct IdouBushouEntry {
    std::int32_t bushou = -1;
    std::int32_t city = -1;          // where he is now
    std::int32_t destination = -1;   // where he is planned to go
};

class CIdouMeireiPlan {
public:
    void Clear();
    // Empty for an actor above 1299. A city listed more than once gets one entry, its first.
    void Build(int actorId, const std::vector<CCity*>& cities, const std::vector<CBushou*>& officers);
    // Every officer back at his own city, every planned count the movable one.
    void ResetPlan();
    void Recount();
    [[nodiscard]] bool FindCity(IdouCityEntry* out, int cityId) const;
    // Sends the listed officers to the city; whoever else was planned for it goes back home.
    void AssignToCity(const std::vector<CBushou*>& officers, int cityId);

    // Each empties the list, then collects in the order of the officer entries.
    void CollectMoved(std::vector<CBushou*>& out) const;
    void CollectLeaving(std::vector<CBushou*>& out, int cityId) const;
    void CollectLeavingSet(std::vector<CBushou*>& out, const std::vector<CCity*>& cities) const;
    void CollectArriving(std::vector<CBushou*>& out, int cityId) const;
    void CollectArrivingSet(std::vector<CBushou*>& out, const std::vector<CCity*>& cities) const;
    void CollectDestinedTo(std::vector<CBushou*>& out, int cityId) const;
    void CollectStaying(std::vector<CBushou*>& out, int cityId) const;

    std::vector<IdouCityEntry> cities;
    std::vector<IdouBushouEntry> bushou;
};

struct SSaibunpaiCityEntry {
    std::int32_t city = -1;
    std::int32_t gold = 0;   // planned, 0-1000000
    std::int32_t food = 0;
    std::uint8_t goldEdited = 0;
    std::uint8_t foodEdited = 0;

    // The planned amount differs from what the city holds now (clamped to 0-1000000); false for
    // an entry without a city.
    [[nodiscard]] bool IsGoldChanged() const;
    [[nodiscard]] bool IsFoodChanged() const;
};

// The windows edit the fields directly: whatever leaves a planned amount goes to the pool and
// whatever is added comes from it, so pool plus planned amounts stay what the cities held.
class CSaibunpaiCityList {
public:
    static constexpr std::int32_t kMaxAmount = 1000000;

    void Clear();
    // One entry a city (a city listed twice is taken once), holding the city's gold and food.
    void SetCities(const std::vector<CCity*>& list);
    // The planned amounts taken from the cities again, the pools emptied; the edited bytes stay.
    void Refresh();
    // Empties the output and appends, in list order, copies of the entries whose planned gold or
    // food differs from the city's amount now.
    void ListChangedCities(std::vector<SSaibunpaiCityEntry>& out) const;

    std::vector<SSaibunpaiCityEntry> cities;
    std::int32_t poolGold = 0;
    std::int32_t poolFood = 0;
    std::uint8_t changed = 0;
};

struct GundanCityEntry {
    std::int32_t city = -1;
    std::int32_t corpsSlot = -1;    // the place in the force's corps list of the city's corps
    std::int32_t plannedSlot = -1;
};

class CGundanHenseiPlan {
public:
    void Clear();
    // The cities with their corps places, then the leaders of the first city's force's corps and,
    // for an id 0-1299, the new leader. A city listed more than once gets one entry, its first.
    void Build(const std::vector<CCity*>& list, int newLeaderId);
    [[nodiscard]] bool FindCity(GundanCityEntry* out, int cityId) const;
    [[nodiscard]] int GetLeaderId(int n) const;
    // The city to the corps at the slot, or back to its own when it is planned there already.
    void ToggleCityCorps(int cityId, int slot);

    std::vector<GundanCityEntry> cities;
    std::vector<CBushou*> leaders;   // null for a corps without a valid leader
    std::int32_t newLeaderIndex = -1;
};
