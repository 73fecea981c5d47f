/*
 * Turns the id of an office family button into a menu of that family's commands, runs it on the
 * shared sub-menu loop and hands back how it ended. The constructor picks the family's rows from
 * the command table; BuildMenu, ShowHoverText and RunCommand are the hooks that build the buttons,
 * show a reason and run the clicked entry. Table row, button and reason text share one index, so
 * an id is first turned into that index. Commands report back to the office through
 * g_CommandExecuted, and clicks on mission slots are passed to the letter window.
 */
#include "screens/commands/force_menus.h"

#include <cstring>
#include <memory>

#include "data/bushou.h"
#include "data/ninmujou.h"
#include "rules/ninmujou_goal.h"
#include "rules/player.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/command_state.h"
#include "screens/commands/force_menu_classes.h"
#include "screens/strategy_screen.h"
#include "ui/system/frame_hint.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The entries whose run keeps the frame's hover and capture marks.
bool KeepsFocus(int id) { return id == 184 || id == 185 || id == 186 || (id >= 198 && id <= 200); }

// The families whose menus tell the office that a command ran.
bool SetsCommandExecuted(EForceFamily family) {
    // The special-authority military form falls to the default with the remaining families, so a
    // command run there leaves g_CommandExecuted as it was.
    switch (family) {
    case EForceFamily::kNaisei:
    case EForceFamily::kGunji:
    case EForceFamily::kJinji:
    case EForceFamily::kKeiryaku:
    case EForceFamily::kGaikou:
    case EForceFamily::kNinmu: return true;
    default: return false;
    }
}

int CapturedId() {
    const CWindowLayerSet& layers = GetWindowLayers();
    return layers.activated != nullptr ? layers.activated->GetId() : -1;
}

std::unique_ptr<CBtnSubCmdForce> MakeForceMenu(EForceFamily family) {
    switch (family) {
    case EForceFamily::kNaisei: return std::make_unique<CBtnSubCmdNaisei>();
    case EForceFamily::kGunji: return std::make_unique<CBtnSubCmdGunji>();
    case EForceFamily::kTokkenGunji: return std::make_unique<CBtnSubCmdTokkenGunji>();
    case EForceFamily::kJinji: return std::make_unique<CBtnSubCmdJinji>();
    case EForceFamily::kKeiryaku: return std::make_unique<CBtnSubCmdKeiryaku>();
    case EForceFamily::kGaikou: return std::make_unique<CBtnSubCmdGaikou>();
    case EForceFamily::kNinmu: return std::make_unique<CBtnSubCmdNinmu>();
    case EForceFamily::kHyoujou: return std::make_unique<CBtnSubCmdHyoujou>();
    case EForceFamily::kNinmen: return std::make_unique<CBtnSubCmdNinmen>();
    case EForceFamily::kShoubatsu: return std::make_unique<CBtnSubCmdShoubatsu>();
    case EForceFamily::kBusshi: return std::make_unique<CBtnSubCmdBusshi>();
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The family menus

CBtnSubCmdForce::CBtnSubCmdForce(EForceFamily family) : family_(family) {
    // The entries point into kForceCommands itself, so the table must outlive the menu. Rows past
    // the seventh match are dropped, which keeps count_ within all three arrays.
    for (const SForceCommand& entry : kForceCommands)
        if (IsForceCommandOfFamily(entry, family) && count_ < entries_.size()) entries_[count_++] = &entry;
}

int CBtnSubCmdForce::EntryIndex(int id) const {
    for (std::size_t i = 0; i < count_; ++i)
        if (entries_[i]->id == id) return static_cast<int>(i);
    return -1;
}

// An unknown id gives an empty string, not null. Otherwise the pointer leads into this menu's own
// buffer, so it ends with the menu and its text changes with the next BuildMenu.
const char* CBtnSubCmdForce::Reason(int id) const {
    const int k = EntryIndex(id);
    return k >= 0 ? reasons_[static_cast<std::size_t>(k)].data() : "";
}

CSubCmdButton* CBtnSubCmdForce::Button(int id) {
    const int k = EntryIndex(id);
    return k >= 0 ? &buttons_[static_cast<std::size_t>(k)] : nullptr;
}

// Hidden entries are set up and attached too, but only shown ones advance the row. With the first
// and third of three entries shown, the second and third both get row 1, the hidden one leaves no
// hole, and the result is 2.
int CBtnSubCmdForce::BuildMenu() {
    int shown = 0;
    firstShown_ = -1;
    for (std::size_t i = 0; i < count_; ++i) {
        const SForceCommand& entry = *entries_[i];
        char* reason = reasons_[i].data();
        // The buffers outlive one build, so the text is emptied first; an entry whose check writes
        // nothing then has no hover text.
        reason[0] = '\0';
        const bool enabled = CanExecuteForceCommand(entry.id, reason);
        CSubCmdButton& button = buttons_[i];
        button.Setup(entry.id, entry.imageKind, kSubMenuButtonX, kSubMenuButtonY + kSubMenuButtonStep * shown, 1.0f);
        button.SetEnabled(enabled);
        // The mission report carries the mark while the player officer's letter is achieved.
        button.mark = entry.id == 196 && HasNinmuReport() ? 0 : -1;
        AddChild(&button, layer);
        button.SetVisible(false);
        if (IsForceCommandShown(entry.id, family_)) {
            button.SetVisible(true);
            if (firstShown_ < 0) firstShown_ = static_cast<int>(i);
            ++shown;
        }
    }
    return shown;
}

void CBtnSubCmdForce::RemoveButtons() {
    // The buttons are members of the menu and are not freed here; all of them, hidden ones
    // included, leave the window layers and lose their parent.
    for (std::size_t i = 0; i < count_; ++i) {
        GetWindowLayers().RemoveView(&buttons_[i]);
        buttons_[i].parent = nullptr;
    }
}

void CBtnSubCmdForce::ShowHoverText() {
    const int k = EntryIndex(GetWindowLayers().GetHoveredControlId());
    // A control outside this family leaves the current hint untouched.
    if (k < 0) return;
    const char* reason = reasons_[static_cast<std::size_t>(k)].data();
    if (reason[0] != '\0') SetFrameHintText(reason);
}

bool CBtnSubCmdForce::RunCommand() {
    // The id is read before ClearFocus, which drops the mark it comes from.
    const int id = CapturedId();
    bool keep = true;
    // The special-authority form runs only command 181; the other families run whatever entry they
    // list.
    const bool mine = family_ == EForceFamily::kTokkenGunji ? id == 181 : EntryIndex(id) >= 0;
    if (mine) {
        if (!KeepsFocus(id)) GetWindowLayers().ClearFocus();
        const EForceRun run = RunForceCommand(id);
        // With kNoCity nothing is reported and keep stays true. Any other outcome sets the flag
        // for the reporting families, even a cancelled command, but only kRan turns keep false.
        if (run != EForceRun::kNoCity) {
            if (SetsCommandExecuted(family_)) g_CommandExecuted = 1;
            keep = run != EForceRun::kRan;
        }
    } else if (cmdid::InRange(id, cmdid::kMissionSlotFirst, cmdid::kMissionSlotLast)) {
        GetStrategyWinMgr().m_NinmujouWin.SelectSlot(id);
    }
    return FinishCommandStep(keep);
}

// ---------------------------------------------------------------------------------------------
// The office's entry

SForceMenuEnd RunForceFamilyMenu(int familyButtonId, CCmnWindow* parent, int x, int y) {
    SForceMenuEnd end;
    EForceFamily family{};
    // Both early returns hand back the default end: result false and endId -1.
    if (!FindForceFamilyOfButton(familyButtonId, &family)) return end;
    std::unique_ptr<CBtnSubCmdForce> menu = MakeForceMenu(family);
    if (menu == nullptr) return end;
    end.result = RunSubCommandMenu(*menu, parent, x, y, false, &end.endId);
    return end;
}

bool HasNinmuReport() {
    const CBushou* p = HasPlayerBushou() ? GetPlayerBushou() : nullptr;
    // The id is checked against the letter table before the lookup, so an officer without a letter
    // (a negative id) simply has no report.
    if (p == nullptr || p->ninmujouId < 0 || p->ninmujouId >= CNinmujou::kCount) return false;
    return IsNinmujouAchievedById(p->ninmujouId);
}
