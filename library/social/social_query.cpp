/*
 * Runs the search window and the display options of the relationship screen, along with the
 * three-way selector both contain. The search window edits its own copies and writes them to the
 * shared screen state on OK, while the display options write to that state at each click and
 * restore a backup on cancel. Both report OK through the third handler and cancel through extra
 * handler 0, which the opening code connects. Open must come before the Load methods, since it
 * builds and resets the controls they fill.
 */
#include "library/social/social_query.h"

#include <cstddef>

#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/skill.h"
#include "library/social/social_state.h"
#include "lists/city_list.h"
#include "lists/force_list.h"
#include "lists/master_lists.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window_layers.h"

namespace {

// A selector takes over its owner's layer only if that lies between 0 and this number.
constexpr int kSocialQueryHighestSharedLayer = 18;
constexpr int kSocialQueryLayer = 11;
constexpr int kSocialQueryWidth = 306;
constexpr int kSocialQueryHeight = 234;
constexpr int kSocialQueryButtonY = 200;
constexpr int kSocialQueryFooterY = 192;
constexpr int kSocialQuerySelectorId = 2874;
constexpr int kSocialQueryFirstCheckId = 2866;
// The search filter keeps the selector's choice in bits 0 to 2, so the check boxes start at bit 3.
constexpr int kSocialQueryFirstBit = 3;
constexpr float kSocialQueryTextSize = 20.0f;
constexpr std::array<int, 3> kSocialQueryButtonTexts{29, 3, 6};
constexpr std::array<int, kSocialQueryCheckCount> kSocialQueryCheckTexts{1395, 1497, 1498, 1499,
                                                                          1500, 1501, 1502, 1503};
// The first row labels the selector of the display options, the second that of the search window.
constexpr std::array<std::array<int, 3>, 2> kThreeButtonTexts{{{710, 77, 873}, {33, 1572, 1573}}};
constexpr int kThreeButtonWidth = 96;
constexpr int kThreeButtonHeight = 32;
constexpr float kThreeButtonTextSize = 20.0f;
constexpr int kThreeButtonTextAnchor = 3;
constexpr int kSocialQueryTextAnchor = 4;

// A function installed here replaces the matching modal list; an empty entry leaves the list in
// use.
SSocialQueryPickers g_socialQueryPickers;

template <class List, class Record>
std::vector<const Record*> SocialQueryRunPicker(List& list, const std::vector<Record*>& candidates,
                                               const std::vector<const Record*>& picked) {
    // Builds the rows to tick by comparing addresses. A picked record that is no longer among the
    // candidates drops out, and the ticks follow the candidates' order.
    std::vector<Record*> marks;
    for (Record* record : candidates)
        for (const Record* p : picked)
            if (p == record) marks.push_back(record);
    list.Open();
    list.SetRows(candidates);
    list.SetMode(kIchiranModeCheck);
    list.SetTabs();
    list.RefreshLines();
    list.SetCheckedRows(marks);
    list.SetVisible(true);
    (void)list.RunModal(true, true);
    // The list is a local variable of the calling picker, so the window layers must let go of it
    // before it is destroyed.
    GetWindowLayers().RemoveView(&list);
    list.Close();
    // Copies the pointers out while the list still exists. The outcome of the modal run is not
    // looked at: whatever the list holds as checked is the new choice.
    return std::vector<const Record*>(list.checkedRecords.begin(), list.checkedRecords.end());
}

std::vector<const CForce*> SocialQueryPickForces(const std::vector<const CForce*>& picked) {
    // An installed picker answers straight away and no list window is made.
    if (g_socialQueryPickers.forces != nullptr) return g_socialQueryPickers.forces(picked);
    CIchiranForceList list;
    // The search window stands over the relationship screen: no choice on the map.
    list.mapPickEnabled = false;
    list.mapFirst = false;
    return SocialQueryRunPicker(list, ListSocialQueryForces(), picked);
}

std::vector<const CCity*> SocialQueryPickCities(const std::vector<const CCity*>& picked) {
    if (g_socialQueryPickers.cities != nullptr) return g_socialQueryPickers.cities(picked);
    CIchiranCityList list;
    list.mapPickEnabled = false;
    list.mapFirst = false;
    return SocialQueryRunPicker(list, ListSocialQueryCities(), picked);
}

std::vector<const CSkill*> SocialQueryPickSkills(const std::vector<const CSkill*>& picked) {
    if (g_socialQueryPickers.skills != nullptr) return g_socialQueryPickers.skills(picked);
    CIchiranSkillList list;
    return SocialQueryRunPicker(list, ListSocialQuerySkills(), picked);
}

// Gives a control its id and rectangle; the x and y values are meant relative to the panel, as in
// the rows and columns below.
void SocialQueryPlace(CCmnControl& control, int id, const SViewRect& rect) {
    control.SetId(id);
    control.x = rect.x;
    control.y = rect.y;
    control.width = rect.width;
    control.height = rect.height;
}

template <class Button>
void SocialQueryPlaceButton(Button& button, CCmnWindow& window, int id, const SViewRect& rect, int text) {
    // The id and rectangle are set before the button joins the window. The child takes the
    // window's layer as it is now, so the window must have its own layer by this time.
    SocialQueryPlace(button, id, rect);
    button.SetText(GetSystemText(text));
    button.label.glyphSize = kSocialQueryTextSize;
    button.label.anchor = kSocialQueryTextAnchor;
    button.SetVisible(true);
    button.SetEnabled(true);
    window.AddChild(&button, window.layer);
}

// The panel's back and its footer line above the buttons, queued together.
void SocialQueryDrawPanel(const CCmnWindow& window, SWinBack9& back, CPrimStretch3& footer, int footerY) {
    const float left = static_cast<float>(window.x);
    const float top = static_cast<float>(window.y);
    SetCommonWinBack(&back, {left, top}, {static_cast<float>(window.width), static_cast<float>(window.height)}, true);
    // The footer is inset by 4 on both sides: 306 - 2 * 4 = 298. A change of the panel width has
    // to be carried over here.
    SetPanelFrame(&footer, {left + 4.0f, top + static_cast<float>(footerY)}, 298.0f);
    // The size covers the whole struct, so the nine-part back is queued as one block that begins
    // at its glass member.
    QueueControlPrims(&back.glass, sizeof back);
    QueueControlPrims(&footer);
}

// The panel's boxes and buttons leave the frame with its selector.
template <std::size_t N>
void SocialQueryClosePanel(CCmnWindow& window, std::array<CCheckButton, N>& checks, std::array<CStringButton, 3>& buttons,
                           CThreeButton& selector) {
    // Undoes what the place helpers added. The panels open again and again with the same control
    // objects, so without this the next Open would add them a second time.
    for (CCheckButton& check : checks) window.RemoveChild(&check);
    for (CStringButton& button : buttons) window.RemoveChild(&button);
    selector.RemoveFromFrame();
    selector.Close();
}

// The three buttons of a panel's foot: reset, OK and cancel, left to right.
template <class Owner>
void SocialQueryPlaceFoot(Owner& window, std::array<CStringButton, 3>& buttons, int y, const std::array<int, 3>& texts,
                          void (Owner::*handler)()) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The buttons stand at x 8, 108 and 208, each 90 wide, which leaves gaps of 10. Their ids
        // count up from kSocialPanelResetId.
        const int x = 8 + 100 * static_cast<int>(i);
        SocialQueryPlaceButton(buttons[i], window, kSocialPanelResetId + static_cast<int>(i), SViewRect{x, y, 90, 28},
                               texts[i]);
        // One handler serves all three; it tells them apart by the address of the activated
        // control.
        buttons[i].SetClickHandler(&window, handler);
    }
}

// A check box of a panel in its two columns of rows 36 apart.
void SocialQueryPlaceCheck(CCheckButton& check, CCmnWindow& window, int id, int index, int text) {
    check.SetToggle(true);
    // Even indices go left, odd ones right. Index 5 is in the right column of the third row: x
    // 158, y 44 + 36 * 2 = 116.
    SocialQueryPlaceButton(check, window, id, SViewRect{index % 2 == 0 ? 8 : 158, 44 + 36 * (index / 2), 140, 32}, text);
}

// The panel's selector at its top left, labelled and shown.
void SocialQueryPlaceSelector(CThreeButton& selector, CCmnWindow& window, int id, int textMode) {
    // Create comes first because it sets the owner and the layer, and the layer is needed when the
    // selector is made a child. The buttons must be in their group before the texts are set and
    // shown.
    selector.Create(id, 8, 4, kThreeButtonWidth, kThreeButtonHeight, &window);
    window.AddChild(&selector, window.layer);
    selector.BuildThreeWayButtons();
    selector.SetThreeWayTexts(textMode);
    selector.SetVisible(true);
    selector.SetEnabled(true);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The three joined buttons

void CThreeButton::Create(int windowId, int px, int py, int w, int h, CCmnWindow* ownerWindow) {
    SetIdAndRect(windowId, SViewRect{px, py, w, h});
    owner = ownerWindow;
    // Without an owner, or with an owner's layer outside the range, the selector keeps the layer
    // it has.
    if (ownerWindow != nullptr && ownerWindow->layer >= 0 && ownerWindow->layer <= kSocialQueryHighestSharedLayer)
        layer = ownerWindow->layer;
}

// The three buttons are held through the group and are not reached by the base call, so the
// setting is passed on to each of them. SetEnabled does the same.
void CThreeButton::SetVisible(bool on) {
    CCmnWindow::SetVisible(on);
    for (CStringButtonBase* button : buttons) button->SetVisible(on);
}

void CThreeButton::SetEnabled(bool on) {
    CCmnWindow::SetEnabled(on);
    for (CStringButtonBase* button : buttons) button->SetEnabled(on);
}

void CThreeButton::BuildThreeWayButtons() {
    // The selector is built again at each opening of its panel, so the members of the last time
    // are dropped first and no button is listed twice.
    group.members.clear();
    group.selected = nullptr;
    group.owner = this;
    group.SetId(kThreeButtonGroupId);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        CStringButtonBase& button = *buttons[i];
        const int at = static_cast<int>(i);
        // The buttons join without a gap, at x 0, 96 and 192 inside the selector.
        SocialQueryPlace(button, kThreeButtonFirstId + at,
                         SViewRect{kThreeButtonWidth * at, 0, kThreeButtonWidth, kThreeButtonHeight});
        button.label.glyphSize = kThreeButtonTextSize;
        button.label.anchor = kThreeButtonTextAnchor;
        group.AddButton(&button, false);
    }
    group.SetClickHandler(this, &CThreeButton::OnSwitchChange);
    // Starts with no button chosen. The panel picks one afterwards through SelectIndex.
    group.Select(nullptr);
    group.AddToFrame();
}

void CThreeButton::SetThreeWayTexts(int textMode) {
    // Mode 0 takes the first row of texts and any other value the second, so the index cannot
    // leave the table.
    const auto& texts = kThreeButtonTexts[textMode == 0 ? 0 : 1];
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->SetVisible(true);
        buttons[i]->SetEnabled(true);
        buttons[i]->SetText(GetSystemText(texts[i]));
    }
}

// Sets the choice from code. An index outside 0 to 2 clears the group, and selected then holds 3,
// meaning that nothing is chosen.
void CThreeButton::SelectIndex(int index) {
    const bool valid = index >= 0 && index < 3;
    group.Select(valid ? buttons[static_cast<std::size_t>(index)] : nullptr);
    selected = valid ? index : 3;
}

void CThreeButton::OnSwitchChange() {
    // Starts from "nothing chosen" and takes an index only if the group's selected button is also
    // pressed. Switching the active button off therefore leaves 3, and the handler is told of that
    // as well, so handlers must expect it.
    selected = 3;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (group.selected == buttons[i] && buttons[i]->IsPressed()) selected = static_cast<int>(i);
    changeHandler();
}

void CThreeButton::RemoveFromFrame() {
    // The group was added to the frame separately from the selector's own view, so both have to be
    // taken out.
    group.RemoveFromFrame();
    GetWindowLayers().RemoveView(this);
}

// Finds the button under the pointer by its id alone, so it works for the selector of either
// panel. No hovered control, or one with another id, gives -1.
int GetFocusedThreeWayIndex() {
    const CCmnControl* focus = GetWindowLayers().hovered;
    if (focus == nullptr) return -1;
    const int index = focus->GetId() - kThreeButtonFirstId;
    return index >= 0 && index < 3 ? index : -1;
}

// ---------------------------------------------------------------------------------------------
// The search window

CCheckButton* CSocialQueryBase::CheckOfBit(int bit) {
    // Bit 3 belongs to box 0 and bit 5 to box 2. Bits outside the boxes' range give null, which
    // the loops in this class avoid by staying within it.
    const int index = bit - kSocialQueryFirstBit;
    if (index < 0 || index >= kSocialQueryCheckCount) return nullptr;
    return &checks[static_cast<std::size_t>(index)];
}

void CSocialQueryBase::Open() {
    // A second Open without a Close first takes the old controls out, so they are not added twice.
    if (opened_) Close();
    // The layer has to be known before the controls are placed, because the children are added on
    // the window's layer.
    layer = kSocialQueryLayer;
    const SAnchor at = GetSocialQueryWinAnchor();
    SetIdAndRect(kSocialQueryId, SViewRect{at.x, at.y, kSocialQueryWidth, kSocialQueryHeight});
    CCmnWindow::Open();
    SocialQueryPlaceFoot(*this, buttons, kSocialQueryButtonY, kSocialQueryButtonTexts, &CSocialQueryBase::OnQueryButton);
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const int index = static_cast<int>(i);
        SocialQueryPlaceCheck(checks[i], *this, kSocialQueryFirstCheckId + index, index, kSocialQueryCheckTexts[i]);
        // Open shows an empty search. LoadSearchToQuery fills in the stored one afterwards.
        checks[i].SetPressed(false);
        checks[i].SetClickHandler(this, &CSocialQueryBase::OnQueryCheck);
    }
    SocialQueryPlaceSelector(selector, *this, kSocialQuerySelectorId, 1);
    selector.SetChangeHandler(this, &CSocialQueryBase::OnQueryCheck);
    selector.SelectIndex(0);
    opened_ = true;
}

void CSocialQueryBase::Close() {
    // The flag makes Close harmless on a window that was not opened: the controls are removed only
    // if Open placed them.
    if (opened_) SocialQueryClosePanel(*this, checks, buttons, selector);
    opened_ = false;
    CCmnWindow::Close();
}

void CSocialQueryBase::Draw() {
    if (IsVisible()) SocialQueryDrawPanel(*this, back, footer, kSocialQueryFooterY);
}

// Fills the window from the stored search. The picked lists are working copies, so choices made in
// the window reach the state only through OK.
void CSocialQueryBase::LoadSearchToQuery() {
    SocialScreenState& s = SocialState();
    for (int bit = kSocialQueryFirstBit; bit < kSocialQueryFirstBit + kSocialQueryCheckCount; ++bit)
        CheckOfBit(bit)->SetPressed((s.searchFilter & (1u << bit)) != 0);
    pickedForces = s.searchForces;
    pickedCities = s.searchCities;
    pickedSkills = s.searchSkills;
    // The three knowledge bits exclude one another. If several are set, known wins over unknown
    // and unknown over all, and the stored filter is cut down to the winner. With none set, the
    // selector and the filter stay as they are.
    const std::uint16_t knowledge = kSocSearchAll | kSocSearchKnown | kSocSearchUnknown;
    if ((s.searchFilter & kSocSearchKnown) != 0) {
        selector.SelectIndex(1);
        s.searchFilter = static_cast<std::uint16_t>((s.searchFilter & ~knowledge) | kSocSearchKnown);
    } else if ((s.searchFilter & kSocSearchUnknown) != 0) {
        selector.SelectIndex(2);
        s.searchFilter = static_cast<std::uint16_t>((s.searchFilter & ~knowledge) | kSocSearchUnknown);
    } else if ((s.searchFilter & kSocSearchAll) != 0) {
        selector.SelectIndex(0);
        s.searchFilter = static_cast<std::uint16_t>((s.searchFilter & ~knowledge) | kSocSearchAll);
    }
}

void CSocialQueryBase::OnQueryButton() {
    // The pressed control is noted before the focus is cleared, because the tests below depend on
    // it.
    const CCmnControl* pressed = GetWindowLayers().activated;
    GetWindowLayers().ClearFocus();
    // Reset empties the window alone. The stored search remains until OK is pressed, so a cancel
    // after a reset still keeps it.
    if (pressed == &buttons[0]) {
        for (CCheckButton& check : checks) check.SetPressed(false);
        selector.SelectIndex(0);
        pickedForces.clear();
        pickedCities.clear();
        pickedSkills.clear();
    } else if (pressed == &buttons[1]) {
        SocialScreenState& s = SocialState();
        std::uint16_t filter = 0;
        for (int bit = kSocialQueryFirstBit; bit < kSocialQueryFirstBit + kSocialQueryCheckCount; ++bit)
            if (CheckOfBit(bit)->IsPressed()) filter = static_cast<std::uint16_t>(filter | (1u << bit));
        // A selector with nothing chosen holds 3 and counts as button 0, so the filter gets
        // exactly one knowledge bit.
        const int choice = selector.selected >= 0 && selector.selected < 3 ? selector.selected : 0;
        // The choice becomes bit 0, 1 or 2. Box 2 ticked with selector button 1 gives 1 << 5 | 1
        // << 1 = 34.
        filter = static_cast<std::uint16_t>(filter | (1u << choice));
        s.searchFilter = filter;
        // The old lists go first, and a list is copied only if its bit is set. Picks whose box is
        // not ticked are thus left out of the search.
        s.searchForces.clear();
        s.searchCities.clear();
        s.searchSkills.clear();
        if ((filter & kSocSearchForceList) != 0) s.searchForces = pickedForces;
        if ((filter & kSocSearchCityList) != 0) s.searchCities = pickedCities;
        if ((filter & kSocSearchSkillList) != 0) s.searchSkills = pickedSkills;
        // Called last, so that the screen's handler finds the filter and the lists complete.
        ThirdAction();
    } else if (pressed == &buttons[2]) {
        CallExtraHandler(0);
    }
}

void CSocialQueryBase::OnQueryCheck() {
    // Also serves the selector's changes. Only the boxes of bits 5, 6 and 7 open a list, each
    // starting from the earlier picks.
    const CCmnControl* clicked = GetWindowLayers().activated;
    bool any = false;
    if (clicked == CheckOfBit(5)) {
        pickedForces = SocialQueryPickForces(pickedForces);
        any = !pickedForces.empty();
    } else if (clicked == CheckOfBit(6)) {
        pickedCities = SocialQueryPickCities(pickedCities);
        any = !pickedCities.empty();
    } else if (clicked == CheckOfBit(7)) {
        pickedSkills = SocialQueryPickSkills(pickedSkills);
        any = !pickedSkills.empty();
    } else {
        // The other boxes and the selector need no work here; OnQueryButton reads them when OK is
        // pressed.
        return;
    }
    // The box says whether anything is picked, whatever the click made of it.
    const_cast<CCmnControl*>(clicked)->SetPressed(any);
}

// ---------------------------------------------------------------------------------------------
// The pickers' candidates

std::vector<CForce*> ListSocialQueryForces() {
    std::vector<CForce*> out;
    for (CForce& force : GetGameData().forces) {
        // A force is offered only if its ruler's id lies in the officer range of this screen.
        const int ruler = force.GetRulerId();
        if (ruler >= 0 && ruler < kSocialOfficerCount) out.push_back(&force);
    }
    return out;
}

std::vector<CCity*> ListSocialQueryCities() {
    std::vector<CCity*> out;
    // Every city is offered, in the order of the game's table.
    for (CCity& city : GetGameData().cities) out.push_back(&city);
    return out;
}

std::vector<CSkill*> ListSocialQuerySkills() {
    std::vector<CSkill*> out;
    for (CSkill& skill : GetGameData().skills)
        if (skill.id < CSkill::kCount) out.push_back(&skill);
    return out;
}

// The given set is copied, so the caller's struct need not outlive the call. Null puts the modal
// lists back.
void InstallSocialQueryPickers(const SSocialQueryPickers* pickers) {
    g_socialQueryPickers = pickers != nullptr ? *pickers : SSocialQueryPickers{};
}

// ---------------------------------------------------------------------------------------------
// The display options

namespace {

constexpr int kSocialDispHeight = 162;
// The panel starts 72 below the search window's top and is 162 high. Since 72 + 162 = 234, the
// search window's height, both end at the same bottom edge.
constexpr int kSocialDispDown = 72;
constexpr int kSocialDispButtonY = 128;
constexpr int kSocialDispFooterY = 120;
// These ids overlap those of the search window's boxes. The click handlers compare addresses and
// not ids, so the two panels do not get mixed up.
constexpr int kSocialDispSelectorId = 2866;
constexpr int kSocialDispFirstCheckId = 2867;
constexpr std::array<int, 3> kSocialDispButtonTexts{29, 76, 6};
constexpr std::array<int, kSocialDispCheckCount> kSocialDispCheckTexts{80, 1392, 1393, 1394};

// The selector's button for the kinds found: kind 1 before kind 2, the other flag cleared.
int SocialDispKindIndex(SocialScreenState& s) {
    // Kind 1 wins if both flags are set, and kind 2 is cleared in the state, so the selector and
    // the state agree afterwards.
    if (s.displayKind1 != 0) {
        s.displayKind2 = 0;
        return 1;
    }
    if (s.displayKind2 != 0) return 2;
    return 0;
}

}  // namespace

void CSocialDisp::Open() {
    // As in the search window, an open panel is taken down first so that no control is added
    // twice.
    if (opened_) Close();
    layer = kSocialQueryLayer;
    const SAnchor at = GetSocialQueryWinAnchor();
    SetIdAndRect(kSocialDispId, SViewRect{at.x, at.y + kSocialDispDown, kSocialQueryWidth, kSocialDispHeight});
    CCmnWindow::Open();
    SocialQueryPlaceFoot(*this, buttons, kSocialDispButtonY, kSocialDispButtonTexts, &CSocialDisp::OnDisplayButton);
    SocialScreenState& s = SocialState();
    SocialQueryPlaceSelector(selector, *this, kSocialDispSelectorId, 0);
    selector.SetChangeHandler(this, &CSocialDisp::OnDisplayCheck);
    selector.SelectIndex(SocialDispKindIndex(s));
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const int index = static_cast<int>(i);
        SocialQueryPlaceCheck(checks[i], *this, kSocialDispFirstCheckId + index, index, kSocialDispCheckTexts[i]);
        // The boxes and the selector show the current state from the start. LoadDisplayToOptions
        // repeats this and adds the backup, so it is also the call to use when the panel is shown
        // again without a new Open.
        checks[i].SetPressed(s.displaySwitch[i] != 0);
        checks[i].SetClickHandler(this, &CSocialDisp::OnDisplayCheck);
    }
    opened_ = true;
}

void CSocialDisp::Close() {
    if (opened_) SocialQueryClosePanel(*this, checks, buttons, selector);
    opened_ = false;
    CCmnWindow::Close();
}

void CSocialDisp::Update() {
    const SocialScreenState& s = SocialState();
    // The first box can be used only while browsing, and this is brought up to date at each Update
    // because Open enables all the boxes.
    checks[0].SetEnabled(s.listMode == 0 && s.debateMode == 0);
}

void CSocialDisp::Draw() {
    if (IsVisible()) SocialQueryDrawPanel(*this, back, footer, kSocialDispFooterY);
}

void CSocialDisp::LoadDisplayToOptions() {
    SocialScreenState& s = SocialState();
    // The backup is taken before SocialDispKindIndex may clear kind 2, so cancel brings back the
    // values as they were found.
    backupKind1 = s.displayKind1;
    backupKind2 = s.displayKind2;
    backupSwitch = s.displaySwitch;
    for (std::size_t i = 0; i < checks.size(); ++i) checks[i].SetPressed(s.displaySwitch[i] != 0);
    selector.SelectIndex(SocialDispKindIndex(s));
}

void CSocialDisp::OnDisplayButton() {
    const CCmnControl* pressed = GetWindowLayers().activated;
    GetWindowLayers().ClearFocus();
    SocialScreenState& s = SocialState();
    if (pressed == &buttons[0]) {
        for (CCheckButton& check : checks) check.SetPressed(false);
        selector.SelectIndex(0);
        // Unlike the search window's reset, this one writes to the shared state at once. Only
        // cancel can still bring the old values back.
        s.displayKind1 = 0;
        s.displayKind2 = 0;
        s.displaySwitch = {};
    } else if (pressed == &buttons[1]) {
        // There is nothing to copy on OK, since the clicks have already changed the state.
        ThirdAction();
    } else if (pressed == &buttons[2]) {
        // The state is restored before the handler runs, so the screen continues with the earlier
        // options. The boxes are not touched and show them again after the next
        // LoadDisplayToOptions.
        s.displayKind1 = backupKind1;
        s.displayKind2 = backupKind2;
        s.displaySwitch = backupSwitch;
        CallExtraHandler(0);
    }
}

void CSocialDisp::OnDisplayCheck() {
    SocialScreenState& s = SocialState();
    const CCmnControl* clicked = GetWindowLayers().activated;
    for (const CCheckButton& check : checks) {
        if (clicked != &check) continue;
        // A click on one box rewrites all the switches from the boxes, so the state matches what
        // the panel shows.
        for (std::size_t i = 0; i < checks.size(); ++i) s.displaySwitch[i] = checks[i].IsPressed() ? 1 : 0;
        return;
    }
    // The selector's change: the button just chosen.
    if (selector.selected < 0 || selector.selected > 2) return;
    // At most one kind is set: button 0 clears both, button 1 sets kind 1 and button 2 sets kind
    // 2. With nothing chosen the function has already returned, and the kinds stay as they were.
    s.displayKind1 = selector.selected == 1 ? 1 : 0;
    s.displayKind2 = selector.selected == 2 ? 1 : 0;
}

CSocialDisp& GetSocialDisp() {
    // One instance, built on the first call. It is the plain class, without the sliding wrapper
    // that the search window gets below.
    static CSocialDisp disp;
    return disp;
}

CSocialQueryBase& GetSocialQuery() {
    // It slides in from the left with the screen's layer.
    static CCmnAnimeWindowLeft<CSocialQueryBase> query;
    return query;
}
