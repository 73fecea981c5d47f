// The report window: the one-line notice that slides in at the left edge of the screen, stays for
// three seconds and slides out again, one line after another, while play goes on. One static
// window with a ring of six lines; adding a line never waits. The strategy loop opens it when it
// starts and closes it when it ends; its lines come from the one-time notices of the play record.
//
// A line is showing while the entry at the read position is not empty: from the moment a line is
// added to an idle window until the last line has run out.
#pragma once

#include <array>
#include <cstdint>

#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/text_label.h"

inline constexpr int kOneReportLayer = 16;
inline constexpr int kOneReportEntries = 6;
inline constexpr std::size_t kOneReportEntryBytes = 64;
inline constexpr std::size_t kOneReportLineBytes = 63;
// A line shows for 180 ticks (90 frames).
inline constexpr std::int32_t kOneReportLineTicks = 180;
// The sound values: 0 plays sound effect 7, 1 plays 8, any other none (-1 for an empty entry).
inline constexpr int kOneReportSeFirst = 7;
inline constexpr int kOneReportSeSecond = 8;

class COneReportWinBase : public CCmnWindow {
public:
    COneReportWinBase();

    // Puts the line (cut to 63 bytes on a character boundary) with its sound value into the ring:
    // an idle window shows at once with it; a full ring drops the line showing.
    void AddReport(const char* text, int sound);
    // Id -1, an empty rectangle, on its layer inactive; the ring emptied only while the one-time
    // tips flag is clear; the flag set.
    void Open() override;
    void Close() override;
    // The showing line's time: it plays its sound as it starts and runs out after 180 ticks.
    void Update() override;
    // The plate and the line, sliding in over the line's first 15 ticks and out over its last.
    void Draw() override;

    [[nodiscard]] bool IsShowingLine() const { return entries[static_cast<std::size_t>(readPosition)][0] != '\0'; }

    CTextLabel text;
    CPrimStretch9 plate;
    std::array<std::array<char, kOneReportEntryBytes>, kOneReportEntries> entries{};
    int readPosition = 0;
    int writePosition = 0;
    std::int32_t timer = 0;
    std::array<std::int32_t, kOneReportEntries> sounds{};
};

using COneReportWin = CCmnAnimeWindowLeft<COneReportWinBase>;

// The flag the window shares with the one-time notices: they look for a pending notice only while
// it is set and clear it when they find none; a new unlock of the play record sets it.
[[nodiscard]] bool& OneTimeTipsFlag();

// The one static window, whatever the game's state (its owner opens and closes it).
[[nodiscard]] COneReportWin& OneReportWindow();
// The window for a new line; null while quit has been asked or the strategy loop's mode is 3 or
// above.
[[nodiscard]] COneReportWin* GetOneReportWin();
// For tests: the window closed and built again, the flag clear.
void ResetOneReportWin();
