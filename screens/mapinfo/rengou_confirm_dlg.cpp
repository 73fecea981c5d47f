/*
 * Runs the coalition question as a modal dialog and writes the answer into the caller's record.
 * RunRengouConfirmDlg either passes the record to an installed double or builds the dialog, whose
 * modal loop calls Run once. Run opens the participation selection over the map, blocks until it
 * ends and copies its joined flag back. The caption goes both into the dialog's buffer and to the
 * shared filter manager's caption.
 */
#include "screens/mapinfo/rengou_confirm_dlg.h"

#include <cstring>
#include <utility>

#include "app/call_log.h"
#include "data/bushou.h"
#include "data/force.h"
#include "data/game.h"
#include "rules/record_ids.h"
#include "screens/commands/rengou_sanka_win.h"
#include "screens/strategy_screen.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/anime_window.h"

namespace {

constexpr int kRengouConfirmWidth = 850;
constexpr int kRengouConfirmHeight = 530;
constexpr int kRengouConfirmAnchorHeight = 584;
constexpr int kRengouConfirmForces = 60;
constexpr int kRengouConfirmCities = 60;
constexpr int kRengouConfirmListValue = 14;

std::function<void(SRengouConfirmParam&)>& RengouConfirmDouble() {
    // A local static is built on first use, so a double can be installed at any time. An empty
    // function means the real dialog runs.
    static std::function<void(SRengouConfirmParam&)> stand;
    return stand;
}

}  // namespace

// Mode and joined keep their values here; Init resets those too.
void SRengouConfirmParam::Clear() {
    targetForce = -1;
    members.clear();
    targetRuler = -1;
}

void SRengouConfirmParam::SetTargetRuler() {
    // The target indexes the force table, so it is checked first. A bad target also empties the
    // member list, not just the ruler.
    if (targetForce < 0 || targetForce >= kRengouConfirmForces) {
        Clear();
        return;
    }
    targetRuler = ReadBushouId(GetGameData().forces[static_cast<std::size_t>(targetForce)].rulerId);
}

int GetRengouConfirmFocusCity(int officerId) {
    const CBushou* officer = FindBushou(officerId);
    const int city = officer != nullptr ? officer->GetCityId() : -1;
    return city >= 0 && city < kRengouConfirmCities ? city : -1;
}

CRengouConfirmDlgBase::CRengouConfirmDlgBase() {
    layer = kCmdDlgLayer;
    if (CFilterWinMgr* manager = GetFilterWinMgr(); manager != nullptr) {
        manager->Caption().captionImage = kRengouConfirmGuide;
        manager->Caption().SetVisible(true);
    }
}

void CRengouConfirmDlgBase::Open() {
    // The anchor is computed for a height of 584 while the window is 530 high, so the position is
    // that of a box 54 units taller.
    const SAnchor at = GetDialogAnchor(kRengouConfirmWidth, kRengouConfirmAnchorHeight);
    SetIdAndRect(kRengouConfirmDlgId, SViewRect{at.x, at.y, kRengouConfirmWidth, kRengouConfirmHeight});
    SetActive(true);
    CCmdDlgBase::Open();
    if (CFilterWinMgr* manager = GetFilterWinMgr(); manager != nullptr) {
        manager->SystemButtons().buttons[0].SetVisible(true);
        manager->SystemButtons().buttons[1].SetVisible(true);
        manager->SystemButtons().buttons[1].SetEnabled(true);
    }
    // Hidden after the base Open has run; the selection window opened by Run does the showing.
    SetVisible(false);
    opened = 1;
}

void CRengouConfirmDlgBase::Run() {
    if (param == nullptr) return;
    const std::vector<int> members = param->members;
    const int ruler = param->targetRuler;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    CCmnSelectStageRengouSankaWin window;
    window.selectionKind = kRengouSankaSelectKind;
    window.SetCoalition(members, param->targetForce, param->mode != 0);
    window.focusCity = GetRengouConfirmFocusCity(ruler);
    window.Open();
    window.SetCandidates({}, kRengouConfirmListValue);
    // The ruler is set as argument 0 before the message is fetched, so that it is in place for the
    // text.
    GetMessageManager().SetBushouArg(ruler, 0);
    const char* text = GetMessage(param->mode == 0 ? kRengouConfirmAskMessage : kRengouConfirmTellMessage);
    (void)CopyBig5Text(caption, sizeof caption, text != nullptr ? text : "", kRengouConfirmCaptionBytes);
    if (CFilterWinMgr* manager = GetFilterWinMgr(); manager != nullptr) {
        (void)CopyBig5Text(manager->Caption().caption, sizeof manager->Caption().caption, text != nullptr ? text : "", kFilterCaptionLength);
    }
    // The flag is up only while the selection's modal loop runs, so each path out of that loop
    // must clear it.
    screen.m_InSelection = true;
    (void)window.RunModal(true);
    screen.m_InSelection = false;
    // The answer is read from the local window before it closes; after Run returns, the record
    // holds the only copy.
    param->joined = window.joined;
    window.Close();
}

bool RunRengouConfirmDlg(SRengouConfirmParam& param) {
    RecordCall("Dialog CRengouConfirmDlgBase");
    // The double is tried before the dialog exists, so the constructor's change to the filter
    // caption does not happen on this path.
    if (RengouConfirmDouble()) {
        RengouConfirmDouble()(param);
        return true;
    }
    CCmnAnimeWindowWithFilter<CRengouConfirmDlgBase> dialog;
    // Must be set before RunModal, since Run returns at once on a null record and would leave
    // joined as it was. The dialog only borrows the record, which stays the caller's.
    dialog.param = &param;
    (void)dialog.RunModal();
    dialog.Close();
    return true;
}

void InstallRengouConfirmDouble(std::function<void(SRengouConfirmParam&)> stand) { RengouConfirmDouble() = std::move(stand); }
