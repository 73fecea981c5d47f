// The slot window of the save and load flows: four slot lines at a time over the caller's list
// of slot headers, a scroll bar over the whole list, a summary pane of the slot under the mouse
// (or of the one chosen) and a close button. It reads only the copies of the headers the flow
// probed beforehand; it never opens a slot file. In the save flow every line can be chosen, in
// the load flow only those whose header carries the magic. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "data/save_header.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/flag_painters.h"
#include "ui/sprites/icon_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr int kSaveSlotLineCount = 4;
// The slot number of a line that stands for no slot, and the window's answer on cancel.
inline constexpr int kNoSaveSlot = 50;
inline constexpr int kSaveLoadCloseId = 20000;
inline constexpr int kSaveLoadScrollId = 20001;
inline constexpr int kSaveLoadLineFirstId = 20010;
inline constexpr int kSaveLoadWindowLayer = 13;
inline constexpr int kSaveLoadDetailRows = 14;
inline constexpr int kSaveLoadMapCities = 60;
// Sprites of the close button's size, the summary map and its city markers.
inline constexpr int kSaveLoadCloseSprite = 75;
inline constexpr int kSaveLoadCityMarkerBack = 450;
inline constexpr int kSaveLoadCityMarker = 449;
inline constexpr int kSaveLoadMapSprite = 467;

// A header the window shows texts of: the magic's first four bytes and a version (its low 16
// bits) of 1-14.
[[nodiscard]] bool IsSaveHeaderReadable(const SSaveSlotHeader& header);
// Play time in 1/60 s as "hours:minutes".
void FormatSavePlayTime(char* out, std::size_t size, std::uint32_t playTime);

// What a slot line shows of its header; texts are empty where nothing is drawn.
struct SSaveLineTexts {
    char number[16] = {};
    char officerName[48] = {};
    char scenarioLine[48] = {};
    char date[64] = {};
    char fileTime[64] = {};
    char mode[96] = {};
    int modeMarker = 3;
    int portrait = -1;       // -1: hidden
    bool readable = false;   // the texts past the number are drawn
    bool versionNotice = false;
    bool latest = false;
};
[[nodiscard]] SSaveLineTexts BuildSaveLineTexts(const SSaveSlotHeader& header, int slotNumber, bool enabled);

// What the summary pane shows of a header: labels and values of its fourteen rows, the comment
// and the officer's city on the map (-1 none). Empty (shown false) for a header that is not
// readable.
struct SSaveDetailTexts {
    bool shown = false;
    std::array<int, kSaveLoadDetailRows> labels{};
    std::array<std::array<char, 96>, kSaveLoadDetailRows> values{};
    char officerName[48] = {};
    char comment[96] = {};
    int city = -1;
    int portrait = -1;
};
[[nodiscard]] SSaveDetailTexts BuildSaveDetailTexts(const SSaveSlotHeader& header);

// Where the summary map at `mapAt` (its image's top-left corner) shows the city (0-59): the
// centre of its marker.
[[nodiscard]] SPrimPoint SaveSlotMapCityPoint(int city, const SPrimPoint& mapAt);

// One slot line: the slot it stands for and its own copy of that slot's header.
class CSaveLoadSelectButton : public CCmnButton {
public:
    CSaveLoadSelectButton();
    // The header (none: the empty header), the slot number and whether it can be chosen.
    void Fill(const SSaveSlotHeader* source, int slot, bool enabled);
    void Draw() override;

    std::int32_t slotNumber = kNoSaveSlot;
    SSaveSlotHeader header{};
    CPrimStretch3 plate;
    CPrimStretch9 portraitPlate;
    CPrimSprt portrait;
    CPrimStretch3 separator;
    std::array<CTextLabel, 6> texts{};
    CCmnMarkerString modeLabel;
    CCmnMarkerString latestLabel;
};

class CSaveLoadSelectWinBase : public CCmnWindow {
public:
    CSaveLoadSelectWinBase();
    // The list the window shows: pointers to the caller's headers, in list order.
    void SetSlotList(SSaveSlotHeader* const* headers, int count);
    // The count and initial index from the list: the readable header with the newest file time
    // (the earlier entry on equal times) gets the latest mark and becomes the initial index.
    void FindLatestSlot();
    void Open() override;
    void Close() override;
    // Refills the lines after a scroll or a refill request; the summary follows the mouse until
    // a line has been chosen.
    void Update() override;
    void Draw() override;
    // A right click or Escape: sound 2 and the close button clicked.
    void Input() override;
    // The modal loop: the slot number (0-49) of the line clicked, 50 on cancel or when the frame
    // ends.
    [[nodiscard]] int RunSaveSlotWindow();

    // The lines from list entry top on, as opening fills them.
    void FillLines();
    // The header the summary pane shows; none when no line is its source.
    [[nodiscard]] const SSaveSlotHeader* DetailHeader() const;

    SSaveSlotHeader* const* slotList = nullptr;
    std::int32_t listLength = 0;
    std::int32_t slotCount = 0;
    std::int32_t initialIndex = 0;
    bool saveMode = false;
    bool refill = true;
    std::int32_t top = 0;
    std::int32_t cursor = 0;
    bool chosen = false;
    std::int32_t chosenLine = -1;
    std::int32_t detailLine = -1;
    std::array<CSaveLoadSelectButton, kSaveSlotLineCount> lines;
    CVScrollBar scrollBar;
    CImageButton closeButton;
    CFilter filter;
    CKeyGuideString keyGuide;
    SWinBack9 back;
    CPrimStretch9 detailPlate;
    CPrimStretch3 detailSeparator;
    SForceFlagPrims flag;
    CPrimSprt portrait;
    CTextLabel officerName;
    std::array<CTextLabel, kSaveLoadDetailRows> labels{};
    std::array<CTextLabel, kSaveLoadDetailRows> values{};
    CTextLabel comment;
    CPrimSprt map;
    std::array<CPrimSprt, kSaveLoadMapCities> cityBacks{};
    std::array<CPrimSprt, kSaveLoadMapCities> cityMarks{};
    SMinimapPulsePrims cityFrame;
    std::int32_t blink = 0;

private:
    bool closeRequested_ = false;
};
