/*
 * Turns a city's or a force's present figures into rows of text buttons that show which choices
 * are open, and passes each click on to the owning dialog. Setup runs from Create through
 * SetupControl to SetCity or SetTarget, which label and enable the buttons; LayoutButtons then
 * gives them ids and places and ties the radio group to OnSwitch. A click comes back through
 * OnSwitch, which stores the choice in the control's public fields before it calls the owner's
 * handler. Button index and control id run in step within a row, and selection and hovering rely
 * on that.
 */
#include "dialogs/force_selectors.h"

#include <algorithm>

#include "command/diplomacy_candidates.h"
#include "data/city.h"
#include "data/force.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "text/data_format.h"
#include "text/text_tables.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSelectorHighestLayer = 18;
constexpr float kSelectorTextSize = 20.0f;
constexpr int kSelectorTextAnchor = 3;
constexpr int kSelectorGoldMax = 1000000;
constexpr int kSelectorGoldPerButton = 100;
constexpr int kSelectorDevelopStep = 40;
constexpr int kSelectorMinshinStep = 10;
constexpr int kSelectorTrainingStep = 20;
constexpr int kSelectorTrainingMax = 3000;
constexpr int kSelectorTroopNames = 17343;
constexpr int kSelectorFavourMax = 5;
constexpr int kSelectorFirstRequest = 30;
constexpr int kSelectorLastRequest = 35;

bool IsSelectorForce(int force) { return force >= 0 && force < CForce::kCount; }

// An unknown city counts as having no gold, and a negative treasury is raised to 0, so in both
// cases Fill can afford no button.
int SelectorGold(int cityId) {
    const CCity* c = FindCity(cityId);
    return c == nullptr ? 0 : std::clamp(c->kin, 0, kSelectorGoldMax);
}

void SetSelectorLabel(CStringButtonBase& button, int value) {
    char text[41] = {};
    (void)FormatDataText(text, sizeof text, "%d", {value});
    button.SetText(text);
}

// The window's own place and owner; the layer follows the owner's when it is a shared one.
void PlaceSelector(CCmnWindow& control, int controlId, int px, int py, int w, int h, CCmnWindow* owner) {
    control.SetId(controlId);
    control.x = px;
    control.y = py;
    control.width = w;
    control.height = h;
    control.parent = owner;
    // An owner on layer 18 passes its layer on; with one on 19, or with no owner, the control
    // keeps the layer it already had.
    if (owner != nullptr && owner->layer >= 0 && owner->layer <= kSelectorHighestLayer) control.layer = owner->layer;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The button row

template <int N>
TSelectorButtons<N>::TSelectorButtons() {
    // The array gives the three face types one index: for N = 5 the first face is 0, the middle
    // ones are 1 to 3 and the last is 4. The pointers lead to this object's own members, so a row
    // copied member by member would still point at the buttons of its source.
    buttons[0] = &first;
    for (int i = 0; i < N - 2; ++i) buttons[static_cast<std::size_t>(i + 1)] = &middle[static_cast<std::size_t>(i)];
    buttons[N - 1] = &last;
    for (CStringButtonBase* b : buttons) {
        b->label.glyphSize = kSelectorTextSize;
        b->label.anchor = kSelectorTextAnchor;
    }
}

template <int N>
void TSelectorButtons<N>::Layout(CCmnWindow& owner, int groupId, int firstButtonId, int buttonWidth,
                                 int buttonHeight) {
    group.SetId(groupId);
    group.x = group.y = group.width = group.height = 0;
    group.owner = &owner;
    // Emptying the group first lets a row be laid out again without listing its buttons twice.
    group.members.clear();
    group.selected = nullptr;
    for (int i = 0; i < N; ++i) {
        CStringButtonBase* b = buttons[static_cast<std::size_t>(i)];
        // Ids and x places both grow with the index: the work target's third button gets id 413 +
        // 2 = 415 and x = 90 * 2 = 180. GetHoveredValue turns the id back into the index by
        // subtraction, so the ids must stay consecutive.
        b->SetId(firstButtonId + i);
        b->x = buttonWidth * i;
        b->y = 0;
        b->width = buttonWidth;
        b->height = buttonHeight;
        group.AddButton(b, false);
    }
    group.AddToFrame();
    group.Select(nullptr);
}

template <int N>
void TSelectorButtons<N>::Detach() {
    group.RemoveFromFrame();
}

template <int N>
void TSelectorButtons<N>::SetAllVisible(bool on) {
    for (CStringButtonBase* b : buttons) b->SetVisible(on);
}

template <int N>
void TSelectorButtons<N>::SetAllEnabled(bool on) {
    for (CStringButtonBase* b : buttons) b->SetEnabled(on);
}

template <int N>
int TSelectorButtons<N>::SelectedIndex() const {
    for (int i = 0; i < N; ++i) {
        const CStringButtonBase* b = buttons[static_cast<std::size_t>(i)];
        // The group must name the button and the button must be latched as well; if either fails,
        // the result is N, which is one past the last valid index and must be tested before it is
        // used on an array.
        if (group.selected == b && b->IsLatched()) return i;
    }
    return N;
}

template <int N>
void TSelectorButtons<N>::Select(int index) {
    group.Select(index >= 0 && index < N ? buttons[static_cast<std::size_t>(index)] : nullptr);
    // The pointer is cleared here as well, so that SelectedIndex gives N after an index out of
    // range, whatever the group does with null.
    if (index < 0 || index >= N) group.selected = nullptr;
}

// The member bodies are defined here and not in the header, so a row of another size needs its own
// instantiation line here before other sources can link with it.
template class TSelectorButtons<kWorkTargetButtons>;
template class TSelectorButtons<kTroopKindButtons>;
template class TSelectorButtons<kFavourButtons>;
// The lesson's four abilities.
template class TSelectorButtons<4>;

// ---------------------------------------------------------------------------------------------
// The work target

CCmdForceSagyouMokuhyou::CCmdForceSagyouMokuhyou() {
    visible = 1;
}

void CCmdForceSagyouMokuhyou::Create(int controlId, int cityId, int px, int py, int w, int h, CCmnWindow* owner,
                                     int valueKind) {
    SetupControl(controlId, cityId, px, py, w, h, owner, valueKind);
}

void CCmdForceSagyouMokuhyou::SetupControl(int controlId, int cityId, int px, int py, int w, int h,
                                           CCmnWindow* owner, int valueKind) {
    PlaceSelector(*this, controlId, px, py, w, h, owner);
    kind = valueKind;
    SetCity(cityId, 0);
}

void CCmdForceSagyouMokuhyou::Fill(int room, int step, int gold, int preset) {
    const int affordable = gold / kSelectorGoldPerButton;
    // The room is divided by the step rounding up, so a last partial step still earns a button.
    // With room 100, step 40 and gold 250 the steps give 3 and the gold gives 2, so two buttons
    // are enabled; the values are 40, 80, 100, 100, 100. With room 0 the count is 0 and all five
    // are disabled, though still shown.
    const int count = std::min({(room + step - 1) / step, affordable, kWorkTargetButtons});
    for (int i = 0; i < kWorkTargetButtons; ++i) {
        CStringButtonBase* b = row.buttons[static_cast<std::size_t>(i)];
        b->SetVisible(true);
        b->SetEnabled(i < count);
        const int value = std::min(room, step * (i + 1));
        row.values[static_cast<std::size_t>(i)] = value;
        SetSelectorLabel(*b, value);
    }
    // A preset of 0 means none and keeps the earlier value. The preset is not matched to a button:
    // neither the selection nor chosenIndex moves.
    if (preset != 0) chosenValue = preset;
}

void CCmdForceSagyouMokuhyou::SetCity(int cityId, int preset) {
    // An unknown kind, or training, which the derived class handles, returns before anything is
    // changed, the stored city included.
    const std::optional<EForceWorkKind> k = ForceWorkKindFromInt(kind);
    if (!k || *k == EForceWorkKind::kTraining) return;
    // The id is stored even when no such city is found, unlike in the troop kind control, which
    // falls back to -1.
    city = cityId;
    if (FindCity(cityId) == nullptr) {
        row.SetAllVisible(false);
        chosenValue = 0;
        return;
    }
    int current = 0;
    int ceiling = 0;
    switch (*k) {
    case EForceWorkKind::kCommerce:
        current = GetCityShougyouById(cityId);
        ceiling = GetCityShougyouLimitById(cityId);
        break;
    case EForceWorkKind::kAgriculture:
        current = GetCityNougyouById(cityId);
        ceiling = GetCityNougyouLimitById(cityId);
        break;
    case EForceWorkKind::kCulture:
        current = GetCityBunkaById(cityId);
        ceiling = GetCityBunkaLimitById(cityId);
        break;
    case EForceWorkKind::kPopularSupport:
        current = GetCityMinshinById(cityId);
        ceiling = GetCityMinshinLimitById(cityId);
        break;
    // Training has already returned above; the case is here so that the switch names each
    // enumerator.
    case EForceWorkKind::kTraining: return;
    }
    const int step = *k == EForceWorkKind::kPopularSupport ? kSelectorMinshinStep : kSelectorDevelopStep;
    Fill(ceiling - current, step, SelectorGold(cityId), preset);
}

void CCmdForceSagyouMokuhyou::SetVisible(bool on) {
    CCmnWindow::SetVisible(on);
    row.SetAllVisible(on);
}

// Switches the five buttons alike, without regard to room or gold; a SetCity call after it applies
// those limits again.
void CCmdForceSagyouMokuhyou::SetEnabled(bool on) {
    CCmnWindow::SetEnabled(on);
    row.SetAllEnabled(on);
}

void CCmdForceSagyouMokuhyou::LayoutButtons() {
    row.Layout(*this, kWorkTargetSwitchId, kWorkTargetFirstButtonId, 90, 32);
    row.group.SetClickHandler(this, &CCmdForceSagyouMokuhyou::OnSwitch);
}

void CCmdForceSagyouMokuhyou::DetachControlSet() { row.Detach(); }

void CCmdForceSagyouMokuhyou::OnSwitch() {
    const int index = row.SelectedIndex();
    // With no button selected the index stored is 5, not the -1 the field starts with, so both
    // stand for no choice. The owner's handler runs last because it may read these fields.
    chosenIndex = index;
    if (index < kWorkTargetButtons) chosenValue = row.values[static_cast<std::size_t>(index)];
    ownerHandler();
}

int CCmdForceSagyouMokuhyou::GetHoveredValue() const {
    const int i = GetWindowLayers().GetHoveredControlId() - kWorkTargetFirstButtonId;
    return i >= 0 && i < kWorkTargetButtons ? row.values[static_cast<std::size_t>(i)] : -1;
}

// The button is selected even if it is disabled; SettleIndex can find an enabled index first. An
// index out of range clears the selection but leaves chosenIndex and chosenValue as they were.
void CCmdForceSagyouMokuhyou::SelectIndex(int index) {
    row.Select(index);
    if (index >= 0 && index < kWorkTargetButtons) {
        chosenIndex = index;
        chosenValue = row.values[static_cast<std::size_t>(index)];
    }
}

int CCmdForceSagyouMokuhyou::Value(int index) const {
    return index >= 0 && index < kWorkTargetButtons ? row.values[static_cast<std::size_t>(index)] : 0;
}

bool CCmdForceSagyouMokuhyou::IsButtonEnabled(int index) const {
    return index >= 0 && index < kWorkTargetButtons && row.buttons[static_cast<std::size_t>(index)]->IsEnabled();
}

int CCmdForceSagyouMokuhyou::EnabledCount() const {
    int n = 0;
    for (int i = 0; i < kWorkTargetButtons; ++i) n += IsButtonEnabled(i) ? 1 : 0;
    return n;
}

// Searches downwards only, since Fill enables the buttons from the left: with 0 and 1 enabled,
// index 4 settles on 1.
int CCmdForceSagyouMokuhyou::SettleIndex(int index) const {
    if (index < 0 || index >= kWorkTargetButtons) return -1;
    for (int i = index; i >= 0; --i)
        if (IsButtonEnabled(i)) return i;
    return -1;
}

void CCmdForceKunrenSagyouMokuhyou::CreateKunren(int controlId, int cityId, int px, int py, int w, int h,
                                                 CCmnWindow* owner, int valueKind, int troop) {
    SetupKunren(controlId, cityId, px, py, w, h, owner, valueKind, troop);
}

void CCmdForceKunrenSagyouMokuhyou::SetupKunren(int controlId, int cityId, int px, int py, int w, int h,
                                                CCmnWindow* owner, int valueKind, int troop) {
    // The troop kind must be set before SetupControl, which calls the virtual SetCity: with the
    // kind still at 3 that call would return without filling the buttons.
    troopKind = troop;
    SetupControl(controlId, cityId, px, py, w, h, owner, valueKind);
}

void CCmdForceKunrenSagyouMokuhyou::SetCity(int cityId, int preset) {
    if (kind != ToInt(EForceWorkKind::kTraining) || troopKind < 0 || troopKind >= kTroopKindNone) return;
    city = cityId;
    if (FindCity(cityId) == nullptr) {
        row.SetAllVisible(false);
        chosenValue = 0;
        return;
    }
    // Training above 3000 is cut first, so 3100 under a limit of 3000 leaves room 0 and not -100.
    // At 2950 the room is 50, which gives three steps of 20 and the values 20, 40, 50, 50, 50,
    // gold permitting.
    const int current = std::min(GetCityJukurenById(cityId, troopKind), kSelectorTrainingMax);
    const int room = GetCityJukurenLimitById(cityId, troopKind) - current;
    Fill(room, kSelectorTrainingStep, SelectorGold(cityId), preset);
}

// ---------------------------------------------------------------------------------------------
// The troop kind

CCmdForceJikkouHeika::CCmdForceJikkouHeika() { visible = 1; }

void CCmdForceJikkouHeika::Create(int controlId, int cityId, int px, int py, int w, int h, CCmnWindow* owner) {
    SetupControl(controlId, cityId, px, py, w, h, owner);
}

void CCmdForceJikkouHeika::SetupControl(int controlId, int cityId, int px, int py, int w, int h,
                                        CCmnWindow* owner) {
    PlaceSelector(*this, controlId, px, py, w, h, owner);
    city = cityId;
    SetCity(cityId, -1);
}

// Without a city the buttons are hidden and the choice goes back to 0. A later call with a valid
// city renews texts and enabling but does not show the buttons; SetVisible does that.
void CCmdForceJikkouHeika::SetCity(int cityId, int preferred) {
    if (cityId < 0 || FindCity(cityId) == nullptr) {
        row.SetAllVisible(false);
        chosenKind = 0;
        city = -1;
        return;
    }
    for (int i = 0; i < kTroopKindButtons; ++i) {
        CStringButtonBase* b = row.buttons[static_cast<std::size_t>(i)];
        b->SetText(GetGameText(kSelectorTroopNames + i));
        const bool room = GetCityJukurenById(cityId, i) < GetCityJukurenLimitById(cityId, i);
        b->SetEnabled(room);
        // Dropping a full preference here makes the choice below fall back on the present kind:
        // with preferred 1 full and chosenKind 2, the kind stays 2.
        if (preferred == i && !room) preferred = -1;
    }
    if (preferred >= 0 && preferred < kTroopKindButtons) chosenKind = preferred;
    else if (chosenKind < 0 || chosenKind >= kTroopKindButtons) chosenKind = 0;
    city = cityId;
}

void CCmdForceJikkouHeika::SetVisible(bool on) {
    CCmnWindow::SetVisible(on);
    row.SetAllVisible(on);
}

void CCmdForceJikkouHeika::SetEnabled(bool on) {
    CCmnWindow::SetEnabled(on);
    row.SetAllEnabled(on);
    // Enabling the row has just turned on each button, so the kinds already at their ceiling have
    // to be turned off again afterwards.
    if (!on) return;
    const CCity* c = FindCity(city);
    for (int i = 0; i < kTroopKindButtons; ++i) {
        // Troop kinds 0, 1 and 2 ask for the limits numbered 3, 4 and 5. Without a city the
        // ceiling is 0, so a training value of 0 or more turns the button off.
        const int ceiling = c != nullptr ? GetCityNaiseiLimit(c, 3 + i, false) : 0;
        if (GetCityJukurenById(city, i) >= ceiling) row.buttons[static_cast<std::size_t>(i)]->SetEnabled(false);
    }
}

void CCmdForceJikkouHeika::LayoutButtons() {
    row.Layout(*this, kTroopKindSwitchId, kTroopKindFirstButtonId, 150, 32);
    row.group.SetClickHandler(this, &CCmdForceJikkouHeika::OnSwitch);
}

void CCmdForceJikkouHeika::DetachControlSet() { row.Detach(); }

void CCmdForceJikkouHeika::OnSwitch() {
    // With no button selected this stores 3, equal to kTroopKindNone; the next SetCity for a valid
    // city brings it back to 0 or to the preferred kind.
    chosenKind = row.SelectedIndex();
    ownerHandler();
}

bool CCmdForceJikkouHeika::IsButtonEnabled(int index) const {
    return index >= 0 && index < kTroopKindButtons && row.buttons[static_cast<std::size_t>(index)]->IsEnabled();
}

// ---------------------------------------------------------------------------------------------
// The favour

CCmdForceShiyouOngi::CCmdForceShiyouOngi() {
    visible = 1;
    // Each value equals its index from the start, so the values hold even when SetTarget returns
    // early.
    for (int i = 0; i < kFavourButtons; ++i) row.values[static_cast<std::size_t>(i)] = i;
}

void CCmdForceShiyouOngi::Create(int controlId, int force, int px, int py, int w, int h, CCmnWindow* owner,
                                 int requestKind) {
    SetupControl(controlId, force, px, py, w, h, owner, requestKind);
}

void CCmdForceShiyouOngi::SetupControl(int controlId, int force, int px, int py, int w, int h, CCmnWindow* owner,
                                       int requestKind) {
    PlaceSelector(*this, controlId, px, py, w, h, owner);
    // The own force and the kind come before SetTarget, which checks both and does nothing if
    // either is out of range. Target -1 then stands for no force and opens all six buttons.
    ownForce = force;
    kind = requestKind;
    SetTarget(-1, 0);
}

void CCmdForceShiyouOngi::SetTarget(int targetForce, int preset) {
    if (kind < kSelectorFirstRequest || kind > kSelectorLastRequest || !IsSelectorForce(ownForce)) return;
    const int count = IsSelectorForce(targetForce) ? std::min(GetForceFavourStock(ownForce, targetForce), kSelectorFavourMax)
                                             : kSelectorFavourMax;
    for (int i = 0; i < kFavourButtons; ++i) {
        CStringButtonBase* b = row.buttons[static_cast<std::size_t>(i)];
        b->SetVisible(true);
        // The comparison includes the count because button 0 means spending nothing: a stock of 3
        // enables 0 to 3, and a stock of 0 still leaves button 0.
        b->SetEnabled(i <= count);
        row.values[static_cast<std::size_t>(i)] = i;
        SetSelectorLabel(*b, i);
    }
    // The preset is taken as it is, 0 included, without a check against the stock and without
    // moving the selection.
    chosenValue = preset;
}

void CCmdForceShiyouOngi::SetVisible(bool on) {
    CCmnWindow::SetVisible(on);
    row.SetAllVisible(on);
}

void CCmdForceShiyouOngi::SetEnabled(bool on) {
    CCmnWindow::SetEnabled(on);
    row.SetAllEnabled(on);
}

void CCmdForceShiyouOngi::LayoutButtons() {
    row.Layout(*this, kFavourSwitchId, kFavourFirstButtonId, 60, 32);
    row.group.SetClickHandler(this, &CCmdForceShiyouOngi::OnSwitch);
}

void CCmdForceShiyouOngi::DetachControlSet() { row.Detach(); }

void CCmdForceShiyouOngi::OnSwitch() {
    const int index = row.SelectedIndex();
    // SelectIndex here only moves the row's selection and does not write these fields itself. With
    // none selected the index becomes 6 and the earlier value is kept.
    chosenIndex = index;
    if (index < kFavourButtons) chosenValue = row.values[static_cast<std::size_t>(index)];
    ownerHandler();
}

int CCmdForceShiyouOngi::GetHoveredValue() const {
    const int i = GetWindowLayers().GetHoveredControlId() - kFavourFirstButtonId;
    return i >= 0 && i < kFavourButtons ? row.values[static_cast<std::size_t>(i)] : -1;
}

bool CCmdForceShiyouOngi::IsButtonEnabled(int index) const {
    return index >= 0 && index < kFavourButtons && row.buttons[static_cast<std::size_t>(index)]->IsEnabled();
}
