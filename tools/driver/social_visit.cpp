#include "tools/driver/social_visit.h"

#include <cstdio>

#include "data/bushou.h"
#include "data/game.h"
#include "library/social/social_menu.h"
#include "library/social/social_node.h"
#include "library/social/social_run.h"
#include "library/social/social_state.h"
#include "library/social/social_wnd.h"
#include "rules/player.h"
#include "rules/bushou_lookups.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/visit_window.h"
#include "screens/strategy_screen.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The entries the scripted player looks for, in his order of preference.
constexpr int kSocialVisitEntries[] = {2, 3};

struct SSocialVisitTake {
    int entry = -1;
    int officer = -1;
    int screens = 0;
};

SSocialVisitTake g_socialVisitTake;

// The visit the menu starts is ended at once: a control on the top layer presses the shown visit
// window's leave-taking, one press a pass of the window's loop.
class CSocialVisitLeaver : public CCmnControl {
public:
    CSocialVisitLeaver() {
        SetId(-1);
        layer = kWindowLayerCount - 1;
        SetVisible(true);
        GetWindowLayers().AddView(this);
    }
    ~CSocialVisitLeaver() override { GetWindowLayers().RemoveView(this); }
    CSocialVisitLeaver(const CSocialVisitLeaver&) = delete;
    CSocialVisitLeaver& operator=(const CSocialVisitLeaver&) = delete;

    void Input() override {
        for (CCmnControl* control : GetWindowLayers().Layer(kVisitWindowLayer))
            if (auto* window = dynamic_cast<CHoumonMainWinBase*>(control); window != nullptr && window->IsVisible()) {
                GetWindowLayers().PressControl(window->Button(cmdid::kVisitActionLast));
                return;
            }
    }
};

// The first officer, by id, among the shown nodes that the menu offers the entry for; for a
// visit, one who would receive the player is taken before one who would turn him away.
int SocialVisitFirstOffered(const CSocialWnd& wnd, int entry) {
    const int player = GetPlayerBushouId();
    int best = -1;
    bool bestReceives = false;
    for (const CSocialButton* node : wnd.state.shown) {
        const int id = node->OfficerId();
        if (id < 0 || id >= kSocialOfficerCount || id == player) continue;
        int icon = -1;
        if (GetSocialMenuReason(entry, &GetGameData().bushous[static_cast<std::size_t>(id)], &icon) != 0) continue;
        int reason = -1;
        const bool receives = entry == 2 && CanVisitBushou(&reason, player, id);
        if (best < 0 || (receives && !bestReceives) || (receives == bestReceives && id < best)) {
            best = id;
            bestReceives = receives;
        }
    }
    return best;
}

// The screen's run: the officer's context menu opened and the entry clicked as the pointer would,
// then the screen ends (the entry's own ending, or leaving as a right click does).
void AnswerSocialVisit(SocialScreenState& state) {
    ++g_socialVisitTake.screens;
    CSocialWnd& wnd = GetSocialWnd();
    if (g_socialVisitTake.screens == 1 && state.listMode == 0) {
        for (const int entry : kSocialVisitEntries) {
            const int officer = SocialVisitFirstOffered(wnd, entry);
            if (officer < 0) continue;
            g_socialVisitTake.entry = entry;
            g_socialVisitTake.officer = officer;
            wnd.menuBushou = officer;
            const CSocialVisitLeaver leaver;
            CSocialMenuButton& button = GetSocialContextMenu().Entry(entry);
            button.SetId(kSocialMenuFirstEntryId + entry);
            GetWindowLayers().activated = &button;
            wnd.OnMenuCommand();
            GetWindowLayers().activated = nullptr;
            wnd.menuBushou = -1;
            break;
        }
    }
    if (state.running != 0) LeaveSocialWndAtOnce(state);
}

}  // namespace

bool RunScriptedSocialVisit(std::string* report) {
    g_socialVisitTake = SSocialVisitTake{};
    const SocialWndDouble saved = GetSocialWndDouble();
    InstallSocialWndDouble(&AnswerSocialVisit);
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    const int visitedBefore = screen.m_LastVisitedBushou;
    OpenSocialWnd(-1);
    RunSocialWnd();
    InstallSocialWndDouble(saved);
    const bool shown = IsSocialWndShown();
    char line[160];
    if (g_socialVisitTake.entry == 2)
        std::snprintf(line, sizeof line, "relationship screen: visit of officer %d from its menu, %s; screen %s",
                      g_socialVisitTake.officer,
                      screen.m_LastVisitedBushou == g_socialVisitTake.officer && visitedBefore != g_socialVisitTake.officer
                          ? "received"
                          : "turned away",
                      shown ? "still shown" : "left");
    else if (g_socialVisitTake.entry == 3)
        std::snprintf(line, sizeof line, "relationship screen: recruiting of officer %d from its menu; screen %s",
                      g_socialVisitTake.officer, shown ? "still shown" : "left");
    else
        std::snprintf(line, sizeof line, "relationship screen: no menu entry offered; screen %s", shown ? "still shown" : "left");
    *report = line;
    return g_socialVisitTake.entry >= 0 && !shown;
}
