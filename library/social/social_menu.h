// The relationship screen's context menu: the actions on the officer whose node was clicked
// (centre on him, light his relations, visit, recruit, his information), each entry enabled or
// disabled every frame by the game's rules, with the reason for a disabled entry under the
// pointer in the frame's narration line. A click on an entry goes to the screen, which acts.
#pragma once

#include <array>
#include <cstddef>

#include "ui/sprites/map_painters.h"
#include "ui/toolkit/command_buttons.h"
#include "ui/toolkit/window.h"

class CBushou;

inline constexpr int kSocialMenuId = 2847;
inline constexpr int kSocialMenuFirstEntryId = 2848;
inline constexpr int kSocialMenuEntryCount = 6;
inline constexpr int kSocialMenuWidth = 110;
inline constexpr int kSocialMenuHeight = 168;
inline constexpr int kSocialMenuShortHeight = 72;
inline constexpr std::size_t kSocialMenuReasonBytes = 512;

class CSocialMenuButton : public COnMapCommandButton {
public:
    void Draw() override;

    // -1 none; 0 or 1 shows its mark at the top left.
    int icon = -1;
    CPrimSprt iconPrim;
};

class CSocialContextMenu : public CCmnWindow {
public:
    CSocialContextMenu();
    // The entries of the normal menu, or of the short one (list mode), laid out and joined to
    // the menu's layer; the menu shown.
    void Open() override;
    void Close() override;
    // While shown: the availability of entries 1-3, and the reason of the one under the pointer.
    void Update() override;
    void Draw() override;

    [[nodiscard]] CSocialMenuButton& Entry(int entry) { return entries[static_cast<std::size_t>(entry)]; }
    [[nodiscard]] bool IsShortMenu() const { return shortMenu; }

    std::array<CSocialMenuButton, kSocialMenuEntryCount> entries;
    std::array<char, kSocialMenuReasonBytes> reason{};
    const CBushou* target = nullptr;
    // The target holds a shortcut button.
    bool onShortcut = false;
    SGlassBackdrop9 back;

private:
    bool shortMenu = false;
    bool opened = false;
};

// Why entry 1, 2 or 3 is not offered for the target (a message id), 0 when it is; -1 when it is
// disabled without a reason (no target, the new game's set-up). *icon gets the entry's mark.
[[nodiscard]] int GetSocialMenuReason(int entry, const CBushou* target, int* icon);

[[nodiscard]] CSocialContextMenu& GetSocialContextMenu();
// The menu is shown and the point lies on it.
[[nodiscard]] bool IsSocialMenuOver(int px, int py);
void HideSocialMenu();
