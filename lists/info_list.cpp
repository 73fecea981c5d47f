/*
 * Holds the settings and the screen side of the browse whose loop is the template RunInfoBrowse.
 * The loop takes a kind's record from here and, where that record asks for it, has the screen
 * object switch layers off and save the caption at the start and undo both at the end. The
 * remaining functions serve the lists directly: they read or set the guide, clear the caption, or
 * put a list back at a former scroll position. Caption access goes through the filter manager and
 * does nothing when there is none.
 */
#include "lists/info_list.h"

#include <cstdio>
#include <cstring>

#include "lists/info_record_list.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Indexed by the enum's value, so the entries must stay in the order of EInfoListKind. After the
// button labels, with -1 for unused places, come the five switches in the order SInfoBrowseKind
// declares them.
constexpr std::array<SInfoBrowseKind, kInfoListKindCount> kInfoBrowseKinds = {{
    {EInfoListKind::Bushou, 68, 189, 2, {880, 914, -1, -1}, true, true, true, true, false},
    // The unit browse keeps the caller's order whatever the player sorts.
    {EInfoListKind::Butai, 70, 41, 1, {783, -1, -1, -1}, false, true, false, true, false},
    {EInfoListKind::City, 67, 66, 1, {783, -1, -1, -1}, true, true, true, true, false},
    {EInfoListKind::Force, 65, 40, 4, {515, 783, 1070, 914}, false, true, true, true, true},
    {EInfoListKind::Gundan, 66, 23, 3, {515, 783, 1070, -1}, false, true, true, true, true},
    // The army browse switches no layers and keeps the caller's order.
    {EInfoListKind::Gunzei, 69, 31, 2, {567, 783, -1, -1}, false, true, false, true, true},
    // The item browse is always opened from another window: it leaves the layers and the caption
    // as they are and hides its guide when it ends.
    {EInfoListKind::Item, 71, 29, 0, {-1, -1, -1, -1}, false, false, true, true, true},
}};

constexpr SInfoBrowseKind kInfoBrowseRelatedBushou = {
    EInfoListKind::Bushou, 68, 189, 2, {880, 914, -1, -1}, false, false, true, false, true};

// The layers a top-level browse switches off, in this order (and on again in reverse).
constexpr int kInfoBrowseLayers[8] = {14, 13, 9, 7, 8, 3, 2, 1};

class CInfoBrowseGameScreen final : public SInfoBrowseScreen {
public:
    void SaveCaption() override {
        const CFilterWinMgr* manager = GetFilterWinMgr();
        if (manager == nullptr) return;
        guide_ = manager->Caption().captionImage;
        std::snprintf(caption_, sizeof(caption_), "%s", manager->Caption().caption);
    }
    void RestoreCaption() override {
        CFilterWinMgr* manager = GetFilterWinMgr();
        if (manager == nullptr) return;
        // A guide id outside 0 to 138 goes back as -1, which is also what stands here if nothing
        // was saved.
        manager->Caption().captionImage = guide_ >= 0 && guide_ < kInfoListShownGuideLimit ? guide_ : -1;
        // The caption is passed as an argument and not as the format, so a percent sign in it
        // stays plain text.
        std::snprintf(manager->Caption().caption, sizeof(manager->Caption().caption), "%s", caption_);
    }
    void HideGuide() override {
        if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->Caption().captionImage = -1;
    }
    void SwitchLayers(bool on) override {
        SLayerSwitch entries[8];
        // Switching off starts with layer 14 and ends with 1. Switching on reads the table from
        // its end: i = 0 takes index 7, layer 1, and i = 7 takes layer 14.
        for (int i = 0; i < 8; ++i) entries[i] = SLayerSwitch{kInfoBrowseLayers[on ? 7 - i : i], on, false};
        GetWindowLayers().SetLayersActive(entries, 8, false, false);
    }

private:
    int guide_ = -1;
    char caption_[kCaptionTextBytes] = {};
};

InfoBrowseDouble& InfoBrowseAnswer() {
    static InfoBrowseDouble answer = nullptr;
    return answer;
}

}  // namespace

const SInfoBrowseKind& GetInfoBrowseKind(EInfoListKind kind) {
    return kInfoBrowseKinds[static_cast<std::size_t>(kind)];
}

const SInfoBrowseKind& GetRelatedBushouBrowseKind() { return kInfoBrowseRelatedBushou; }

SInfoBrowseScreen& GetInfoBrowseScreen() {
    static CInfoBrowseGameScreen screen;
    return screen;
}

void InstallInfoBrowseDouble(InfoBrowseDouble answer) { InfoBrowseAnswer() = answer; }
InfoBrowseDouble GetInfoBrowseDouble() { return InfoBrowseAnswer(); }
// Does nothing on purpose: the browse returns at once and the request's rows have no further
// effect.
void AnswerInfoBrowseAsOpened(const SInfoBrowseRequest& /*request*/) {}

// Without a manager the result is -1, which ShowInfoListGuide accepts as hidden, so a saved value
// can be handed back unchecked.
int GetInfoListGuide() {
    const CFilterWinMgr* manager = GetFilterWinMgr();
    return manager != nullptr ? manager->Caption().captionImage : -1;
}

void ShowInfoListGuide(int id) {
    if (CFilterWinMgr* manager = GetFilterWinMgr())
        manager->Caption().captionImage = id >= 0 && id < kInfoListShownGuideLimit ? id : -1;
}

void ClearInfoListCaption() {
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->SetCaptionText("");
}

// A negative position means no earlier pass, and the list stays where it is. The test also
// protects the unsigned cast below, which would turn -1 into 4294967295.
void RestoreInfoListScroll(CIchiranListBase& list, int position) {
    if (position < 0) return;
    list.scrollBar.SetRange(list.scrollBar.total, list.scrollBar.visibleCount, static_cast<std::uint32_t>(position));
    // The top row is read back from the bar instead of taken from the argument, so that rows and
    // bar agree on the position the bar ended up with. The lines are filled from that row before
    // they are refreshed.
    list.topRow = static_cast<std::int32_t>(list.scrollBar.position);
    list.FillLines(list.topRow);
    list.RefreshLines();
}
