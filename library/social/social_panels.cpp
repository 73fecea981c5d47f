/*
 * Places and paints the two display panels of the relationship screen, the officer's plate and the
 * legend. In each draw a painter first fills the panel's primitives from the current position and
 * data, and the primitives are then queued back to front. The opening code sets the officer after
 * Open, because Open clears it. The accessors at the end own the single instance of each panel.
 */
#include "library/social/social_panels.h"

#include "data/bushou.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kSocialHeaderWidth = 20;
constexpr int kSocialHeaderHeight = 24;

void SocialPanelQueue(SSocialText& text) { QueueControlPrims(&text.prim); }

}  // namespace

void CSocialHeaderBase::Open() {
    CCmnWindow::Open();
    officer = nullptr;
    const SAnchor at = GetSocialHeaderAnchor();
    x = at.x;
    y = at.y;
    width = kSocialHeaderWidth;
    height = kSocialHeaderHeight;
}

void CSocialHeaderBase::Draw() {
    // -1 stands for no officer. The parts are still queued then, but the painter has hidden them.
    const int shown = officer != nullptr ? officer->GetId() : -1;
    // The painter hides every part for no officer.
    DrawSocialHeader(&prims, shown, {static_cast<float>(x), static_cast<float>(y)});
    QueueControlPrims(&prims.back);
    QueueControlPrims(&prims.flag.flag);
    QueueControlPrims(&prims.flag.label);
    SocialPanelQueue(prims.name);
    SocialPanelQueue(prims.city);
    SocialPanelQueue(prims.totalLabel);
    SocialPanelQueue(prims.total);
}

void CSocialHanreiBase::Open() {
    CCmnWindow::Open();
    SetActive(false);
}

void CSocialHanreiBase::Draw() {
    if (!IsVisible()) return;
    // The legend is painted at its anchor, read afresh on each draw, and not at the window's own x
    // and y as the header is.
    const SAnchor at = GetSocialLegendAnchor();
    DrawSocialLegend(&prims, {static_cast<float>(at.x), static_cast<float>(at.y)});
    QueueControlPrims(&prims.back);
    for (int i = 0; i < 4; ++i) {
        SocialPanelQueue(prims.timerLabels[i]);
        QueueControlPrims(&prims.timerIcons[i]);
    }
    QueueControlPrims(&prims.separators[0]);
    for (int i = 0; i < 7; ++i) {
        SocialPanelQueue(prims.linkLabels[i]);
        QueueControlPrims(&prims.linkSamples[i]);
    }
    QueueControlPrims(&prims.separators[1]);
    for (SSocialText& label : prims.markLabels) SocialPanelQueue(label);
    QueueControlPrims(&prims.markBase);
    for (CPrimSprt& mark : prims.marks) QueueControlPrims(&mark);
}

// Both slide in from the left with the screen's layer.
CSocialHeaderBase& GetSocialHeader() {
    // Built on the first call and kept until the program ends, so the reference stays valid
    // between openings.
    static CCmnAnimeWindowLeft<CSocialHeaderBase> header;
    return header;
}

CSocialHanreiBase& GetSocialLegend() {
    static CCmnAnimeWindowLeft<CSocialHanreiBase> legend;
    return legend;
}
