// What the relationship screen's context menu does: centre on the officer, light his close
// relations, visit him (at once in the same city, else after the way's question), recruit him
// through the recruiting command, show his information, put him on the shortcut bar.
#include <cstddef>
#include <vector>

#include "command/move_command.h"
#include "command/officer_actions.h"
#include "command/visit_command.h"
#include "data/bushou.h"
#include "data/game.h"
#include "library/social/social_controls.h"
#include "library/social/social_menu.h"
#include "library/social/social_node.h"
#include "library/social/social_run.h"
#include "library/social/social_state.h"
#include "library/social/social_wnd.h"
#include "lists/info_bushou_list.h"
#include "rules/address_forms.h"
#include "rules/command_state.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "stage/routes/map_routes.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSocialActionsArmyCount = 1000;
constexpr int kSocialActionsCityCount = 60;
constexpr int kSocialActionsCloseLevel = 5;

// Guards the indexing of the officer records, so it has to come before each lookup by id.
bool SocialActionsValid(int id) { return id >= 0 && id < kSocialOfficerCount; }

// The screen ends: the caller's handler decides, or the screen closes with its fades.
void SocialActionsEnd(CSocialWnd& wnd) {
    if (wnd.state.hasHandler != 0) wnd.ThirdAction();
    else CloseSocialWndFaded();
}

// Gives the first army in id order that holds the player, or -1 when none does. GoToBushou uses
// the sign to choose between moving an army and moving the officer alone.
int SocialActionsPlayerArmy() {
    for (int army = 0; army < kSocialActionsArmyCount; ++army)
        if (IsPlayerInGunzeiById(army)) return army;
    return -1;
}

}  // namespace

void CSocialWnd::OnMenuCommand() {
    // The id is taken before the focus is cleared, so the switch does not depend on what
    // ClearFocus leaves behind.
    const int pressed = GetWindowLayers().GetActivatedControlId();
    GetWindowLayers().ClearFocus();
    CSocialContextMenu& menu = GetSocialContextMenu();
    SocialScreenState& s = state;
    switch (pressed) {
    case kSocialMenuFirstEntryId:
        if (SocialActionsValid(menuBushou) && menuBushou != s.centre) {
            // This only requests the recentring: the current mode is saved, and the transition
            // starts at step 0 of 12. Picking the officer already in the centre changes nothing.
            previousMode = mode;
            pendingMode = kSocModeRecentre;
            transitionStep = 0;
            transitionLength = 12;
            recentreTarget = menuBushou;
        }
        break;
    case kSocialMenuFirstEntryId + 1: {
        HideSocialMenu();
        const int player = GetPlayerBushouId();
        if (SocialActionsValid(menuBushou) && SocialActionsValid(player)) {
            // The repeat flag comes off all shown nodes first, so a node lit below starts without
            // it, whatever an earlier pick left.
            for (CSocialButton* node : s.shown) node->flags &= ~kSocNodePulseRepeats;
            for (CSocialButton* node : s.shown) {
                const int him = node->OfficerId();
                if (him == player || him == menuBushou || !SocialActionsValid(him)) continue;
                const auto a = static_cast<std::uint32_t>(menuBushou);
                const auto b = static_cast<std::uint32_t>(him);
                // The level must be reached in both directions: 5 one way and 4 the other leaves
                // the node unlit.
                if (GetBushouRelationLevelById(a, b) >= kSocialActionsCloseLevel &&
                    GetBushouRelationLevelById(b, a) >= kSocialActionsCloseLevel) {
                    node->flags |= kSocNodePulse;
                    node->pulseAge = 0;
                }
            }
        }
        menuAction = 0;
        break;
    }
    case kSocialMenuFirstEntryId + 2:
        // Raised around GoToBushou and lowered after it, whichever of its returns was taken.
        s.menuVisit = 1;
        GoToBushou();
        s.menuVisit = 0;
        menuAction = 0;
        break;
    case kSocialMenuFirstEntryId + 3: RecruitBushou(); break;
    case kSocialMenuFirstEntryId + 4: ShowBushouInfo(); break;
    case kSocialMenuFirstEntryId + 5:
        // Works as a toggle: an officer already on the bar is taken off, another goes into the
        // first free slot, and with no slot free nothing happens.
        if (SocialActionsValid(menuBushou)) {
            auto& buttons = GetSocialControls().shortcuts;
            CShortcutButton* free = nullptr;
            bool cleared = false;
            for (CSocialShortcutWin& win : buttons) {
                // The search goes on after a free slot is found, because the officer may sit
                // further along. With slot 0 empty and him in slot 2, slot 2 is cleared and slot 0
                // stays empty.
                if (win.control.GetShortcutOfficerId() == menuBushou && win.control.SlotIndex() < kSocialShortcutCount) {
                    win.control.ClearShortcut();
                    cleared = true;
                    break;
                }
                if (free == nullptr && win.control.SlotIndex() < kSocialShortcutCount &&
                    win.control.GetShortcutOfficerId() < 0)
                    free = &win.control;
            }
            if (!cleared && free != nullptr) free->RegisterShortcut(menuBushou);
        }
        break;
    default: menuAction = 0; break;
    }
    // Some of the actions have already hidden the menu, hence the test.
    if (menu.IsVisible()) HideSocialMenu();
    menuAction = 0;
}

// Takes one of three ways: in list mode the officer is just handed back as the pick, in the same
// city the visit starts at once, and otherwise the player confirms the journey before anything
// moves.
void CSocialWnd::GoToBushou() {
    SocialScreenState& s = state;
    const int t = menuBushou;
    if (s.listMode != 0) {
        s.pickedBushou = t;
        SocialActionsEnd(*this);
        return;
    }
    const int p = GetPlayerBushouId();
    if (!SocialActionsValid(p) || !SocialActionsValid(t)) return;
    menuAction = 1;
    s.leftForMap = 1;
    CGame& game = GetGameData();
    const CBushou& player = game.bushous[static_cast<std::size_t>(p)];
    const CBushou& target = game.bushous[static_cast<std::size_t>(t)];
    const int cityP = player.GetPresentCityId();
    const int cityT = target.GetCityId();
    const int kind = player.GetLocationKind();
    CMessageManager& m = GetMessageManager();
    if (cityP == cityT) {
        // The screen is ended before the visit command starts, so the command does not run ahead
        // of the closing.
        SocialActionsEnd(*this);
        SetPlayerVisitTargetId(t);
        // At location kind 1 the target is stored but the visit command is not run.
        if (kind != 1) RunHoumonCommand(false);
        return;
    }
    const int army = SocialActionsPlayerArmy();
    if (kind == 3 && army >= 0) {
        const int pending = GetPlayerVisitTargetId();
        // Asks only when a different officer is already the target. Refusing keeps the old target
        // and stops here; agreeing clears it at once, so it stays cleared even if the journey
        // question below is then refused.
        if (SocialActionsValid(pending) && pending != t) {
            m.ClearArgs();
            m.SetBushouArgs(pending, -1, -1, -1, -1);
            const bool drop = RunYesNoBox(GetMessage(12088), true);
            m.ClearArgs();
            if (!drop) return;
            SetPlayerVisitTargetId(-1);
        }
    }
    // A player with an army is measured from the army itself, otherwise from his present city.
    const int length = army >= 0 ? GetRouteLengthFromArmyToCity(army, cityT) : GetRouteLengthBetweenCities(cityP, cityT);
    m.ClearArgs();
    // A city id outside 0-59 does not reach GetCityName.
    m.SetStringArg(cityT >= 0 && cityT < kSocialActionsCityCount ? GetCityName(cityT) : "", 0);
    m.SetBushouArgs(-1, -1, t, -1, -1);
    m.SetNumberArg(length, 0);
    const bool yes = RunYesNoBox(GetMessage(13476), true);
    // The arguments are cleared on both answers, so they do not carry into a later message.
    m.ClearArgs();
    if (!yes) return;
    SetPlayerVisitTargetId(t);
    CCmdIdouExec move;
    move.Init();
    move.officerId = p;
    move.place = cityT;
    move.armyId = army;
    if (army >= 0) {
        (void)move.MoveArmy();
        // Stored again so the target holds whatever MoveArmy leaves there.
        SetPlayerVisitTargetId(t);
    } else {
        move.Finish();
    }
    refocus = 1;
    SocialActionsEnd(*this);
}

void CSocialWnd::RecruitBushou() {
    menuAction = 1;
    HideSocialMenu();
    // The screen ends before the ids are checked, so it closes even when no recruiting follows.
    SocialActionsEnd(*this);
    const int p = GetPlayerBushouId();
    if (!SocialActionsValid(p) || !SocialActionsValid(menuBushou)) return;
    CCmdForceOfficerParam candidate;
    candidate.Reset();
    candidate.actorId = p;
    candidate.superiorId = -1;
    candidate.targetBushouId = menuBushou;
    // Runs once the ids are set and before the copy, so the command receives the refreshed
    // candidate.
    candidate.RefreshTouyou();
    CCmdForceTouyouExec exec;
    exec.CopyFrom(candidate);
    exec.mode = 0;
    (void)exec.Run();
}

void CSocialWnd::ShowBushouInfo() {
    menuAction = 1;
    HideSocialMenu();
    if (!SocialActionsValid(menuBushou)) return;
    // A list of one officer serves as both lists, opened at index 0. Unlike recruiting, this does
    // not end the screen.
    std::vector<CBushou*> officers{&GetGameData().bushous[static_cast<std::size_t>(menuBushou)]};
    RunInfoIchiranBushouView(officers, officers, 0, false);
}
