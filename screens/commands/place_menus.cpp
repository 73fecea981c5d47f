/*
 * Builds the buttons of three place menus from constant id tables and turns hover and activation
 * on the window layers back into entries and commands. BuildMenu fills the buttons, the refusal
 * texts and the focus index together; the hover, focus and removal methods then work on that
 * state, so it has to run first. The CPlaceMenu template holds the shared logic, while the derived
 * menus supply a table and a check per id. Whether an entry is shown or marked is asked of the
 * dispatcher, which reads officer and city anew at each call.
 */
#include "screens/commands/place_menus.h"

#include <cstring>

#include "command/city_works.h"
#include "command/dokuritsu_command.h"
#include "command/enkai_command.h"
#include "command/hataage_command.h"
#include "command/item_shop.h"
#include "command/koushou_command.h"
#include "command/leave_audience.h"
#include "command/player_joumon_cmd.h"
#include "command/seichou_commands.h"
#include "command/sortie_exec.h"
#include "command/visit_command.h"
#include "rules/player.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/player_dispatch.h"
#include "screens/strategy_screen.h"
#include "text/big5_text.h"
#include "turn/ten_day_action.h"
#include "ui/system/frame_hint.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr std::array<SPlaceMenuEntry, 6> kSeichouMenuEntries = {{
    {235, 100}, {236, 101}, {237, 102}, {238, 103}, {239, 105}, {240, 106},
}};
constexpr std::array<SPlaceMenuEntry, 4> kJoumonMenuEntries = {{
    {241, 116}, {242, 107}, {243, 70}, {244, 108},
}};
constexpr std::array<SPlaceMenuEntry, 7> kShigaiMenuEntries = {{
    {245, 72}, {246, 68}, {247, 111}, {248, 109}, {249, 110}, {250, 114}, {251, 104},
}};

// True when the ids rise by one from the first entry. ShowHoverText turns an id into an index by
// subtraction and AnyPlaceEntry stops at the first id past its limit, so a gap or a swapped row
// would pick the wrong text or end the scan early.
template <std::size_t N>
constexpr bool PlaceEntriesFollow(const std::array<SPlaceMenuEntry, N>& table) {
    for (std::size_t i = 1; i < N; ++i)
        if (table[i].id != table[0].id + static_cast<int>(i)) return false;
    return true;
}
static_assert(PlaceEntriesFollow(kSeichouMenuEntries) && PlaceEntriesFollow(kJoumonMenuEntries) &&
              PlaceEntriesFollow(kShigaiMenuEntries));

// Scans the table up to and including lastId. With needMark an entry has to be shown as well as
// marked, so a mark on a hidden entry does not count. With lastId 250, a street menu whose sole
// shown entry was 251 would give false.
template <std::size_t N>
bool AnyPlaceEntry(const std::array<SPlaceMenuEntry, N>& table, int lastId, bool needMark) {
    for (const SPlaceMenuEntry& entry : table) {
        if (entry.id > lastId) break;
        if (IsPlayerCommandShown(entry.id) && (!needMark || IsPlayerCommandMarked(entry.id))) return true;
    }
    return false;
}

void ClearPlaceReason(char* reason) { reason[0] = '\0'; }

}  // namespace

// Prepares all N buttons, hidden ones included, and returns how many are shown. Rows are packed by
// the shown count, not by the table index: if 235 and 239 are the shown office entries, they sit
// at kSubMenuButtonY and one kSubMenuButtonStep further, focused becomes 0 and the result is 2.
template <std::size_t N>
int CPlaceMenu<N>::BuildMenu() {
    const std::array<SPlaceMenuEntry, N>& table = Table();
    // Stays -1 when no entry is shown, which GetFocusedButton answers with null.
    focused = -1;
    int shown = 0;
    for (std::size_t k = 0; k < N; ++k) {
        CSubCmdButton& button = entries[k];
        char* reason = reasons[k].data();
        // The buffer outlives a build, so a refusal from the last one could otherwise remain as
        // the hint of an entry that now passes.
        ClearPlaceReason(reason);
        const int id = table[k].id;
        const bool enabled = CheckEntry(id, reason);
        (void)TerminateBig5Field(reason, kSubMenuReasonBytes);
        button.Setup(id, table[k].imageKind, kSubMenuButtonX, kSubMenuButtonY + kSubMenuButtonStep * shown, 1.0f);
        button.mark = -1;
        button.SetEnabled(enabled);
        const int childLayer = layer >= 0 && layer < kWindowLayerCount ? layer : -1;
        AddChild(&button, childLayer);
        button.SetVisible(false);
        if (IsPlayerCommandShown(id)) {
            button.SetVisible(true);
            ++shown;
            if (focused < 0) focused = static_cast<int>(k);
        }
        button.mark = IsPlayerCommandMarked(id) ? 0 : -1;
    }
    return shown;
}

template <std::size_t N>
void CPlaceMenu<N>::RemoveButtons() {
    for (CSubCmdButton& button : entries) RemoveChild(&button);
}

template <std::size_t N>
CCmnControl* CPlaceMenu<N>::GetFocusedButton() {
    if (focused < 0 || focused >= static_cast<int>(N)) return nullptr;
    return &entries[static_cast<std::size_t>(focused)];
}

template <std::size_t N>
void CPlaceMenu<N>::AfterPlace() {
    for (CSubCmdButton& button : entries) button.markLeft = opensLeft;
}

// The hovered id minus the first id is the index into reasons: 238 in the office menu reads
// reasons[3]. Ids of other controls are ignored, and an empty reason leaves the current hint as it
// is.
template <std::size_t N>
void CPlaceMenu<N>::ShowHoverText() {
    const int hovered = GetWindowLayers().GetHoveredControlId();
    const int first = Table()[0].id;
    if (hovered < first || hovered >= first + static_cast<int>(N)) return;
    const char* reason = reasons[static_cast<std::size_t>(hovered - first)].data();
    if (reason[0] != '\0') SetFrameHintText(reason);
}

// Runs the activated entry and returns true while the menu is to stay open. The activated id is
// read again after the run because the command may have changed it: a city button, a mission
// control or the loss of the focused city closes the menu whatever the command answered.
template <std::size_t N>
bool CPlaceMenu<N>::RunCommand() {
    const int id = GetWindowLayers().GetActivatedControlId();
    bool keep = true;
    if (cmdid::InRange(id, cmdid::kMissionSlotFirst, cmdid::kMissionSlotLast)) {
        GetStrategyWinMgr().m_NinmujouWin.SelectSlot(id);
    } else {
        keep = RunPlayerCommand(id);
    }
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    if (!screen.IsKeyGuideShown()) screen.m_KeyGuideWin.SetVisible(true);
    const int after = GetWindowLayers().GetActivatedControlId();
    if (cmdid::InRange(after, cmdid::kCityButtonFirst, cmdid::kCityButtonLast) ||
        cmdid::InRange(after, cmdid::kMissionFamilyFirst, cmdid::kMissionFamilyLast) || GetFocusedCommandCity() < 0)
        return false;
    return keep;
}

// The template's members are defined in this source file, so the sizes in use are instantiated
// here; a menu of another size defined elsewhere needs its own line to link.
template class CPlaceMenu<6>;
template class CPlaceMenu<4>;
template class CPlaceMenu<7>;

const std::array<SPlaceMenuEntry, 6>& GetSeichouMenuEntries() { return kSeichouMenuEntries; }
const std::array<SPlaceMenuEntry, 4>& GetJoumonMenuEntries() { return kJoumonMenuEntries; }
const std::array<SPlaceMenuEntry, 7>& GetShigaiMenuEntries() { return kShigaiMenuEntries; }

const std::array<SPlaceMenuEntry, 6>& CBtnSubCmdSeichou::Table() const { return kSeichouMenuEntries; }
const std::array<SPlaceMenuEntry, 4>& CBtnSubCmdJoumon::Table() const { return kJoumonMenuEntries; }
const std::array<SPlaceMenuEntry, 7>& CBtnSubCmdShigai::Table() const { return kShigaiMenuEntries; }

bool CBtnSubCmdSeichou::CheckEntry(int id, char* reason) const {
    switch (id) {
    case cmdid::kOfficeEnter:
        return CanExecuteSeichouAudience(GetPlayerBushouId(), GetFocusedCommandCity(), reason, kSubMenuReasonBytes);
    case cmdid::kOfficeCommandA:
    case cmdid::kOfficeCommandA2: return CCmdKoushouExec::CanExecute(reason);
    case cmdid::kOfficeCommandB: return CCmdGaikouStayExec::CanExecute(reason);
    case cmdid::kOfficeCommandC: return CCmdHataageExec::CanExecute(reason, kSubMenuReasonBytes);
    case cmdid::kOfficeCommandD: {
        CCmdEkkenExec audience;
        audience.Init();
        return audience.CanExecute(reason);
    }
    default: return false;
    }
}

bool CBtnSubCmdJoumon::CheckEntry(int id, char* reason) const {
    switch (id) {
    case cmdid::kGateCommandA:
    // Both entries are enabled by the same check although the dispatcher runs them through
    // different functions, so a change to that check reaches both.
    case cmdid::kGateMove: {
        CPlayerJoumonCmdA home;
        home.Prepare();
        return home.CanExecute(reason, kSubMenuReasonBytes);
    }
    case cmdid::kGateSortie:
        return CCmdShutsujinExec::CanExecute(GetPlayerBushouId(), reason, GetStrategyWinMgr().privilegeMode != 0);
    case cmdid::kGateCommandB: return CCmdShupponExec::CanExecute(reason);
    default: return false;
    }
}

bool CBtnSubCmdShigai::CheckEntry(int id, char* reason) const {
    switch (id) {
    case cmdid::kStreetCommandA: return CanStartTenDayAction(reason);
    case cmdid::kStreetPatrol: {
        CCmdJunsatsuExec patrol;
        patrol.Reset();
        patrol.InitDefault();
        return patrol.CanExecute(reason);
    }
    case cmdid::kStreetVisit:
        return CanExecuteHoumon(GetPlayerBushouId(), GetFocusedCommandCity(), reason, kSubMenuReasonBytes);
    case cmdid::kStreetItemPurchase: return CCmdItemKounyuuExec::CanExecute(reason);
    case cmdid::kStreetCommandB: return CCmdItemBaikyakuExec::CanExecute(reason);
    case cmdid::kStreetCommandC: {
        CCmdEnkaiExec banquet;
        banquet.Reset();
        return banquet.CanExecute(reason);
    }
    case cmdid::kStreetCommandD: return CCmdDokuritsuExec::CanExecute(reason, kSubMenuReasonBytes);
    default: return false;
    }
}

bool HasShownSeichouCommand() { return AnyPlaceEntry(kSeichouMenuEntries, cmdid::kOfficeEntryLast, false); }
bool HasMarkedSeichouCommand() { return AnyPlaceEntry(kSeichouMenuEntries, cmdid::kOfficeEntryLast, true); }
bool HasShownJoumonCommand() { return AnyPlaceEntry(kJoumonMenuEntries, cmdid::kGateEntryLast, false); }
bool HasMarkedJoumonCommand() { return AnyPlaceEntry(kJoumonMenuEntries, cmdid::kGateEntryLast, true); }
// Entries 245 and 247 to 250 are shown whenever there is a player officer, so this is in effect a
// test for one.
bool HasShownShigaiCommand() { return AnyPlaceEntry(kShigaiMenuEntries, cmdid::kStreetCommandC, false); }
bool HasMarkedShigaiCommand() { return AnyPlaceEntry(kShigaiMenuEntries, cmdid::kStreetCommandC, true); }

// False when 235 itself is hidden, and false as soon as one other office entry is shown, since
// there is then something to choose from.
bool IsOnlySeichouWindowShown() {
    if (!IsPlayerCommandShown(cmdid::kOfficeEnter)) return false;
    for (const SPlaceMenuEntry& entry : kSeichouMenuEntries)
        if (entry.id != cmdid::kOfficeEnter && IsPlayerCommandShown(entry.id)) return false;
    return true;
}
