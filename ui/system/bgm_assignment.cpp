/*
 * Keeps the player's choice of music track for each situation and supplies the rows and texts of
 * the screen that edits it. Load reads the table from the environment's config bytes into working
 * and opening; Choose changes only working, Store writes it back and Discard restores opening. In
 * memory -1 stands for the default, which is the track numbered like the situation. Whether an
 * additional track exists, and its kind, is asked through two replaceable function pointers.
 */
#include "ui/system/bgm_assignment.h"

#include <algorithm>

#include "data/content_tables.h"
#include "data/environment.h"
#include "sound/sound_entry.h"

namespace {

constexpr int kTrackLimit = 200;
constexpr int kFirstAdditional = 100;
constexpr int kLastOffered = 43;

bool SoundHasTrack(int track) { return HasBgmTrack(track); }
// The kind byte of the track's additional-content entry; 0 without one.
int ContentKind(int track) {
    const ContentPackTables* tables = CurrentContentPackTables();
    if (tables == nullptr || track < kFirstAdditional || track >= kTrackLimit) return 0;
    const int group = tables->GetBgmGroup(track - kFirstAdditional);
    return group > 0 ? group : 0;
}

BgmTrackAvailable g_available = &SoundHasTrack;
BgmTrackKind g_kind = &ContentKind;

// Situations in screen order, with -1 for a row left blank.
constexpr std::int8_t kPageSituations[2][kBgmRowsPerPage] = {
    {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 33, 32, 30},
    {19, 20, 21, 22, 23, 24, 25, 26, -1, -1, 27, 28, 29, 31, -1, -1, -1, -1, -1, -1},
};

// Each entry takes two bytes, low byte first, so situation 3 starts 6 bytes into the list.
std::size_t Entry(int situation) { return static_cast<std::size_t>(CEnvironment::kTrackList + 2 * situation); }

void WriteTable(CEnvironment& environment, const std::array<std::int32_t, kBgmSituations>& table) {
    for (int s = 0; s < kBgmSituations; ++s) {
        const std::int32_t v = table[static_cast<std::size_t>(s)];
        // Anything outside 0-199, including the -1 of a default choice, is stored as
        // kBgmDefaultEntry.
        const std::uint16_t stored = v >= 0 && v < kTrackLimit ? static_cast<std::uint16_t>(v) : kBgmDefaultEntry;
        environment.playConfig[Entry(s)] = static_cast<std::uint8_t>(stored & 0xFF);
        environment.playConfig[Entry(s) + 1] = static_cast<std::uint8_t>(stored >> 8);
    }
}

}  // namespace

void InstallBgmTrackServices(BgmTrackAvailable available, BgmTrackKind kind) {
    // Passing null restores the built-in service, so neither pointer is ever null when called.
    g_available = available != nullptr ? available : &SoundHasTrack;
    g_kind = kind != nullptr ? kind : &ContentKind;
}

bool IsBgmTrackAvailable(int track) {
    // Answers only for tracks 100-199; lower numbers give false, so DisplayedTrack accepts those
    // first.
    return track >= kFirstAdditional && track < kTrackLimit && g_available(track);
}

int GetBgmTrackKind(int track) { return g_kind(track); }

int BgmRowSituation(int page, int row) {
    if (page < 0 || page > 1 || row < 0 || row >= kBgmRowsPerPage) return -1;
    return kPageSituations[page][row];
}

// Counts the filled rows above this one: on page 1, row 10 follows eight filled rows and two
// blanks and gets index 8.
int BgmVisibleIndex(int page, int row) {
    if (BgmRowSituation(page, row) < 0) return -1;
    int index = 0;
    for (int r = 0; r < row; ++r)
        if (BgmRowSituation(page, r) >= 0) ++index;
    return index;
}

int BgmRowDescription(int page, int visibleIndex) {
    if (page == 0) {
        if (visibleIndex >= 0 && visibleIndex <= 16) return 10085 + visibleIndex;
        if (visibleIndex == 17) return 10166;
        if (visibleIndex == 18) return 10115;
        if (visibleIndex == 19) return 10113;
        return -1;
    }
    if (page == 1) {
        if (visibleIndex >= 0 && visibleIndex <= 10) return 10102 + visibleIndex;
        if (visibleIndex == 11) return 10114;
    }
    return -1;
}

void SBgmAssignment::Load(const CEnvironment& environment) {
    for (int s = 0; s < kBgmSituations; ++s) {
        const int v = environment.playConfig[Entry(s)] | (environment.playConfig[Entry(s) + 1] << 8);
        // Stored values of 200 or more load as the default.
        working[static_cast<std::size_t>(s)] = v < kTrackLimit ? v : -1;
    }
    opening = working;
}

int SBgmAssignment::DisplayedTrack(int situation) const {
    if (situation < 0 || situation >= kBgmSituations) return situation;
    const int w = working[static_cast<std::size_t>(situation)];
    if (w >= 0 && w < kFirstAdditional) return w;
    if (IsBgmTrackAvailable(w)) return w;
    // An unavailable track is only replaced for display; working keeps the choice.
    return situation;
}

void SBgmAssignment::Choose(int situation, int track) {
    if (situation < 0 || situation >= kBgmSituations || track < 0 || track >= kTrackLimit) return;
    // Picking the situation's own track is saved as the default, not as a number.
    working[static_cast<std::size_t>(situation)] = track == situation ? -1 : track;
}

bool SBgmAssignment::Store(CEnvironment& environment) const {
    if (!Changed()) return false;
    WriteTable(environment, working);
    return true;
}

void SBgmAssignment::Discard(CEnvironment& environment) const { WriteTable(environment, opening); }

std::vector<int> BuildBgmTrackList() {
    std::vector<int> tracks;
    for (int t = 1; t <= kLastOffered; ++t) tracks.push_back(t);
    std::vector<int> additional;
    for (int t = kFirstAdditional; t < kTrackLimit; ++t)
        if (IsBgmTrackAvailable(t)) additional.push_back(t);
    // Ascending kind, kind 0 last; equal kinds keep their order.
    std::stable_sort(additional.begin(), additional.end(), [](int a, int b) {
        // Equal kinds must compare false both ways for the sort to be valid. Kinds 0, 3, 1, 3 come
        // out as 1, 3, 3, 0.
        const int ka = GetBgmTrackKind(a);
        const int kb = GetBgmTrackKind(b);
        return ka != kb && ka != 0 && (kb == 0 || kb > ka);
    });
    tracks.insert(tracks.end(), additional.begin(), additional.end());
    return tracks;
}

int BgmChooserPageStart(int position, int count) {
    // Returning early keeps the upper bound from going below 0, which std::clamp does not allow.
    if (count < kBgmChooserRows) return 0;
    return std::clamp(position, 0, count - kBgmChooserRows);
}

int BgmTrackSourceText(int track, bool additionalContent) {
    if (track < kFirstAdditional || track >= kTrackLimit || !additionalContent) return 1777;
    const int kind = GetBgmTrackKind(track);
    if (kind == 0) return 1789;
    // Kinds 1-12 map to texts 1441-1452.
    if (kind >= 1 && kind <= 12) return 1440 + kind;
    if (kind == 13) return 1777;
    return 955;
}

bool SBgmChooserSelection::Pick(int track) {
    // True is returned only for a real change, so picking the same track twice reports false.
    if (track < 0 || track == picked) return false;
    picked = track;
    return true;
}
