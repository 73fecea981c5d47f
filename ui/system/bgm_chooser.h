// The music track chooser: a modal list of every track the player may give a music situation,
// ten rows a page under a scroll bar, each with its name, where it comes from and a pick button.
// A picked track plays at once; OK hands it back. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/system/bgm_assignment.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/window.h"

inline constexpr int kBgmChooserOkId = 74;
inline constexpr int kBgmChooserCancelId = 75;
inline constexpr int kBgmChooserCloseId = 77;
inline constexpr int kBgmChooserScrollId = 21;
inline constexpr int kBgmChooserLayer = 13;
inline constexpr int kBgmPickButtonId = 3062;
inline constexpr int kBgmTrackNameBytes = 64;

// A row's pick button: a string button, apart from the set-up screens' painted one.
class CBgmPickButton : public CStringButton {};

// One row: a track's name, its source label and its pick button.
class CBgmIchiranListLine : public CCmnButton {
public:
    // The track (-1: an empty row) and a copy of its name.
    void SetTrack(int newTrack);
    void Update() override;
    void Draw() override;

    std::int32_t track = -1;
    CPrimStretch9 frame;
    CTextLabel sourceLabel;
    CTextLabel nameLabel;
    char name[kBgmTrackNameBytes + 1] = {};
    CBgmPickButton pickButton;
    std::int32_t blinkCounter = 0;
};

class CBgmChangeListBase : public CCmnWindow {
public:
    // On layer 13 from the start, so that the open's transform controls join the same layer.
    CBgmChangeListBase() { layer = kBgmChooserLayer; }
    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    // A right click or Escape: sound 2 and a close request.
    void Input() override;
    // One pass a frame: OK true, cancel false; a close request (or control 77) restores the
    // saved selection and cancels; a frame that ends cancels.
    bool RunLoop();

    // The list's own steps; the base does nothing.
    virtual void OnRowClicked(int /*row*/) {}
    virtual void ShowPage(int /*position*/) {}
    virtual void UpdateRowMarks() {}
    virtual void RestoreSelection() {}
    virtual void Refresh() { UpdateRowMarks(); }

    CBgmIchiranListLine* rows[kBgmChooserRows] = {};
    CVScrollBar scrollBar;
    CCmnButtonSet buttonSet;
    std::int32_t hoveredTrack = -1;
    std::int32_t shownPosition = -1;
    bool keepRunning = false;
    std::int32_t rowsPerPage = kBgmChooserRows;
    CKeyGuideString keyGuide;
    SWinBack9 back;

protected:
    [[nodiscard]] CDlgButton& OkButton() { return buttonSet.buttons[0]; }
};

class CBgmChangeList : public CCmnAnimeWindowWithFilter<CBgmChangeListBase> {};

class CBgmList : public CBgmChangeList {
public:
    struct SEntry {
        std::int32_t track;
        bool selected;
    };

    CBgmList();
    void Open() override;
    // The tracks on offer and the first page, nothing picked.
    void FillBgmTrackList();
    // The modal run over the dimming filter; true for OK.
    bool RunBgmChooser() { return RunModal(); }
    // The picked track, -1 when none.
    [[nodiscard]] int PickedTrack() const { return selection.empty() ? -1 : selection.front(); }

    void OnRowClicked(int row) override;
    void ShowPage(int position) override;
    void UpdateRowMarks() override;
    void RestoreSelection() override;

    CBgmIchiranListLine lines[kBgmChooserRows];
    std::vector<SEntry> trackList;
    std::vector<int> selection;
    std::vector<int> savedSelection;
    SBgmChooserSelection current;
};
