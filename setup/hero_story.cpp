#include "setup/hero_story.h"

namespace {

constexpr int kFirstHeroScenario = 50;
constexpr int kLastHeroScenario = 99;

int g_current = -1;

}  // namespace

bool IsHeroScenario(int scenario) { return scenario >= kFirstHeroScenario && scenario <= kLastHeroScenario; }
bool IsCurrentHeroScenario() { return g_current >= 0; }
void SetCurrentHeroScenario(int scenario) { g_current = IsHeroScenario(scenario) ? scenario : -1; }
int GetCurrentHeroScenario() { return g_current; }
