// Until the entry actions come: choosing a card selects its scenario and ends the chart with a
// started game for a play entry; story and film entries do nothing.
#include "setup/hero_chart_win.h"

bool StartHeroEntry(int n) {
    CHeroChartWin* win = CurrentHeroChart;
    if (win == nullptr || IsHeroStoryEntry(n) || !IsHeroScenarioOpened(n, true)) return false;
    SelectHeroScenario(n);
    win->result = true;
    win->SetActive(false);
    return true;
}
