// The rows of mode buttons in the lower left corner of the request and demand target selections:
// one string button per group of candidate cities, held as radio buttons, so that the player
// switches the group the map offers. The row draws nothing itself; its buttons are its children on
// the owning window's layer. A mode without candidates keeps its button disabled. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/radio_group.h"
#include "ui/toolkit/window.h"

// What tells the two rows apart: their modes, ids, captions (system texts) and places.
struct SSelectModeRowLook {
    int modes = 0;
    int groupId = -1;
    std::array<int, 3> buttonIds{};
    std::array<int, 3> captions{};
    std::array<SViewRect, 3> buttonRects{};
    int width = 0;
    int height = 0;
};

inline constexpr int kSelectModeMax = 3;

class CSelectModeButtonSet : public CCmnWindow {
public:
    explicit CSelectModeButtonSet(const SSelectModeRowLook& look) : look_(look) {}

    // The row and every button.
    void SetVisible(bool on) override;
    // The row and every button; a button whose mode has no candidates stays disabled.
    void SetEnabled(bool on) override;
    void Draw() override {}
    void Input() override {}

    // Id, position, the row's size and its owner (whose layer the row takes); then no mode
    // available and mode 0.
    using CCmnWindow::Setup;
    void Setup(int controlId, int px, int py, CCmnWindow* ownerWindow);
    // One availability per mode (non-zero: the mode has candidates) and the mode, stored only
    // when it is one of the row's modes.
    void SetModes(const std::int32_t* availability, int mode);
    // The radio group and its buttons, captioned and placed, on the frame; none selected.
    void Build();
    // The group and its buttons off the frame; the group forgets its members.
    void DetachControlSet();
    // The mode's button selected; none for an index beyond the last mode.
    void Select(int mode);
    // The index of the selected button, or the number of modes when none is.
    [[nodiscard]] int GetMode() const;
    // The group's click: the current mode becomes the selected button's, then the owner is told.
    void OnModeClick();

    template <class Owner>
    void SetOwnerCallback(Owner* target, void (Owner::*member)()) {
        ownerCallback.Set(target, member);
    }

    [[nodiscard]] int ModeCount() const { return look_.modes; }
    [[nodiscard]] bool IsModeAvailable(int mode) const {
        return mode >= 0 && mode < look_.modes && modeAvailable[static_cast<std::size_t>(mode)] != 0;
    }

    CSwitchControl group;
    std::array<CStringButtonListSys, kSelectModeMax> buttons;
    CControlHandler ownerCallback;
    std::array<std::int32_t, kSelectModeMax> modeAvailable{};
    std::int32_t currentMode = 0;
    CCmnWindow* owner = nullptr;

private:
    SSelectModeRowLook look_;
};

// The reinforcement request's two groups.
class CYouseiModeButtonSet : public CSelectModeButtonSet {
public:
    CYouseiModeButtonSet();
};

// The demand's three groups: gold, food and prisoners.
class CYoukyuuModeButtonSet : public CSelectModeButtonSet {
public:
    CYoukyuuModeButtonSet();
};
