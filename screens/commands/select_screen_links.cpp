/*
 * Keeps one set of selection links for the whole program; the screen argument is ignored, so every
 * screen shares it.
 */
#include "screens/commands/select_screen_links.h"

#include "screens/strategy_screen.h"

namespace {

struct SSelLinks {
    CCmnControl* buttonSet = nullptr;
    CCmnControl* second = nullptr;
    CKeyGuideString* guide = nullptr;
    bool running = false;
};

SSelLinks& SelLinks() {
    static SSelLinks links;
    return links;
}

}  // namespace

// Replaces all three pointers at once without taking ownership, so they must be cleared or
// replaced before the controls die. The running flag is left as it was.
void KeepSelectionControls(CStrategyWinMgr&, CCmnControl* buttonSet, CCmnControl* second, CKeyGuideString* guide) {
    SelLinks().buttonSet = buttonSet;
    SelLinks().second = second;
    SelLinks().guide = guide;
}

CCmnControl* GetSelectionButtonSet(const CStrategyWinMgr&) { return SelLinks().buttonSet; }
CCmnControl* GetSelectionSecondControl(const CStrategyWinMgr&) { return SelLinks().second; }
CKeyGuideString* GetSelectionKeyGuide(const CStrategyWinMgr&) { return SelLinks().guide; }

void SetSelectionRunning(CStrategyWinMgr&, bool on) { SelLinks().running = on; }
bool IsSelectionRunning(const CStrategyWinMgr&) { return SelLinks().running; }
