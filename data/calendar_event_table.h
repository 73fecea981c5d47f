// The scripted dates of the historical scenarios that the calendar steps of the month read: on a
// fixed date (or, for one rule, whenever the player plays a given officer) groups of officers are
// let go of what held them, unless a scenario flag says that part of history went otherwise;
// and the seal that lies hidden in a city until a force finds it. The scenarios' own table is
// built in; a test may put a table of its own in its place.
#pragma once

#include <cstdint>
#include <span>

struct SDateRule {
    int skipFlag = -1;        // scenario flag bit (0-99) that switches the rule off
    int year = 0;             // the date: its year and month (0-11)
    int month = 0;
    int playerOfficer = -1;   // while the player plays him the rule holds every month; -1 none
    std::span<const std::int16_t> released;  // their hold flag is cleared
    std::span<const std::int16_t> unbound;   // their five reserved references are cleared
};

struct SCalendarEventTable {
    std::span<const SDateRule> dateRules;
    int sealItem = -1;  // the hidden seal's item id
};

// The table in use: the scenarios' own unless a test has put another one.
[[nodiscard]] const SCalendarEventTable& GetCalendarEventTable();
// Puts a table in the place of the scenarios' own; null puts the own one back. The table must
// outlive its use.
void SetCalendarEventTable(const SCalendarEventTable* table);
