// The music assignment's data side: which track plays in each music situation (the table of 100
// entries in the play options, 0xFFFF for the situation's own track), the two pages of the
// assignment list with their rows and descriptions, and the track chooser's list, its pages and
// its one picked track. The windows that show them build on this. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CEnvironment;

inline constexpr int kBgmSituations = 100;
inline constexpr int kBgmRowsPerPage = 20;
inline constexpr int kBgmChooserRows = 10;
inline constexpr std::uint16_t kBgmDefaultEntry = 0xFFFF;

// Tracks 100-199 the player has (the additional content's); the sound side's answer by default.
using BgmTrackAvailable = bool (*)(int track);
// The content kind of an additional track (its entry's kind byte, 0 without one).
using BgmTrackKind = int (*)(int track);
void InstallBgmTrackServices(BgmTrackAvailable available, BgmTrackKind kind);
[[nodiscard]] bool IsBgmTrackAvailable(int track);
[[nodiscard]] int GetBgmTrackKind(int track);

// The situation shown in row r (0-19) of page 0 or 1, -1 for a hidden row; and the description
// message of the row at that position among the page's visible rows (-1 none).
[[nodiscard]] int BgmRowSituation(int page, int row);
[[nodiscard]] int BgmRowDescription(int page, int visibleIndex);
// The visible position of row r on the page, -1 when hidden.
[[nodiscard]] int BgmVisibleIndex(int page, int row);

struct SBgmAssignment {
    // Both tables from the stored one: an entry below 200 kept, else -1.
    void Load(const CEnvironment& environment);
    // The track a row shows: the working entry when it is 0-99 or an available 100-199, else the
    // situation itself.
    [[nodiscard]] int DisplayedTrack(int situation) const;
    // A chosen track: the situation's own track is stored as -1.
    void Choose(int situation, int track);
    [[nodiscard]] bool Changed() const { return working != opening; }
    // Store: writes the working table when it differs; true when it did.
    bool Store(CEnvironment& environment) const;
    // Cancel confirmed: the opening table written back.
    void Discard(CEnvironment& environment) const;
    void ResetToDefaults() { working.fill(-1); }

    std::array<std::int32_t, kBgmSituations> working{};
    std::array<std::int32_t, kBgmSituations> opening{};
};

// The chooser's tracks: 1-43, then the available 100-199, the additional ones by ascending kind
// with kind 0 last (equal ones keep their order).
[[nodiscard]] std::vector<int> BuildBgmTrackList();
// The first entry a page at scroll position p shows.
[[nodiscard]] int BgmChooserPageStart(int position, int count);

// The system text naming where a track comes from: for tracks 100-199 with additional content,
// by its kind (0: 1789, 1-12: 1441-1452, 13: 1777, others 955); every other track 1777.
[[nodiscard]] int BgmTrackSourceText(int track, bool additionalContent);

// The chooser's one picked track.
struct SBgmChooserSelection {
    // True when the track should start playing (a track other than the one picked).
    bool Pick(int track);
    void Clear() { picked = -1; }
    [[nodiscard]] bool OkEnabled() const { return picked >= 0; }

    int picked = -1;
};
