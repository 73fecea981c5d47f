/*
 * Shows one captive officer in a modal window and turns the player's choice into a bool.
 * RunCaptiveTreatmentWindow first asks an installed answer function; without one it builds the
 * window, opens it, hands over the captive, fills the pane buttons and runs it to its end. While
 * it is open, Draw repaints the profile page that the tab strip selects. A pane button slides the
 * window out, runs a browse of officers or items in its place and slides it back in, so the
 * captive, the guide and the caption have to outlive that detour.
 */
#include "lists/info_horyo_list.h"

#include <vector>

#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/item.h"
#include "lists/info_bushou_list.h"
#include "lists/info_item_list.h"
#include "lists/info_record_list.h"
#include "rules/record_ids.h"
#include "text/big5_text.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kHoryoTabLabels[3] = {793, 805, 1012};
constexpr int kHoryoPaneLabels[2] = {880, 914};
// The first button spans x 16 to 84, so the second at 88 leaves a gap of 4.
constexpr int kHoryoPaneX[2] = {16, 88};
constexpr int kHoryoPaneY = 544;
constexpr int kHoryoPaneWidth = 68;
constexpr int kHoryoPaneHeight = 28;
// Bytes of caption text kept, without the ending zero, which the buffer's extra byte holds.
constexpr int kHoryoCaptionBytes = 63;

// Returns a reference to the one stored answer, so that installing is a plain assignment through
// it. Null, the start value, means the real window runs.
CaptiveTreatmentDouble& HoryoAnswer() {
    static CaptiveTreatmentDouble answer = nullptr;
    return answer;
}

// Runs frames while the window's own animation runs; false when the frame loop ends.
bool HoryoWaitForAnimation(const CAnimeWindowState& state) {
    while (state.IsAnimationRunning())
        if (RunFrame() != 0) return false;
    return true;
}

}  // namespace

// The three text pointers are fetched once, at the first call, so the system texts must be loaded
// before then. A missing text gives an empty string, never null.
const char* GetHoryoShoguTabLabel(int tab) {
    static const std::array<const char*, 3> labels{GetSystemText(kHoryoTabLabels[0]), GetSystemText(kHoryoTabLabels[1]),
                                                   GetSystemText(kHoryoTabLabels[2])};
    if (tab < 0 || tab > 2) return "";
    const char* label = labels[static_cast<std::size_t>(tab)];
    return label != nullptr ? label : "";
}

void CInfoHoryoShoguListTab::SetTabs() {
    std::array<const char*, 3> labels{};
    // Clearing the ids first leaves -1 in the slots past the three pages.
    tabIds.fill(-1);
    for (int i = 0; i < 3; ++i) {
        tabIds[static_cast<std::size_t>(i)] = i;
        labels[static_cast<std::size_t>(i)] = GetHoryoShoguTabLabel(i);
    }
    SetTabLabels(3, labels.data());
}

CInfoHoryoShoguList::CInfoHoryoShoguList() { pane.layout = EInfoBushouPaneLayout::Profile; }

void CInfoHoryoShoguList::Open() {
    tabStrip = &tab;
    // The caption's guide the window found is put back at its close.
    savedGuideTextId = GetInfoListGuide();
    ShowInfoListGuide(kHoryoGuide);
    ClearInfoListCaption();
    okButtonKinds = {kHoryoReleaseKind, kHoryoExecuteKind};
    CIchiran::Open();
    tab.SetTabs();
    tab.SelectTab(0);
    okButtons.SetVisible(true);
    closeButtons.SetVisible(false);
    cancelBlocked = true;
}

void CInfoHoryoShoguList::Close() {
    CIchiran::Close();
    ShowInfoListGuide(savedGuideTextId);
}

// Looks the page up through tabIds instead of returning the strip's index; SetTabs makes the two
// equal, so index 2 gives page 2.
int CInfoHoryoShoguList::GetSelectedPage() const {
    const int index = tab.selectedIndex;
    if (index < 0 || index >= tab.GetTabCount()) return -1;
    return tab.tabIds[static_cast<std::size_t>(index)];
}

void CInfoHoryoShoguList::Draw() {
    CIchiran::Draw();
    // Hidden before the early return below, so that an invisible window, or one without a captive,
    // keeps nothing of the last painted profile.
    pane.HideAll(skillMarkers);
    // The window runs frames while it opens, before its caller has given it the captive.
    if (!IsVisible() || captive == nullptr) return;
    tab.SetTabs();
    pane.Paint(*this, captive, GetSelectedPage(), skillMarkers);
}

// Works without a captive too: the bond collector yields an empty list for null, while captive->id
// needs its own test, and both buttons end up off. It has to run again whenever captive changes.
void CInfoHoryoShoguList::FillLines(int /*firstRow*/) {
    std::vector<int> partners;
    CollectKizunaPartnerIds(captive, &partners);
    paneButtons[0].SetEnabled(!partners.empty());
    std::vector<CItem*> items;
    if (captive != nullptr) CollectOwnedItems(captive->id, &items);
    paneButtons[1].SetEnabled(!items.empty());
}

void CInfoHoryoShoguList::OnOpened() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (std::size_t i = 0; i < paneButtons.size(); ++i) {
        CStringButtonListSys& button = paneButtons[i];
        button.SetText(GetSystemText(kHoryoPaneLabels[i]));
        // The ids follow the array order, 83 for index 0 and 84 for index 1; OnPaneButtonClicked
        // maps them back the same way.
        button.SetId(kHoryoBondButton + static_cast<int>(i));
        button.x = kHoryoPaneX[i];
        button.y = kHoryoPaneY;
        button.width = kHoryoPaneWidth;
        button.height = kHoryoPaneHeight;
        button.SetClickHandler(this, &CInfoHoryoShoguList::OnPaneButtonClicked);
        button.parent = this;
        if (layer >= 0 && layer < kWindowLayerCount) button.layer = layer;
        layers.AddView(&button);
    }
    for (std::size_t i = 0; i < skillMarkers.size(); ++i) {
        CCmnSkillMarkerString& m = skillMarkers[i];
        m.SetId(kIchiranFirstSkillMarkerId + static_cast<int>(i));
        m.SetVisible(false);
        m.parent = this;
        m.layer = layer;
        layers.AddView(&m);
    }
}

// The layer set was given the addresses of this window's members, so each is taken out again, and
// its parent link cleared, before the window object goes away.
void CInfoHoryoShoguList::OnClosing() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (CStringButtonListSys& button : paneButtons) {
        layers.RemoveView(&button);
        button.parent = nullptr;
    }
    for (CCmnSkillMarkerString& m : skillMarkers) {
        layers.RemoveView(&m);
        m.parent = nullptr;
    }
}

// One handler serves both buttons and learns from the layer set which control was activated.
// Another id, a disabled button or a missing captive ends it before anything has been hidden.
void CInfoHoryoShoguList::OnPaneButtonClicked() {
    CWindowLayerSet& layers = GetWindowLayers();
    const CCmnControl* clicked = layers.activated;
    const int id = clicked != nullptr ? clicked->GetId() : -1;
    if (id != kHoryoBondButton && id != kHoryoItemsButton) return;
    const CStringButtonListSys& button = paneButtons[id == kHoryoBondButton ? 0 : 1];
    if (!button.IsEnabled() || captive == nullptr) return;
    // The caption's guide and text, kept while the browse runs.
    const int guide = GetInfoListGuide();
    // The item browse neither saves nor restores the caption and hides the guide when it ends, so
    // this method keeps its own copies.
    char caption[kHoryoCaptionBytes + 1] = {};
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager != nullptr) (void)CopyBig5Text(caption, sizeof caption, manager->Caption().caption, kHoryoCaptionBytes);
    // 3. The caption slides out and the window closes.
    if (manager != nullptr && manager->IsVisible()) manager->StartPanelsHide();
    OwnClose(*this);
    // When the frame loop ends during the slide, running is false: the browse and the last wait
    // are skipped, but the restoring steps still run.
    const bool running = HoryoWaitForAnimation(*this);
    if (manager != nullptr) manager->SetVisible(false);
    // 4. The browse.
    if (running) {
        if (id == kHoryoBondButton) {
            std::vector<int> partners;
            CollectKizunaPartnerIds(captive, &partners);
            SetVisible(false);
            RunRelatedBushouList(partners, chainFlag);
            SetVisible(true);
        } else {
            std::vector<CItem*> items;
            CollectOwnedItems(captive->id, &items);
            RunInfoIchiranItemList(items, chainFlag);
        }
    }
    // 5. Everything back as it was, sliding in again.
    ShowInfoListGuide(guide);
    if (manager != nullptr) {
        (void)CopyBig5Text(manager->Caption().caption, sizeof manager->Caption().caption, caption, kHoryoCaptionBytes);
        manager->SetVisible(true);
        manager->StartPanelsShow();
    }
    SetVisible(true);
    OwnOpen(*this);
    if (running) (void)HoryoWaitForAnimation(*this);
}

// Clears the caller's vector first, so no old ids remain. Bad slots are dropped and the rest
// closed up, duplicates included: 12, -1, 1299, 1300, 12, -1 gives 12, 1299, 12.
void CollectKizunaPartnerIds(const CBushou* officer, std::vector<int>* ids) {
    ids->clear();
    if (officer == nullptr) return;
    for (int n = 0; n < 6; ++n) {
        const int partner = officer->GetKizunaPartnerId(n);
        if (partner >= 0 && partner < CBushou::kCount) ids->push_back(partner);
    }
}

// An id without a record counts as released and no window opens. An installed answer gets the id
// before that lookup.
bool RunCaptiveTreatmentWindow(int captiveId) {
    if (const CaptiveTreatmentDouble answer = HoryoAnswer()) return answer(captiveId);
    CBushou* captive = FindBushou(captiveId);
    if (captive == nullptr) return true;
    CInfoHoryoShoguList window;
    window.Open();
    // Set only after Open, whose frames are drawn without a profile. FillLines has to follow,
    // because the pane buttons depend on the captive.
    window.captive = captive;
    window.FillLines(0);
    const bool release = window.RunModal();
    window.Close();
    return release;
}

// Passing null brings the real window back.
void InstallCaptiveTreatmentDouble(CaptiveTreatmentDouble answer) { HoryoAnswer() = answer; }

CaptiveTreatmentDouble GetCaptiveTreatmentDouble() { return HoryoAnswer(); }

bool AnswerCaptiveWithRelease(int /*captiveId*/) { return true; }
