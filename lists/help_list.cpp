/*
 * Runs the help of the system menu as a loop of two modal windows. RunHelpList builds a new topic
 * list, puts back the tab and scroll position held in its local variables, runs the list, then
 * shows the chosen topic in a dialog and goes round again. Each list lives for one pass, so its
 * position is copied out before it is destroyed. Rows point straight into g_HelpTopicTable, which
 * lets them be matched by address.
 */
#include "lists/help_list.h"

#include <memory>

#include "text/text_tables.h"
#include "ui/sprites/painter_common.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/help_dlg.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kHelpListTabTexts[kHelpListTabCount] = {793, 1207, 805, 1208, 1205, 1206};

// The guide and the system buttons of the caption while the list or a topic shows.
void HelpListShowGuide(CFilterWinMgr* manager) {
    if (manager == nullptr) return;
    manager->Caption().captionImage = kHelpListGuideId;
    manager->SystemButtons().ShowButtons(true);
}

}  // namespace

const char* GetHelpTabLabel(int tab) {
    return GetSystemText(tab >= 0 && tab < kHelpListTabCount ? kHelpListTabTexts[tab] : -1);
}

const char* SHelpListTraits::Value(int /*column*/, const SHelpTopic* topic) {
    return GetSystemText(topic != nullptr ? topic->titleTextId : -1);
}

void CHelpIchiranListLine::Draw() {
    const bool wanted = IsVisible() && row.record != nullptr && !IsHelpTopicSeen(row.record->topic);
    CIchiranListLine::Draw();
    const SViewPoint at = GetAbsolutePosition(*this);
    // The marker is hidden when it is not wanted or its sprite cannot be painted, because the
    // primitive belongs to the line and outlives the topic that the line showed before.
    if (!wanted ||
        !PaintSprite(&unreadMarker, kHelpListUnreadSprite, {static_cast<float>(at.x), static_cast<float>(at.y)}))
        HidePrims(&unreadMarker);
    unreadShown = wanted;
    QueueControlPrims(&unreadMarker);
}

void CHelpIchiranList::Open() {
    CIchiranRecordList::Open();
    category = 0;
    rememberedRow = 0;
}

void CHelpIchiranList::Setup() {
    SetMode(kIchiranModeSingle);
    std::vector<int> tabs;
    for (int t = 0; t < kHelpListTabCount; ++t) tabs.push_back(t);
    SetTabList(tabs);
    FillHelpTopicRows(0);
    tab.SelectTab(0);
    RefreshLines();
}

void CHelpIchiranList::OnTabChanged() {
    const int index = tab.selectedIndex;
    // An index outside 0-5 falls back to category 0, so the rows come from a category that has a
    // tab.
    category = index >= 0 && index < kHelpListTabCount ? index : 0;
    ShowPreset(0);
    FillHelpTopicRows(category);
    RefreshLines();
}

void CHelpIchiranList::SyncCheckedRows() {
    for (std::size_t i = 0; i < lineObjects.size(); ++i) {
        const CHelpIchiranListLine& line = lineObjects[i];
        if (line.row.record == nullptr || !line.IsPressed() || line.row.checked != 0) continue;
        rememberedRow = topRow + static_cast<std::int32_t>(i);
    }
    CIchiranRecordList::SyncCheckedRows();
}

void CHelpIchiranList::SortByColumn() {
    std::vector<Row> kept;
    kept.swap(rows);
    // Walking the table and picking the kept rows that point at each entry restores table order
    // while each row keeps its checked and enabled state, whatever column or direction was asked
    // for.
    for (const SHelpTopic& topic : g_HelpTopicTable)
        for (const Row& row : kept)
            if (row.record == &topic) rows.push_back(row);
    FillLines(topRow);
    RefreshLines();
}

void CHelpIchiranList::FillHelpTopicRows(int newCategory) {
    std::vector<const SHelpTopic*> topics;
    for (const SHelpTopic& topic : g_HelpTopicTable)
        if (topic.category == newCategory) topics.push_back(&topic);
    SetRows(topics);
}

void CHelpIchiranList::ScrollToHelpTopic(int topic) {
    ScrollToRecord(GetHelpTopic(topic));
}

void CHelpIchiranList::MarkTab(int index) {
    if (index < 0 || index >= kHelpListTabCount) return;
    CCmnControl* wanted = &tab.tabButtons[static_cast<std::size_t>(index)];
    tab.group.Select(wanted);
    tab.selectedTab = wanted;
    tab.selectedIndex = index;
}

int CHelpIchiranList::GetChosenTopic() const {
    for (const Row& row : rows)
        if (row.checked != 0) return row.record->topic;
    return -1;
}

int CHelpIchiranList::GetFirstLineTopic() const {
    const SHelpTopic* topic = lineObjects[0].row.record;
    return topic != nullptr ? topic->topic : -1;
}

bool HelpListChoiceEndsHelp(int topic) { return topic < 0 || topic >= kHelpTopicCount; }

void RunHelpList() {
    CFilterWinMgr* manager = GetFilterWinMgr();
    ShowMenuGuide(manager, kHelpListGuideId);
    int topic = 0;
    int tabIndex = 0;
    int row = 0;
    for (;;) {
        auto list = std::make_unique<CHelpIchiranList>();
        list->Open();
        list->Setup();
        // Back on the remembered tab: marked in the strip, its rows (the modal run refills
        // nothing), the remembered topic in view.
        list->MarkTab(tabIndex);
        // Open has just set category and rememberedRow to 0, so the kept values can only be
        // written after it.
        list->category = tabIndex;
        list->FillHelpTopicRows(tabIndex);
        list->rememberedRow = row;
        list->ScrollToHelpTopic(topic);
        list->RefreshLines();
        (void)list->RunModal(true, true);
        list->Close();
        const int chosen = list->GetChosenTopic();
        if (HelpListChoiceEndsHelp(chosen)) break;
        // The topic on the top line is kept, not the chosen one: choosing topic 12 while topic 9
        // is on top makes the next list scroll to 9.
        topic = list->GetFirstLineTopic();
        row = list->rememberedRow;
        tabIndex = list->tab.selectedIndex < kHelpListTabCount ? list->tab.selectedIndex : 0;
        // The list is destroyed before the dialog is built, so the two windows do not exist
        // together.
        list.reset();
        CHelpInfoDlg dialog;
        dialog.SetTopic(chosen);
        dialog.Open();
        HelpListShowGuide(manager);
        (void)dialog.RunModal();
        dialog.Close();
    }
    if (manager != nullptr) {
        manager->Caption().captionImage = -1;
        manager->SystemButtons().ShowButtons(false);
    }
}
