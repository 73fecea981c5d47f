/*
 * Runs the modal trade of food against gold for one city, with a single dialog class for both
 * directions and a traits row supplying the ids and texts that differ. RunLoop drives it: the city
 * choice comes first, then amount clicks and back requests change the shared candidate, and
 * RefreshView rebuilds the shown numbers and button states from that candidate. Handlers therefore
 * write to the candidate first and refresh the view afterwards. The candidate has to be set before
 * Open, which reads its mode, and the controls Open registers are taken off again in Close.
 */
#include "dialogs/hyourou_dlg.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "dialogs/candidate_dialog_run.h"
#include "data/city.h"
#include "dialogs/force_order_dlg.h"
#include "ui/toolkit/button_sets.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/system/number_input.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kHyourouDlgWidth = 850;
constexpr int kHyourouDlgHeight = 312;
// The panel is 312 high, but the button set is placed at y 314, just below it. The anchor is asked
// for a height of 366 so that panel and buttons are positioned as one block.
constexpr int kHyourouDlgAnchorHeight = 366;
constexpr int kHyourouStockMax = 1000000;
constexpr int kHyourouOkKind = 15;
constexpr int kHyourouOkOwnKind = 21;
constexpr int kHyourouBackKind = 11;
constexpr int kHyourouMouseRight = 2;
constexpr int kHyourouCitySelectKind = 7;
constexpr int kHyourouFoodRate = 2;
constexpr int kHyourouThirdSystemButton = 2;
constexpr float kHyourouTextSize = 20.0f;
constexpr int kHyourouCaptionStyle = 13;
constexpr int kHyourouValueStyle = 9;
constexpr int kHyourouNoAmountText = 943;
constexpr int kHyourouGoldCaption = 504;
constexpr int kHyourouFoodCaption = 564;
constexpr int kHyourouCityCaption = 540;
constexpr std::array<int, 4> kHyourouButtonKinds = {181, 182, 183, 181};
constexpr std::array<int, 4> kHyourouButtonX = {157, 337, 517, 697};
// Each column starts 20 to the left of its amount button (137 against 157, 317 against 337), so
// the two arrays have to move together.
constexpr std::array<int, 4> kHyourouRowX = {137, 317, 497, 677};

// The row order is fixed by HyourouDlgTraits: selling first, buying second. A dialog keeps a
// reference into this table, which works because the table has static lifetime.
const SHyourouDlgTraits kHyourouTraits[] = {
    {true, "CCmdHyourouBaikyakuDlgBase", 817, 790, 942, {11538, 11539, 11540}, 11536, 11537, 52},
    {false, "CCmdHyourouKounyuuDlgBase", 807, 787, 941, {11523, 11524, 11525}, 11521, 11522, 51},
};

// Built on first use and kept from then on; an empty function means that the real dialog runs.
HyourouDialogDouble& HyourouDouble() {
    static HyourouDialogDouble stand;
    return stand;
}

// Bounds a city's stock before it is shown or used in the sums: -5 counts as 0 and 1200000 as
// 1000000.
int HyourouStock(int value) { return std::clamp(value, 0, kHyourouStockMax); }

}  // namespace

const SHyourouDlgTraits& HyourouDlgTraits(bool selling) { return kHyourouTraits[selling ? 0 : 1]; }

// ---------------------------------------------------------------------------------------------
// The rate and the amount buttons

CHyourouInfoSouba::CHyourouInfoSouba() {
    for (CTextLabel& l : labels) {
        l.glyphSize = kHyourouTextSize;
        l.colourSlot = kHyourouValueStyle;
    }
    // Labels 0 and 2 get their fixed words here. Labels 1 and 3 carry the numbers and are filled
    // by SetSellRate or SetBuyRate.
    labels[0].colourSlot = kHyourouCaptionStyle;
    labels[0].SetText(GetSystemText(786));
    labels[2].SetText(GetSystemText(938));
}

// System texts 939 and 940 serve as printf formats, so neither may ask for more than the one
// integer passed. With a food of 2, label 1 gets text 940 filled with 2 and label 3 gets text 939
// filled with 1.
void CHyourouInfoSouba::SetSellRate(int food) {
    char first[16];
    char second[16];
    std::snprintf(first, sizeof first, GetSystemText(940), food);
    std::snprintf(second, sizeof second, GetSystemText(939), 1);
    labels[1].SetText(first);
    labels[3].SetText(second);
}

// Mirrors SetSellRate: the 1 goes in front and the food amount after it.
void CHyourouInfoSouba::SetBuyRate(int food) {
    char first[16];
    char second[16];
    std::snprintf(first, sizeof first, GetSystemText(939), 1);
    std::snprintf(second, sizeof second, GetSystemText(940), food);
    labels[1].SetText(first);
    labels[3].SetText(second);
}

void CHyourouInfoSouba::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    // Four boxes side by side: the caption, a side of the rate, the word between, the other side.
    constexpr int kBoxes[4][2] = {{0, 48}, {48, 52}, {100, 28}, {128, 52}};
    // The boxes adjoin without gaps and end at 128 + 52 = 180, the width Open gives this control.
    // The loop runs over the labels, so a fifth label would need a fifth box.
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i].Draw(labels[i].colourSlot, 0, at.x + kBoxes[i][0], at.y, kBoxes[i][1], height);
}

// Builds its text on each draw from amount and noAmount, so RefreshView has only those two fields
// to set. The image goes down first because the text lies on top of it.
void CHyourouButton::Draw() {
    if (!IsVisible()) return;
    DrawImage();
    const SViewPoint at = GetAbsolutePosition(*this);
    text.glyphSize = kHyourouTextSize;
    if (noAmount != 0) {
        text.SetText(GetSystemText(kHyourouNoAmountText));
        text.Draw(3, 0, at.x + 40, at.y + 56, width - 40, 20);
    } else {
        char value[16];
        std::snprintf(value, sizeof value, "%d", amount);
        text.SetText(value);
        text.Draw(6, 0, at.x + 75, at.y + 56, 70, 20);
    }
}

// ---------------------------------------------------------------------------------------------
// The dialog

CCmdHyourouTradeDlg::CCmdHyourouTradeDlg(bool selling) : traits(HyourouDlgTraits(selling)) {
    hideMainLayers = 1;
    cancelRequested = 0;
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->Caption().captionImage = traits.guideText;
}

// Covers a dialog that is destroyed while still open; after a normal Close the flag is already
// false and nothing is done twice.
CCmdHyourouTradeDlg::~CCmdHyourouTradeDlg() {
    if (open_) Close();
}

void CCmdHyourouTradeDlg::Open() {
    const SAnchor at = GetDialogAnchor(kHyourouDlgWidth, kHyourouDlgAnchorHeight);
    SetIdAndRect(traits.dialogId, SViewRect{at.x, at.y, kHyourouDlgWidth, kHyourouDlgHeight});
    SetActive(true);
    CCmdDlgBase::Open();
    open_ = true;

    cityButton.SetId(Id(1));
    cityButton.x = 156;
    cityButton.y = 16;
    cityButton.width = 90;
    cityButton.height = 28;
    cityButton.label.glyphSize = kHyourouTextSize;
    cityButton.label.anchor = 3;
    cityButton.SetText("");
    cityButton.SetClickHandler(this, &CCmdHyourouTradeDlg::OnCityButton);
    AddChild(&cityButton, layer);

    const int captionTexts[2] = {kHyourouCityCaption, traits.amountCaption};
    const int captionY[2] = {16, 122};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        captions[i].SetIdAndRect(-1, 34, captionY[i], 112, 28);
        // Captions, rows and the rate get a parent for their position but are not added as
        // children, so Draw has to paint them itself.
        captions[i].parent = this;
        captions[i].SetText(GetSystemText(captionTexts[i]));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CKoumokuParamString& row = rows[i];
        // Rows 0 and 1 are the city's present gold and food. From row 2 on they come in pairs,
        // food above gold, one pair for each amount button. Row 5, for example, is odd and so
        // gold, in column (5 - 2) / 2 = 1, at x 317 and y 252.
        const bool gold = i == 0 || (i >= 2 && i % 2 == 1);
        const int px = i == 0 ? 256 : i == 1 ? 396 : kHyourouRowX[(i - 2) / 2];
        const int py = i < 2 ? 20 : i % 2 == 0 ? 222 : 252;
        row.SetIdAndRect(-1, px, py, 120, 20);
        row.parent = this;
        row.SetItemTexts(GetSystemText(gold ? kHyourouGoldCaption : kHyourouFoodCaption), "");
        row.caption.colourSlot = kHyourouCaptionStyle;
        row.value.colourSlot = kHyourouValueStyle;
        row.caption.glyphSize = row.value.glyphSize = kHyourouTextSize;
    }
    rate.x = 536;
    rate.y = 20;
    rate.width = 180;
    rate.height = 20;
    rate.parent = this;
    freeText.glyphSize = kHyourouTextSize;
    freeText.SetText(GetSystemText(traits.freeText));

    amountGroup.SetId(Id(2));
    amountGroup.owner = this;
    // Emptied first, so that opening the same dialog again does not put the four buttons into the
    // group twice.
    amountGroup.members.clear();
    amountGroup.selected = nullptr;
    for (std::size_t i = 0; i < amountButtons.size(); ++i) {
        CHyourouButton& b = amountButtons[i];
        b.Setup(Id(3 + static_cast<int>(i)), kHyourouButtonKinds[i], kHyourouButtonX[i], 122, 1.0f);
        // The fourth button is the custom amount and has nothing to show until the player types a
        // number.
        b.noAmount = i == 3 ? 1 : 0;
        amountGroup.AddButton(&b, false);
    }
    amountGroup.SetClickHandler(this, &CCmdHyourouTradeDlg::OnAmount);
    amountGroup.AddToFrame();
    amountGroup.Select(nullptr);

    // Only mode 1 gets the other first button, kind 21. Mode 0, any further mode and a null
    // candidate all end up with kind 15.
    const bool own = candidate_ != nullptr && candidate_->mode == 0;
    const bool proposing = candidate_ != nullptr && candidate_->mode == 1;
    buttonSet.Setup(Id(7), own ? kHyourouOkKind : proposing ? kHyourouOkOwnKind : kHyourouOkKind, kHyourouBackKind,
                    289, 314);
    buttonSet.parent = this;
    buttonSet.layer = layer;
    for (CDlgButton& b : buttonSet.buttons) b.layer = layer;
    RegisterDialogButtons(buttonSet);
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->SystemButtons().SetEnabled(true);
        // The caption's third system button is offered while the trade is open.
        CCmnControl& third = manager->SystemButtons().buttons[kHyourouThirdSystemButton];
        third.SetEnabled(true);
        third.SetVisible(true);
    }
    // Comes last because it writes into the controls set up above; with no candidate, or at step
    // 0, it hides the dialog instead.
    RefreshView();
}

// Takes back the registrations made in Open. They refer to members of this object, so they must be
// gone before it is destroyed.
void CCmdHyourouTradeDlg::DetachControls() {
    amountGroup.RemoveFromFrame();
    UnregisterDialogButtons(buttonSet);
    RemoveChild(&cityButton);
}

void CCmdHyourouTradeDlg::Close() {
    if (!open_) return;
    open_ = false;
    DetachControls();
    CCmdDlgBase::Close();
}

// A right click only raises a flag when the second button is a back button. RunLoop acts on the
// flag, since going back may start a whole city choice of its own.
void CCmdHyourouTradeDlg::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse != nullptr && mouse->IsClick(kHyourouMouseRight) && buttonSet.buttons[1].imageKind == kHyourouBackKind) {
        PlaySystemSe2();
        backRequested_ = true;
    }
}

void CCmdHyourouTradeDlg::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                  {static_cast<float>(kHyourouDlgWidth), static_cast<float>(kHyourouDlgHeight)}, true);
    QueueControlPrims(&back);
    for (auto& c : captions) c.Draw();
    for (auto& r : rows) r.Draw();
    rate.Draw();
    freeText.Draw(kHyourouValueStyle, 0, at.x + 57, at.y + 222, 80, 20);
}

// A negative message clears the caption, and so does a message without text. The call is recorded
// only when the number differs from the last one, so repeated refreshes do not fill the log.
void CCmdHyourouTradeDlg::ShowCaption(int message) {
    const char* text = message >= 0 ? GetMessage(static_cast<std::uint32_t>(message)) : "";
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        (void)CopyBig5Text(manager->Caption().caption, sizeof manager->Caption().caption, text != nullptr ? text : "", kFilterCaptionLength);
    }
    if (message != caption_) RecordCall(std::string("HyourouDlg caption ") + std::to_string(message));
    caption_ = message;
}

void CCmdHyourouTradeDlg::UpdateGuide() {
    if (candidate_ == nullptr) return;
    if (candidate_->step == 1) ShowCaption(traits.captions[0]);
    else if (candidate_->step == 2) ShowCaption(candidate_->mode == 1 ? traits.captions[1] : traits.captions[2]);
    else ShowCaption(-1);
}

void CCmdHyourouTradeDlg::Refresh() {
    if (candidate_ == nullptr) return;
    if (traits.selling) candidate_->RefreshBaikyaku();
    else candidate_->RefreshKounyuu();
}

// Rebuilds the view from the candidate alone and can be called at any time. At step 0 it returns
// early, leaving caption and texts as they were on a hidden dialog.
void CCmdHyourouTradeDlg::RefreshView() {
    if (candidate_ == nullptr || candidate_->step == 0) {
        SetVisible(false);
        return;
    }
    SetVisible(true);
    UpdateGuide();
    const CCity* city = FindCity(candidate_->cityId);
    cityButton.SetText(city != nullptr ? city->GetName() : "");
    cityButton.SetEnabled(candidate_->cityCount > 1);
    const int gold = city != nullptr ? HyourouStock(city->kin) : 0;
    const int food = city != nullptr ? HyourouStock(city->hyourou) : 0;
    // Formats into a buffer owned by the dialog, one for each row, so the text handed to the row
    // stays in place after this call. Sixteen bytes are enough for any 32-bit integer.
    const auto setRow = [this](std::size_t row, bool shown, int value) {
        std::snprintf(rowTexts_[row].data(), rowTexts_[row].size(), "%d", value);
        rows[row].SetItemText(1, shown ? rowTexts_[row].data() : "");
    };
    setRow(0, true, gold);
    setRow(1, true, food);
    if (traits.selling) rate.SetSellRate(kHyourouFoodRate);
    else rate.SetBuyRate(kHyourouFoodRate);
    for (std::size_t i = 0; i < amountButtons.size(); ++i) {
        const int d = candidate_->amounts[i];
        // The presets always show their result; the custom column stays blank while its amount is
        // 0.
        const bool shown = i < 3 || d != 0;
        // The amount d counts food, and the gold is half of it. Selling 1000 from 5000 food and
        // 300 gold shows 4000 and 800. The literal 2 has to agree with kHyourouFoodRate, which
        // feeds only the rate text.
        const int foodAfter = traits.selling ? food - d : food + d;
        const int goldAfter = traits.selling ? gold + d / 2 : gold - d / 2;
        setRow(2 + 2 * i, shown, foodAfter);
        setRow(3 + 2 * i, shown, goldAfter);
        amountButtons[i].amount = d;
        if (i == 3) amountButtons[i].noAmount = d == 0 ? 1 : 0;
    }
    buttonSet.buttons[0].SetEnabled(candidate_->step == 2);
}

// Picking the same city again keeps the step and the chosen amount. Another city returns to step 1
// and drops both, because an amount chosen against one city's stock means nothing for the next.
void CCmdHyourouTradeDlg::SetCandidateCity(int city) {
    if (candidate_ == nullptr) return;
    const bool other = city != candidate_->cityId;
    if (candidate_->step == 0 || other) candidate_->step = 1;
    candidate_->cityId = city;
    if (other) {
        amountGroup.Select(nullptr);
        // Choices 0 to 3 are the amount buttons; 4 lies past them and stands for no choice.
        candidate_->choice = 4;
        candidate_->amounts[3] = 0;
    }
    // The candidate is refreshed before the view, which reads its amounts.
    Refresh();
    RefreshView();
}

// Takes the step to return to if the player backs out. 0 means that no city was chosen yet, so the
// selection starts without a current city and backing out leaves the step at 0.
void CCmdHyourouTradeDlg::ChooseCity(int previousStep) {
    if (candidate_ == nullptr) return;
    const std::vector<CCity*> cities = candidate_->cityList.ToVector();
    ShowCaption(traits.cityChoiceCaption);
    const int picked = RunOrderCityChoice(cities, previousStep != 0 ? candidate_->cityId : -1, kHyourouCitySelectKind, -1,
                                          traits.cityChoiceCaption);
    if (picked >= 0 && picked < CCity::kCount) {
        // The city button passes the current step, so the first test holds and any pick goes
        // through SetCandidateCity. RunLoop sets the step to 0 beforehand; picking the same city
        // then just restores the saved step.
        if (previousStep == candidate_->step || picked != candidate_->cityId) SetCandidateCity(picked);
        else candidate_->step = previousStep;
    } else if (previousStep != 0) {
        candidate_->step = previousStep;
    }
    RefreshView();
}

void CCmdHyourouTradeDlg::OnCityButton() {
    if (candidate_ != nullptr) ChooseCity(candidate_->step);
}

void CCmdHyourouTradeDlg::OnAmount() {
    if (candidate_ == nullptr) return;
    // The clicked button is found by its address. A cleared selection matches none, and the
    // candidate stays untouched.
    const CCmnControl* clicked = amountGroup.selected;
    int index = -1;
    for (std::size_t i = 0; i < amountButtons.size(); ++i)
        if (clicked == &amountButtons[i]) index = static_cast<int>(i);
    if (index < 0) return;
    if (index < 3) {
        candidate_->choice = index;
    } else {
        const SViewRect set = buttonSet.GetAbsoluteRect();
        const std::int32_t position[2] = {set.x + set.width, set.y};
        bool cancelled = false;
        const std::uint32_t value =
            RunNumberInput(2, static_cast<std::uint32_t>(std::max(candidate_->maximum, 0)),
                           static_cast<std::uint32_t>(std::max(candidate_->amounts[3], 0)), position, &cancelled);
        if (cancelled) {
            // The click has already moved the selection to the custom button, so a cancelled input
            // puts it back on the earlier choice, or on none if that was 4.
            amountGroup.Select(candidate_->choice <= 3 ? &amountButtons[static_cast<std::size_t>(candidate_->choice)]
                                                       : nullptr);
        } else {
            // The limit is applied while the value is still unsigned, so the conversion to int
            // cannot overflow.
            const int entered = static_cast<int>(std::min<std::uint32_t>(value, kHyourouStockMax));
            candidate_->choice = 3;
            // Odd entries go up to the next even number, so that halving gives whole gold: 501
            // becomes 502, worth 251.
            candidate_->amounts[3] = entered + entered % 2;
        }
    }
    // After a cancelled input with nothing chosen before, choice is still 4 and the step does not
    // advance.
    if (candidate_->choice >= 0 && candidate_->choice <= 3) {
        candidate_->step = 2;
        RefreshView();
    }
}

bool CCmdHyourouTradeDlg::RunLoop() {
    if (candidate_ == nullptr) return false;
    if (candidate_->step == 0) ChooseCity(0);
    // The player backed out of the first city choice, so the dialog ends without entering its
    // loop.
    if (candidate_->step == 0) return false;
    CWindowLayerSet& layers = GetWindowLayers();
    int result = -1;
    while (result < 0) {
        layers.UpdateMouse();
        const CCmnControl* activated = layers.activated;
        const int decided = activated != nullptr ? activated->GetId() : -1;
        // Explains the OK button while no amount is chosen, which is when RefreshView keeps it
        // disabled.
        if (layers.GetHoveredControlId() == Id(8) && candidate_->choice > 3 && candidate_->mode <= 1)
            SetFrameHintText(GetMessage(static_cast<std::uint32_t>(traits.okHint)));
        if (decided == Id(8)) result = 1;
        else if (decided == Id(9)) result = 0;
        if (backRequested_) {
            backRequested_ = false;
            // With fewer than two cities there is no choice to go back to, so back leaves the
            // dialog.
            if (candidate_->cityCount < 2) {
                result = 0;
            } else {
                // The step is saved and zeroed so that ChooseCity can tell this call from a click
                // on the city button; cancelling the selection brings the saved step back.
                const int saved = candidate_->step;
                candidate_->step = 0;
                ChooseCity(saved);
                if (candidate_->step == 0) result = 0;
            }
        }
        // Frames run only while nothing is decided, and a nonzero result from RunFrame ends the
        // dialog as a cancel.
        if (result < 0 && RunFrame() != 0) result = 0;
    }
    Refresh();
    return result == 1;
}

bool RunHyourouTradeDialog(CCmdHyourouParam& candidate, bool selling) {
    const SHyourouDlgTraits& t = HyourouDlgTraits(selling);
    // Recorded before the double is looked up, so the log shows the same entry whichever of them
    // answers.
    RecordCall(std::string("Dialog ").append(t.name));
    if (HyourouDouble()) return HyourouDouble()(selling, candidate);
    return selling ? RunCandidateDialog<CCmdHyourouBaikyakuDlgBase>(candidate)
                   : RunCandidateDialog<CCmdHyourouKounyuuDlgBase>(candidate);
}

void InstallHyourouDialogDouble(HyourouDialogDouble stand) { HyourouDouble() = std::move(stand); }
