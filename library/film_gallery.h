// The film gallery of the extras: the films the game has played once, ten to a page in two rows
// of five, played again from here; a film not yet seen shows a placeholder and refuses. A counter
// shows the seen films over the listed ones. Main thread only.
#pragma once

#include <cstdint>
#include <string>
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

inline constexpr int kFilmGalleryButtons = 10;
inline constexpr int kFilmGalleryPerRow = 5;
inline constexpr int kFilmGalleryFirstButton = 3032;
inline constexpr int kFilmGalleryBarId = 3042;
inline constexpr int kFilmGalleryCloseId = 3043;
inline constexpr int kFilmGalleryGuide = 130;
inline constexpr int kFilmGalleryWidth = 926;
inline constexpr int kFilmGalleryHeight = 414;
// The films the gallery may list: 0, 1 and 34 never are.
inline constexpr int kFilmGalleryFirstFilm = 2;
inline constexpr int kFilmGalleryLastFilm = 33;

// Film n (0-34) has been played (or marked seen by a story event); false above.
[[nodiscard]] bool IsMovieSeen(int film);

struct SMovieEntry {
    std::int32_t film = -1;
    std::string title;
};
// The entry of film n: its title when seen, else the placeholder text 1418. Whether it is seen
// (false above 34).
bool MakeMovieEntry(SMovieEntry* entry, int film);

// The two lines of a button's title: split at the first line feed of its first 63 bytes.
struct SMovieTitleLines {
    std::string first;
    std::string second;
};
[[nodiscard]] SMovieTitleLines SplitMovieTitle(const std::string& title);

class CMovieButton : public CCmnButton {
public:
    void Draw() override;
    // The entry shown, or none (hidden, number -1, empty title).
    void Show(const SMovieEntry* entry);

    SFace9Prims back;
    CPrimSprt thumbnail;
    CTextLabel lines[2];
    std::int32_t film = -1;
    std::string title;
};

class CMovieAppreciationWinBase : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    // A right click or Escape makes the window the control that fired (the loop plays sound 2).
    void Input() override;
    // Plays the films chosen until the close button, a right click or Escape; always true.
    bool RunLoop();

    SWinBack9 back;
    CPrimStretch9 plate;
    CTextLabel counterLabel;
    CTextLabel counterValue;
    std::vector<SMovieEntry> entries;
    CVScrollBar bar;
    CMovieButton buttons[kFilmGalleryButtons];
    CImageButton closeButton;
    std::int32_t firstShown = 0;
    std::int32_t seenCount = 0;
    std::int32_t listedCount = 0;

private:
    void ShowFrom(int first);
    void PlayFilm(int film);
};

class CMovieAppreciationWin : public CCmnAnimeWindowWithFilter<CMovieAppreciationWinBase> {
public:
    bool Run() { return RunModal(); }
};

// Builds, opens, runs and closes the gallery; true (back to the extras).
bool RunFilmGallery();
