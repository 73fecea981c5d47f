/*
 * Gives a force its display name, looks for a single owner of the land, and shuts down a running
 * game. The name and owner functions only read game records, while LeaveRunningGame changes the
 * sound, the screen, the current frame and the strategy loop's state in a fixed order.
 */
#include "rules/force_names.h"

#include <cstring>

#include "app/field_operate.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "data/game.h"
#include "data/game_clock.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "setup/hero_story.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/text_getters.h"
#include "ui/system/fade_filter.h"
#include "ui/play_windows.h"

namespace {

constexpr std::uint8_t kLastTitleCode = 42;
constexpr int kHeroBgmFadeMs = 1000;
constexpr int kBgmFadeMs = 500;
constexpr int kSeCategories = 10;
constexpr int kSeStopMode = 2;
constexpr int kSeFadeMs = 500;
constexpr int kFilterDim = 255;
constexpr int kFilterLayer = 18;
constexpr int kFadeUnits = 30;
constexpr int kLeftFrameResult = 2;
constexpr int kFirstHeroRange = 50;
constexpr int kLastHeroRange = 99;

}  // namespace

void GetForceName(char* buffer, std::size_t size, const CForce* force) {
    if (buffer == nullptr || size == 0) return;
    // Cleared before the null test, so an early return still leaves an empty string.
    std::memset(buffer, 0, size);
    if (force == nullptr) return;
    const char* name = nullptr;
    // A title code in range wins over the ruler's name: 42 gives a state title, 43 the name of the
    // ruler.
    if (force->titleCode <= kLastTitleCode) {
        name = GetKokugouName(force->titleCode);
    } else {
        const int ruler = ReadBushouId(force->rulerId);
        if (ruler >= 0) name = GetBushouName(ruler);
    }
    (void)CopyBig5Text(buffer, size, name, size - 1);
}

void GetForceNameById(char* buffer, std::size_t size, int forceId) {
    // The buffer is cleared here as well because a bad id returns before GetForceName is reached.
    if (buffer != nullptr && size != 0) std::memset(buffer, 0, size);
    if (static_cast<unsigned>(forceId) >= CForce::kCount) return;
    GetForceName(buffer, size, FindForce(forceId));
}

int GetUnifyingForce() {
    const CGame& game = GetGameData();
    int found = -1;
    for (const CCity& city : game.cities) {
        const int corps = ReadGundanId(city.gundanId);
        if (corps < 0) continue;
        const int force = ReadForceId(game.gundans[static_cast<std::size_t>(corps)].forceId);
        if (force < 0) continue;
        // Cities without a valid corps or force were skipped above, so they don't prevent
        // unification: owners 4, none, 4 give 4, while 4 and 7 give -1 at once.
        if (found >= 0 && force != found) return -1;
        found = force;
    }
    return found;
}

void LeaveRunningGame() {
    // Read once at the start, since both the length of the music fade and the clearing of the
    // pending scenario at the end depend on it.
    const bool hero = IsHeroScenario(GetGameData().state.scenarioNo);
    CFilter filter;
    StopBgm(hero ? kHeroBgmFadeMs : kBgmFadeMs);
    for (int category = 0; category < kSeCategories; ++category) StopSeCategory(category, kSeStopMode, kSeFadeMs);
    filter.Show(kFilterDim, kFilterLayer);
    FadeOutScreenAndWait(kFadeUnits);
    (void)RunFrame();
    filter.Hide();
    // There may be no current frame; the loop mode and the leave flag are set regardless.
    if (CFrame* frame = GetCurrentFrame()) frame->state = kLeftFrameResult;
    StrategyLoopMode = kLoopLeave;
    GetStrategyWinMgr().m_Leaving = true;
    if (!hero) SelectHeroScenario(-1);
}

bool IsSlowClockMode() { return GetGameData().state.sceneMode == kSceneFieldBattle; }

bool IsHeroStoryRangeScenario() {
    const int scenario = GetGameData().state.scenarioNo;
    return scenario >= kFirstHeroRange && scenario <= kLastHeroRange;
}
