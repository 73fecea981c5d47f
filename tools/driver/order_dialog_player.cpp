#include "tools/driver/order_dialog_player.h"

#include <algorithm>
#include <cstddef>
#include <vector>
#include <utility>

#include "command/development_commands.h"
#include "command/training_commands.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/dev_order_dlg.h"
#include "dialogs/hyourou_dlg.h"
#include "dialogs/kunren_dlg.h"
#include "dialogs/saibunpai_dlg.h"
#include "march/target_func.h"
#include "platform/headless/input_feed.h"
#include "platform/window.h"
#include "screens/command_plans.h"
#include "screens/commands/select_city_win.h"
#include "screens/commands/select_move_order_win.h"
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
    if (top == nullptr) top = dynamic_cast<const CCmdSaibunpaiDlgBase*>(g_CmdDlgTop);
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
    } else if (const auto* trade = dynamic_cast<const CCmdHyourouTradeDlg*>(g_CmdDlgTop);
               trade != nullptr && trade->Candidate() != nullptr) {
        const CCmdHyourouParam& c = *trade->Candidate();
        preset_ = SPreset{c.cityId, c.choice >= 0 && c.choice <= 2 ? c.choice : 0};
    }
}

void COrderDialogPlayer::Decide() {
    if (auto* share = dynamic_cast<CCmdSaibunpaiDlgBase*>(g_CmdDlgTop); share != nullptr) {
        ShareOut(*share);
        return;
    }
    if (g_SelectCityWin != nullptr && GetStrategyWinMgr().m_TargetPickActive) {
        PickCity();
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

// The redistribution on the map: 'y' pools everything, spreads it over every city and decides;
// 'n' cancels before anything changed, so that nothing is asked.
void COrderDialogPlayer::ShareOut(CCmdSaibunpaiDlgBase& dialog) {
    CCmnSelectStageSaibunpaiWinBase* window = dialog.StageWindow();
    if (window == nullptr) return;
    const CSaibunpaiCityList& plan = GetStrategyWinMgr().m_SaibunpaiList;
    if (answer_ != 'y') {
        ClickControl(window->buttonSet.buttons[1]);
    } else if (plan.changed == 0) {
        ClickControl(window->pane.buttons[0]);
    } else if (plan.poolGold != 0 || plan.poolFood != 0) {
        ClickControl(window->pane.buttons[1]);
    } else if (window->buttonSet.buttons[0].IsEnabled() && !okClicked_) {
        okClicked_ = true;
        ++oks;
        std::vector<SSaibunpaiCityEntry> changed;
        plan.ListChangedCities(changed);
        amount = static_cast<int>(changed.size());
        ClickControl(window->buttonSet.buttons[0]);
    } else if (!okClicked_) {
        ClickControl(window->buttonSet.buttons[1]);
    }
}

// The order's city choice on the map: the city the candidate holds when it is offered, else the
// first candidate, as a click on its plate; 'n' cancels it with a right click.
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
