/*
 * Decides which actions a context menu offers on an officer, and lays out, updates and draws that
 * menu. Open picks the normal or short set from the shared screen state and stacks its entries;
 * Update then asks GetSocialMenuReason about entries 1 to 3 and passes the refusal under the
 * pointer to the frame's narration. The rule functions return the first refusal as a message id,
 * so the order of their tests decides which reason the player reads. One static menu serves the
 * callers, and target must be set for those three entries to become available.
 */
#include "library/social/social_menu.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "command/officer_actions.h"
#include "data/bushou.h"
#include "data/game.h"
#include "library/social/social_node.h"
#include "library/social/social_state.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_lookups.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/ninmujou_posts.h"
#include "rules/ninmujou_targets.h"
#include "rules/player.h"
#include "rules/town_meetings.h"
#include "screens/strategy_screen.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSocialMenuLayer = 11;
constexpr int kSocialMenuRowHeight = 32;
constexpr float kSocialMenuTextSize = 20.0f;
// The entries' texts; the short menu (list mode) offers only the visit and the information.
constexpr std::array<int, kSocialMenuEntryCount> kSocialMenuTexts{11, 81, 12, 30, 13, 83};
// Both tables are indexed by entry number, like the texts. Entry 5 is false in both, so Open hides
// it in either menu.
constexpr std::array<bool, kSocialMenuEntryCount> kSocialMenuNormal{true, true, true, true, true, false};
constexpr std::array<bool, kSocialMenuEntryCount> kSocialMenuShort{false, false, true, false, true, false};
constexpr int kSocialMenuIconFirstImage = 888;
// The locks of the visit (first lock byte, bit 2) and of recruiting (second byte, bit 6).
constexpr int kSocialMenuVisitLockByte = 0;
constexpr int kSocialMenuVisitLockBit = 2;
constexpr int kSocialMenuRecruitLockByte = 1;
constexpr int kSocialMenuRecruitLockBit = 6;
// Letter ids run from 0 up to, but not including, this value.
constexpr int kSocialMenuLetterLimit = 3160;
constexpr int kSocialMenuLowGauge = 90;

bool SocialMenuValid(int id) { return id >= 0 && id < kSocialOfficerCount; }

bool SocialMenuHoldsPost(const CBushou* officer) {
    return officer != nullptr && (IsBushouRuler(officer) || IsBushouGundanLeader(officer) || IsBushouTaishu(officer));
}

// Returns 0 when an officer visible on the graph can introduce t, so the answer depends on what
// the screen currently shows. Officers already known or already introduced are refused before that
// search.
int SocialMenuIntroduction(const CBushou& player, int t) {
    if (player.KnowsBushou(t)) return 13482;
    for (int slot = 0; slot < kIntroductionSlots; ++slot)
        if (GetPlayerIntroducedId(slot) == t) return 13483;
    for (const CSocialButton* node : SocialState().shown)
        if (node != nullptr && node->IsVisible() && IsIntroducibleBushou(player.GetId(), node->OfficerId(), t)) return 0;
    return 13484;
}

// The general lock and the player's own state come first, then his location, and the target's
// situation last.
int SocialMenuVisit(const CBushou& player, const CBushou& target) {
    const int p = player.GetId();
    const int t = target.GetId();
    if (IsCommandLocked(kSocialMenuVisitLockByte, kSocialMenuVisitLockBit)) return 12528;
    if (!IsBushouIdle(p)) return 13464;
    const int kind = player.GetLocationKind();
    if (kind == 2) return t == GetPlayerVisitTargetId() ? 13465 : 13466;
    if (kind != 0 && kind != 1 && kind != 3) return 13467;
    const int cityP = player.GetPresentCityId();
    const int cityT = target.GetCityId();
    int slot = -1;
    if (cityP == cityT && !CanApproachBushouInCity(p, t, cityT, &slot)) return 13468;
    if (target.GetState() == 4 && GetCityForceIdById(cityT) != GetBushouForceId(&player)) return 13469;
    // The code starts at -1, so a refusal that leaves it unset falls through to the city test.
    // Codes 0 to 2 map to messages 13470 to 13472, and a running timer for this target skips the
    // refusal.
    int code = -1;
    if (!CanVisitBushou(&code, p, t) && !IsPlayerTimerActiveAById(static_cast<std::uint32_t>(t)) && code >= 0 &&
        code <= 2)
        return 13470 + code;
    return cityT >= 0 && cityT < 60 ? 0 : 13474;
}

int SocialMenuRecruit(const CBushou& player, const CBushou& target, int* icon) {
    const int p = player.GetId();
    if (IsCommandLocked(kSocialMenuRecruitLockByte, kSocialMenuRecruitLockBit)) return 12528;
    // A post holder is refused while a strategy screen exists and its command window is not busy;
    // a player without a post must be at location kind 1.
    if (SocialMenuHoldsPost(&player)) {
        if (g_StrategyScreen != nullptr && !g_StrategyScreen->m_CmdWinBusy) return 13478;
    } else if (player.GetLocationKind() != 1) {
        return 13479;
    }
    if (GetBushouForceId(&target) == GetBushouForceId(&player)) return 13480;
    if (IsBushouRuler(&target)) return 13481;
    std::vector<CBushou*> reach;
    ListBushouInReachOfForce(reach, p, false);
    // The search compares addresses, so target must be the officer object in the game data and not
    // a copy.
    if (std::find(reach.begin(), reach.end(), &target) == reach.end()) return 13477;
    // The mark is set before the remaining tests, so a disabled entry can carry it too.
    if (target.GetGauge() < kSocialMenuLowGauge &&
        (target.GetState() == 2 || GetBushouForceId(&target) != GetBushouForceId(&player)))
        *icon = 0;
    if (!IsBushouAvailableForOrders(p)) return 10530;
    const int letter = FindBushouNinmujou(p);
    if (letter < 0 || letter >= kSocialMenuLetterLimit) return 10529;
    if (reach.empty()) return 10824;
    // The recruiting command's own test of the officers the player could send.
    if (!CCmdForceTouyouExec::CanExecute(p, nullptr)) return 10825;
    return 0;
}

}  // namespace

// Writes -1 to icon before anything else, so icon must not be null; only the recruiting test may
// change it. The checks on the screen's state and on the player himself come before the switch and
// so hold for any entry number.
int GetSocialMenuReason(int entry, const CBushou* target, int* icon) {
    *icon = -1;
    const SocialScreenState& s = SocialState();
    if (target == nullptr || s.fromSetup != 0) return -1;
    const int p = GetPlayerBushouId();
    if (s.debateMode != 0 || s.fromDialog != 0) return 13630;
    if (target->GetId() == p) return entry == 2 ? 13473 : 13463;
    if (!SocialMenuValid(p)) return -1;
    const CBushou& player = GetGameData().bushous[static_cast<std::size_t>(p)];
    switch (entry) {
    case 1: return SocialMenuIntroduction(player, target->GetId());
    case 2: return SocialMenuVisit(player, *target);
    case 3: return SocialMenuRecruit(player, *target, icon);
    default: return 0;
    }
}

void CSocialMenuButton::Draw() {
    COnMapCommandButton::Draw();
    // Icons 0 and 1 select two neighbouring images; any other value draws the plain button.
    if (!IsVisible() || (icon != 0 && icon != 1)) return;
    const SViewRect r = GetAbsoluteRect();
    if (PaintSprite(&iconPrim, kSocialMenuIconFirstImage + icon,
                    {static_cast<float>(r.x), static_cast<float>(r.y + 1)}))
        QueueControlPrims(&iconPrim);
}

CSocialContextMenu::CSocialContextMenu() {
    SetIdAndRect(kSocialMenuId, SViewRect{0, 0, kSocialMenuWidth, kSocialMenuHeight});
    layer = kSocialMenuLayer;
    SetVisible(false);
}

void CSocialContextMenu::Open() {
    layer = kSocialMenuLayer;
    // Read once here, so the menu keeps its form until it is opened again.
    shortMenu = SocialState().listMode != 0;
    CCmnWindow::Open();
    // Not the layer's active window: the screen below goes on reading the pointer (a right
    // click closes the menu), while the entries take their own clicks.
    SetActive(false);
    width = kSocialMenuWidth;
    height = shortMenu ? kSocialMenuShortHeight : kSocialMenuHeight;
    const auto& offered = shortMenu ? kSocialMenuShort : kSocialMenuNormal;
    // Counts offered entries only, which leaves no gaps: in the short menu entry 2 lies at y 1 and
    // entry 4 at y 33.
    int row = 0;
    for (int i = 0; i < kSocialMenuEntryCount; ++i) {
        CSocialMenuButton& entry = Entry(i);
        entry.SetId(kSocialMenuFirstEntryId + i);
        entry.icon = -1;
        if (!offered[static_cast<std::size_t>(i)]) {
            entry.SetVisible(false);
            continue;
        }
        entry.x = 0;
        entry.y = 1 + kSocialMenuRowHeight * row;
        entry.width = kSocialMenuWidth;
        entry.height = kSocialMenuRowHeight;
        entry.label.glyphSize = kSocialMenuTextSize;
        entry.SetText(GetSystemText(kSocialMenuTexts[static_cast<std::size_t>(i)]));
        entry.SetEnabled(true);
        entry.SetVisible(true);
        AddChild(&entry, layer);
        ++row;
    }
    opened = true;
}

// The opened flag limits the removal to a menu whose entries Open has joined, so a second Close
// skips it.
void CSocialContextMenu::Close() {
    if (opened)
        for (CSocialMenuButton& entry : entries) RemoveChild(&entry);
    opened = false;
    CCmnWindow::Close();
}

void CSocialContextMenu::Update() {
    if (!IsVisible()) return;
    const CCmnControl* focus = GetWindowLayers().hovered;
    CFrame* frame = GetCurrentFrame();
    // Entries 0 and 4 have no rule here and stay as Open enabled them.
    for (int i = 1; i <= 3; ++i) {
        CSocialMenuButton& entry = Entry(i);
        if (!entry.IsVisible()) continue;
        int icon = -1;
        const int why = GetSocialMenuReason(i, target, &icon);
        entry.icon = icon;
        entry.SetEnabled(why == 0);
        if (why <= 0 || focus != &entry || frame == nullptr) continue;
        CMessageManager& m = GetMessageManager();
        // These messages take the target's id as an argument, which must be set before the text is
        // fetched and is cleared once the text is copied. A positive reason implies a target,
        // since null gives -1.
        if (why == 13468 || why == 13469 || why == 13472) m.SetBushouArgs(-1, -1, target->GetId(), -1, -1);
        const char* text = GetMessage(static_cast<std::uint32_t>(why));
        // strncpy leaves a text that fills the buffer unterminated, so the last byte is written
        // separately.
        std::strncpy(reason.data(), text != nullptr ? text : "", reason.size() - 1);
        reason.back() = '\0';
        frame->narration.Ask(reason.data());
        m.ClearArgs();
    }
}

void CSocialContextMenu::Draw() {
    if (!IsVisible()) return;
    const SViewRect r = GetAbsoluteRect();
    SetCommandMenuBack(&back, {static_cast<float>(r.x), static_cast<float>(r.y)},
                       {static_cast<float>(r.width), static_cast<float>(r.height)}, true);
    QueueControlPrims(&back);
}

CSocialContextMenu& GetSocialContextMenu() {
    static CSocialContextMenu menu;
    return menu;
}

bool IsSocialMenuOver(int px, int py) {
    const CSocialContextMenu& menu = GetSocialContextMenu();
    if (!menu.IsVisible()) return false;
    const SViewRect r = menu.GetAbsoluteRect();
    // The right and bottom edges are outside: a width of 110 from x 0 covers 0 to 109.
    return px >= r.x && py >= r.y && px < r.x + r.width && py < r.y + r.height;
}

// Hides without closing: the entries stay joined and the opened flag stays set until Close.
void HideSocialMenu() { GetSocialContextMenu().SetVisible(false); }
