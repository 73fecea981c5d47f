// The schedule of the simulation: one handler per hour of the day and one driver per month,
// dispatched by the strategy loop each time the clock begins a new hour.
#pragma once

#include <array>

using HourHandler = void (*)();
using MonthDriver = void (*)();

void HourHandler0();
void HourHandler1();
void HourHandler2();
void HourHandler3();
void HourHandler4();
void HourHandler5();
void HourHandler6();
void HourHandler7();
void HourHandlerDay();
void HourHandler23();

// By the hour that has just begun (0-23).
extern const std::array<HourHandler, 24> g_HourHandlers;
// By the month (0 the first of the year): the quarter months and January have drivers of their own.
extern const std::array<MonthDriver, 12> g_MonthDrivers;

// The work of a new hour: at hour 0 of a nonzero day that begins a month, that month's driver
// first; then the hour's handler. Hours outside 0-23 do nothing.
void RunClockHour(int hour);
