// The relationship screen's own buttons: the four view buttons (the officer list, the search or
// the pick list, the display options, the ring view), the back button and the six shortcut
// buttons, each in its sliding window on the screen's control layer, with their places and the
// handlers the screen gives them. Main thread only.
#pragma once

#include <array>

#include "library/social/social_shortcut.h"
#include "ui/instances/anime_control_win.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/buttons.h"

inline constexpr int kSocialViewListId = 2831;
inline constexpr int kSocialViewSearchId = 2832;
inline constexpr int kSocialViewDisplayId = 2833;
inline constexpr int kSocialViewRingId = 2834;
inline constexpr int kSocialBackId = 2835;
inline constexpr int kSocialControlLayer = 11;
inline constexpr int kSocialViewButtonCount = 4;
inline constexpr int kSocialShortcutButtonCount = 6;

using CSocialViewButtonWin = CCmnAnimeWindowLeft<CCmnAnimeControlBaseWin<CStringButton>>;
using CSocialShortcutWin = CCmnAnimeWindowLeft<CCmnAnimeControlBaseWin<CShortcutButton>>;
using CSocialBackButtonWin = CCmnAnimeWindowLower<CCmnAnimeControlBaseWin<CImageButton>>;

struct SocialControls {
    std::array<CSocialViewButtonWin, kSocialViewButtonCount> view;
    std::array<CSocialShortcutWin, kSocialShortcutButtonCount> shortcuts;
    CSocialBackButtonWin back;
    CSocialDragIcon dragIcon;
    bool shortcutsOpen = false;
};

// The screen's buttons (they live with the screen object).
[[nodiscard]] SocialControls& GetSocialControls();
// The view button's and the shortcut button's rectangles on the screen.
[[nodiscard]] SViewRect GetSocialViewButtonRect(int index);
[[nodiscard]] SViewRect GetSocialShortcutRect(int index);
// The shortcut button under the point, or null.
[[nodiscard]] CShortcutButton* FindSocialShortcutAt(int px, int py);
