/*
 * Runs a row of mode buttons of which one can be selected; the two concrete rows differ only in
 * their look table. Setup places the row and clears its modes, SetModes records what may be
 * chosen, and Build fills the group and puts it into the frame. A click then goes from the group
 * to OnModeClick, which stores the mode and tells the owner.
 */
#include "screens/commands/select_request_modes.h"

#include "text/text_tables.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSelModeButtonWidth = 112;
constexpr int kSelModeButtonHeight = 28;
constexpr int kSelModePitch = 122;
// The third button stands at 242, not at two pitches (244), and the row's width follows from it:
// 242 + 112 = 354. The two-button row is 122 + 112 = 234 wide.
constexpr int kSelModeThirdX = 242;

constexpr SSelectModeRowLook kSelModeYouseiLook{
    2,
    423,
    {424, 425, -1},
    {991, 992, -1},
    {SViewRect{0, 0, kSelModeButtonWidth, kSelModeButtonHeight},
     SViewRect{kSelModePitch, 0, kSelModeButtonWidth, kSelModeButtonHeight}, SViewRect{}},
    234,
    kSelModeButtonHeight,
};

constexpr SSelectModeRowLook kSelModeYoukyuuLook{
    3,
    427,
    {428, 429, 430},
    {982, 983, 984},
    {SViewRect{0, 0, kSelModeButtonWidth, kSelModeButtonHeight},
     SViewRect{kSelModePitch, 0, kSelModeButtonWidth, kSelModeButtonHeight},
     SViewRect{kSelModeThirdX, 0, kSelModeButtonWidth, kSelModeButtonHeight}},
    354,
    kSelModeButtonHeight,
};

}  // namespace

CYouseiModeButtonSet::CYouseiModeButtonSet() : CSelectModeButtonSet(kSelModeYouseiLook) {}
CYoukyuuModeButtonSet::CYoukyuuModeButtonSet() : CSelectModeButtonSet(kSelModeYoukyuuLook) {}

void CSelectModeButtonSet::SetVisible(bool on) {
    CCmnWindow::SetVisible(on);
    for (int i = 0; i < look_.modes; ++i) buttons[static_cast<std::size_t>(i)].SetVisible(on);
}

void CSelectModeButtonSet::SetEnabled(bool on) {
    CCmnWindow::SetEnabled(on);
    // An unavailable mode stays disabled even when the row is enabled. SetModes does not touch the
    // buttons, so call this after it.
    for (int i = 0; i < look_.modes; ++i) buttons[static_cast<std::size_t>(i)].SetEnabled(on && IsModeAvailable(i));
}

void CSelectModeButtonSet::Setup(int controlId, int px, int py, CCmnWindow* ownerWindow) {
    SetIdAndRect(controlId, SViewRect{px, py, look_.width, look_.height});
    owner = ownerWindow;
    if (owner != nullptr) layer = owner->layer;
    const std::array<std::int32_t, kSelectModeMax> none{};
    SetModes(none.data(), 0);
}

void CSelectModeButtonSet::SetModes(const std::int32_t* availability, int mode) {
    // The caller's array needs an entry for each mode of the row, 2 or 3, and must not be null. A
    // mode out of range leaves the current one as it was.
    for (int i = 0; i < look_.modes; ++i) modeAvailable[static_cast<std::size_t>(i)] = availability[i];
    if (mode >= 0 && mode < look_.modes) currentMode = mode;
}

void CSelectModeButtonSet::Build() {
    // Emptied first so that a second build does not list the buttons twice.
    group.members.clear();
    group.selected = nullptr;
    group.SetId(look_.groupId);
    group.x = 0;
    group.y = 0;
    group.width = 0;
    group.height = 0;
    group.owner = this;
    group.parent = this;
    group.layer = layer;
    for (int i = 0; i < look_.modes; ++i) {
        const auto k = static_cast<std::size_t>(i);
        CStringButtonListSys& button = buttons[k];
        button.SetText(GetSystemText(look_.captions[k]));
        const SViewRect& r = look_.buttonRects[k];
        button.x = r.x;
        button.y = r.y;
        button.width = r.width;
        button.height = r.height;
        button.SetId(look_.buttonIds[k]);
        button.SetVisible(true);
        group.AddButton(&button, false);
    }
    group.SetClickHandler(this, &CSelectModeButtonSet::OnModeClick);
    group.Select(nullptr);
    group.selected = nullptr;
    group.AddToFrame();
}

void CSelectModeButtonSet::DetachControlSet() {
    // Taken out of the frame while the group still lists its buttons; only then is the list
    // emptied.
    group.RemoveFromFrame();
    group.members.clear();
    group.selected = nullptr;
}

void CSelectModeButtonSet::Select(int mode) {
    CCmnControl* member = mode >= 0 && mode < look_.modes ? &buttons[static_cast<std::size_t>(mode)] : nullptr;
    group.Select(member);
    if (member == nullptr) group.selected = nullptr;
}

int CSelectModeButtonSet::GetMode() const {
    for (int i = 0; i < look_.modes; ++i) {
        if (group.selected == &buttons[static_cast<std::size_t>(i)]) return i;
    }
    // No selection gives the mode count, one past the last index: 2 or 3 depending on the row.
    return look_.modes;
}

void CSelectModeButtonSet::OnModeClick() {
    // Stored before the callback so that the owner finds the new mode there. With nothing selected
    // this is the mode count, which is not a valid button index.
    currentMode = GetMode();
    ownerCallback();
}
