/*
 * Draws one building kind's balloon as a back panel with eight texts in four pairs of label and
 * value. Setup registers the window hidden, and SetTarget then stores the kind and the wanted
 * point; cityId is a separate public field that SetTarget leaves alone. Draw reads this state
 * again on each call, moves the point in from the screen's edges and sets all the texts anew, so a
 * changed kind, city or screen size shows at the next draw.
 */
#include "screens/mapinfo/house_balloon.h"

#include <cstddef>

#include "app/screen_settings.h"
#include "data/game.h"
#include "data/house.h"
#include "rules/city_economy.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Bounds the index into the game's houses; Draw refuses a kind outside 0-39.
constexpr int kHouseKinds = 40;
constexpr int kHouseClasses = 9;
constexpr int kHouseClassText = 957;
constexpr int kHouseFirstText = 651;
constexpr int kHouseSecondText = 866;
constexpr int kHouseAboutText = 958;
constexpr int kHouseLabelSlot = 6;
constexpr int kHouseValueSlot = 7;
constexpr int kHouseOutline = 18;
constexpr float kHouseGlyph = 20.0f;
constexpr int kHouseRightAnchor = 6;
// The kind's attribute bytes after its facility kind: the rank class it needs, the gain it adds
// to a work there and the experience that work brings.
constexpr std::size_t kHouseClassByte = 1;
constexpr std::size_t kHouseFirstYieldByte = 2;
constexpr std::size_t kHouseSecondYieldByte = 3;

}  // namespace

// Only the right and lower edges are tested. On a 1280 x 720 screen the point (1000, 700) gives
// 1000 + 328 + 4 = 1332, over 1280, so x becomes 948; 700 + 60 + 4 = 764 is over 720, so y becomes
// 656.
SViewPoint PlaceHouseBalloon(int px, int py, int screenWidth, int screenHeight) {
    SViewPoint at{px, py};
    if (at.x + CListHouseBalloon::kWidth + CListHouseBalloon::kMargin > screenWidth)
        at.x = screenWidth - CListHouseBalloon::kWidth - CListHouseBalloon::kMargin;
    if (at.y + CListHouseBalloon::kHeight + CListHouseBalloon::kMargin > screenHeight)
        at.y = screenHeight - CListHouseBalloon::kHeight - CListHouseBalloon::kMargin;
    return at;
}

// The product is widened to long long so that it cannot overflow int, and the division drops the
// fraction: a yield of 7 at a rate of 850 gives 5950 / 1000 = 5.
int GetHouseFirstYieldShown(int yield, int ratePerMille) {
    return static_cast<int>(static_cast<long long>(yield) * ratePerMille / 1000);
}

void CListHouseBalloon::Setup() {
    SetIdAndRect(-1, SViewRect{0, -kHeight, kWidth, kHeight});
    layer = kHouseBalloonLayer;
    GetWindowLayers().AddView(this);
    SetActive(false);
    SetVisible(false);
    cityId = -1;
}

// Keeps the point as given; Draw works out the moved-in place without writing it back to x and y.
void CListHouseBalloon::SetTarget(int kind, int px, int py) {
    houseKind = kind;
    x = px;
    y = py;
}

void CListHouseBalloon::Draw() {
    if (!IsVisible() || houseKind < 0 || houseKind >= kHouseKinds) return;
    const SViewPoint abs = GetAbsolutePosition(*this);
    const SViewPoint at = PlaceHouseBalloon(abs.x, abs.y, GetScreenWidth(), GetScreenHeight());
    SetDlgWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                  {static_cast<float>(kBackWidth), static_cast<float>(kHeight)}, true);
    QueueControlPrims(&back);
    const CHouse& house = GetGameData().houses[static_cast<std::size_t>(houseKind)];
    const int rankClass = house.attr[kHouseClassByte];
    char first[16];
    char second[16];
    (void)FormatDataText(first, sizeof first, "+%d",
                         {GetHouseFirstYieldShown(house.attr[kHouseFirstYieldByte], GetCityHaneiGainRateById(cityId))});
    (void)FormatDataText(second, sizeof second, "+%d", {static_cast<int>(house.attr[kHouseSecondYieldByte])});
    // Labels stand at even indexes and their values at odd ones, in the same order as kBoxes. A
    // rank class of 9 or more gets an empty value instead of a name lookup.
    const char* words[8] = {GetSystemText(kHouseClassText),  rankClass < kHouseClasses ? GetKaikyuuName(rankClass) : "",
                            GetSystemText(kHouseFirstText),  first,
                            GetSystemText(kHouseSecondText), second,
                            GetSystemText(kHouseAboutText),  GetHouseDescription(houseKind)};
    constexpr SViewRect kBoxes[8] = {{8, 8, 80, 20},   {118, 8, 60, 20}, {198, 8, 80, 20}, {288, 8, 30, 20},
                                     {348, 8, 80, 20}, {438, 8, 30, 20}, {8, 32, 80, 20},  {98, 32, 400, 20}};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        CTextLabel& label = texts[i];
        const bool value = (i % 2) == 1;
        label.SetText(words[i]);
        label.glyphSize = kHouseGlyph;
        label.colourSlot = value ? kHouseValueSlot : kHouseLabelSlot;
        label.effectColourSlot = kHouseOutline;
        // The three short values (1, 3 and 5) take the right anchor; the description at 7 is a
        // value too but keeps anchor 0, like the labels.
        label.anchor = value && i < 6 ? kHouseRightAnchor : 0;
        label.Draw(0, -1, at.x + kBoxes[i].x, at.y + kBoxes[i].y, kBoxes[i].width, kBoxes[i].height);
    }
}
