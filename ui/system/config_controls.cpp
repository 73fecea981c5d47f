/*
 * Lays out, selects and draws the controls of the settings screens. The tab strip, the choice row
 * and the volume row all rest on a switch group: the group holds pointers to its buttons and the
 * selected one, and the index is worked out from the member list when asked. Selecting by index
 * from code sets the group first and then calls the handler, so the owner reads the new state. The
 * volume row also keeps a value and lit flags, which are set apart from the selection. The Draw
 * methods turn a button's visual state into sprites and queue them.
 */
#include "ui/system/config_controls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "text/font_layout.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/image_buttons.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kTabFirstX = 120;
constexpr int kTabY = 26;
constexpr int kTabHeight = 28;
constexpr int kTabPadding = 20;
constexpr float kTabTextSize = 18.0f;

constexpr int kOffButtonWidth = 84;
constexpr int kStepFirstX = 80;
// The pitch is 4 less than the step width, so neighbouring steps overlap by 4, as the first step
// does with the 84 wide off button. Step 9 starts at 80 + 44 * 8 = 432 and ends at 480 from the
// row's left edge.
constexpr int kStepPitch = 44;
constexpr int kStepWidth = 48;
constexpr int kVolumeRowHeight = 28;

constexpr int kSoundOffText = 1263;
constexpr int kScreenModeFormatText = 1250;
constexpr int kFullScreenText = 1251;
constexpr int kWindowText = 1252;
constexpr RSC_SPRITE_ID kCheckMarkSprite = 370;

void Silence(CCmnControl& control) {
    control.pressSound = -1;
    control.refusedSound = -1;
    control.clickSound = -1;
    control.thirdSound = -1;
}

// Compares pointers, because an id may also belong to a button of another row. A null control,
// such as when nothing is hovered, is no member.
bool IsMember(const CSwitchControl& group, const CCmnControl* control) {
    return control != nullptr && std::find(group.members.begin(), group.members.end(), control) != group.members.end();
}

// The index of the member whose id is the selected member's id (ids repeat only between rows).
int SelectedIndex(const CSwitchControl& group) {
    // The result is a position in the member list, so it depends on the order in which buttons
    // were added. No selection and an id that no member carries both give 0, the same as the first
    // button.
    if (group.selected == nullptr) return 0;
    const int selectedId = group.selected->GetId();
    for (std::size_t i = 0; i < group.members.size(); ++i)
        if (group.members[i]->GetId() == selectedId) return static_cast<int>(i);
    return 0;
}

// Grows by 2 at each update under the pointer, so three updates give 6, and drops straight to 0
// when the pointer leaves.
void PulseWhileHovered(const CCmnControl& control, std::int32_t& pulse) {
    pulse = control.IsHovered() ? pulse + 2 : 0;
}

const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The tab strip

void CConfigTab::Open() {
    SetIdAndRect(-1, SViewRect{});
    CCmnWindow::Open();
    // Emptied first so that opening the strip again does not list the same tabs twice.
    tabSwitch.members.clear();
    tabSwitch.selected = nullptr;
    tabSwitch.owner = this;
    tabSwitch.SetId(kConfigTabSwitchId);
    for (int i = 0; i < kConfigTabCount; ++i) {
        tabs[i].SetId(kConfigTabFirstId + i);
        tabSwitch.AddButton(&tabs[i], false);
    }
    // Nothing is chosen until the owner selects a tab.
    tabSwitch.Select(nullptr);
    tabSwitch.selected = nullptr;
    tabSwitch.SetClickHandler(this, &CConfigTab::OnSelect);
    // Joins the frame last, once the tabs, the empty selection and the handler are in place.
    tabSwitch.AddToFrame();
}

void CConfigTab::Close() {
    // The group leaves the frame before its member list is emptied.
    tabSwitch.RemoveFromFrame();
    tabSwitch.members.clear();
    tabSwitch.selected = nullptr;
    CCmnWindow::Close();
}

void CConfigTab::SetTabs(int count, const char* const* texts) {
    int runningX = kTabFirstX;
    for (int i = 0; i < kConfigTabCount; ++i) {
        CListTabButton& tab = tabs[i];
        // A tab past the count is only hidden; it keeps its earlier text and rectangle and takes
        // up no width.
        if (i >= count) {
            tab.SetVisible(false);
            continue;
        }
        tab.SetText(texts != nullptr ? TextOrEmpty(texts[i]) : "");
        CTextLabel measure;
        measure.text = tab.GetText();
        measure.glyphSize = kTabTextSize;
        measure.colourSlot = 9;
        STextSize size;
        measure.Measure(&size);
        // The fraction is cut off: a text 60.7 wide gives 60 + 20 = 80, so a first tab at 120 puts
        // the second at 200.
        const int w = static_cast<int>(size.width) + kTabPadding;
        tab.x = runningX;
        tab.y = kTabY;
        tab.width = w;
        tab.height = kTabHeight;
        runningX += w;
        tab.SetVisible(true);
    }
}

void CConfigTab::SelectTab(int index) {
    if (index < 0 || index >= kConfigTabCount) return;
    tabSwitch.Select(&tabs[index]);
    // Called by hand so that a selection made from code updates selectedTab and reaches the owner
    // just as a click does.
    OnSelect();
}

void CConfigTab::OnSelect() {
    selectedTab = kConfigTabNone;
    for (int i = 0; i < kConfigTabCount; ++i)
        if (tabSwitch.selected == &tabs[i]) selectedTab = i;
    // Runs after selectedTab is settled, because the owner's handler may ask for it.
    tabHandler();
}

void CConfigTab::Draw() {
    if (!IsVisible()) return;
    // The strip's own rectangle is empty, so the separator is placed from the parent, or from 0, 0
    // without one.
    const SViewPoint origin = parent != nullptr ? GetAbsolutePosition(*parent) : SViewPoint{};
    SetPanelFrame(&separator, {static_cast<float>(origin.x + 91), static_cast<float>(origin.y + 54)}, 818.0f);
    QueueControlPrims(&separator);
}

// ---------------------------------------------------------------------------------------------
// A row of choices

void CConfigSwitchControl::SetCount(int count) { count_ = std::clamp(count, 2, kConfigChoiceMax); }

// With a count of 5, index 0 is the first piece, 1 to 3 are middle[0] to middle[2] and 4 is the
// last piece. With a count of 2, index 1 is already the last piece. SetCount clamps to 2 to 5,
// which keeps the ends distinct and the middle index within its three entries.
CStringButtonBase* CConfigSwitchControl::GetButton(int index) {
    if (index < 0 || index >= count_) return nullptr;
    if (index == 0) return &first;
    if (index == count_ - 1) return &last;
    return &middle[index - 1];
}

void CConfigSwitchControl::SetButton(int buttonId, int index, int px, int py, int w, int h, const char* text,
                                     bool select, bool enabled) {
    if (index > kConfigChoiceMax - 1) return;
    // The count must be set before the buttons, since it decides which piece an index means; at
    // the default of 2, index 2 is dropped.
    CStringButtonBase* button = GetButton(index);
    if (button == nullptr) return;
    button->SetId(buttonId);
    button->x = px;
    button->y = py;
    button->width = w;
    button->height = h;
    button->SetText(TextOrEmpty(text));
    button->SetEnabled(enabled);
    // A button joins the group once, so a later call for the same index only updates it. Passing
    // select as false does not take an existing selection away.
    if (!IsMember(*this, button)) {
        AddButton(button, select);
    } else if (select) {
        Select(button);
    }
}

int CConfigSwitchControl::GetSelected() const { return SelectedIndex(*this); }

bool CConfigSwitchControl::IsRowHovered() const { return IsMember(*this, GetWindowLayers().hovered); }

void CConfigSwitchControl::SelectIndex(int index) {
    CStringButtonBase* button = GetButton(index);
    // An index within the count is still ignored until SetButton has added its button to the row.
    if (button == nullptr || !IsMember(*this, button)) return;
    Select(button);
    clickHandler();
}

// ---------------------------------------------------------------------------------------------
// A volume row

void CConfigSoundOffButton::Update() { PulseWhileHovered(*this, pulse); }

void CConfigSoundOffButton::Draw() {
    if (!IsVisible()) return;
    const int own = GetVisualState();
    // The latched button looks pressed only while its own state is normal; hovering or disabling
    // it keeps that state's look.
    const int shown = own == kButtonNormal && IsLatched() ? kButtonPressed : own;
    const SPrimPoint at = ControlOrigin(*this);
    SetConfigSoundOffButtonSprite(&face, at, {static_cast<float>(width), static_cast<float>(height)}, shown);
    QueueControlPrims(&face);
    label.text = GetSystemText(kSoundOffText);
    // At the row height of 28 the glyph size is 21.
    label.glyphSize = static_cast<float>(height) * 0.75f;
    label.colourSlot = 15;
    label.anchor = kAnchorCentre;
    const SViewPoint p = GetAbsolutePosition(*this);
    label.Draw(0, -1, p.x, p.y, width, height);
}

int CConfigVolumeButton::StepVisualState() const {
    const int own = GetVisualState();
    return lit != 0 && own == kButtonNormal ? kButtonPressed : own;
}

void CConfigVolumeButton::Update() { PulseWhileHovered(*this, pulse); }

void CConfigVolumeButton::Draw() {
    if (!IsVisible()) return;
    SetConfigVolumeButtonSprite(&face, ControlOrigin(*this), {static_cast<float>(width), static_cast<float>(height)},
                                StepVisualState());
    QueueControlPrims(&face);
}

void CConfigVolumeControl::Setup(int baseId, int newValue, int px, int py) {
    value = std::clamp(newValue, 0, kConfigVolumeSteps);
    soundOn = value != 0 ? 1 : 0;
    // Cleared so that Setup can run again on the same row without listing its buttons twice.
    members.clear();
    selected = nullptr;
    offButton.SetId(baseId);
    offButton.x = px;
    offButton.y = py;
    offButton.width = kOffButtonWidth;
    offButton.height = kVolumeRowHeight;
    Silence(offButton);
    // The off button must be added first: it is then member 0 and step i is member i, which lets
    // GetValue return the position as the volume.
    AddButton(&offButton, value == 0);
    for (int i = 1; i <= kConfigVolumeSteps; ++i) {
        CConfigVolumeButton& step = steps[i - 1];
        step.SetId(baseId + i);
        step.x = px + kStepFirstX + kStepPitch * (i - 1);
        step.y = py;
        step.width = kStepWidth;
        step.height = kVolumeRowHeight;
        Silence(step);
        // A value of 3 lights steps 1 to 3 but selects only step 3; a value of 0 lights none and
        // leaves the off button selected.
        step.lit = i <= value ? 1 : 0;
        AddButton(&step, i == value);
    }
}

// Changes the stored value and the lights, not the selection. GetValue reads the selection, so it
// returns the same as before this call.
void CConfigVolumeControl::SetValue(int newValue) {
    value = std::clamp(newValue, 0, kConfigVolumeSteps);
    soundOn = value != 0 ? 1 : 0;
    for (int i = 1; i <= kConfigVolumeSteps; ++i) steps[i - 1].lit = value >= i ? 1 : 0;
}

int CConfigVolumeControl::GetValue() const {
    const int index = SelectedIndex(*this);
    return std::clamp(index, 0, kConfigVolumeSteps);
}

void CConfigVolumeControl::SelectIndex(int index) {
    if (index < 0 || index > kConfigVolumeSteps) return;
    // The cast gives both arms one pointer type. The value and the lights stay as they are until
    // SetValue is called.
    Select(index == 0 ? static_cast<CCmnControl*>(&offButton) : &steps[index - 1]);
    clickHandler();
}

bool CConfigVolumeControl::IsRowHovered() const { return IsMember(*this, GetWindowLayers().hovered); }

// ---------------------------------------------------------------------------------------------
// A display mode

int ScreenModeLabelColour(int visualState) {
    // States above the last known one are caught here with the normal state; whatever the next two
    // tests let through, such as hovered or pressed, takes 15.
    if (visualState == kButtonNormal || visualState > kButtonDisabledHovered) return 14;
    if (visualState == kButtonDisabled) return 16;
    if (visualState == kButtonDisabledHovered) return 17;
    return 15;
}

void FormatScreenMode(char* out, std::size_t bytes, int width, int height, int mode) {
    if (out == nullptr || bytes == 0) return;
    // The format comes from the text table: only its first two "%d" and its "%s" are filled, any
    // other conversion is copied as it stands.
    const char* format = TextOrEmpty(GetSystemText(kScreenModeFormatText));
    // Only mode 1 counts as full screen; every other mode is named as a window.
    const char* modeText = TextOrEmpty(GetSystemText(mode == 1 ? kFullScreenText : kWindowText));
    const int numbers[2] = {width, height};
    int numberCount = 0;
    bool textDone = false;
    std::size_t n = 0;
    // Stops one byte short of the buffer, so the ending zero written after the loop fits and a
    // long result is cut.
    auto put = [&](const char* s, std::size_t len) {
        for (std::size_t i = 0; i < len && n + 1 < bytes; ++i) out[n++] = s[i];
    };
    for (const char* p = format; *p != '\0'; ++p) {
        // For example, "%d x %d %s" with 1280 and 720 gives "1280 x 720 " and the mode text. The
        // extra step in this branch and the next skips the conversion letter.
        if (p[0] == '%' && p[1] == 'd' && numberCount < 2) {
            char digits[16];
            const int len = std::snprintf(digits, sizeof digits, "%d", numbers[numberCount++]);
            put(digits, static_cast<std::size_t>(std::max(len, 0)));
            ++p;
        } else if (p[0] == '%' && p[1] == 's' && !textDone) {
            put(modeText, std::strlen(modeText));
            textDone = true;
            ++p;
        } else {
            put(p, 1);
        }
    }
    out[n] = '\0';
}

void CScreenModeButton::Draw() {
    if (!IsVisible()) return;
    const int visual = GetVisualState();
    const SPrimPoint at = ControlOrigin(*this);
    SetListLineBack(&face, at, {static_cast<float>(width), static_cast<float>(height)}, visual);
    QueueControlPrims(&face);
    // The mark has one sprite per visual state, numbered on from kCheckMarkSprite, hence the limit
    // of 6. It is queued only when the sprite table exists and the painter reports success.
    if (IsLatched() && visual < 6 && g_RscStationTable != nullptr &&
        PaintSprite(&check, kCheckMarkSprite + visual, {at.x + 3.0f, at.y + 7.0f})) {
        QueueControlPrims(&check);
    }
    char text[kTextLabelBytes];
    FormatScreenMode(text, sizeof text, modeWidth, modeHeight, mode);
    label.SetText(text);
    label.glyphSize = 18.0f;
    label.colourSlot = ScreenModeLabelColour(visual);
    const SViewPoint p = GetAbsolutePosition(*this);
    label.Draw(0, -1, p.x + 36, p.y + 6, 20, 20);
}
