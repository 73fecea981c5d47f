// Stand-in until the battle presentation window is built.
#include "battle/screen/provisional_presentation_flag.h"

#include "battle/provisional_war_screen.h"

namespace {
bool g_presentationFlagSet = false;
}  // namespace

bool IsBattlePresentationActive() {
    const CBattleSceneWin* scene = GetBattleSceneWin();
    return g_presentationFlagSet || (scene != nullptr && scene->idle == 0);
}

void SetBattlePresentationActive(bool on) { g_presentationFlagSet = on; }
