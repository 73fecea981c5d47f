// Stand-in until the map screen is built.
// The information selection window over the cities and the strategy screen's
// list-view menu, as the system buttons open them. Until they exist each notes itself in the
// call log (app/call_log.h) and a run ends at once: "SelectInfoWin open", "SelectInfoWin
// candidates <count>", "SelectInfoWin run", "SelectInfoWin close", "RunListViewMenu".
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CCity;

class CCmnSelectInfoWinBase {
public:
    void Open();
    void SetCandidates(const std::vector<CCity*>& cities, int second);
    // Runs until the window ends: at once here. Returns the choice (none: -1).
    int Run();
    void Close();

    std::vector<CCity*> candidates;
    std::array<std::int32_t, 4> remembered{-1, -1, -1, -1};
    bool open = false;
};

void RunListViewMenu();
