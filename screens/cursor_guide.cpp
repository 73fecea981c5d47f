/*
 * Moves a marker sprite along the line between two control centres. SetTargets fixes both ends and
 * sets step to 0, Update advances step, and Draw derives the position from it, so nothing shows
 * before the first Update.
 */
#include "screens/cursor_guide.h"

#include "ui/prims/draw_context.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"

namespace {

constexpr RSC_SPRITE_ID kCursorGuideSprite = 457;
constexpr std::int32_t kCursorGuideStep = 2;

}  // namespace

void CCursorGuide::SetTargets(const CCmnView* from, const CCmnView* to) {
    if (from == nullptr || to == nullptr) {
        step = -1;
        return;
    }
    const SViewPoint start = GetAbsolutePosition(*from);
    const SViewPoint end = GetAbsolutePosition(*to);
    fromX = static_cast<float>(start.x) + static_cast<float>(from->width) * 0.5f;
    fromY = static_cast<float>(start.y) + static_cast<float>(from->height) * 0.5f;
    toX = static_cast<float>(end.x) + static_cast<float>(to->width) * 0.5f;
    toY = static_cast<float>(end.y) + static_cast<float>(to->height) * 0.5f;
    step = 0;
}

void CCursorGuide::Update() {
    if (step < 0) return;
    // Step runs 0, 2, 4, 6, 8, 10 and then -1. From x 100 to 200, step 2 stands at 120 and step 10
    // at 200.
    step = step >= kLastStep ? -1 : step + kCursorGuideStep;
}

void CCursorGuide::Draw() {
    if (!IsVisible() || step <= 0) return;
    DrawCursorGuideMarker(&marker, SPrimPoint{MarkerX(), MarkerY()});
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&marker, sizeof(marker), kDrawKeyDefault);
}

void DrawCursorGuideMarker(CPrimSprt* marker, const SPrimPoint& centre) {
    marker->SetHidden(false);
    SetPrimSprite(g_RscStationTable, marker, kCursorGuideSprite, SPrimPoint{0.0f, 0.0f});
    float width = 0.0f;
    float height = 0.0f;
    // The size is known once the sprite is set, so centring comes second.
    marker->GetSize(&width, &height);
    marker->SetBox(SPrimPoint{centre.x - width * 0.5f, centre.y - height * 0.5f}, SPrimPoint{width, height});
}
