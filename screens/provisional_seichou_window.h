// Stand-in until the command menus are built.
// The government office's command window, until the command menus are built. It is
// opened with a copy of the office's argument block and run; each run is written to the call log
// ("SeichouWindow <officer> <city> <post class> <letter flag>"). Main thread only.
#pragma once

struct SSeichouAudienceArgs;

void RunSeichouMainWindow(const SSeichouAudienceArgs& args);
