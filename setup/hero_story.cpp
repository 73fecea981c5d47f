#include "setup/hero_story.h"

namespace {

constexpr int kFirstHeroScenario = 50;
constexpr int kLastHeroScenario = 95;

int g_current = -1;

}  // namespace

bool IsHeroScenario(int scenario) { return scenario >= kFirstHeroScenario && scenario <= kLastHeroScenario; }
bool IsCurrentHeroScenario() { return g_current >= 0; }
bool SetCurrentHeroScenario(int scenario) {
    g_current = IsHeroScenario(scenario) ? scenario : -1;
    return g_current >= 0;
}
int GetCurrentHeroScenario() { return g_current; }
