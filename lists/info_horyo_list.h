// The captive's window: when the player's officer takes the ruler of another force, the player
// decides his fate here. It shows the captive's profile on three pages chosen by its tab strip,
// offers his bond partners and his own items through two pane buttons, and ends only with one of
// its two answers, release (button 74) or execution (button 75); a right click does nothing.
//
// Use: construct, Open, set captive, FillLines(0), RunModal, Close. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "lists/info_bushou_pane.h"
#include "lists/list_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/marker_strings.h"

class CBushou;

inline constexpr int kHoryoGuide = 79;
inline constexpr int kHoryoBondButton = 83;
inline constexpr int kHoryoItemsButton = 84;
inline constexpr int kHoryoReleaseKind = 30;
inline constexpr int kHoryoExecuteKind = 25;
inline constexpr int kHoryoMessageReleased = 12586;

// The page labels: system texts 793, 805 and 1012 for tabs 0-2; empty otherwise.
[[nodiscard]] const char* GetHoryoShoguTabLabel(int tab);

// The strip of the three profile pages.
class CInfoHoryoShoguListTab : public CIchiranKindTab {
public:
    // Tab ids 0, 1 and 2 with their labels; the other tabs hidden.
    void SetTabs();
};

class CInfoHoryoShoguList : public CIchiran {
public:
    CInfoHoryoShoguList();
    CInfoHoryoShoguList(const CInfoHoryoShoguList&) = delete;
    CInfoHoryoShoguList& operator=(const CInfoHoryoShoguList&) = delete;

    // The guide 79 (the caller's kept), an empty caption, the answer buttons shown and the close
    // pair hidden; no way to cancel.
    void Open() override;
    // The caller's guide put back.
    void Close() override;
    // The plate, then the profile of the captive on the selected page; nothing before the captive
    // is set.
    void Draw() override;
    // The window takes no input of its own: neither a right click nor the host's.
    void Input() override {}
    // Pane button 83 on when the captive has a bond partner, 84 when he owns an item.
    void FillLines(int firstRow) override;
    void OnOpened() override;
    void OnClosing() override;
    // A pane button's browse, the window out of the way meanwhile and back as it was after.
    void OnPaneButtonClicked();

    // The tab id of the selected page; -1 when none.
    [[nodiscard]] int GetSelectedPage() const;

    CInfoHoryoShoguListTab tab;
    SInfoBushouPane pane;
    std::array<CCmnSkillMarkerString, 20> skillMarkers;
    std::array<CStringButtonListSys, 2> paneButtons;
    CBushou* captive = nullptr;
    std::int32_t savedGuideTextId = -1;
};

// The bond partners of the officer in slot order (ids 0-1299 only); none without an officer.
void CollectKizunaPartnerIds(const CBushou* officer, std::vector<int>* ids);

// Runs the window for the captive: true for release, false for execution (and when the frame
// loop quits). Where nobody sits at the screen the installed answer decides instead.
bool RunCaptiveTreatmentWindow(int captiveId);
using CaptiveTreatmentDouble = bool (*)(int captiveId);
void InstallCaptiveTreatmentDouble(CaptiveTreatmentDouble answer);
[[nodiscard]] CaptiveTreatmentDouble GetCaptiveTreatmentDouble();
// The headless players' answer: the captive goes free.
bool AnswerCaptiveWithRelease(int captiveId);
