/*
 * Both balloons work the same way: Open lays out the children and leaves the window empty and
 * hidden, then the owner sets the tactic or command, calls Refresh for the texts and PlaceAt for
 * the position, and makes it visible. Setting the id alone changes nothing on screen. The labels
 * point at character buffers that Refresh rewrites in place, the tactic balloon's in the object
 * and the command balloon's in this file. Draw paints the children itself, background first.
 */
#include "battle/screen/command_balloons.h"

#include <algorithm>
#include <cstdio>

#include "app/screen_settings.h"
#include "battle/screen/unit_cmd_menu.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "data/tactics.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

constexpr int kBalloonLayer = 9;
constexpr int kBalloonTextSize = 20;
constexpr int kBalloonTextStyle = 7;
constexpr int kBalloonCaptionStyle = 6;
constexpr int kBalloonCostCaption = 677;
constexpr int kBalloonCommands = 21;
constexpr int kBalloonTactics = 300;
constexpr int kBalloonConstruct = 10;
constexpr int kBalloonTroopKinds = 40;
constexpr int kBalloonLogColumn = 222;
constexpr int kBalloonRowWidth = 130;
constexpr int kBalloonRowHeight = 32;

// The command balloon's texts live in two buffers of their own.
std::array<char, 256> g_balloonDescription{};
// Every command balloon would point at these same two buffers, so only one can show its own text
// at a time.
std::array<char, 256> g_balloonTitle{};

// Places a text child relative to its owner. A wrapping text breaks at 300 whatever w is; the
// others get a wrap width of 0.
void BalloonString(CCmnWindow& owner, CCmnString& s, int px, int py, int w, int style, bool wraps) {
    s.parent = &owner;
    s.Setup(-1, px, py, w, kBalloonTextSize);
    s.label.colourSlot = style;
    s.label.anchor = 0;
    s.label.wrap = wraps ? 1 : 0;
    s.label.wrapWidth = wraps ? 300.0f : 0.0f;
    s.SetVisible(true);
}

void BalloonOpen(CCmnWindow& w) {
    w.layer = kBalloonLayer;
    w.x = 0;
    w.y = 0;
    w.width = kCmdBalloonWidth;
    w.height = kCmdBalloonHeight;
    // The qualified name bypasses virtual dispatch: a plain Open() would call the balloon's
    // override, which calls this function, and recurse without end.
    w.CCmnWindow::Open();
    w.SetActive(false);
}

void BalloonMove(CCmnControl& c, int px, int py) {
    c.x = px;
    c.y = py;
}

}  // namespace

SViewPoint PlaceCmdBalloon(int px, int py) {
    const int logLeft = GetScreenWidth() - kBalloonLogColumn;
    // With a screen 1280 wide the log starts at 1058. A row at x 600 gives 600 + 316 + 135 = 1051,
    // so the balloon goes right, to 730. At 607 the sum is 1058, so it goes left, to 291, and ends
    // exactly at the row's edge.
    const int left = px + kCmdBalloonWidth + 135 < logLeft ? px + kBalloonRowWidth : px - kCmdBalloonWidth;
    // On a screen 720 high a row at y 636 reaches 636 + 84 = 720 and is lifted to 584, so the
    // balloon ends at 668, the row's top plus 32.
    const int top = py + kCmdBalloonHeight >= GetScreenHeight() ? py + kBalloonRowHeight - kCmdBalloonHeight : py;
    return {left, top};
}

int GetCmdBalloonMessage(int command) {
    if (command < 0 || command >= kBalloonCommands) return 0;
    // Messages 12846 and 12847 describe nothing the list shows.
    return command <= 16 ? 12829 + command : 12831 + command;
}

// The division drops the remainder, so a cost of 45 shows 4, and 255 is capped first and shows 20.
int GetCmdBalloonCostValue(int cost) { return std::min(cost, static_cast<int>(CTactics::kCostMax)) / 10; }

// ---------------------------------------------------------------------------------------------
// The tactic balloon

void CBattleTacticsBalloonInfo::Open() {
    BalloonOpen(*this);
    background.parent = this;
    background.Setup(-1, 0, 0, kCmdBalloonWidth, kCmdBalloonHeight);
    background.SetVisible(true);
    BalloonString(*this, description, 8, 32, 300, kBalloonTextStyle, true);
    BalloonString(*this, caption, 8, 8, 80, kBalloonCaptionStyle, false);
    caption.label.text = GetSystemText(kBalloonCostCaption);
    BalloonString(*this, value, 90, 8, 30, kBalloonTextStyle, false);
    // The label keeps pointing into this object, so Refresh need only rewrite valueText, and an
    // opened balloon must not be moved or copied.
    value.label.text = valueText.data();
    tactic = -1;
    Refresh();
    SetVisible(false);
}

void CBattleTacticsBalloonInfo::Refresh() {
    // The range check also guards the index into the tactics table below. The caption stays, since
    // it does not depend on the tactic.
    if (tactic < 0 || tactic >= kBalloonTactics) {
        description.label.text = "";
        valueText[0] = '\0';
        return;
    }
    description.label.text = GetTacticsDescription(tactic);
    const int cost = GetGameData().tactics[static_cast<std::size_t>(tactic)].tacticCost;
    std::snprintf(valueText.data(), valueText.size(), "%d", GetCmdBalloonCostValue(cost));
}

// Only moves the balloon; the texts and visibility are left as they are.
void CBattleTacticsBalloonInfo::PlaceAt(int px, int py) {
    const SViewPoint at = PlaceCmdBalloon(px, py);
    BalloonMove(*this, at.x, at.y);
    // The children stand relative to the balloon.
    BalloonMove(background, 0, 0);
    BalloonMove(description, 8, 32);
    BalloonMove(caption, 8, 8);
    BalloonMove(value, 90, 8);
}

void CBattleTacticsBalloonInfo::Draw() {
    if (!IsVisible()) return;
    background.Draw();
    description.Draw();
    caption.Draw();
    value.Draw();
}

// ---------------------------------------------------------------------------------------------
// The command balloon

void CBattleCommandBalloonInfo::Open() {
    BalloonOpen(*this);
    background.parent = this;
    background.Setup(-1, 0, 0, kCmdBalloonWidth, kCmdBalloonHeight);
    background.SetVisible(true);
    BalloonString(*this, description, 8, 32, 300, kBalloonTextStyle, true);
    BalloonString(*this, title, 8, 8, 80, kBalloonCaptionStyle, false);
    description.label.text = g_balloonDescription.data();
    title.label.text = g_balloonTitle.data();
    command = -1;
    // The unit is borrowed, not owned. Refresh reads it for the construct command, so it must
    // still exist then.
    unit = nullptr;
    Refresh();
    SetVisible(false);
}

void CBattleCommandBalloonInfo::Refresh() {
    if (command < 0 || command >= kBalloonCommands) {
        g_balloonDescription[0] = '\0';
        g_balloonTitle[0] = '\0';
        return;
    }
    CMessageManager& m = GetMessageManager();
    // Arguments left by an earlier message are dropped first, and the new one is set before the
    // message is fetched.
    m.ClearArgs();
    if (command == kBalloonConstruct) {
        const int kind = unit != nullptr ? unit->GetKindId2() : -1;
        // The construct message names the unit's troop kind. Without a unit, or with a kind
        // outside 0-39, it gets an empty name instead of reading past the names.
        m.SetStringArg(kind >= 0 && kind < kBalloonTroopKinds ? GetHeikaName(kind) : "", 0);
    }
    (void)CopyBig5Text(g_balloonDescription.data(), g_balloonDescription.size(),
                       GetMessage(static_cast<std::uint32_t>(GetCmdBalloonMessage(command))), g_balloonDescription.size() - 1);
    (void)CopyBig5Text(g_balloonTitle.data(), g_balloonTitle.size(), GetWarCommandName(command), g_balloonTitle.size() - 1);
}

void CBattleCommandBalloonInfo::PlaceAt(int px, int py) {
    const SViewPoint at = PlaceCmdBalloon(px, py);
    BalloonMove(*this, at.x, at.y);
    BalloonMove(background, 0, 0);
    BalloonMove(description, 8, 32);
    BalloonMove(title, 8, 8);
}

void CBattleCommandBalloonInfo::Draw() {
    if (!IsVisible()) return;
    background.Draw();
    description.Draw();
    title.Draw();
}
