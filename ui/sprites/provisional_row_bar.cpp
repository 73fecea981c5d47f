/*
 * Picks one of six consecutive bar sprites by state and stretches it into the caller's prim.
 */
#include "ui/sprites/provisional_row_bar.h"

namespace {

constexpr RSC_SPRITE_ID kRowBarFirstSprite = 445;
constexpr int kRowBarStates = 6;
constexpr float kRowBarEnd = 8.0f;

}  // namespace

void SetRowBarSprite(CPrimStretch3* prim, const SPrimPoint& position, const SPrimPoint& size, int state) {
    if (prim == nullptr) return;
    // The range is tested first, so a bad state cannot select a sprite outside the six.
    if (state < 0 || state >= kRowBarStates ||
        !PaintStretch3(prim, static_cast<RSC_SPRITE_ID>(kRowBarFirstSprite + state), position, size, kRowBarEnd,
                       kRowBarEnd, kRowBarEnd, true)) {
        prim->SetHidden(true);
    }
}
