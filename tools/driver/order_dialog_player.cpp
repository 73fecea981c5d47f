#include "tools/driver/order_dialog_player.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "command/development_commands.h"
#include "command/training_commands.h"
#include "dialogs/chousa_dlg.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/dev_order_dlg.h"
#include "dialogs/envoy_dlg.h"
#include "dialogs/hyourou_dlg.h"
#include "dialogs/kaijuu_dlg.h"
#include "dialogs/kunren_dlg.h"
#include "march/target_func.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "platform/headless/input_feed.h"
#include "platform/window.h"
#include "rules/town.h"
#include "screens/commands/select_city_win.h"
#include "screens/commands/select_town_win.h"
#include "screens/strategy_screen.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kOrderPlayerFrameLimit = 5000;
constexpr int kOrderPlayerRest = 5;  // where the pointer rests between clicks

// The shown list card of the officer (the first card when he is not shown).
const CCmnControl& OrderPlayerCard(const CCmdForceOrderDlg& dialog, int officer) {
    for (const auto& card : dialog.officerList.buttons)
        if (card.IsVisible() && card.entry.key == officer) return card;
    return dialog.officerList.buttons[CDevOrderOfficerList::kFirstShown];
}

}  // namespace

void COrderDialogPlayer::Update() {
    if (++frames_ > kOrderPlayerFrameLimit) {
        state = kFrameQuit;
        return;
    }
    // A dialog on top that was not there the frame before has come: it takes the next answer.
    // Its candidate's choices as the driver preset them are what the player walks.
    const void* top = dynamic_cast<const CCmdForceOrderDlg*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CCmdHyourouTradeDlg*>(g_CmdDlgTop);
    if (top == nullptr) top = dynamic_cast<const CCmdHakiDlgBase*>(g_CmdDlgTop);
    if (top != nullptr) {
        if (top != answeredDialog_ || frames_ - lastSeen_ > 1) {
            answeredDialog_ = top;
            answer_ = answers_.empty() ? 'n' : answers_.front();
            if (!answers_.empty()) answers_.erase(answers_.begin());
            TakePreset();
            okClicked_ = false;
        }
        lastSeen_ = frames_;
    }
    if (!passes_.empty()) {
        const std::function<void()> pass = passes_.front();
        passes_.pop_front();
        pass();
        return;
    }
    settled_ = GetWindowLayers().IsAnyControlBusy() ? 0 : settled_ + 1;
    if (settled_ < 2) return;
    settled_ = 0;
    Decide();
}

void COrderDialogPlayer::TakePreset() {
    preset_ = SPreset{};
    if (const auto* dev = dynamic_cast<const CCmdDevOrderDlg*>(g_CmdDlgTop); dev != nullptr && dev->Candidate() != nullptr) {
        const CCmdDevelopmentParam& c = *dev->Candidate();
        preset_ = SPreset{c.city, std::clamp(c.level, 0, 4), c.Worker()};
    } else if (const auto* kunren = dynamic_cast<const CCmdKunrenDlgBase*>(g_CmdDlgTop);
               kunren != nullptr && kunren->Candidate() != nullptr) {
        const CCmdKunrenParam& c = *kunren->Candidate();
        preset_ = SPreset{c.city, std::clamp(c.targetIndex, 0, 4), c.officer, std::clamp(c.troopKind, 0, 2)};
    } else if (const auto* envoy = dynamic_cast<const CCmdEnvoyDlg*>(g_CmdDlgTop);
               envoy != nullptr && envoy->Lead() != nullptr) {
        const SDiplomacyLead& c = *envoy->Lead();
        const int capital = c.targetForceId >= 0 ? GetForceCapitalIdById(c.targetForceId) : -1;
        preset_ = SPreset{capital >= 0 ? capital : wantedCity, envoy->Favours() > 0 ? envoy->Favours() : wantedFavours,
                          c.envoyId >= 0 ? c.envoyId : wantedOfficer};
    } else if (const auto* town = dynamic_cast<const CCmdKaijuuDlgBase*>(g_CmdDlgTop);
               town != nullptr && town->Candidate() != nullptr) {
        const CCmdKaijuuParam& c = *town->Candidate();
        preset_ = SPreset{c.targetTownId >= 0 ? c.targetTownId : wantedCity, 0, c.envoyId >= 0 ? c.envoyId : wantedOfficer};
    } else if (dynamic_cast<const CCmdHakiDlgBase*>(g_CmdDlgTop) != nullptr) {
        preset_ = SPreset{wantedCity};
    } else if (const auto* trade = dynamic_cast<const CCmdHyourouTradeDlg*>(g_CmdDlgTop);
               trade != nullptr && trade->Candidate() != nullptr) {
        const CCmdHyourouParam& c = *trade->Candidate();
        preset_ = SPreset{c.cityId, c.choice >= 0 && c.choice <= 2 ? c.choice : 0};
    }
}

void COrderDialogPlayer::Decide() {
    if (g_SelectCityWin != nullptr && GetStrategyWinMgr().m_TargetPickActive) {
        PickCity();
        return;
    }
    if (g_SelectTownWin != nullptr && GetStrategyWinMgr().m_TargetPickActive) {
        PickTown();
        return;
    }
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
    if (auto* dev = dynamic_cast<CCmdDevOrderDlg*>(g_CmdDlgTop); dev != nullptr && dev->Candidate() != nullptr) {
        if (answer_ != 'y') {
            RightClick();
            return;
        }
        const CCmdDevelopmentParam& c = *dev->Candidate();
        switch (c.dialogStep) {
        case 1: ClickControl(*dev->workTarget.row.buttons[static_cast<std::size_t>(preset_.target)]); break;
        case 2: ClickControl(OrderPlayerCard(*dev, preset_.officer)); break;
        case 3:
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
        switch (c.step) {
        case 1: ClickControl(*kunren->troopKinds.row.buttons[static_cast<std::size_t>(preset_.troopKind)]); break;
        case 2: ClickControl(*kunren->target.row.buttons[static_cast<std::size_t>(preset_.target)]); break;
        case 3: ClickControl(OrderPlayerCard(*kunren, preset_.officer)); break;
        case 4:
            city = c.city;
            officer = c.officer;
            amount = c.amount;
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
    if (auto* trade = dynamic_cast<CCmdHyourouTradeDlg*>(g_CmdDlgTop); trade != nullptr && trade->Candidate() != nullptr) {
        if (answer_ != 'y') {
            RightClick();
            return;
        }
        const CCmdHyourouParam& c = *trade->Candidate();
        if (c.step == 1) {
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

// The envoy dialog: the favours, then the envoy's card, then OK; 'n' clicks the decline button,
// which every mode shows.
void COrderDialogPlayer::DecideEnvoy(CCmdEnvoyDlg& dialog) {
    if (answer_ != 'y') {
        if (!okClicked_ && dialog.buttonSet.buttons[1].IsVisible()) {
            okClicked_ = true;
            ClickControl(dialog.buttonSet.buttons[1]);
        }
        return;
    }
    const int step = dialog.Step();
    if (step <= 0 || okClicked_) return;
    if (dialog.traits.favours && dialog.Favours() != preset_.target && dialog.favour.IsEnabled() &&
        dialog.favour.IsButtonEnabled(preset_.target)) {
        ClickControl(*dialog.favour.row.buttons[static_cast<std::size_t>(preset_.target)]);
        return;
    }
    if (step < dialog.traits.lastStep) {
        int wanted = preset_.officer;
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
    target = dialog.Lead()->targetForceId;
    officer = dialog.Lead()->envoyId;
    favours = dialog.Favours();
    okClicked_ = true;
    ++oks;
    ClickControl(dialog.buttonSet.buttons[0]);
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
            if (!card.IsVisible() || card.entry.key < 0 || card.entry.enabled == 0) continue;
            if (preset_.officer >= 0 && card.entry.key != preset_.officer) continue;
            ClickControl(card);
            return;
        }
        // Nobody to send: the dialog is declined.
        okClicked_ = true;
        ClickControl(dialog.buttonSet.buttons[1]);
    } else if (c.step == 2) {
        officer = c.envoyId;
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

// The town on the map: the wanted one (the first offered by default).
void COrderDialogPlayer::PickTown() {
    const CCmnSelectTownWinBase& window = *g_SelectTownWin;
    if (window.candidates.empty() || answer_ != 'y') {
        RightClick();
        return;
    }
    const CTown* wanted = window.candidates.front();
    for (const CTown* t : window.candidates)
        if (t->id == preset_.city) wanted = t;
    GetStrategyWinMgr().AddClickedTarget(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(GetTownPlace(wanted)))));
}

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
    passes_.push_back([x, y] {
        if (platform::Window* window = GetInputHostWindow()) platform::WindowFeed::MouseMoved(*window, x, y);
    });
    passes_.push_back([] {});
    passes_.push_back([] { platform::HeadlessInput::PushMouseButton(0, true); });
    passes_.push_back([] { platform::HeadlessInput::PushMouseButton(0, false); });
    passes_.push_back([] {});
}

void COrderDialogPlayer::ClickControl(const CCmnControl& control) {
    const SViewRect r = control.GetAbsoluteRect();
    Click(r.x + r.width / 2, r.y + r.height / 2);
}

void COrderDialogPlayer::RightClick() {
    passes_.push_back([] {
        if (platform::Window* window = GetInputHostWindow())
            platform::WindowFeed::MouseMoved(*window, kOrderPlayerRest, kOrderPlayerRest);
        platform::HeadlessInput::PushMouseButton(1, true);
    });
    passes_.push_back([] { platform::HeadlessInput::PushMouseButton(1, false); });
    passes_.push_back([] {});
}
