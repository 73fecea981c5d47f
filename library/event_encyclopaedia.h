// The event encyclopaedia of the extras: the story events by name, nine lines at a time; an event
// the player has not seen shows a placeholder, and pointing at a seen one shows the portraits and
// names of up to four officers who take part in it. A counter shows the seen events over the
// listed ones. It only shows: choosing a line starts nothing. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/image_buttons.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr int kEventMeikanEvents = 61;  // events 0-60
inline constexpr int kEventMeikanLines = 9;
inline constexpr int kEventMeikanOfficers = 4;
inline constexpr int kEventMeikanCloseId = 77;
inline constexpr int kEventMeikanGuide = 129;
inline constexpr int kEventMeikanWidth = 528;
inline constexpr int kEventMeikanHeight = 514;

// The officers who take part in event n (0-62), valid ids first; -1 for none (and for every slot
// of another n).
[[nodiscard]] std::array<int, kEventMeikanOfficers> GetEventMeikanOfficers(int event);
// The number of valid ids among them.
[[nodiscard]] int CountEventMeikanOfficers(int event);

// The events listed (0-60 with a name, ascending) and how many of them the player has seen.
struct SEventMeikanCounts {
    std::vector<int> listed;
    int seen = 0;
};
[[nodiscard]] SEventMeikanCounts CountEventMeikanEvents();

struct SEventMeikanEntry {
    std::int32_t event = -1;
    std::uint8_t selected = 0;
    std::uint8_t enabled = 1;
};

class CEventMeikanListLine : public CCmnButton {
public:
    void Update() override;
    void Draw() override;
    // The line's event and its bytes; -1 for none (the line hides).
    void Show(const SEventMeikanEntry* entry);

    SFace3Prims back;
    CTextLabel label;
    std::int32_t event = -1;
    std::uint8_t selected = 0;
    std::uint8_t enabled = 1;
    std::int32_t blink = 0;
};

class CEventMeikanListBase : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    // A right click or Escape: sound 2 and the window is the control that fired.
    void Input() override;
    // Until the close button, a right click or Escape (true, done set) or the frame's end (false).
    bool RunLoop();

    // The listed events (ascending), each unselected and enabled; the lines from the first.
    void SetEntries(const std::vector<int>& events);
    // The lines show the entries top .. top + 8.
    void FillLines(int top);
    // A clicked line's entry becomes the one selected entry.
    void OnSelect(const CEventMeikanListLine& line);

    SWinBack9 back;
    CPrimStretch9 plate;
    CTextLabel counterLabel;
    CTextLabel counterValue;
    CTextLabel caption;
    CPrimStretch9 frames[kEventMeikanOfficers];
    CPrimSprt portraits[kEventMeikanOfficers];
    CTextLabel names[kEventMeikanOfficers];
    CEventMeikanListLine lines[kEventMeikanLines];
    CVScrollBar bar;
    CImageButton closeButton;
    std::vector<SEventMeikanEntry> entries;
    std::vector<int> selectedEvents;
    std::int32_t hoveredEntry = -1;  // the event under the pointer
    std::int32_t scrollPosition = 0;
    std::int32_t seenCount = 0;
    std::int32_t listedCount = 0;
    // The officers whose portraits and names the last draw showed.
    std::int32_t shownOfficers = 0;
    std::uint8_t done = 0;
};

using CEventMeikanList = CCmnAnimeWindowWithFilter<CEventMeikanListBase>;

// Builds, runs and closes the encyclopaedia; true (back to the extras).
bool RunEventEncyclopaedia();
