/*
 * Puts the whole world through the tests' consistency check once a game day and keeps the tally in
 * file-wide counters until it is printed.
 */
#include "tools/driver/record_check.h"

#include <cstdio>
#include <string>

#include "data/game.h"
#include "tests/rules/test_world.h"

namespace {

int g_daysChecked = 0;
int g_faultyDays = 0;
std::string g_firstFault;

}  // namespace

void CheckRecordsAtHour(int hour) {
    if (hour != 0) return;
    const CGame& game = GetGameData();
    ++g_daysChecked;
    if (const ::testing::AssertionResult whole = zorel::test::WorldIsConsistent(game); !whole) {
        // The count is tested before it rises, so only the first faulty day writes the message.
        if (g_faultyDays++ == 0) g_firstFault = "day " + std::to_string(game.GetDayCount()) + ": " + whole.message();
    }
}

void PrintRecordCheck() {
    std::printf("records checked at hour 0 on %d days, faulty on %d\n", g_daysChecked, g_faultyDays);
    if (!g_firstFault.empty()) std::printf("first fault of the records: %s\n", g_firstFault.c_str());
}
