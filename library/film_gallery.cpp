/*
 * Lists the titled films, pages them through ten buttons and plays the one chosen. Open builds the
 * entries and counts the seen ones, ShowFrom lays a run of ten entries over the buttons, and
 * Update moves that run when the scroll bar's position changes. RunLoop compares the control that
 * fired with the window's own controls and plays a film or ends. PlayFilm asks the play record
 * again, so a placeholder button gives only a sound.
 */
#include "library/film_gallery.h"

#include <cstddef>

#include "app/film_playback.h"
#include "app/run_frame.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "library/library_controls.h"
#include "rules/labels.h"
#include "setup/setup_paint.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/fade_filter.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kFilmGalleryAnchorWidth = 1000;
constexpr int kFilmGalleryAnchorHeight = 542;
constexpr int kFilmGalleryNotSeenText = 1418;
constexpr int kFilmGalleryDrawListRoom = 2047;
constexpr int kFilmGalleryButtonWidth = 148;
constexpr int kFilmGalleryButtonHeight = 134;
constexpr int kFilmGalleryTitleBytes = 63;
// The title's colour by the button's visual state.
constexpr int kFilmGalleryTitleColours[6] = {9, 15, 15, 25, 15, 9};

SPrimPoint FilmGalleryPoint(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// A draw list holding 2046 ranges still takes a whole batch; at 2047 the sprites are left out for
// that frame. With no context the queue calls are still made.
bool FilmGalleryRoomToDraw() {
    return g_Prim2DContext == nullptr || g_Prim2DContext->RangeCount() < kFilmGalleryDrawListRoom;
}

}  // namespace

bool IsMovieSeen(int film) {
    if (film < 0 || film > kLastFilm) return false;
    return GetPlayRecord().recordBytesE[static_cast<std::size_t>(film)] != 0;
}

bool MakeMovieEntry(SMovieEntry* entry, int film) {
    const bool seen = IsMovieSeen(film);
    entry->film = film;
    const char* title = seen ? GetMovieName(film) : GetSystemText(kFilmGalleryNotSeenText);
    // A std::string must not be assigned a null pointer, so a missing text becomes an empty title.
    entry->title = title != nullptr ? title : "";
    return seen;
}

// The cut to 63 bytes comes before the search, so a line feed beyond them is not found and the cut
// text stays on one line. With the feed at index 2, bytes 0-1 are the first line and the rest from
// index 3 the second.
SMovieTitleLines SplitMovieTitle(const std::string& title) {
    char buffer[kFilmGalleryTitleBytes + 1] = {};
    (void)CopyBig5Text(buffer, sizeof buffer, title.c_str(), kFilmGalleryTitleBytes);
    const std::string cut = buffer;
    const std::size_t feed = cut.find('\n');
    if (feed == std::string::npos) return {cut, {}};
    return {cut.substr(0, feed), cut.substr(feed + 1)};
}

// ---------------------------------------------------------------------------------------------
// A film button

void CMovieButton::Show(const SMovieEntry* entry) {
    if (entry == nullptr) {
        film = -1;
        title.clear();
        SetVisible(false);
        return;
    }
    film = entry->film;
    title = entry->title;
    SetVisible(true);
}

void CMovieButton::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const int state = GetVisualState();
    thumbnail.SetHidden(false);
    PaintFilmThumbnail(&thumbnail, film, FilmGalleryPoint(at.x + 4, at.y + 4),
                       FilmGalleryPoint(140, 78));
    SetBushouButtonBack(&back, FilmGalleryPoint(at.x, at.y),
                        FilmGalleryPoint(kFilmGalleryButtonWidth, kFilmGalleryButtonHeight), state, 1.0f);
    if (FilmGalleryRoomToDraw()) {
        QueueControlPrims(&back);
        QueueControlPrims(&thumbnail);
    }
    const SMovieTitleLines split = SplitMovieTitle(title);
    // A state outside 0-5 takes the colour of state 0 instead of reading past the table.
    const int colour = kFilmGalleryTitleColours[state >= 0 && state < 6 ? state : 0];
    const std::string* parts[2] = {&split.first, &split.second};
    // An empty second line is set and drawn too, which replaces the text of the film shown there
    // before.
    for (int i = 0; i < 2; ++i) {
        CTextLabel& line = lines[i];
        line.SetText(parts[i]->c_str());
        line.glyphSize = 20.0f;
        line.effectColourSlot = 18;
        line.Draw(colour, kDrawKeyDefault, at.x + 4, at.y + (i == 0 ? 87 : 109), 140, 20);
    }
}

// ---------------------------------------------------------------------------------------------
// The gallery window

void CMovieAppreciationWinBase::Open() {
    const SAnchor o = GetDialogAnchor(kFilmGalleryAnchorWidth, kFilmGalleryAnchorHeight);
    SetIdAndRect(-1, SViewRect{o.x, o.y, kFilmGalleryWidth, kFilmGalleryHeight});
    CCmnWindow::Open();
    firstShown = 0;
    seenCount = 0;
    listedCount = 0;
    SetVisible(true);
    entries.clear();
    for (int film = kFilmGalleryFirstFilm; film <= kFilmGalleryLastFilm; ++film) {
        if (!HasMovieTitle(film)) continue;
        SMovieEntry entry;
        if (MakeMovieEntry(&entry, film)) ++seenCount;
        entries.push_back(entry);
        ++listedCount;
    }
    ShowMenuGuide(GetFilterWinMgr(), kFilmGalleryGuide);
    for (int i = 0; i < kFilmGalleryButtons; ++i) {
        CMovieButton& button = buttons[i];
        button.SetId(kFilmGalleryFirstButton + i);
        // Five to a row: button 7 is column 2 of row 1, so it stands at 77 + 336 = 413 and 133 +
        // 162 = 295.
        button.x = 77 + 168 * (i % kFilmGalleryPerRow);
        button.y = 133 + 162 * (i / kFilmGalleryPerRow);
        button.width = kFilmGalleryButtonWidth;
        button.height = kFilmGalleryButtonHeight;
        // The sound depends on whether the film is seen, so PlayFilm chooses it rather than the
        // button.
        button.SetPressSound(-1);
        AddChild(&button, kWindowLayerCount);
    }
    ShowFrom(0);
    // The bar counts in rows of five films; Update turns its position back into an entry index.
    bar.Setup(kFilmGalleryBarId, this, 907, 133, 16, 296, static_cast<std::uint32_t>(listedCount / kFilmGalleryPerRow),
              1, static_cast<std::uint32_t>(firstShown));
    bar.layer = layer;
    bar.AddToFrame();
    PlaceLibraryCloseButton(&closeButton, kFilmGalleryCloseId, layer);
}

// Undoes Open in reverse order before the base closes. The registered views are members of this
// window, which dies at the end of RunFilmGallery, so none may stay registered.
void CMovieAppreciationWinBase::Close() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&closeButton);
    bar.RemoveFromFrame();
    for (CMovieButton& button : buttons) {
        layers.RemoveView(&button);
        button.parent = nullptr;
    }
    CCmnWindow::Close();
}

// Buttons past the last entry are hidden: with 32 entries and first 25, seven buttons show 25-31
// and the last three show nothing.
void CMovieAppreciationWinBase::ShowFrom(int first) {
    firstShown = first;
    for (int i = 0; i < kFilmGalleryButtons; ++i) {
        const std::size_t k = static_cast<std::size_t>(first + i);
        buttons[i].Show(k < entries.size() ? &entries[k] : nullptr);
    }
}

// Position 2 means entry 10 comes first. The buttons are refilled only when that entry changes.
void CMovieAppreciationWinBase::Update() {
    const int first = static_cast<int>(bar.position) * kFilmGalleryPerRow;
    if (first != firstShown) ShowFrom(first);
}

void CMovieAppreciationWinBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint o = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, FilmGalleryPoint(o.x + 37, o.y + 63), FilmGalleryPoint(kFilmGalleryWidth, kFilmGalleryHeight),
                  false);
    SetPlateSprite(&plate, FilmGalleryPoint(o.x + 749, o.y + 85), FilmGalleryPoint(148, 28));
    if (FilmGalleryRoomToDraw()) {
        QueueControlPrims(&back);
        QueueControlPrims(&plate);
    }
    DrawLibraryCounter(&counterLabel, &counterValue, seenCount, listedCount, o.x + 753, o.y + 89, o.x + 893, o.y + 109);
}

void CMovieAppreciationWinBase::Input() {
    if (IsLibraryCancelPressed()) GetWindowLayers().activated = this;
}

void CMovieAppreciationWinBase::PlayFilm(int film) {
    if (!IsMovieSeen(film)) {
        PlaySystemSe3();
        return;
    }
    PlaySystemSe0();
    // The track is read before the music stops, so that the same one can be started after the
    // film; a negative number starts nothing.
    const int track = GetCurrentBgm();
    StopBgm(500);
    FadeOutScreenAndWait(30);
    (void)PlayMovie(film, true, false);
    if (track >= 0) PlayBgm(track, 0.5f);
    FadeInScreenAndWait(10);
}

bool CMovieAppreciationWinBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* fired = layers.activated;
        for (CMovieButton& button : buttons) {
            // A button without an entry has film -1, which this range test turns away.
            if (fired == &button && button.film >= 0 && button.film <= kLastFilm) {
                layers.ClearFocus();
                PlayFilm(button.film);
            }
        }
        if (fired == &closeButton) {
            layers.ClearFocus();
            return true;
        }
        if (fired == this) {
            PlaySystemSe2();
            layers.ClearFocus();
            return true;
        }
        if (RunFrame() != 0) return true;
    }
}

// The window is built anew on each visit, so the seen marks and the counter are read afresh.
bool RunFilmGallery() {
    CMovieAppreciationWin window;
    window.Open();
    (void)window.Run();
    window.Close();
    return true;
}
