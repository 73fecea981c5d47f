#include "tools/driver/order_dialog_player.h"

#include <algorithm>
#include <cstddef>
#include <vector>
#include <utility>

#include "command/development_commands.h"
#include "command/training_commands.h"
#include "command/sortie_plan.h"
#include "app/frame_stack.h"
#include "command/council_meeting.h"
#include "command/council_objective.h"
#include "data/bushou.h"
#include "data/game.h"
#include "dialogs/chousa_dlg.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/council_objective_dlg.h"
#include "dialogs/council_order_dlg.h"
#include "dialogs/council_proposal_dlg.h"
#include "dialogs/council_vote_dlg.h"
#include "dialogs/dev_order_dlg.h"
#include "dialogs/envoy_dlg.h"
#include "dialogs/gundan_hensei_dlg.h"
#include "dialogs/gundan_shinsetsu_dlg.h"
#include "dialogs/idou_meirei_dlg.h"
#include "dialogs/hensei_dlg.h"
#include "dialogs/hyourou_dlg.h"
#include "dialogs/idou_teian_dlg.h"
#include "dialogs/juushin_ninmei_dlg.h"
#include "dialogs/kaijuu_dlg.h"
#include "dialogs/kunren_dlg.h"
#include "dialogs/saibunpai_dlg.h"
#include "dialogs/stratagem_officer_dlg.h"
#include "dialogs/taishu_ninmei_dlg.h"
#include "dialogs/kanshaku_dlg.h"
#include "dialogs/meihin_bosshuu_dlg.h"
#include "dialogs/meihin_juyo_dlg.h"
#include "dialogs/shobatsu_dlg.h"
#include "dialogs/sortie_dlg.h"
#include "dialogs/totoku_ninmei_dlg.h"
#include "lists/bushou_list.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/candidate_lists.h"
#include "rules/city_values.h"
#include "rules/city_lists.h"
#include "rules/force_members.h"
#include "rules/record_ids.h"
#include "rules/player.h"
#include "platform/headless/input_feed.h"
#include "platform/window.h"
#include "rules/town.h"
#include "screens/command_plans.h"
#include "screens/commands/select_city_win.h"
#include "screens/commands/select_move_order_win.h"
#include "screens/commands/select_town_win.h"
#include "screens/strategy_screen.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Counted over the player's whole life and not per dialog, so a long answer string shares the one
// allowance; the 5001st frame ends the run.
constexpr int kOrderPlayerFrameLimit = 5000;
constexpr int kOrderPlayerRest = 5;  // where the pointer rests between clicks
int g_OrderPlayerTick = -1;          // the officer the ticking list answer wants

// The shown list card of the officer (the first card when he is not shown).
const CCmnControl& OrderPlayerCard(const CCmdForceOrderDlg& dialog, int officer) {
    // The key is matched on visible cards alone, because a card scrolled out of view has no place
    // where a click could reach it.
    for (const auto& card : dialog.officerList.buttons)
        if (card.IsVisible() && card.entry.key == officer) return card;
    // This fallback is handed out without a look at its visibility, so a caller that must not
    // click an empty list has to check before calling.
    return dialog.officerList.buttons[CDevOrderOfficerList::kFirstShown];
}

}  // namespace

// Runs in a fixed order: frame limit, recognition of the dialog, queued input, then the decision.
// Input already queued is finished before anything new is decided, so a press is not parted from
// its release.
void COrderDialogPlayer::Update() {
    // The counter is also the clock that lastSeen_ is measured against below, so it has to advance
    // on each call, including those that return early while passes are played.
    if (++frames_ > kOrderPlayerFrameLimit) {
        state = kFrameQuit;
        return;
    }
    // A dialog on top that was not there the frame before has come: it takes the next answer.
    // Its candidate's choices as the driver preset them are what the player walks.
    const void* top = dynamic_cast<const CCmdForceOrderDlg*>(g_CmdDlgTop);
    // The pointer serves as the dialog's identity and is not used to reach it. A given dialog
    // stops at the same cast each frame, so its address compares equal from one frame to the next.
    // A dialog type missing from this chain takes no answer of its own and would be played with
    // the flags left by the one before.
    if (top == nullptr) top = dynamic_cast<const CCmdHyourouTradeDlg*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CCmdHyoujouOrderDlg*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CHyoujouTeianSentakuDlgBase*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CHyoujouMokuhyouDlgBase*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CHyoujouHyouketsuDlgBase*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CCmdJuushinNinmeiDlgBase*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CCmdHakiDlgBase*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CCmdSaibunpaiDlgBase*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CCmdTaishuNinmeiDlgBase*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CCmdTotokuNinmeiDlgBase*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CCmdKanshakuDlgBase*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CCmdMeihinJuyoDlgBase*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CCmdMeihinBosshuuDlgBase*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CCmdShobatsuDlgBase*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CCmdShutsujinDlgBase*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CCmdGundanShinsetsuDlgBase*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CCmdGundanHenseiDlgBase*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CCmdIdouMeireiDlgBase*>(g_CmdDlgTop);
    // The composition opened from the sortie is part of the sortie's answer.
    if (top == nullptr && dynamic_cast<const CCmdHenseiDlgBase*>(g_CmdDlgTop) != nullptr) top = GetOpenSortieDlg();
    if (top != nullptr) {
        // The address alone is not enough, since a new dialog may be allocated where the last one
        // stood. A gap in the frames tells them apart: last seen in frame 40 and now 41 gives 1,
        // the same dialog; now 42 gives 2, so one frame passed without it and it counts as new.
        if (top != answeredDialog_ || frames_ - lastSeen_ > 1) {
            answeredDialog_ = top;
            // An answer string that has run out counts as 'n', so dialogs beyond its length are
            // declined and not left open.
            answer_ = answers_.empty() ? 'n' : answers_.front();
            if (!answers_.empty()) answers_.erase(answers_.begin());
            // Taken once at the opening, because the candidate's fields change as the player
            // clicks through the steps and would no longer tell what the driver asked for.
            TakePreset();
            // These flags belong to one dialog and start afresh with it. triedKind_ and
            // rewardMoves_ are left out here, so they carry over from one dialog to the next.
            okClicked_ = false;
            slotsTried_ = 0;
            sortiePlanned_ = false;
            sortieLeaving_ = false;
            sortieComposed_ = false;
            composeClicked_ = false;
            mapCitiesTried_ = 0;
        }
        // Brought up to date before the queued passes are played, so the frames a click takes do
        // not look like a gap in which the dialog was gone.
        lastSeen_ = frames_;
    }
    // One pass goes per frame, which lets the game see the pointer move, the press and the release
    // in separate frames. The function is copied out first, since pop_front() destroys the queued
    // one.
    if (!passes_.empty()) {
        const std::function<void()> pass = passes_.front();
        passes_.pop_front();
        pass();
        return;
    }
    // Two idle frames in a row are wanted before a decision; a busy control sets the count back to
    // 0. Control rectangles and dialog steps are therefore read when nothing is moving.
    settled_ = GetWindowLayers().IsAnyControlBusy() ? 0 : settled_ + 1;
    if (settled_ < 2) return;
    // Starts the wait again even when the decision queues no input, as it does for a pick on the
    // map or while a dialog is closing.
    settled_ = 0;
    Decide();
}

// The reward family: ranks promoted by merit (the free ranks handed out when nobody may rise),
// then OK; the first recipient's card, the first treasure's card, OK; the first treasure's card
// in the confiscation, OK; in the punishment the captives (the own officers when there are
// none), the first card, and release or banish. 'n' right-clicks; a rank proposal changed is
// left through its question.
bool COrderDialogPlayer::DecideReward() {
    // Tells whether this family is on top at all. If not, the false return lets Decide() go on to
    // the handlers after it, and the move counter stays untouched.
    const bool reward = dynamic_cast<CCmdKanshakuDlgBase*>(g_CmdDlgTop) != nullptr ||
                        dynamic_cast<CCmdMeihinJuyoDlgBase*>(g_CmdDlgTop) != nullptr ||
                        dynamic_cast<CCmdMeihinBosshuuDlgBase*>(g_CmdDlgTop) != nullptr ||
                        dynamic_cast<CCmdShobatsuDlgBase*>(g_CmdDlgTop) != nullptr;
    if (!reward) return false;
    // Breaks off in the middle of a dialog when asked to. With quitAfterMoves at 3, three moves
    // are made and the fourth entry quits; 0 switches this off. The count runs on across the
    // dialogs of the family.
    if (quitAfterMoves > 0 && rewardMoves_ >= quitAfterMoves) {
        state = kFrameQuit;
        return true;
    }
    ++rewardMoves_;
    const auto first = [](const auto& list) -> const CCmnControl& {
        return list.buttons[static_cast<std::size_t>(list.kFirstShown)];
    };
    // A dialog whose candidate is still null falls past all four blocks to the false at the end,
    // and nothing is clicked for it.
    if (auto* ranks = dynamic_cast<CCmdKanshakuDlgBase*>(g_CmdDlgTop); ranks != nullptr && ranks->Candidate() != nullptr) {
        const CCmdKanshakuParam& c = *ranks->Candidate();
        if (answer_ != 'y') {
            RightClick();
        } else if (c.changed == 0 && ranks->commands[0].IsEnabled()) {
            // The merit command goes first; as soon as it changes a rank, c.changed leaves 0 and
            // the later decisions go to OK. The second command gets its turn when the first is
            // greyed out.
            ClickControl(ranks->commands[0]);
        } else if (c.changed == 0 && ranks->commands[1].IsEnabled()) {
            ClickControl(ranks->commands[1]);
        } else if (c.changed == 1 && !okClicked_) {
            okClicked_ = true;
            // Read before OK is clicked, since the candidate belongs to the dialog and need not
            // outlive it. Here steps holds how many ranks were changed.
            steps = static_cast<int>(c.changedList.size());
            ++oks;
            ClickControl(ranks->buttonSet.buttons[0]);
        } else if (c.changed == 0) {
            // Neither command could be used and nothing is pending, so the dialog is left. Once OK
            // was clicked no branch applies, and the player waits for the dialog to go.
            RightClick();
        }
        return true;
    }
    if (auto* grant = dynamic_cast<CCmdMeihinJuyoDlgBase*>(g_CmdDlgTop); grant != nullptr && grant->Candidate() != nullptr) {
        const CCmdMeihinJuyoParam& c = *grant->Candidate();
        if (answer_ != 'y') {
            RightClick();
        } else if (c.step == 0 && !c.recipientList.empty()) {
            // Picking a recipient moves the step from 0 to 1 and picking a treasure from 1 to 2.
            // An empty list at either step ends in the right click below, as there is no card to
            // advance with.
            ClickControl(first(grant->recipients));
        } else if (c.step == 1 && !c.itemList.empty()) {
            ClickControl(first(grant->items));
        } else if (c.step == 2 && !okClicked_) {
            okClicked_ = true;
            officer = c.targetBushouId;
            target = c.targetItemId;
            ++oks;
            ClickControl(grant->buttonSet.buttons[0]);
        } else if (c.step != 2) {
            RightClick();
        }
        return true;
    }
    // Works like the grant with one choice fewer: itemChosen stands in for the step, 0 with no
    // treasure picked and 1 when OK may go.
    if (auto* take = dynamic_cast<CCmdMeihinBosshuuDlgBase*>(g_CmdDlgTop); take != nullptr && take->Candidate() != nullptr) {
        const CCmdMeihinBosshuuParam& c = *take->Candidate();
        if (answer_ != 'y') {
            RightClick();
        } else if (c.itemChosen == 0 && !c.itemList.empty()) {
            ClickControl(first(take->chooser));
        } else if (c.itemChosen == 1 && !okClicked_) {
            okClicked_ = true;
            target = c.targetItemId;
            ++oks;
            ClickControl(take->buttonSet.buttons[0]);
        } else if (c.itemChosen == 0) {
            RightClick();
        }
        return true;
    }
    if (auto* punish = dynamic_cast<CCmdShobatsuDlgBase*>(g_CmdDlgTop); punish != nullptr && punish->Candidate() != nullptr) {
        const CCmdShobatsuParam& c = *punish->Candidate();
        if (answer_ != 'y') {
            RightClick();
        } else if (c.step == 0) {
            // Button 0 opens the captives and button 1 the own officers, so the second is taken
            // when the captive list is empty.
            ClickControl(punish->groupButtons[c.captiveList.empty() ? 1 : 0]);
        } else if (c.step == 1 && (c.listKind == 0 || c.listKind == 1)) {
            // The list kind is checked because GroupList() is asked for that very kind; another
            // value at step 1 falls through to the right click.
            ClickControl(first(punish->GroupList(c.listKind)));
        } else if (c.step == 2 && !okClicked_) {
            okClicked_ = true;
            // Several officers may be chosen, but the result field has room for one: the first, or
            // -1 when the list is empty.
            officer = c.chosenList.empty() ? -1 : static_cast<int>(c.chosenList.front()->id);
            ++oks;
            ClickControl(punish->actions.buttons[1]);
        } else if (c.step != 2) {
            RightClick();
        }
        return true;
    }
    return false;
}

// Starts from a default preset, so a dialog that matches no branch does not inherit the values of
// the one before. The fields are reused between dialogs: city may hold a town's id, and target a
// button index or a number of favours.
void COrderDialogPlayer::TakePreset() {
    preset_ = SPreset{};
    if (const auto* dev = dynamic_cast<const CCmdDevOrderDlg*>(g_CmdDlgTop); dev != nullptr && dev->Candidate() != nullptr) {
        const CCmdDevelopmentParam& c = *dev->Candidate();
        // The clamp makes the level fit as an index into the five work buttons that Decide()
        // clicks without a further check: 7 becomes 4 and -1 becomes 0.
        preset_ = SPreset{c.city, std::clamp(c.level, 0, 4), c.Worker()};
    } else if (const auto* kunren = dynamic_cast<const CCmdKunrenDlgBase*>(g_CmdDlgTop);
               kunren != nullptr && kunren->Candidate() != nullptr) {
        const CCmdKunrenParam& c = *kunren->Candidate();
        preset_ = SPreset{c.city, std::clamp(c.targetIndex, 0, 4), c.officer, std::clamp(c.troopKind, 0, 2)};
    } else if (const auto* envoy = dynamic_cast<const CCmdEnvoyDlg*>(g_CmdDlgTop);
               envoy != nullptr && envoy->Lead() != nullptr) {
        const SDiplomacyLead& c = *envoy->Lead();
        // The map pick works on cities, so the target force is turned into its capital. With no
        // target force, or one without a capital, the driver's wantedCity stands in; favours and
        // envoy fall back to the wanted values in the same way.
        const int capital = c.targetForceId >= 0 ? GetForceCapitalIdById(c.targetForceId) : -1;
        preset_ = SPreset{capital >= 0 ? capital : wantedCity, envoy->Favours() > 0 ? envoy->Favours() : wantedFavours,
                          c.envoyId >= 0 ? c.envoyId : wantedOfficer};
    } else if (const auto* town = dynamic_cast<const CCmdKaijuuDlgBase*>(g_CmdDlgTop);
               town != nullptr && town->Candidate() != nullptr) {
        const CCmdKaijuuParam& c = *town->Candidate();
        // The city field carries a town's id here, and PickTown() compares it with the ids of the
        // towns offered.
        preset_ = SPreset{c.targetTownId >= 0 ? c.targetTownId : wantedCity, 0, c.envoyId >= 0 ? c.envoyId : wantedOfficer};
    } else if (dynamic_cast<const CCmdHakiDlgBase*>(g_CmdDlgTop) != nullptr) {
        preset_ = SPreset{wantedCity};
    } else if (const auto* trade = dynamic_cast<const CCmdHyourouTradeDlg*>(g_CmdDlgTop);
               trade != nullptr && trade->Candidate() != nullptr) {
        const CCmdHyourouParam& c = *trade->Candidate();
        // The choice becomes an index into the amount buttons, so a value outside 0 to 2 is
        // replaced by the first button.
        preset_ = SPreset{c.cityId, c.choice >= 0 && c.choice <= 2 ? c.choice : 0};
    }
}

// The order of the tests matters. The sortie, the redistribution and the corps dialogs have map
// stages of their own and must be asked before the plain city and town pickers. Those pickers in
// turn go before the remaining dialogs, which stay on top while a place is being picked.
void COrderDialogPlayer::Decide() {
    if (auto* compose = dynamic_cast<CCmdHenseiDlgBase*>(g_CmdDlgTop); compose != nullptr && compose->Candidate() != nullptr) {
        DecideComposition(*compose);
        return;
    }
    if (auto* sortie = dynamic_cast<CCmdShutsujinDlgBase*>(g_CmdDlgTop); sortie != nullptr && sortie->Candidate() != nullptr) {
        DecideSortie(*sortie);
        return;
    }
    if (auto* share = dynamic_cast<CCmdSaibunpaiDlgBase*>(g_CmdDlgTop); share != nullptr) {
        ShareOut(*share);
        return;
    }
    if (DecideCorps()) return;
    // Both are needed: the window may exist while picking is not active, and a target added then
    // would not come from an open choice.
    if (g_SelectCityWin != nullptr && GetStrategyWinMgr().m_TargetPickActive) {
        PickCity();
        return;
    }
    if (g_SelectTownWin != nullptr && GetStrategyWinMgr().m_TargetPickActive) {
        PickTown();
        return;
    }
    if (DecideCouncil()) return;
    if (auto* envoy = dynamic_cast<CCmdEnvoyDlg*>(g_CmdDlgTop); envoy != nullptr && envoy->Lead() != nullptr) {
        DecideEnvoy(*envoy);
        return;
    }
    if (auto* search = dynamic_cast<CCmdForceChousaDlgBase*>(g_CmdDlgTop); search != nullptr && search->Candidate() != nullptr) {
        DecideChousa(*search);
        return;
    }
    if (auto* town = dynamic_cast<CCmdKaijuuDlgBase*>(g_CmdDlgTop); town != nullptr && town->Candidate() != nullptr) {
        DecideTown(*town);
        return;
    }
    if (auto* proposal = dynamic_cast<CCmdIdouTeianDlgBase*>(g_CmdDlgTop);
        proposal != nullptr && proposal->Candidate() != nullptr) {
        DecideProposal(*proposal);
        return;
    }
    if (auto* stratagem = dynamic_cast<CCmdForceStratagemDlg*>(g_CmdDlgTop);
        stratagem != nullptr && stratagem->Candidate() != nullptr) {
        DecideStratagem(*stratagem);
        return;
    }
    if (auto* dev = dynamic_cast<CCmdDevOrderDlg*>(g_CmdDlgTop); dev != nullptr && dev->Candidate() != nullptr) {
        if (answer_ != 'y') {
            RightClick();
            return;
        }
        const CCmdDevelopmentParam& c = *dev->Candidate();
        // The dialog moves its own step on after each click, so one click per decision suffices:
        // the work at 1, the officer at 2, OK at 3. Another step value is waited out.
        switch (c.dialogStep) {
        case 1: ClickControl(*dev->workTarget.row.buttons[static_cast<std::size_t>(preset_.target)]); break;
        case 2: ClickControl(OrderPlayerCard(*dev, preset_.officer)); break;
        case 3:
            // The results are copied at each visit to this step, ahead of the test on okClicked_,
            // so they show the order as it stood when last seen.
            city = c.city;
            officer = c.Worker();
            amount = c.amount;
            steps = c.steps;
            if (okClicked_) break;  // the dialog is on its way out
            okClicked_ = true;
            ++oks;
            ClickControl(dev->buttonSet.buttons[0]);
            break;
        default: break;
        }
        return;
    }
    if (auto* kunren = dynamic_cast<CCmdKunrenDlgBase*>(g_CmdDlgTop); kunren != nullptr && kunren->Candidate() != nullptr) {
        if (answer_ != 'y') {
            RightClick();
            return;
        }
        const CCmdKunrenParam& c = *kunren->Candidate();
        // Same walk as the development order with the troop kind in front, which puts OK at step
        // 4.
        switch (c.step) {
        case 1: ClickControl(*kunren->troopKinds.row.buttons[static_cast<std::size_t>(preset_.troopKind)]); break;
        case 2: ClickControl(*kunren->target.row.buttons[static_cast<std::size_t>(preset_.target)]); break;
        case 3: ClickControl(OrderPlayerCard(*kunren, preset_.officer)); break;
        case 4:
            city = c.city;
            officer = c.officer;
            amount = c.amount;
            // Training has no such count, so a value left from an earlier order is cleared.
            steps = 0;
            if (okClicked_) break;
            okClicked_ = true;
            ++oks;
            ClickControl(kunren->buttonSet.buttons[0]);
            break;
        default: break;
        }
        return;
    }
    // The key retainers: each slot in turn given the officer list's first choice until one slot
    // differs, then OK.
    if (auto* juushin = dynamic_cast<CCmdJuushinNinmeiDlgBase*>(g_CmdDlgTop);
        juushin != nullptr && juushin->Candidate() != nullptr) {
        if (answer_ != 'y') {
            RightClick();
            return;
        }
        const CCmdJuushinNinmeiParam& c = *juushin->Candidate();
        // The counter moves on with each click: slots 0, 1 and 2 are tried in the first three
        // decisions, and if none of them changed anything the fourth leaves by a right click. The
        // officer list a slot opens is not answered here.
        if (c.changed == 0 && slotsTried_ < 3) {
            ClickControl(juushin->slotButtons[static_cast<std::size_t>(slotsTried_++)]);
        } else if (c.changed != 0 && !okClicked_) {
            okClicked_ = true;
            officer = juushin->chosenBushou;
            ++oks;
            ClickControl(juushin->buttonSet.buttons[0]);
        } else if (c.changed == 0) {
            RightClick();
        }
        return;
    }
    // The governor: the city picked on the map, then the first card of the strip, then OK.
    if (auto* taishu = dynamic_cast<CCmdTaishuNinmeiDlgBase*>(g_CmdDlgTop);
        taishu != nullptr && taishu->Candidate() != nullptr) {
        if (answer_ != 'y') {
            RightClick();
            return;
        }
        const CCmdTaishuNinmeiParam& c = *taishu->Candidate();
        const auto& first = taishu->strip.buttons[static_cast<std::size_t>(taishu->strip.kFirstShown)];
        // The city pick has been answered by PickCity() before this point is reached. A strip that
        // is hidden or has no first card at step 1 means nobody can be appointed, and the last
        // branch leaves.
        if (c.step == 1 && taishu->StripShown() && first.IsVisible()) {
            ClickControl(first);
        } else if (c.step == 2 && !okClicked_) {
            okClicked_ = true;
            city = c.targetCityId;
            officer = c.targetBushouId;
            ++oks;
            ClickControl(taishu->buttonSet.buttons[0]);
        } else if (c.step == 1) {
            RightClick();
        }
        return;
    }
    // Placed among the other dialogs because it claims the move for its own four alone and
    // otherwise lets the search go on.
    if (DecideReward()) return;
    // The viceroy: the corps' seat picked on the map, then the first card of the strip, then OK.
    if (auto* totoku = dynamic_cast<CCmdTotokuNinmeiDlgBase*>(g_CmdDlgTop);
        totoku != nullptr && totoku->Candidate() != nullptr) {
        if (answer_ != 'y') {
            RightClick();
            return;
        }
        const CCmdTotokuNinmeiParam& c = *totoku->Candidate();
        const auto& first = totoku->strip.buttons[static_cast<std::size_t>(totoku->strip.kFirstShown)];
        if (c.step == 1 && totoku->StripShown() && first.IsVisible()) {
            ClickControl(first);
        } else if (c.step == 2 && !okClicked_) {
            okClicked_ = true;
            // The target field holds the corps' id here, where the governor's order above reports
            // a city.
            target = c.targetGundanId;
            officer = c.targetBushouId;
            ++oks;
            ClickControl(totoku->buttonSet.buttons[0]);
        } else if (c.step == 1) {
            RightClick();
        }
        return;
    }
    if (auto* trade = dynamic_cast<CCmdHyourouTradeDlg*>(g_CmdDlgTop); trade != nullptr && trade->Candidate() != nullptr) {
        if (answer_ != 'y') {
            RightClick();
            return;
        }
        const CCmdHyourouParam& c = *trade->Candidate();
        if (c.step == 1) {
            // The preset was limited to 0 to 2 when the dialog opened, so it can index the buttons
            // directly.
            ClickControl(trade->amountButtons[static_cast<std::size_t>(preset_.target)]);
        } else if (c.step == 2 && !okClicked_) {
            okClicked_ = true;
            city = c.cityId;
            amount = c.ChosenAmount();
            ++oks;
            ClickControl(trade->buttonSet.buttons[0]);
        }
    }
}

// The council's dialogs; false when none is on top.
bool COrderDialogPlayer::DecideCouncil() {
    // Up to four different dialogs share this handler. It returns true even when it clicks
    // nothing, for instance while the dialog is still hidden, so that Decide() does not go on to
    // other handlers.
    auto* order = dynamic_cast<CCmdHyoujouOrderDlg*>(g_CmdDlgTop);
    auto* choice = dynamic_cast<CHyoujouTeianSentakuDlgBase*>(g_CmdDlgTop);
    auto* objective = dynamic_cast<CHyoujouMokuhyouDlgBase*>(g_CmdDlgTop);
    auto* vote = dynamic_cast<CHyoujouHyouketsuDlgBase*>(g_CmdDlgTop);
    if (order == nullptr && choice == nullptr && objective == nullptr && vote == nullptr) return false;
    if (answer_ != 'y') {
        RightClick();
        return true;
    }
    if (order != nullptr && order->IsVisible() && order->Candidate() != nullptr) {
        auto& list = order->participantList;
        const auto& first = list.buttons[static_cast<std::size_t>(list.kFirstShown)];
        // One participant is enough. Both the candidate's list and the marked cards must be empty
        // before a card is clicked, as a second click on the first card could take the mark off
        // again.
        if (order->Candidate()->participants.empty() && list.markedIndexes.empty() && first.IsVisible()) {
            ClickControl(first);
        } else if (!okClicked_) {
            okClicked_ = true;
            // The officer field holds the number of participants in this case, not an officer's
            // id.
            officer = static_cast<int>(order->Candidate()->participants.size());
            ++oks;
            ClickControl(order->buttonSet.buttons[0]);
        }
    } else if (objective != nullptr && objective->IsVisible() && !okClicked_) {
        okClicked_ = true;
        // An objective that would be refused is left through the second button and not counted in
        // oks, so the count stands for objectives that were put forward.
        const bool refused = objective->Refusal() != EHyoujouRefusal::kNone;
        if (!refused) ++oks;
        ClickControl(objective->buttonSet.buttons[refused ? 1 : 0]);
    } else if (choice != nullptr && choice->IsVisible()) {
        // Domestic, armament, then keeping the course: the first of them its button offers.
        for (const int kind : {hyoujou_kind::kNaisei, hyoujou_kind::kGunbi, hyoujou_kind::kNone}) {
            for (int i = 0; i < kHyoujouTeianButtons; ++i) {
                const CStringButton& b = choice->buttons[static_cast<std::size_t>(i)];
                // The kind chosen last is passed over, so a proposal that came back is not
                // repeated at once. If the domestic one was tried, armament is next; after that
                // the domestic one may be taken again, since a single kind is remembered.
                if (choice->KindOf(i) != kind || !b.IsVisible() || !b.IsEnabled() || kind == triedKind_) continue;
                triedKind_ = kind;
                amount = kind;
                ClickControl(b);
                return true;
            }
        }
        RightClick();
    } else if (vote != nullptr && vote->IsVisible() && !okClicked_) {
        okClicked_ = true;
        ++oks;
        // The vote dialog has two ends: when it shows its close button that is clicked, otherwise
        // the first row's button casts the vote, provided a row is shown.
        if (vote->ShowsClose()) {
            ClickControl(vote->buttonSet.buttons[0]);
        } else if (vote->ShownRows() > 0) {
            ClickControl(vote->buttons[0]);
        }
    }
    return true;
}

// The envoy dialog: the favours, then the envoy's card, then OK; 'n' clicks the decline button,
// which every mode shows.
void COrderDialogPlayer::DecideEnvoy(CCmdEnvoyDlg& dialog) {
    if (answer_ != 'y') {
        // The decline button may not be visible yet when the dialog has just opened; the flag is
        // set with the actual click, so the next decision tries again until then.
        if (!okClicked_ && dialog.buttonSet.buttons[1].IsVisible()) {
            okClicked_ = true;
            ClickControl(dialog.buttonSet.buttons[1]);
        }
        return;
    }
    const int step = dialog.Step();
    // A step of 0 or below means the dialog is not ready for a choice, and after OK there is
    // nothing left to do but wait.
    if (step <= 0 || okClicked_) return;
    // Once the click has taken effect the two numbers agree and the walk goes on. A favour button
    // that is disabled is not insisted on: the order then goes with the favours the dialog already
    // shows.
    if (dialog.traits.favours && dialog.Favours() != preset_.target && dialog.favour.IsEnabled() &&
        dialog.favour.IsButtonEnabled(preset_.target)) {
        ClickControl(*dialog.favour.row.buttons[static_cast<std::size_t>(preset_.target)]);
        return;
    }
    if (step < dialog.traits.lastStep) {
        int wanted = preset_.officer;
        // With no envoy preset, sendAnother looks for the first shown officer who is not the
        // player himself. If there is none, wanted stays negative and the choice is left to the
        // card lookup.
        if (wanted < 0 && sendAnother) {
            for (const auto& card : dialog.officerList.buttons)
                if (card.IsVisible() && card.entry.key >= 0 && card.entry.key != GetPlayerBushouId()) {
                    wanted = card.entry.key;
                    break;
                }
        }
        ClickControl(OrderPlayerCard(dialog, wanted));
        return;
    }
    // Lead() belongs to the dialog, so its values are taken over before the click that closes it.
    target = dialog.Lead()->targetForceId;
    officer = dialog.Lead()->envoyId;
    favours = dialog.Favours();
    okClicked_ = true;
    ++oks;
    ClickControl(dialog.buttonSet.buttons[0]);
}

// The redistribution on the map: 'y' pools everything, spreads it over every city and decides;
// 'n' cancels before anything changed, so that nothing is asked.
void COrderDialogPlayer::ShareOut(CCmdSaibunpaiDlgBase& dialog) {
    // The stage window comes and goes on its own; without it there is nothing to click and the
    // next decision looks again.
    CCmnSelectStageSaibunpaiWinBase* window = dialog.StageWindow();
    if (window == nullptr) return;
    const CSaibunpaiCityList& plan = GetStrategyWinMgr().m_SaibunpaiList;
    if (answer_ != 'y') {
        ClickControl(window->buttonSet.buttons[1]);
    } else if (plan.changed == 0) {
        // The plan tells which click is due. Unchanged means nothing was pooled yet; gold or food
        // left in the pool means it still has to be spread; an empty pool after a change means it
        // can be decided.
        ClickControl(window->pane.buttons[0]);
    } else if (plan.poolGold != 0 || plan.poolFood != 0) {
        ClickControl(window->pane.buttons[1]);
    } else if (window->buttonSet.buttons[0].IsEnabled() && !okClicked_) {
        okClicked_ = true;
        ++oks;
        std::vector<SSaibunpaiCityEntry> changed;
        // The plan's own list gives how many cities end up with different stores, which is what
        // amount reports here.
        plan.ListChangedCities(changed);
        amount = static_cast<int>(changed.size());
        ClickControl(window->buttonSet.buttons[0]);
    } else if (!okClicked_) {
        // The plan changed but cannot be decided, so the stage is cancelled. After OK this branch
        // is closed, or the cancel could land on a stage that is already on its way out.
        ClickControl(window->buttonSet.buttons[1]);
    }
}

namespace {

// The first target the sortie offers that is no city of the acting officer's own force: a march
// on one of his own cities moves an army rather than sending it against anyone. The first
// target offered when every one is.
STargetRef FirstTargetAbroad(int actingOfficer) {
    // The caller must have seen that the list is not empty, because the last line takes its front
    // without asking.
    const std::vector<STargetRef>& targets = GetSortieTargetList();
    const int own = GetBushouForceIdById(static_cast<std::uint32_t>(actingOfficer));
    for (const STargetRef& t : targets) {
        // Places with an index from CCity::kCount upwards are not cities and count as abroad. An
        // acting officer without a force has a negative id; no city is then treated as his own and
        // the first target is returned.
        const bool ownCity = t.Kind() == TargetKind::Place && t.Index() < CCity::kCount && own >= 0 &&
                             GetCityForceIdById(t.Index()) == own;
        if (!ownCity) return t;
    }
    return targets.front();
}

}  // namespace

// The sortie over the map: in the target step the first target offered abroad is picked as a click on
// the map would pick it, then confirmed; in the army step the auto plan composes the armies and
// OK goes once every army can march. A plan that cannot go is left through the back button and
// the target step's cancel; 'n' right-clicks.
void COrderDialogPlayer::DecideSortie(CCmdShutsujinDlgBase& dialog) {
    // While the map takes no picks, for instance with the composition open above it, a target
    // added here would be lost or misplaced, so the player waits.
    if (okClicked_ || !GetStrategyWinMgr().m_TargetPickActive) return;
    if (answer_ != 'y') {
        RightClick();
        return;
    }
    const CCmdShutsujinExec& c = *dialog.Candidate();
    if (dialog.Step() == 0) {
        CCmnButtonSet& set = dialog.buttonSets[0];
        // sortieLeaving_ is set in the army step; after its back button leads here, the flag turns
        // the return into a cancel and keeps the same target from being confirmed again.
        if (sortieLeaving_ || GetSortieTargetList().empty()) {
            ClickControl(set.buttons[1]);
        } else if (c.target.IsNone()) {
            // This queues no mouse input. The target is handed to the screen directly, and the
            // next decision finds c.target filled and goes on to the confirm button.
            GetStrategyWinMgr().AddClickedTarget(FirstTargetAbroad(c.actingOfficer));
        } else if (set.buttons[0].IsEnabled()) {
            ClickControl(set.buttons[0]);
        }
        return;
    }
    if (dialog.Step() != 1) {
        RightClick();
        return;
    }
    CCmnButtonSet& set = dialog.buttonSets[1];
    const std::vector<STargetRef>& bases = GetSortieBaseCityList();
    // The auto plan is asked for once per sortie. The flag is needed because a plan that finds no
    // army leaves the step as it was, and the button would be clicked without end.
    if (!sortiePlanned_ && dialog.outline.buttons[0].IsVisible() && dialog.outline.buttons[0].IsEnabled()) {
        sortiePlanned_ = true;
        ClickControl(dialog.outline.buttons[0]);
    } else if (dialog.PlannedArmies() == 0 && !sortieComposed_ && !bases.empty()) {
        // The auto plan found no army: the first base city is picked and composed by hand.
        sortieComposed_ = true;
        // The pick on a base opens the composition, which Decide() then answers ahead of the
        // sortie. Update() keeps reporting the sortie meanwhile, so this flag survives and the
        // hand composition is tried once.
        GetStrategyWinMgr().AddClickedTarget(bases.front());
    } else if (set.buttons[0].IsEnabled() && dialog.PlannedArmies() > 0) {
        okClicked_ = true;
        armies = dialog.PlannedArmies();
        // A target is known by its place index, which for a city target is compared with city ids
        // elsewhere.
        target = c.target.Index();
        ++oks;
        ClickControl(set.buttons[0]);
    } else {
        // Reached when no army could be made or the armies may not march. The back button leads to
        // the target step, where the flag makes the player cancel.
        sortieLeaving_ = true;
        ClickControl(set.buttons[1]);
    }
}

// The composition of a sortie's army: its auto composition, then OK once every army passes; the
// back button when it cannot.
void COrderDialogPlayer::DecideComposition(CCmdHenseiDlgBase& dialog) {
    // Works in two decisions: the first asks for the auto composition, the second, with the
    // controls settled again, judges the outcome by whether OK is enabled. The cast gives both
    // arms of the choice one reference type, so the chosen button itself is passed on.
    if (composeClicked_) {
        ClickControl(dialog.okButton.IsEnabled() ? static_cast<const CCmnControl&>(dialog.okButton) : dialog.backButton);
        // Cleared so that a dialog still open, or opened again for the next army, begins with the
        // auto composition.
        composeClicked_ = false;
        return;
    }
    CStringButton& compose = dialog.armyButtons[CCmdHenseiDlgBase::kAutoCompose];
    if (compose.IsVisible() && compose.IsEnabled()) {
        composeClicked_ = true;
        ClickControl(compose);
        return;
    }
    ClickControl(dialog.backButton);
}

// The order's city choice on the map: the city the candidate holds when it is offered, else the
// first candidate, as a click on its plate; 'n' cancels it with a right click.
// The town dialog: the first envoy's card his city can pay for (or the wanted one), then OK; 'n'
// clicks the decline button.
void COrderDialogPlayer::DecideTown(CCmdKaijuuDlgBase& dialog) {
    if (okClicked_) return;
    if (answer_ != 'y') {
        okClicked_ = true;
        ClickControl(dialog.buttonSet.buttons[1]);
        return;
    }
    const CCmdKaijuuParam& c = *dialog.Candidate();
    if (c.step == 1) {
        for (const auto& card : dialog.officerList.buttons) {
            // Three kinds of card are passed over: hidden ones, empty ones with a negative key,
            // and officers shown but disabled.
            if (!card.IsVisible() || card.entry.key < 0 || card.entry.enabled == 0) continue;
            // A preset envoy is binding: when his card is missing or disabled no other is sent,
            // and the dialog is declined below.
            if (preset_.officer >= 0 && card.entry.key != preset_.officer) continue;
            ClickControl(card);
            return;
        }
        // Nobody to send: the dialog is declined.
        okClicked_ = true;
        ClickControl(dialog.buttonSet.buttons[1]);
    } else if (c.step == 2) {
        officer = c.envoyId;
        // The city field reports a town's id for this order.
        city = c.targetTownId;
        amount = kKaijuuVisitCost * c.visits;
        okClicked_ = true;
        ++oks;
        ClickControl(dialog.buttonSet.buttons[0]);
    }
}

// The investigation: the first envoy's card (or the wanted one), then OK; 'n' clicks the decline
// button.
void COrderDialogPlayer::DecideChousa(CCmdForceChousaDlgBase& dialog) {
    // Covers both answers: after OK or the decline button the dialog may stay for some frames, and
    // a second click must not be queued for it.
    if (okClicked_) return;
    if (answer_ != 'y') {
        okClicked_ = true;
        ClickControl(dialog.buttonSet.buttons[1]);
        return;
    }
    const CCmdForceChousaParam& c = *dialog.Candidate();
    if (dialog.Step() == 1) {
        ClickControl(OrderPlayerCard(dialog, preset_.officer));
    } else if (dialog.Step() == 2) {
        officer = c.envoyId;
        city = c.targetCityId;
        okClicked_ = true;
        ++oks;
        ClickControl(dialog.buttonSet.buttons[0]);
    }
}

// The rumour, scouting and recruiting: the target's card (the wanted officer, else the first
// that may be chosen), the first envoy's card, then OK; 'n' clicks the decline button. A dialog
// with nobody to choose is declined.
void COrderDialogPlayer::DecideStratagem(CCmdForceStratagemDlg& dialog) {
    if (okClicked_) return;
    const CCmdForceOfficerParam& c = *dialog.Candidate();
    // One way out for three cases: the answer 'n', no target to choose and no envoy to choose. It
    // marks the dialog as answered but leaves oks alone.
    const auto decline = [this, &dialog] {
        okClicked_ = true;
        ClickControl(dialog.buttonSet.buttons[1]);
    };
    if (answer_ != 'y') {
        decline();
        return;
    }
    if (dialog.Step() == 0) {
        for (const auto& card : dialog.targetList.buttons) {
            if (!card.IsVisible() || card.entry.key < 0 || card.entry.enabled == 0) continue;
            // The wanted officer names the target of the stratagem and is binding; if he is not
            // offered, the dialog is declined. The envoy below is therefore taken without regard
            // to wantedOfficer.
            if (wantedOfficer >= 0 && card.entry.key != wantedOfficer) continue;
            ClickControl(card);
            return;
        }
        decline();
    } else if (dialog.Step() == 1) {
        for (const auto& card : dialog.officerList.buttons) {
            if (!card.IsVisible() || card.entry.key < 0 || card.entry.enabled == 0) continue;
            ClickControl(card);
            return;
        }
        decline();
    } else {
        officer = c.envoyId;
        target = c.targetBushouId;
        okClicked_ = true;
        ++oks;
        ClickControl(dialog.buttonSet.buttons[0]);
    }
}

// The transfer proposal: the wanted officer's card (else the first) until one is chosen, then
// OK; 'n' clicks the decline button.
void COrderDialogPlayer::DecideProposal(CCmdIdouTeianDlgBase& dialog) {
    if (okClicked_) return;
    const CCmdIdouTeianParam& c = *dialog.Candidate();
    if (answer_ != 'y') {
        okClicked_ = true;
        ClickControl(dialog.buttonSet.buttons[1]);
        return;
    }
    if (c.step == 1) {
        // The officer preset at the opening goes before the driver's wanted one; if neither is
        // shown, the first card is clicked.
        ClickControl(OrderPlayerCard(dialog, preset_.officer >= 0 ? preset_.officer : wantedOfficer));
    } else if (c.step == 2) {
        officer = c.targetBushouId;
        city = c.targetCityId;
        okClicked_ = true;
        ++oks;
        ClickControl(dialog.buttonSet.buttons[0]);
    }
}

// The personnel family's dialogs over the map; false when none is on top.
bool COrderDialogPlayer::DecideCorps() {
    // Answered before the plain map pickers, because these dialogs use a map stage of their own
    // under the same picking flag.
    if (auto* founding = dynamic_cast<CCmdGundanShinsetsuDlgBase*>(g_CmdDlgTop);
        founding != nullptr && founding->Candidate() != nullptr) {
        DecideFounding(*founding);
        return true;
    }
    // No candidate is asked for here, since the handler takes what it needs from the stage and
    // from the plan kept by the strategy screen.
    if (dynamic_cast<CCmdGundanHenseiDlgBase*>(g_CmdDlgTop) != nullptr) {
        DecideReorganisation();
        return true;
    }
    if (auto* order = dynamic_cast<CCmdIdouMeireiDlgBase*>(g_CmdDlgTop); order != nullptr && order->Candidate() != nullptr) {
        DecideTransferOrder(*order);
        return true;
    }
    return false;
}

// The new corps: the first leader's card, then on the map the one city wanted (his own city when
// it is offered, else the last city offered that is not the ruler's), its OK, then the dialog's OK.
void COrderDialogPlayer::DecideFounding(CCmdGundanShinsetsuDlgBase& dialog) {
    const CCmdGundanShinsetsuParam& c = *dialog.Candidate();
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // The founding has two layers. While its map stage is open the moves go to the map; otherwise
    // they go to the dialog, which walks from leader to cities to OK.
    if (CCmnSelectStageGundanShinsetsuWinBase* stage = GetOpenGundanShinsetsuStage(); stage != nullptr) {
        if (!screen.m_TargetPickActive) return;
        if (answer_ != 'y') {
            RightClick();
            return;
        }
        // One planned city is enough for a corps, so the first change to the plan is confirmed at
        // once.
        if (IsHenseiPlanChanged(screen.m_HenseiPlan)) {
            ClickControl(stage->buttonSet.buttons[0]);
            return;
        }
        const CBushou* leader = FindBushou(c.leaderId);
        const CBushou* ruler = FindBushou(c.actorId);
        const int leaderCity = leader != nullptr ? leader->GetPresentCityId() : -1;
        const int rulerCity = ruler != nullptr ? ruler->GetPresentCityId() : -1;
        int wanted = c.forceCityList.empty() ? -1 : c.forceCityList.front()->GetId();
        int rank = 0;  // 3 the wanted city, 2 the leader's, 1 any but the ruler's
        for (const CCity* each : c.forceCityList) {
            const int id = each->GetId();
            // Say cities 4, 7, 9 and 12 are offered, the ruler sits in 4, the leader in 9, and no
            // city is wanted. City 4 gets 0 and is skipped, 7 gets 1 and is held, 9 gets 2 and
            // replaces it, 12 with 1 is too low: 9 is taken. Were the leader in 4 as well, 7, 9
            // and 12 would each get 1.
            const int r = id == wantedCity ? 3 : id == leaderCity && id != rulerCity ? 2 : id != rulerCity ? 1 : 0;
            if (r >= rank && r > 0) {
                // Equal ranks are replaced at rank 1 alone, which is what makes the last of the
                // ordinary cities win: 12 in the case above. When nothing but the ruler's city is
                // offered, the front of the list stays.
                if (r > rank || r == 1) wanted = id;
                rank = r;
            }
        }
        screen.AddClickedTarget(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(wanted))));
        return;
    }
    if (answer_ != 'y') {
        RightClick();
        return;
    }
    const auto& first = dialog.strip.buttons[static_cast<std::size_t>(dialog.strip.kFirstShown)];
    if (c.step == 0 && first.IsVisible()) {
        ClickControl(first);
    } else if (c.step == 1 && dialog.citiesButton.IsEnabled()) {
        // Opens the map stage handled above; the dialog is expected back at step 2 with its city
        // list filled.
        ClickControl(dialog.citiesButton);
    } else if (c.step == 2 && !okClicked_) {
        okClicked_ = true;
        officer = c.leaderId;
        city = c.seatCityId;
        amount = static_cast<int>(c.cityList.size());
        ++oks;
        ClickControl(dialog.buttonSet.buttons[0]);
    } else if (c.step == 0) {
        // No leader's card is shown, so no corps can be founded and the dialog is left.
        RightClick();
    }
}

// The re-organisation: the last corps' switch button, then the force's cities in turn, seats
// aside, until one is planned into it; then OK.
void COrderDialogPlayer::DecideReorganisation() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    CCmnSelectStageGundanHenseiWinBase* stage = GetOpenGundanHenseiStage();
    if (stage == nullptr || !screen.m_TargetPickActive) return;
    // Moving a city takes two corps at least: one that gives it and one that receives it.
    if (answer_ != 'y' || stage->switches.count < 2) {
        RightClick();
        return;
    }
    const CGundanHenseiPlan& plan = screen.m_HenseiPlan;
    // The receiving corps is the last switch: with three switches, slot 2.
    const int slot = stage->switches.count - 1;
    if (IsHenseiPlanChanged(plan)) {
        if (okClicked_) return;
        okClicked_ = true;
        std::vector<SGundanHenseiMove> moves;
        CollectHenseiMoves(plan, moves);
        // The moves are collected from the plan before OK. The first one stands for the order in
        // city, while amount tells how many there are.
        city = moves.empty() ? -1 : moves.front().cityId;
        target = plan.GetLeaderId(slot);
        amount = static_cast<int>(moves.size());
        ++oks;
        ClickControl(stage->buttonSet.buttons[0]);
        return;
    }
    // The switch has to be set before a city is clicked, because the pick plans the city into the
    // corps selected at that time.
    if (stage->switches.GetSelectedIndex() != slot) {
        ClickControl(stage->switches.buttons[static_cast<std::size_t>(slot)]);
        return;
    }
    // mapCitiesTried_ outlives the call, so each decision clicks one further city. If a click
    // leaves the plan unchanged, the next decision goes on from the following city and does not
    // try the same one again.
    while (mapCitiesTried_ < plan.cities.size()) {
        const GundanCityEntry& e = plan.cities[mapCitiesTried_++];
        bool seat = false;
        for (const CBushou* leader : plan.leaders) seat = seat || (leader != nullptr && leader->GetCityId() == e.city);
        // Passed over are cities already in the receiving corps, where a click would not bring a
        // move, and cities a corps leader belongs to.
        if (e.plannedSlot == slot || seat) continue;
        screen.AddClickedTarget(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(e.city))));
        return;
    }
    // No city is left to try, so the stage is left with the plan unchanged.
    RightClick();
}

// The transfer order: the wanted city (the first of the order's by default) clicked on the map;
// its officer list is answered by the list's stand-in for the player. With a move planned, decide.
void COrderDialogPlayer::DecideTransferOrder(CCmdIdouMeireiDlgBase& dialog) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    CCmnSelectStageIdouMeireiWinBase* stage = GetOpenIdouMeireiStage();
    if (stage == nullptr || !screen.m_TargetPickActive) return;
    const CCmdIdouMeireiParam& c = *dialog.Candidate();
    if (answer_ != 'y') {
        RightClick();
        return;
    }
    if (c.changed != 0) {
        if (okClicked_) return;
        okClicked_ = true;
        std::vector<CBushou*> moved;
        screen.m_IdouPlan.CollectMoved(moved);
        IdouBushouEntry entry;
        officer = moved.empty() ? -1 : static_cast<int>(moved.front()->id);
        // The lookup is skipped when nobody was moved, so entry is read only after it was filled;
        // in that case both officer and city report -1.
        city = !moved.empty() && c.FindIdouBoardEntry(&entry, officer) ? entry.destination : -1;
        amount = static_cast<int>(moved.size());
        ++oks;
        ClickControl(stage->buttonSet.buttons[0]);
        return;
    }
    // Each city was given one click without a move coming of it, so the order is given up.
    if (mapCitiesTried_ >= c.cityList.size()) {
        RightClick();
        return;
    }
    int wanted = c.cityList[mapCitiesTried_++]->GetId();
    for (const CCity* each : c.cityList)
        if (each->GetId() == wantedCity && mapCitiesTried_ == 1) wanted = wantedCity;
    screen.AddClickedTarget(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(wanted))));
}

// The town on the map: the wanted one (the first offered by default).
void COrderDialogPlayer::PickTown() {
    // Relies on Decide() having checked that the window exists. A wanted town that is not among
    // the candidates leaves the first one chosen.
    const CCmnSelectTownWinBase& window = *g_SelectTownWin;
    if (window.candidates.empty() || answer_ != 'y') {
        RightClick();
        return;
    }
    const CTown* wanted = window.candidates.front();
    for (const CTown* t : window.candidates)
        if (t->id == preset_.city) wanted = t;
    // The map knows places, not towns, so the town is first turned into its place number.
    GetStrategyWinMgr().AddClickedTarget(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(GetTownPlace(wanted)))));
}

// An empty candidate list is treated like the answer 'n', which also guards the front() below. The
// wanted city comes from the preset of the opening, since the pick itself changes the candidate.
void COrderDialogPlayer::PickCity() {
    const CCmnSelectCityWinBase& window = *g_SelectCityWin;
    if (window.candidates.empty() || answer_ != 'y') {
        RightClick();
        return;
    }
    int wanted = window.candidates.front()->id;
    for (const CCity* c : window.candidates)
        if (c->id == preset_.city) wanted = c->id;
    GetStrategyWinMgr().AddClickedTarget(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(wanted))));
}

// The pointer comes to rest on the point for a pass, then a left click there.
void COrderDialogPlayer::Click(int x, int y) {
    // Queues five passes: move, rest, press, release, rest. The coordinates are captured by value
    // because the passes run in later frames, long after this call has returned.
    passes_.push_back([x, y] {
        if (platform::Window* window = GetInputHostWindow()) platform::WindowFeed::MouseMoved(*window, x, y);
    });
    passes_.push_back([] {});
    passes_.push_back([] { platform::HeadlessInput::PushMouseButton(0, true); });
    passes_.push_back([] { platform::HeadlessInput::PushMouseButton(0, false); });
    // The closing empty pass gives the dialog a frame to react to the release before Update()
    // starts counting idle frames.
    passes_.push_back([] {});
}

// Aims at the middle in whole pixels: a control at x 100 with a width of 51 is hit at 125. The
// rectangle is read now and the press comes frames later, so the control must not be moving when
// this is called.
void COrderDialogPlayer::ClickControl(const CCmnControl& control) {
    const SViewRect r = control.GetAbsoluteRect();
    Click(r.x + r.width / 2, r.y + r.height / 2);
}

// Moves the pointer away to the rest point first, so the right click does not land on the control
// clicked before it. Move and press share one pass, which makes this three passes long.
void COrderDialogPlayer::RightClick() {
    passes_.push_back([] {
        if (platform::Window* window = GetInputHostWindow())
            platform::WindowFeed::MouseMoved(*window, kOrderPlayerRest, kOrderPlayerRest);
        platform::HeadlessInput::PushMouseButton(1, true);
    });
    passes_.push_back([] { platform::HeadlessInput::PushMouseButton(1, false); });
    passes_.push_back([] {});
}

namespace {

SCouncilDialogChoices* g_councilRecord = nullptr;
// Answers enough for a proposal refused and made again.
constexpr const char* kCouncilAnswers = "yyyyyyyy";

// The player lies on the frame stack while run() blocks in the dialog's own loop, which is how its
// Update() gets called. It is a local object, so it must be popped before the function returns. If
// it cannot be pushed, run() is not called at all.
template <class Run>
void RunUnderCouncilPlayer(Run run) {
    COrderDialogPlayer player(kCouncilAnswers);
    if (PushFrame(&player) != 0) return;
    run();
    PopFrame(&player);
}

}  // namespace

// Each stand-in takes itself off while the real dialog runs (a captureless lambda, so nothing of
// it is touched after that) and puts itself back afterwards.
void PlayCouncilDialogs(SCouncilDialogChoices* record) {
    g_councilRecord = record;
    InstallHyoujouTeianDialogDouble([](SHyoujouDialogSetting& choice) {
        // Stays false when the player could not be pushed, so a dialog that did not run is
        // reported as not filled.
        bool filled = false;
        InstallHyoujouTeianDialogDouble(nullptr);
        RunUnderCouncilPlayer([&] { filled = RunHyoujouTeianDialog(choice); });
        if (g_councilRecord != nullptr) {
            CHyoujouMokuhyouParam made = choice.result;
            // A council left without a proposal is recorded too, marked by kind -1, so the record
            // keeps one entry per dialog.
            if (!filled) made.kind = -1;
            g_councilRecord->proposals.push_back(made);
        }
        PlayCouncilDialogs(g_councilRecord);
        return filled;
    });
    InstallHyoujouHyouketsuDialogDouble([](SHyoujouDialogSetting& vote) {
        InstallHyoujouHyouketsuDialogDouble(nullptr);
        RunUnderCouncilPlayer([&] { RunHyoujouHyouketsuDialog(vote); });
        // Read after the dialog has run, as the vote writes its choice into the setting. A null
        // record means the dialogs are played but nothing is noted.
        if (g_councilRecord != nullptr) g_councilRecord->votes.push_back(vote.chosen);
        PlayCouncilDialogs(g_councilRecord);
    });
}

void StopPlayingCouncilDialogs() {
    g_councilRecord = nullptr;
    InstallHyoujouTeianDialogDouble(nullptr);
    InstallHyoujouHyouketsuDialogDouble(nullptr);
}

// Holds for all later list answers until it is set again; the list functions do not clear it.
void SetOfficerToTick(int officer) { g_OrderPlayerTick = officer; }

// Keeps what is ticked and adds one officer. With 3 ticked, 4 locked and 3, 4, 6 and 9 listed, a
// wish for 9 gives 3 and 9; a wish for 4 finds him locked and gives 3 and 6, the first one free.
bool AnswerBushouListTickingOneMore(const SBushouListRequest& request, std::vector<CBushou*>* chosen) {
    chosen->assign(request.ticked.begin(), request.ticked.end());
    const auto listed = [](const std::vector<CBushou*>& list, const CBushou* o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    };
    CBushou* tick = nullptr;
    for (CBushou* o : request.officers) {
        if (listed(request.ticked, o) || listed(request.locked, o)) continue;
        if (static_cast<int>(o->id) == g_OrderPlayerTick) {
            tick = o;
            break;
        }
        // The first free officer is held in reserve while the search goes on, since the wanted one
        // may stand further down the list.
        if (tick == nullptr) tick = o;
    }
    // With nobody free the ticked officers are returned as they were, and the list still counts as
    // answered.
    if (tick != nullptr) chosen->push_back(tick);
    return true;
}

// Gathers the hidden officers of the whole map in one city, so that a search there has somebody to
// find. Returns how many were moved; officers already there are not counted. Without a city in the
// player's scope, cityId is -1 and no data is changed.
int HideWaitingOfficersInThePlayersCity(int* cityId) {
    constexpr int kHiddenState = 1;  // waiting in hiding for a finder
    std::vector<CCity*> cities;
    ListBushouScopeCities(cities, GetPlayerBushouId(), 2, false);
    CCity* home = cities.empty() ? nullptr : cities.front();
    *cityId = home != nullptr ? home->id : -1;
    if (home == nullptr) return 0;
    int moved = 0;
    for (CBushou& officer : GetGameData().bushous) {
        if (officer.state != kHiddenState || officer.cityId == home->id) continue;
        // Looked up before cityId is overwritten, as the old city's lists must be rebuilt too or
        // they would still name the officer. An officer may have no valid city, hence the null
        // test.
        CCity* from = FindCity(ReadCityId(officer.cityId));
        officer.cityId = home->id;
        // Both the city he belongs to and the one he is present in are set, so the two do not
        // disagree about where he hides.
        officer.SetPresentCityId(home->id);
        if (from != nullptr) RebuildCityLists(from);
        ++moved;
    }
    // One rebuild after the loop is enough for the receiving city, whereas the cities left behind
    // are rebuilt as each officer goes.
    RebuildCityLists(home);
    return moved;
}
