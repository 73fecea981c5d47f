// How the pop-up runners run their box: the animated form built on the runner's stack, opened
// through the template, run by the plain modal run, closed, and the box's result read before the
// box goes.
#pragma once

#include "ui/toolkit/anime_window.h"

template <class Box, class Prepare, class Result>
auto RunAnimatedPopup(Prepare prepare, Result result) {
    CCmnAnimeWindow<Box> window;
    prepare(static_cast<Box&>(window));
    window.Open();
    (void)window.RunModal(true);
    window.Close();
    return result(static_cast<const Box&>(window));
}
