/*
 * Positions and paints a small balloon for one army. Update runs the base update first, then
 * answers the strategy screen's placement request by moving the window next to the current mouse
 * position. Draw rebuilds the frame, the flag and the five labels from ref on each visible call,
 * so a change in the army's record shows at the next draw. GetJourneyTargetPlace decides for the
 * place name and for the distance alike whether there is a destination, which keeps the two rows
 * in agreement.
 */
#include "screens/mapinfo/journey_balloon.h"

#include "data/bushou.h"
#include "data/gunzei.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "stage/overlay/balloon_manager.h"
#include "stage/routes/map_routes.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"

namespace {

constexpr int kJourneyNoWayText = 648;
constexpr int kJourneyUnitText = 526;
constexpr int kJourneyToText = 566;
constexpr int kJourneyDistanceText = 518;
constexpr float kJourneyGlyph = 20.0f;
constexpr int kJourneyOutline = 18;
constexpr int kJourneyCaptionSlot = 13;
constexpr int kJourneyValueSlot = 9;
constexpr int kJourneyRightAnchor = 6;
constexpr int kJourneyLeaderLimit = 1300;
constexpr int kJourneyPointerRight = 35;
constexpr int kJourneyPointerAbove = 10;

void JourneyLabel(CTextLabel& label, const char* text, int slot, int anchor) {
    label.SetText(text);
    label.glyphSize = kJourneyGlyph;
    label.colourSlot = slot;
    label.effectColourSlot = kJourneyOutline;
    label.anchor = anchor;
}

}  // namespace

int GetJourneyTargetPlace(int armyId) {
    const CGunzei* army = FindGunzei(armyId);
    // An army id without a record and a placeIndex of kPlaceCount or more both come out as -1, so
    // callers need to test just for a negative place.
    return army != nullptr && army->placeIndex < CGunzei::kPlaceCount ? army->placeIndex : -1;
}

void FormatJourneyDistance(int armyId, char* out, std::size_t size) {
    const int place = GetJourneyTargetPlace(armyId);
    if (place < 0) {
        (void)FormatDataText(out, size, "%s", {GetSystemText(kJourneyNoWayText)});
        return;
    }
    (void)FormatDataText(out, size, "%d%s", {GetRouteLengthFromArmy(armyId, place), GetSystemText(kJourneyUnitText)});
}

SViewPoint PlaceJourneyBalloonAtPointer(SViewPoint pointer, SViewSize size) {
    // For a pointer at (400, 300) and a size of 158 x 84 the wanted corner is (435, 206): 400 +
    // 35, and 300 - 84 - 10. PlaceArmyBalloon then fits it.
    const SBalloonPoint at = PlaceArmyBalloon(
        SBalloonPoint{pointer.x + kJourneyPointerRight, pointer.y - size.height - kJourneyPointerAbove},
        SBalloonPoint{size.width, size.height});
    return SViewPoint{at.x, at.y};
}

void CBalloonBushouInfoWinBase::Update() {
    CMapArmyBalloonBase::Update();
    if (!IsVisible() || g_StrategyScreen == nullptr || !g_StrategyScreen->m_BalloonPlacementRequest) return;
    // Taken down before the move, so one request gives one placement. While the balloon is hidden
    // the request is left standing.
    g_StrategyScreen->m_BalloonPlacementRequest = false;
    SViewPoint pointer{-1, -1};
    GetMousePos(&pointer.x, &pointer.y);
    const SViewPoint at = PlaceJourneyBalloonAtPointer(pointer, SViewSize{width, height});
    x = at.x;
    y = at.y;
}

void CBalloonBushouInfoWinBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const auto fx = static_cast<float>(at.x);
    const auto fy = static_cast<float>(at.y);
    SetBalloonFrame(&frame, {fx, fy}, {static_cast<float>(kWidth), static_cast<float>(kHeight)});
    QueueControlPrims(&frame);
    DrawGunzeiForceFlag(&flag, {fx + 8.0f, fy + 6.0f}, ref.armyId);
    // An id outside 0-1299 is not looked up; without a leader the name is empty and the rest is
    // still drawn.
    const CBushou* leader = ref.leaderId >= 0 && ref.leaderId < kJourneyLeaderLimit ? FindBushou(ref.leaderId) : nullptr;
    const int place = GetJourneyTargetPlace(ref.armyId);
    char distance[64];
    FormatJourneyDistance(ref.armyId, distance, sizeof distance);
    JourneyLabel(texts[0], leader != nullptr ? leader->GetFullName() : "", kJourneyValueSlot, 0);
    JourneyLabel(texts[1], GetSystemText(kJourneyToText), kJourneyCaptionSlot, 0);
    JourneyLabel(texts[2], place >= 0 ? GetPlaceName(place) : "", kJourneyValueSlot, kJourneyRightAnchor);
    JourneyLabel(texts[3], GetSystemText(kJourneyDistanceText), kJourneyCaptionSlot, 0);
    JourneyLabel(texts[4], distance, kJourneyValueSlot, kJourneyRightAnchor);
    texts[0].Draw(0, -1, at.x + 32, at.y + 8, 118, 20);
    texts[1].Draw(0, -1, at.x + 8, at.y + 32, 70, 20);
    // The value shares the caption's row: its box starts at the same x but is 142 wide and
    // right-anchored, so the text ends at 8 + 142 = 150, 8 short of the frame's edge.
    texts[2].Draw(0, -1, at.x + 8, at.y + 32, 142, 20);
    texts[3].Draw(0, -1, at.x + 8, at.y + 56, 70, 20);
    texts[4].Draw(0, -1, at.x + 8, at.y + 56, 142, 20);
}
