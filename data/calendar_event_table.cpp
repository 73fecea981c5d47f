// The scenarios' scripted dates and the seal (see calendar_event_table.h).
#include "data/calendar_event_table.h"

#include <array>

namespace {

// The officers of the two dates: those of January 202 and of April 208.
constexpr std::array<std::int16_t, 9> kReleased202 = {610, 94, 418, 674, 653, 354, 117, 514, 515};
constexpr std::array<std::int16_t, 5> kUnbound202 = {610, 94, 418, 674, 653};
constexpr std::array<std::int16_t, 3> kReleased208 = {283, 277, 654};
constexpr std::array<std::int16_t, 4> kUnbound208 = {283, 610, 94, 418};

constexpr std::array<SDateRule, 2> kDateRules = {{
    {46, 202, 0, -1, kReleased202, kUnbound202},
    {7, 208, 3, 286, kReleased208, kUnbound208},
}};

constexpr SCalendarEventTable kScenarioTable = {kDateRules, 214};

const SCalendarEventTable* g_table = nullptr;

}  // namespace

const SCalendarEventTable& GetCalendarEventTable() { return g_table != nullptr ? *g_table : kScenarioTable; }

void SetCalendarEventTable(const SCalendarEventTable* table) { g_table = table; }
