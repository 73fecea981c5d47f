/*
 * Shows the shortcut officers, lets them be dragged, swapped and cleared, and draws the dragged
 * officer at the pointer. The buttons store no officer: a button's id gives its slot, and the
 * officer is looked up in the shared screen state, or from the player, at each use. A drag is
 * likewise kept in that state, where BeginShortcutDrag writes it and the drag icon reads it.
 * RegisterShortcut on the receiving button completes a drop.
 */
#include "library/social/social_shortcut.h"

#include "app/frame.h"
#include "app/frame_stack.h"
#include "data/bushou.h"
#include "data/game.h"
#include "library/social/social_state.h"
#include "library/social/social_wnd.h"
#include "rules/player.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"

namespace {

bool ShortcutValidOfficer(int id) { return id >= 0 && id < kSocialOfficerCount; }

}  // namespace

// A new button counts as the player's until it is given a slot id.
CShortcutButton::CShortcutButton() { id = kSocialShortcutPlayerId; }

int CShortcutButton::SlotIndex() const {
    if (id == kSocialShortcutPlayerId) return kSocialShortcutPlayerSlot;
    const int slot = id - kSocialShortcutFirstSlotId;
    return slot >= 0 && slot < kSocialShortcutCount ? slot : -1;
}

int CShortcutButton::GetShortcutOfficerId() const {
    const int slot = SlotIndex();
    // The player's slot number, 3222, lies far outside the shortcut array, so it must be handled
    // before the indexing below.
    if (slot == kSocialShortcutPlayerSlot) {
        const int player = GetPlayerBushouId();
        return ShortcutValidOfficer(player) ? player : -1;
    }
    return slot >= 0 ? SocialState().shortcuts[static_cast<std::size_t>(slot)] : -1;
}

void CShortcutButton::RegisterShortcut(int officerId) {
    const int slot = SlotIndex();
    if (officerId == GetPlayerBushouId() || slot < 0 || slot == kSocialShortcutPlayerSlot) return;
    auto& shortcuts = SocialState().shortcuts;
    const int mine = shortcuts[static_cast<std::size_t>(slot)];
    // With slots 7, 9 and officer 9 dropped on the first, `mine` is 7, the second slot becomes 7
    // and the first then 9. Dropping an officer on his own slot changes nothing.
    for (int& other : shortcuts)
        if (other == officerId) other = mine;
    shortcuts[static_cast<std::size_t>(slot)] = officerId;
    PlaySystemSe0();
}

void CShortcutButton::BeginShortcutDrag() {
    const int officer = GetShortcutOfficerId();
    if (officer == GetPlayerBushouId()) return;
    SocialScreenState& s = SocialState();
    s.dragShortcut = 1;
    s.dragBushou = officer;
    s.dragShortcutSlot = SlotIndex();
}

void CShortcutButton::ClearShortcut() {
    if (GetShortcutOfficerId() == GetPlayerBushouId()) return;
    PlaySystemSe2();
    const int slot = SlotIndex();
    if (slot >= 0 && slot < kSocialShortcutCount) SocialState().shortcuts[static_cast<std::size_t>(slot)] = -1;
}

bool CShortcutButton::HitTest(int px, int py) const {
    if (!IsVisible()) return false;
    const SViewRect r = GetAbsoluteRect();
    const int hw = r.width / 2;
    const int hh = r.height / 2;
    const int dx = px - (r.x + hw);
    const int dy = py - (r.y + hh);
    // The hit area is a circle, not the rectangle: a 64 x 64 button has radius 32, so its corners
    // miss. With unequal sides the squared radius is the product of the two halves.
    return dx * dx + dy * dy <= hw * hh;
}

void CShortcutButton::Update() {
    CCmnButton::Update();
    const int officer = GetShortcutOfficerId();
    if (!ShortcutValidOfficer(officer)) {
        SetEnabled(false);
        return;
    }
    const CSocialButton* node = GetSocialWnd().GetNode(officer);
    const bool onGraph = node != nullptr && node->IsVisible();
    // Decided anew on each update, so a shortcut works only while its officer's node is visible on
    // the graph and comes back when the node does.
    SetEnabled(onGraph);
    if ((state & kControlHovered) == 0) return;
    CFrame* frame = GetCurrentFrame();
    if (frame == nullptr) return;
    if (!onGraph) {
        frame->narration.Ask(GetMessage(13630));
        SetEnabled(false);
    } else {
        frame->narration.Ask(GetGameData().bushous[static_cast<std::size_t>(officer)].GetFullName());
    }
}

void CShortcutButton::Draw() {
    if (!IsVisible()) return;
    if (SlotIndex() == kSocialShortcutPlayerSlot && hidePlayerButton) return;
    const SViewRect r = GetAbsoluteRect();
    const int officer = GetShortcutOfficerId();
    // An empty slot is passed on as the officer count, one past the last valid id, rather than as
    // -1.
    DrawSocialShortcut(&prims, SlotIndex(), ShortcutValidOfficer(officer) ? officer : kSocialOfficerCount,
                       GetVisualState(), {static_cast<float>(r.x), static_cast<float>(r.y)});
    for (CPrimSprt* sprite : {&prims.base, &prims.state, &prims.mask, &prims.portrait}) QueueControlPrims(sprite);
    QueueControlPrims(&prims.number.prim);
}

CSocialDragIcon::CSocialDragIcon() { layer = kSocialShortcutDragLayer; }

void CSocialDragIcon::Update() {
    const SocialScreenState& s = SocialState();
    SetVisible(s.dragBushou >= 0 && s.dragBushou < kSocialOfficerCount);
    const CMouseState* mouse = GetMouseState();
    x = mouse != nullptr ? static_cast<int>(mouse->x) : -1;
    y = mouse != nullptr ? static_cast<int>(mouse->y) : -1;
}

void CSocialDragIcon::Draw() {
    const SocialScreenState& s = SocialState();
    // Update shows the icon as soon as an officer is being dragged, but nothing is drawn until
    // `dragActive` is set as well.
    if (s.dragBushou < 0 || s.dragBushou >= kSocialOfficerCount || s.dragActive == 0) return;
    DrawSocialDragIcon(&prims, s.dragBushou, {static_cast<float>(x), static_cast<float>(y)});
    QueueControlPrims(&prims.mask);
    QueueControlPrims(&prims.portrait);
}
