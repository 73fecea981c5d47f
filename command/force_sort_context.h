// The sort contexts: values that a caller publishes in fixed slots just before it sorts a record
// list with an ordering that reads them, and clears (sets to none) right after. Outside that span
// every slot holds none, and an ordering that finds its table unpublished skips that key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A published table: one value per id that can occur. An id outside it reads 0.
class CSortTable {
public:
    CSortTable() = default;
    explicit CSortTable(const std::vector<int>& values) : values_(values.data()), size_(values.size()) {}
    template <std::size_t N>
    explicit CSortTable(const std::array<std::int32_t, N>& values) : values_(values.data()), size_(N) {}

    [[nodiscard]] bool IsPublished() const { return values_ != nullptr; }
    [[nodiscard]] int Read(int id) const {
        return values_ != nullptr && id >= 0 && static_cast<std::size_t>(id) < size_ ? values_[id] : 0;
    }
    // The value compared unsigned, as the council tables are.
    [[nodiscard]] std::uint32_t ReadUnsigned(int id) const { return static_cast<std::uint32_t>(Read(id)); }

private:
    const std::int32_t* values_ = nullptr;
    std::size_t size_ = 0;
};

struct SSortContext {
    // The computer force's per-city tables, by city id: the sortie class (nonzero: the city has a
    // sortie target) and the frontier class.
    CSortTable sortieClass;
    CSortTable frontierClass;
    // The transfer plan's reference city (or officer); -1 none.
    int transferReferenceId = -1;
    // The force acting in the alliance and goodwill plan; -1 none.
    int gaikouActingForceId = -1;
    // The council's tables: the tally of each force, a flag per city and the route cost per city.
    CSortTable councilForceTally;
    CSortTable councilCityFlag;
    CSortTable councilRouteCost;
    // The rank command's change per officer id.
    CSortTable rankChange;
};

// The one set of slots.
[[nodiscard]] SSortContext& GetSortContext();
// Every slot back to none.
void ClearSortContext();

// The force the computer forces are handling now, which the city filter of the force's lists
// reads; -1 before the first.
[[nodiscard]] int GetContextForceId();
void SetContextForceId(int forceId);
