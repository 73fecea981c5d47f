// The one dimming filter and caption manager of the lists, help and command dialogs.
//
// A window (its own visible flag is the manager's visibility, off at first) owning the filter
// window and the caption window, two animated windows with the manager as their parent; the runs
// over the filter show and hide the manager and animate the two. The caption window holds the
// caption bar (its 64-byte text and its guide id) and the three system buttons at its right.
//
// It follows the frame stack: opened on the first frame entered, moved to each nested frame
// (hidden there, its visibility saved once) and back, and closed with the last frame left.
#pragma once

#include <cstddef>

#include "ui/system/fade_filter.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/caption_bar.h"

inline constexpr std::size_t kFilterCaptionLength = 64;

inline constexpr int kFilterWindowLayer = 12;
inline constexpr int kCaptionWindowLayer = 15;

struct CFilterWinMgr : public CCmnWindow {
    // The filter window: its filter lays the backdrop (level 0) over the screen.
    class CFilterAnimeWindowBase : public CCmnWindow {
    public:
        CFilterAnimeWindowBase();
        // The set-up open: the filter shown at level 0 on the window's layer, the window open
        // and inactive for input.
        bool Init();
        CFilter filter;
    };
    class CCaptionAnimeWindowBase : public CCmnWindow {
    public:
        // The set-up open: the caption bar (1280 x 76 at the window's origin) and the system
        // button set (laid out, hidden) on the window's layer, the window open and inactive.
        bool Init();
        // The window closed, the system buttons and the caption bar off their layer.
        void Close() override;

        // The caption bar: its text (64 bytes, all zero at first) and its guide id (-1 none;
        // drawn only while 0-138).
        CCmnCaptionWin caption;
        CCmnSystemButtonSet systemButtons;
    };
    // Opened once by the manager's set-up; afterwards put on the current frame's layers (each view
    // at the end of its layer's list) and taken off them again, the frame's hovered, pressed and
    // activated references to them cleared.
    class CFilterAnimeWindow : public CCmnInitAnimeWindow<CFilterAnimeWindowBase> {
    public:
        // The set control, the filter, the window, the reset control.
        void AttachToLayers();
        void DetachFromLayers();
    };
    // Slides down into place from 50 above.
    class CCaptionAnimeWindow : public CCmnInitAnimeWindowUpper<CCaptionAnimeWindowBase> {
    public:
        // The set control, the caption bar as the window's child, the system button set, the
        // window, the reset control.
        void AttachToLayers();
        void DetachFromLayers();
    };

    CFilterWinMgr();
    // Every view of the manager off the current frame's layers.
    ~CFilterWinMgr() override;
    CFilterWinMgr(const CFilterWinMgr&) = delete;
    CFilterWinMgr& operator=(const CFilterWinMgr&) = delete;

    CFilterAnimeWindow filterWindow;
    CCaptionAnimeWindow captionWindow;
    // Set while the setup flow runs (its screens lie over the title film).
    bool setupMode = false;
    // The manager's visibility when the last nested frame was entered: one value for all.
    bool savedVisible = false;

    // The caption window's caption bar and system buttons.
    [[nodiscard]] CCmnCaptionWin& Caption() { return captionWindow.caption; }
    [[nodiscard]] const CCmnCaptionWin& Caption() const { return captionWindow.caption; }
    [[nodiscard]] CCmnSystemButtonSet& SystemButtons() { return captionWindow.systemButtons; }
    [[nodiscard]] const CCmnSystemButtonSet& SystemButtons() const { return captionWindow.systemButtons; }
    // The caption bar's text: at most 63 bytes of the text, the rest of the 64 bytes zero.
    void SetCaptionText(const char* text);
    [[nodiscard]] const char* CaptionText() const { return captionWindow.caption.caption; }
    // The filter window's own visible flag (the filter shows while the manager does too).
    [[nodiscard]] bool IsFilterOn() const { return filterWindow.visible != 0; }
    void SetFilterOn(bool on) { filterWindow.SetVisible(on); }
    // The dimming filter is showing: the manager and the filter window are both shown.
    [[nodiscard]] bool IsFilterShowing() const { return filterWindow.IsVisible(); }

    // The frame steps: the first frame entered (both windows set up, the manager open and
    // hidden), a further one (the windows moved onto it, the visibility saved and the manager
    // hidden), a nested frame left (off it, the saved visibility back), the last frame left.
    void OpenForFrame();
    bool EnterNestedFrame();
    bool LeaveNestedFrame();
    void CloseForFrame();

    // The filter window's and the caption window's close (hide) or open (show) animations, each
    // started only while its window is shown.
    void StartPanelsHide();
    void StartPanelsShow();
};

// What the system buttons save of the manager while their window runs: the guide id, the
// manager's and the filter window's visible flags, a copy of the system buttons and the caption
// text.
struct SCaptionManagerState {
    int captionImage = -1;
    bool shown = false;
    bool filterShown = false;
    CCmnSystemButtonSet systemButtons;
    char caption[kCaptionTextBytes] = {};
};
[[nodiscard]] SCaptionManagerState SaveCaptionManagerState(const CFilterWinMgr& manager);
// The caption image id, the set shown when that id is 0-138, the two visible flags, the set's
// state and the caption text.
void RestoreCaptionManagerState(CFilterWinMgr* manager, const SCaptionManagerState& state);

// What a map-screen menu keeps of the manager while it runs: the saved state and whether the
// manager was shown. Hide saves and hides it (nothing without a manager); Restore puts the state
// and the visibility back, with the two windows' transforms reset when it was shown.
struct SHiddenFilterWinMgr {
    SCaptionManagerState saved;
    bool wasVisible = false;
};
[[nodiscard]] SHiddenFilterWinMgr HideFilterWinMgrForMenu(CFilterWinMgr* manager);
// A menu's guide on the caption: the guide id with the guide shown and the caption emptied; and,
// after the menu's run, the guide taken down again when the manager is no longer shown. Both do
// nothing without a manager.
void ShowMenuGuide(CFilterWinMgr* manager, int guide);
void DropMenuGuideIfHidden(CFilterWinMgr* manager);
void RestoreFilterWinMgrAfterMenu(CFilterWinMgr* manager, const SHiddenFilterWinMgr& hidden);

// A screen's filter and caption: in, the manager shown with the caption's guide and both windows
// sliding in; out, both sliding out. Then, once they are out, the manager and its caption hidden
// and the guide dropped. All do nothing without a manager.
void SlideFilterCaption(CFilterWinMgr* manager, int guide, bool in);
void HideFilterCaption(CFilterWinMgr* manager);
// Whether the filter or the caption is still sliding; false without a manager.
[[nodiscard]] bool IsFilterCaptionSliding(const CFilterWinMgr* manager);

// Start-up's step: the manager from the game heap on the first call; false when the heap has no
// room (start-up ends).
[[nodiscard]] bool CreateFilterWinMgr();
// Shutdown's step: the manager destroyed.
void ReleaseFilterWinMgr();
// The one manager; null before CreateFilterWinMgr.
[[nodiscard]] CFilterWinMgr* GetFilterWinMgr();
// For tests: a fresh manager (outside the game heap) in place of any before.
void ResetFilterWinMgr();
