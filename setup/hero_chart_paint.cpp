// What the hero-story chart queues each frame.
#include "setup/hero_chart_prims.h"
#include "setup/hero_chart_win.h"

namespace {
constexpr float kHeroChartFadeSpeed = 1.0f / 24.0f;
}

void StartHeroChartFade(CPrimTransparencyAnime& fade, bool in) {
    fade.speed = kHeroChartFadeSpeed;
    if (in) fade.alpha = 0.0f;
    fade.state = in ? CPrimTransparencyAnime::kFadingIn : CPrimTransparencyAnime::kFadingOut;
}

void CHeroChartWin::Draw() { CCmnWindow::Draw(); }
