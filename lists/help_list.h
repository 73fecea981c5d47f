// The help topic list of the system menu: one tab per help category, one line per topic in the
// topic table's order with a marker on the topics not yet read. Choosing a topic shows it in the
// help dialog; closing the dialog brings the list back on the same tab with the topic in view;
// closing the list without a choice ends the help. Main thread only.
#pragma once

#include <cstdint>

#include "lists/record_list.h"
#include "ui/system/help_tables.h"

inline constexpr int kHelpListTabCount = 6;
inline constexpr int kHelpListCellWidth = 882;
inline constexpr int kHelpListUnreadSprite = 451;
inline constexpr int kHelpListGuideId = 84;

// The label of a help tab (system texts); tab i shows category i.
[[nodiscard]] const char* GetHelpTabLabel(int tab);

struct SHelpListTraits {
    using Record = const SHelpTopic;
    static constexpr int kNoSort = 1;
    static constexpr int kShownLimit = 1;
    static constexpr bool kKeepsHiddenIds = false;
    static constexpr int kIdLimit = kHelpTopicCount;
    static constexpr bool kOkByChange = false;
    static constexpr int kPresetCount = 1;
    // One column: the topic's title.
    static int PresetColumn(int /*tab*/, int index) { return index == 0 ? 0 : -1; }
    static const char* TabLabel(int tab) { return GetHelpTabLabel(tab); }
    static const char* Header(int /*column*/) { return ""; }
    static int Width(int /*column*/) { return kHelpListCellWidth; }
    static int Anchor(int /*column*/) { return 0; }
    // The title's system text; empty for ids of 3000 and above or before the texts are loaded.
    static const char* Value(int column, const SHelpTopic* topic);
    static int DefaultDirection(int /*column*/) { return 1; }
    static void SetSortState(int /*column*/, int /*direction*/, int /*context*/) {}
    static bool ComesBefore(const SHelpTopic* a, const SHelpTopic* b) { return a->topic < b->topic; }
    static int RecordId(const SHelpTopic* topic) { return topic != nullptr ? topic->topic : -1; }
};

// A topic's line: the title and, while the topic is unread, the unread marker at the line's
// corner.
class CHelpIchiranListLine : public CIchiranRecordLine<SHelpListTraits> {
public:
    void Draw() override;

    CPrimSprt unreadMarker;
    // Whether the last draw put up the marker.
    bool unreadShown = false;
};

// Tab i shows category i.
using CHelpIchiranListTab = CIchiranKindTab;

class CHelpIchiranList : public CIchiranRecordList<SHelpListTraits, CHelpIchiranListLine> {
public:
    using CCmnWindow::Setup;
    // The lines linked, the window opened, the selection and its saved copy emptied.
    void Open() override;
    // Category 0's rows, tab 0, the six tab labels, refreshed.
    void Setup();
    // The category of the chosen tab, the lines laid out again, its rows.
    void OnTabChanged() override;
    // A newly selected topic is remembered with its line.
    void SyncCheckedRows() override;
    // The rows stay in table order.
    void SortByColumn() override;

    // The rows become the category's topics in table order, from the top.
    void FillHelpTopicRows(int category);
    // Scrolls to the topic among the rows; nothing when it is not one of them.
    void ScrollToHelpTopic(int topic);
    // Marks a tab in the strip without the tab-change operation.
    void MarkTab(int index);
    // The topic of the first selected row; -1 when none.
    [[nodiscard]] int GetChosenTopic() const;
    // The topic of the first line; -1 when it shows none.
    [[nodiscard]] int GetFirstLineTopic() const;

    std::int32_t category = 0;
    std::int32_t rememberedRow = 0;
};

// Whether the topic chosen in the list ends the help rather than showing it: none chosen, or
// past the last topic.
[[nodiscard]] bool HelpListChoiceEndsHelp(int topic);

// The help of the system menu: the list and the topics chosen from it, until the list closes
// without a choice. The caption shows guide 84 and its system buttons meanwhile; after, no guide
// and the buttons hidden.
void RunHelpList();
