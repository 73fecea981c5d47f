// The list window framework: the sortable, tabbed list window every list kind derives from, its
// line and cell controls, its tab strip, its modal run, and the smaller tab host whose content a
// derived window supplies.
//
// How the four window classes differ:
// - CIchiranListBase is the list window itself: 13 lines, a header band of up to 17 column
//   buttons, a scroll bar, the bottom button sets and the key guide. It owns no rows; a kind
//   derives from it (through CIchiranList), owns its rows and supplies the per-kind operations.
//   Its run (RunModal / RunLoop / ShouldEnd) ends on a choice, OK, cancel, a right click, the close
//   pair 71 and 72 (72 ends a chained run with true), a cleared chain byte or endNow.
// - CIchiranList is CIchiranListBase inside its animated wrappers (open and close transform,
//   modal run over the dimming filter): the class the kinds derive from.
// - CIchiranBase is the tab host: the same plate, tab strip, bottom buttons and key guide, but no
//   lines, columns or scroll bar; its loop ends on OK, 71, 75 or a right click (72 does not end a
//   host run) and it never touches the caption's system buttons.
// - CIchiran is CIchiranBase inside the same animated wrappers.
//
// Main thread only: everything runs inside the frame loop and the modal loops.
#pragma once

#include <array>
#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/image_buttons.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/list_buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/radio_group.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

// List modes.
enum IchiranMode : std::int32_t {
    kIchiranModeNone = -1,
    kIchiranModeSingle = 0,    // a click on a line chooses
    kIchiranModeCheck = 1,     // lines tick; OK confirms
    kIchiranModeMark = 2,      // lines tick; the list itself ends nothing
    kIchiranModeSingleOk = 3,  // a click on a line or OK
    kIchiranModeView = 4,      // lines ignore the mouse
};

inline constexpr int kIchiranLineCount = 13;
inline constexpr int kIchiranColumnCount = 17;
inline constexpr int kIchiranTabCount = 17;
inline constexpr int kIchiranWindowLayer = 14;
inline constexpr int kIchiranWidth = 938;
inline constexpr int kIchiranHeight = 530;
inline constexpr int kIchiranAnchorHeight = 584;
// Texts up to this length are copied into a cell; longer ones were once shown by reference.
inline constexpr int kIchiranCopiedCellBytes = 37;
inline constexpr int kIchiranCellBytes = 128;

// Control ids of a list window.
enum : int {
    kIchiranScrollBarId = 21,
    kIchiranFirstTabId = 22,
    kIchiranTabGroupId = 38,
    kIchiranFirstLineId = 39,
    kIchiranCheckColumnId = 52,
    kIchiranFirstColumnId = 53,
    kIchiranCloseSetId = 70,
    kIchiranCloseId = 71,
    kIchiranChainCloseId = 72,
    kIchiranOkSetId = 73,
    kIchiranOkId = 74,
    kIchiranCancelId = 75,
    kIchiranSwitchSetId = 78,
    kIchiranToggleAllId = 79,
    kIchiranExtraId = 80,
    kIchiranSecondSwitchSetId = 81,
    kIchiranFirstPaneId = 83,
    kIchiranLastPaneId = 86,
    kIchiranFirstSkillMarkerId = 1055,
    kIchiranFirstMarkerId = 1075,
};
// Image kinds of switch button 79.
inline constexpr int kIchiranCheckAllKind = 161;
inline constexpr int kIchiranClearAllKind = 160;
// Keys that switch tabs.
inline constexpr int kIchiranKeyNextTab = 79;
inline constexpr int kIchiranKeyPreviousTab = 80;

// One cell of a line: its own copy of the text (never a provider's buffer), drawn inset.
class CIchiranLineString : public CCmnString {
public:
    CIchiranLineString();
    void Draw() override;
    [[nodiscard]] const char* GetText() const override { return cell.text; }
    // Copies the text whole (cut on a whole character within 127 bytes).
    void SetText(const char* source) override;

    CTextLabel cell;
    char text[kIchiranCellBytes] = {};
};

// One line of a list: a button that shows one row in 17 cells, a check box in the check mode and
// a picture that pops up while the mouse is over it.
class CIchiranListLine : public CCmnButton {
public:
    CIchiranListLine();
    void Update() override;
    void Draw() override;
    // Forgets the row (the kind's fields reset).
    virtual void ClearRow() {}
    // Shows the row in the cells; a line without a record hides itself.
    virtual void UpdateCells() {}
    // Places the cells for the line's column ids.
    virtual void LayoutCells() {}

    // Id 39 + index at (x, y), 884 x 32, every cell emptied at text size 20, the row cleared.
    void Place(int index, int px, int py);
    // The screen rectangle the cells lie in: 30 pixels in from the left in the check mode or
    // without the full width.
    [[nodiscard]] SViewRect GetCellArea() const;
    // The state the line draws in: its visual state, 0 in the view mode.
    [[nodiscard]] int DrawState() const;
    // While the mouse is over the line: the officer's face, else the item's picture, else the
    // face of hoverKaoId, beside the line (small below a screen width of 1280).
    void DrawHoverPicture(int drawState, const SViewPoint& at);

    std::array<CIchiranLineString, kIchiranColumnCount> cells;
    SFace3Prims checkPlate;
    CPrimSprt checkMark;
    SFace3Prims plate;
    CPrimSprt hoverPicture;
    std::int32_t lineMode = kIchiranModeNone;
    std::int32_t hoverBushouId = -1;
    std::int32_t hoverItemId = -1;
    std::int32_t hoverKaoId = -1;
    std::int32_t pulseCounter = 0;
    bool fullWidth = true;
};

// The tab strip over the header band: up to 17 tab buttons in one radio group; keys 79 and 80
// step to the next and the previous shown tab.
class CIchiranListTab : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void Draw() override;
    void Input() override;

    // Tabs 0 to count - 1 take their texts and are laid out from x 45, each its text's width plus
    // 20; the others are hidden.
    void SetTabLabels(int count, const char* const* texts);
    // Ignored above 16.
    void SelectTab(int index);
    // The radio group's handler.
    void OnTabButtonSelected();
    // The index of the first hidden tab, at most 16.
    [[nodiscard]] int GetTabCount() const;
    template <class Owner>
    void SetTabClickHandler(Owner* owner, void (Owner::*member)()) {
        stripHandler.Set(owner, member);
    }

    CSwitchControl group;
    CCmnControl* selectedTab = nullptr;
    CPrimStretch3 frame;
    std::array<CListTabButton, kIchiranTabCount> tabButtons;
    std::int32_t selectedIndex = kIchiranTabCount;
    CControlHandler stripHandler;
};

// A kind's tab strip: the tab id shown by each tab button.
class CIchiranKindTab : public CIchiranListTab {
public:
    CIchiranKindTab() { tabIds.fill(-1); }
    std::array<std::int32_t, kIchiranTabCount> tabIds{};
};

class CIchiranListBase : public CCmnWindow {
public:
    CIchiranListBase();
    CIchiranListBase(const CIchiranListBase&) = delete;
    CIchiranListBase& operator=(const CIchiranListBase&) = delete;

    void Update() override;
    void Draw() override;
    void Input() override;
    void Open() override;
    void Close() override;

    // Per-kind operations.
    virtual void SortByChecked() {}
    virtual void SortByColumn() {}
    virtual void OnTabChanged() {}
    virtual void SyncCheckedRows() {}
    virtual void FillLines(int /*firstRow*/) {}
    virtual void RevertChecks() {}
    virtual void ToggleAllChecks() {}
    virtual void OnExtraButton() {}
    virtual void OnOpened() {}
    virtual void OnClosing() {}
    virtual void RefreshLines();

    void SetMode(int newMode);
    void SetLineWidth(int lineWidth);
    void UseElevenLines();
    // The index of the column button that is the frame's clicked control; 17 when none.
    [[nodiscard]] int GetClickedColumn() const;
    // The column id under the clicked column button; -1 when none.
    [[nodiscard]] int GetClickedColumnId() const;
    // Where the first column button goes: 44 in the check mode, else 14; y 59.
    [[nodiscard]] SViewPoint GetHeaderOrigin() const;
    void OnLineClicked();
    void OnTabStripClicked();
    // Switch button 79's image kind.
    void SetToggleAllKind(int kind);
    // Puts the frame's focus mark on the line under the cursor line (nothing when that line is
    // out of range).
    void FocusCursorLine();

    // The modal run: true on OK or a choice, false on cancel or when the frame loop quits.
    bool RunModal(bool ownsFilterArg, bool animate);
    bool RunLoop();
    [[nodiscard]] bool ShouldEnd(int controlId) const;

    // The animation state of the wrapped window (none for the bare base).
    [[nodiscard]] virtual CAnimeWindowState* GetAnimeState() { return nullptr; }

    SWinBack9 back;
    CPrimStretch3 headerFiller;
    CIchiranListTab* tabStrip = nullptr;
    std::array<CIchiranListLine*, kIchiranLineCount> lines{};
    CVScrollBar scrollBar;
    CCmnButtonSet closeButtons;
    CCmnButtonSet okButtons;
    CListCulumnCheckButton checkColumnButton;
    CCmnWindow* attachedWindow = nullptr;
    std::int32_t topRow = 0;
    std::int32_t mode = kIchiranModeNone;
    bool chosen = false;
    std::uint32_t maxChecked = 0xFFFFFFFFu;  // 0xFFFFFFFF: no limit
    std::array<std::int32_t, kIchiranColumnCount> visibleColumnIds{};
    std::int32_t visibleLineCount = kIchiranLineCount;
    CCmnControl* savedHover = nullptr;
    bool cancellable = true;
    std::uint8_t plateStyle = 1;
    bool hasHeaderBand = true;
    bool topLevel = true;
    std::uint8_t* chainFlag = nullptr;
    bool ownsFilter = true;
    std::int32_t visibleColumnCount = 0;
    std::array<std::int32_t, 2> closeButtonKinds{-1, 22};
    bool endNow = false;
    bool keyGuideShown = false;
    bool sharesScreenState = false;
    bool switchesLayers = true;
    bool runFinished = false;
    std::array<CListCulumnButton, kIchiranColumnCount> columnButtons;
    CCmnIchiranKirikaeButtonSet switchButtons;
    CCmnIchiranKirikaeButtonSet secondSwitchButtons;
    CKeyGuideString keyGuide;
    std::array<CCmnSkillMarkerString, 20> skillMarkers;
    std::array<CCmnMarkerString, 16> markers;
    // Without a screen object: whether this run put the filter up.
    bool filterPutUp = false;
    // The keyboard pad's cursor line; without a pad it stays on the first line.
    std::int32_t cursorLine = 0;

private:
    [[nodiscard]] bool LayersCountOff() const;
};

// The list window in its animated wrappers: the class every list kind derives from.
class CIchiranList : public CCmnAnimeWindowWithFilter<CIchiranListBase> {
public:
    bool RunModal(bool ownsFilterArg = true, bool animate = true) {
        return CIchiranListBase::RunModal(ownsFilterArg, animate);
    }
    [[nodiscard]] CAnimeWindowState* GetAnimeState() override { return this; }
    // The shared close of the plain kinds: the reset transform off, the base's close, the set
    // transform off.
    void Close() override { CCmnAnimeWindow<CIchiranListBase>::Close(); }
};

// The tab host.
class CIchiranBase : public CCmnWindow {
public:
    CIchiranBase();
    CIchiranBase(const CIchiranBase&) = delete;
    CIchiranBase& operator=(const CIchiranBase&) = delete;

    void Draw() override;
    void Input() override;
    void Open() override;
    void Close() override;
    virtual void OnTabChanged() {}
    virtual void FillLines(int /*firstRow*/) {}
    virtual void OnCancelled() {}
    virtual void ToggleAllChecks() {}
    virtual void OnOpened() {}
    virtual void OnClosing() {}

    bool RunModal();
    bool RunLoop();
    [[nodiscard]] virtual CAnimeWindowState* GetAnimeState() { return nullptr; }

    SWinBack9 back;
    CIchiranListTab* tabStrip = nullptr;
    CCmnButtonSet closeButtons;
    CCmnButtonSet okButtons;
    CCmnWindow* attachedWindow = nullptr;
    bool chosen = false;
    CCmnControl* savedHover = nullptr;
    bool cancellable = true;
    std::array<std::int32_t, 2> okButtonKinds{15, 17};
    bool cancelBlocked = false;
    std::uint8_t* chainFlag = nullptr;
    CCmnIchiranKirikaeButtonSet switchButtons;
    CCmnIchiranKirikaeButtonSet secondSwitchButtons;
    CKeyGuideString keyGuide;
};

class CIchiran : public CCmnAnimeWindowWithFilter<CIchiranBase> {
public:
    bool RunModal() { return CIchiranBase::RunModal(); }
    [[nodiscard]] CAnimeWindowState* GetAnimeState() override { return this; }
};

// The screen layers a list switches off (and back on in the reverse order).
inline constexpr int kIchiranScreenLayers[9] = {1, 2, 3, 8, 7, 9, 13, 14, 11};
void SwitchIchiranScreenLayers(bool on);
// The bottom button sets of a list window or host: the close pair (70: 71, 72; a kind above 209
// hides that button), OK and cancel (73: 74, 75), the switch pair (78: 79, 80 hidden) and the
// second switch pair (81), registered or put on the layers and hidden; and taken down again.
void SetUpIchiranBottomButtons(CCmnView* owner, CCmnButtonSet& closeSet, const std::array<std::int32_t, 2>& closeKinds,
                               CCmnButtonSet& okSet, const std::array<std::int32_t, 2>& okKinds,
                               CCmnIchiranKirikaeButtonSet& switchSet, CCmnIchiranKirikaeButtonSet& secondSet);
void TakeDownIchiranBottomButtons(CCmnButtonSet& closeSet, CCmnButtonSet& okSet, CCmnIchiranKirikaeButtonSet& switchSet,
                                  CCmnIchiranKirikaeButtonSet& secondSet);
