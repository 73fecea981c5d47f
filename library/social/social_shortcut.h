// The relationship screen's shortcut buttons and drag icon. The first button always stands for
// the player's officer; the other five show the officers the player dragged onto them (the
// screen's shortcut slots). The drag icon follows the pointer with the dragged officer's
// picture. Main thread only.
#pragma once

#include "ui/sprites/social_painters.h"
#include "ui/sprites/social_panel_painters.h"
#include "ui/toolkit/buttons.h"

inline constexpr int kSocialShortcutPlayerId = 2836;
inline constexpr int kSocialShortcutFirstSlotId = 2837;
// The source slot of a drag that started on the player's button.
inline constexpr int kSocialShortcutPlayerSlot = 3222;
inline constexpr int kSocialShortcutDragLayer = 11;

class CShortcutButton : public CCmnButton {
public:
    CShortcutButton();

    // 0-4 for the slot buttons, 3222 for the player's button, -1 for any other id.
    [[nodiscard]] int SlotIndex() const;
    // The slot's officer, or the player's officer for the player's button; -1 for none.
    [[nodiscard]] int GetShortcutOfficerId() const;
    // The officer dropped here: an officer already in another slot swaps with this one.
    void RegisterShortcut(int officerId);
    void BeginShortcutDrag();
    // The right click: the slot emptied.
    void ClearShortcut();

    [[nodiscard]] bool HitTest(int px, int py) const override;
    void Update() override;
    void Draw() override;

    // Set while the player's button is not drawn.
    bool hidePlayerButton = false;
    SSocialShortcutPrims prims;
};

class CSocialDragIcon : public CCmnControl {
public:
    CSocialDragIcon();
    void Update() override;
    void Draw() override;

    SSocialDragPrims prims;
};
