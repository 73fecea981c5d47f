/*
 * Lets the player choose one town and leaves it in `results`, which the caller reads after `Run`.
 * `SetCandidates` must come first, since it fills the allowed towns and wires the two free
 * callback functions into the pick. Those functions reach the window through `g_SelectTownWin`, so
 * they accept nothing outside the span from `Open` to `Close`. `AddChosenTown` has to follow
 * `Open`, which empties both result lists. A map pick is turned into a town by `RunPick`, while
 * the decide button and the town list write `results` from `OnControlClick`.
 */
#include "screens/commands/select_town_win.h"

#include <cstddef>

#include "data/town.h"
#include "lists/master_lists.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"

CCmnSelectTownWinBase* g_SelectTownWin = nullptr;

namespace {

constexpr int kSelTownDecideKind = 17;
constexpr int kSelTownListKind = 10;
// An image kind past the table: its button stays hidden.
constexpr int kSelTownNoKind = 210;
constexpr int kSelTownPlaceFirst = 60;
constexpr int kSelTownPlaceEnd = 360;
constexpr int kSelTownCaptionButton = 2;

// The town of a picked target that is a town place (60-359); null for anything else.
CTown* SelTownPicked(const STargetRef& target) {
    if (target.Kind() != TargetKind::Place) return nullptr;
    const int place = target.Index();
    if (place < kSelTownPlaceFirst || place >= kSelTownPlaceEnd) return nullptr;
    return target.GetTown();
}

bool SelTownIsId(int id) { return id >= 0 && id < CTown::kCount; }

}  // namespace

CCmnSelectTownWinBase::CCmnSelectTownWinBase() { selectionKind = kSelectKindTown; }

CCmnSelectTownWinBase::~CCmnSelectTownWinBase() {
    CCmnSelectTownWinBase::Close();
    if (g_SelectTownWin == this) g_SelectTownWin = nullptr;
}

void CCmnSelectTownWinBase::Open() {
    CCmnSelectStageWinBase::Open();
    // When the base did not open, nothing is registered; `Close` makes the same test, so the two
    // stay paired.
    if (!IsSelectionOpen()) return;
    g_SelectTownWin = this;
    CStrategyWinMgr& screen = GetStrategyWinMgr();

    const SAnchor narrow = GetSelectWinAnchor(false);
    decideSet.layer = layer;
    decideSet.Setup(kSelectDecideSetId, kSelTownNoKind, kSelTownDecideKind, narrow.x, narrow.y);
    decideSet.AddToFrame();

    const SAnchor side = GetSelectGuideWinAnchor();
    listSet.layer = layer;
    listSet.Setup(kSelectListSetId, kSelTownListKind, kSelTownNoKind, side.x, side.y);
    listSet.AddToFrame();
    listSet.SetVisible(false);
    // The screen holds plain pointers to members of this window, so `Close` has to take them back
    // before the window is destroyed.
    screen.m_SelectionButtons = &decideSet;
    screen.m_SelectionSecond = &listSet;

    results.clear();
    chosen.clear();

    if (CFilterWinMgr* filter = GetFilterWinMgr()) {
        CCmnControl& third = filter->SystemButtons().buttons[kSelTownCaptionButton];
        third.SetVisible(true);
        third.SetEnabled(true);
    }
}

void CCmnSelectTownWinBase::Close() {
    if (!IsSelectionOpen()) return;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_SelectionButtons = nullptr;
    screen.m_SelectionSecond = nullptr;
    decideSet.RemoveFromFrame();
    listSet.RemoveFromFrame();
    if (g_SelectTownWin == this) g_SelectTownWin = nullptr;
    CCmnSelectStageWinBase::Close();
}

void CCmnSelectTownWinBase::SetCandidates(const std::vector<CTown*>& towns) {
    candidates.clear();
    for (CTown* town : towns) {
        // Nulls are dropped here because later loops over `candidates` read `town->id` without a
        // test.
        if (town != nullptr) candidates.push_back(town);
    }
    listOptionValue = 0;
    listOptionFlag = 1;
    pickList = &picks;
    pick = SMapSelectionCallbacks{};
    pick.isValid = &IsPickedTownCandidate;
    pick.onCommand = &OnTownSelectControlClick;
    pickMode = kPickClickMode;
    pickInitialCity = -1;
}

// The first candidate with the id ends the search, so a town listed twice is added once per call.
// An id that is no candidate changes nothing.
void CCmnSelectTownWinBase::AddChosenTown(int townId) {
    if (!SelTownIsId(townId)) return;
    for (CTown* town : candidates) {
        if (town->id != townId) continue;
        results.push_back(town);
        chosen.push_back(town);
        return;
    }
}

bool CCmnSelectTownWinBase::RunPick() {
    picks.clear();
    // Only `results` is emptied; `chosen` survives so that the decide button can still bring its
    // town back.
    results.clear();
    if (pickList == nullptr) return false;
    const bool picked = CCmnSelectStageWinBase::RunPick();
    if (picked) {
        for (const STargetRef& target : *pickList) {
            if (CTown* town = SelTownPicked(target)) results.push_back(town);
        }
    }
    // A control click fills `results` from inside the base loop, so a town there counts even when
    // the loop itself reports no pick.
    return !results.empty() || picked;
}

bool CCmnSelectTownWinBase::OnControlClick(int controlId) {
    if (controlId == kSelectDecideId) {
        results = chosen;
        return true;
    }
    if (controlId != kSelectListId) return false;
    CIchiranTownList list;
    list.Open();
    list.SetRows(candidates);
    list.SetMode(kIchiranModeSingle);
    list.SetTabs(listOptionValue, listOptionFlag);
    list.RefreshLines();
    bool taken = false;
    if (list.RunModal(true, true)) {
        // A choice whose row holds no town is refused as a pick of no town is.
        CTown* town = list.GetChosen();
        if (town != nullptr && SelTownIsId(town->id)) {
            results.push_back(town);
            taken = true;
        } else {
            // The sound marks a confirmed row without a usable town; leaving the list by
            // cancelling is silent. Both return false, so the pick goes on.
            PlaySystemSe3();
        }
    }
    list.Close();
    return taken;
}

bool IsPickedTownCandidate(const std::vector<STargetRef>& picks) {
    const CCmnSelectTownWinBase* window = g_SelectTownWin;
    if (window == nullptr) return false;
    if (picks.empty()) return true;
    const CTown* town = nullptr;
    for (const STargetRef& target : picks) {
        town = SelTownPicked(target);
        // Targets that are no town place are passed over, so the first real town decides. Places
        // 59 and 360, for example, both give null, and a list of just those is refused.
        if (town != nullptr) break;
    }
    if (town == nullptr) return false;
    for (const CTown* candidate : window->candidates) {
        if (candidate->id == town->id) return true;
    }
    return false;
}

bool OnTownSelectControlClick(int controlId, const std::vector<STargetRef>&) {
    return g_SelectTownWin != nullptr && g_SelectTownWin->OnControlClick(controlId);
}

bool CCmnSelectTownWin::Run() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // The general lock comes first and the candidates are then exempted from it.
    screen.SetSelectionLock(1);
    for (const CTown* town : candidates) {
        if (SelTownIsId(town->id)) screen.UnlockTownInfoWin(town->id);
    }
    screen.m_CitySelectRunning = true;
    const bool result = RunModal(true);
    screen.m_CitySelectRunning = false;
    screen.SetSelectionLock(0);
    return result;
}
