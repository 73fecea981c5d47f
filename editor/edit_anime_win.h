// The editor's windows: every one is a window class T run as CBushouEditAnimeWin<T>, the animated
// window over the dimming filter. A window that hands the screen to another editor window steps
// aside: it closes with its close animation (CloseAndWait), the other runs, and it comes back with
// its open animation (OpenAndWait), which runs its Open again and so refreshes it.
#pragma once

#include "ui/toolkit/anime_window.h"

template <class T>
class CBushouEditAnimeWin final : public CCmnAnimeWindowWithFilter<T> {
public:
    void Open() override { CCmnAnimeWindow<T>::Open(); }
    // Open, the open animation, and a wait until it and the filter's animations have ended (or
    // the frame ends).
    void OpenAndWait() {
        this->Open();
        this->OwnOpen(*this);
        WaitAnimeWindows(this, true);
    }
    // The close animation, the same wait, then Close.
    void CloseAndWait() {
        this->OwnClose(*this);
        WaitAnimeWindows(this, true);
        this->Close();
    }
};

// The guide on the filter's caption: shown for guides 0-138, taken down for -1.
void SetEditorGuide(int guide);
