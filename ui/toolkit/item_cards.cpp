/*
 * Draws list cards for items and for armies, filling each card's block of prims and queueing the
 * block as one range. The item base class handles the picture, veil, plate and frame, and calls
 * DrawTexts so that each kind of card can supply its own lines through Text or ColumnTexts. The
 * look from GetListCardLook gives position, scale, state and alpha, and every part of an item card
 * is placed by it. Army cards have a fixed size and read the army's data afresh on every draw.
 */
#include "ui/toolkit/item_cards.h"

#include <algorithm>

#include "data/bushou.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/item.h"
#include "march/gunzei_func.h"
#include "march/gunzei_state_param.h"
#include "march/target_ref.h"
#include "rules/bushou_getters.h"
#include "rules/gunzei_rules.h"
#include "screens/strategy_screen.h"
#include "stage/routes/map_routes.h"
#include "text/columns/item_columns.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/picture_caches.h"
#include "ui/sprites/battle_painters.h"
#include "ui/sprites/icon_painters.h"
#include "ui/toolkit/bushou_buttons.h"
#include "ui/toolkit/text_label.h"

namespace {

constexpr int kLastItem = 399;
constexpr float kPictureSide = 120.0f;
constexpr int kApproachState = 14;
constexpr int kArmyCardSide = 40;

// Expects 0 to 1 and cuts off the fraction, so 0.5 gives 127.
std::uint32_t Alpha(float a) { return static_cast<std::uint32_t>(a * 255.0f); }

}  // namespace

// --- item cards ---

void CItemButtonBase::Draw() {
    if (!IsVisible() || itemId < 0 || itemId > kLastItem) return;
    const int full = FullHeight();
    const SCard c = GetListCardLook(*this, AlwaysFullSize() || (width == kItemCardWidth && height == full));
    const float s = c.s;

    const CItem& item = GetGameData().items[static_cast<std::size_t>(itemId)];
    // A value above 255 stands for no picture, and the -1 then keeps DrawItemPicture from being
    // called at all.
    const int picture = item.valueB <= 255 ? item.valueB : -1;
    const SPrimPoint side{kPictureSide * s, kPictureSide * s};
    const bool ready = picture >= 0 &&
                       DrawItemPicture(&prims.picture, picture, {c.x + 4.0f * s, c.y + 4.0f * s}, &side, PictureSlot());
    // The picture stays hidden whenever the draw call reports false, while the rest of the card
    // still appears.
    prims.picture.SetHidden(!ready);
    if (ready) prims.picture.colour = WithAlpha(prims.picture.colour, Alpha(c.a));

    SetCardVeil(&prims.veil, IsEnabled(), c.x, c.y, width, height);
    // All texts are hidden and forgotten first because a card may fill only some of them, as
    // CItemSimpleButton does with text 0; otherwise lines from an earlier draw would remain.
    for (CPrimFont& t : prims.texts) t.SetHidden(true);
    for (SShownText& t : shown) t = SShownText{};
    DrawTexts(c);

    SetBushouButtonBack(&prims.plate, {c.x, c.y}, {kItemCardWidth * s, static_cast<float>(full) * s}, c.state, c.a);
    if (IsMarked()) {
        SetBushouButtonFrame(&prims.frame, {c.x, c.y - 4.0f * s}, s, c.a);
    } else {
        prims.frame.SetHidden(true);
    }
    // The range starts at plate.face but has the size of all the prims, so plate.face has to stay
    // at the very start of the block.
    QueueRange(&prims.plate.face, sizeof(prims));
}

void CItemButtonBase::Text(int n, const char* text, float lx, float ly, int anchor, int colour, const SCard& card) {
    // The text and colour are recorded before the layout check, so shown is filled even when
    // nothing can be drawn.
    shown[n] = {text == nullptr ? std::string() : std::string(text), colour};
    CPrimFont* prim = &prims.texts[n];
    CTextLayout* layout = GetTextLayout();
    if (layout == nullptr || text == nullptr) return prim->SetHidden(true);
    // Positions and the font size of 20 are in card units, so they shrink with the card's scale.
    // The anchor is set between Init and Draw so that it applies to this text.
    layout->Init(card.x + lx * card.s, card.y + ly * card.s, 20.0f * card.s, 20.0f * card.s, colour, 18);
    layout->anchor = anchor;
    prim->SetHidden(false);
    (void)layout->Draw(prim, text, 0.0f);
    SetCardTextAlpha(prim, Alpha(card.a));
}

void CItemButtonBase::ColumnTexts(int caption, int column, const SCard& card) {
    Text(0, GetItemColumnValueById(1, itemId, nullptr), 64.0f, 128.0f, kAnchorTopCentre, card.value, card);
    Text(1, GetSystemText(caption), 4.0f, 152.0f, kAnchorTopLeft, card.caption, card);
    Text(2, GetItemColumnValueById(column, itemId, nullptr), 124.0f, 152.0f, kAnchorTopRight, card.value, card);
}

void CItemSimpleButton::DrawTexts(const SCard& card) {
    Text(0, GetItemName(itemId), 64.0f, 128.0f, kAnchorTopCentre, card.value, card);
}

// --- army cards ---

float GetGunzeiCardFill(int routeLength, int param) {
    // A param of 0 would divide by zero and is taken as 1. A route of 3 with param 4 fills 0.75,
    // and a route of 6 is clamped to 1.
    const int d = param == 0 || param == 1 ? 1 : param;
    return std::clamp(static_cast<float>(routeLength) / static_cast<float>(d), 0.0f, 1.0f);
}

void CGunzeiListButton::Draw() {
    // The range check has to come first, since the index is used below to reach into the army
    // array.
    if (!IsVisible() || gunzeiIndex < 0 || gunzeiIndex >= CGunzei::kCount) return;
    if (GetGunzeiFunc(static_cast<std::uint32_t>(gunzeiIndex)) == nullptr) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const auto x = static_cast<float>(at.x);
    const auto y = static_cast<float>(at.y);
    const int state = GetVisualState();
    const CGunzei& army = GetGameData().gunzeis[static_cast<std::size_t>(gunzeiIndex)];

    // Starting from default arguments keeps a fill set in an earlier draw from lingering once the
    // army has left the approach state.
    plate = SFacePlateArgs{};
    plate.size = {32.0f, 32.0f};
    // The shared blink counter is passed only when the days value is 0; otherwise -1 takes its
    // place.
    plate.counter = GetGunzeiHyourouDaysById(gunzeiIndex) != 0 ? -1 : GetStrategyWinMgr().m_BlinkCounter;
    const CGunzeiState& top = *army.states.Top();
    // The fill is worked out only while the army's top state is an approach to another army; any
    // other state leaves the default.
    if (top.stateIndex == kApproachState && top.target.Kind() == TargetKind::Army) {
        plate.fill = GetGunzeiCardFill(GetRouteLengthToArmyTarget(top.target.Index()), GetGunzeiStateParam(gunzeiIndex));
    }
    // A leader id outside the officer range gives face -1 rather than a lookup.
    plate.faceId = army.leaderId < CBushou::kCount ? GetBushouKaoIdById(army.leaderId, 1) : -1;
    // The 32-unit plate sits centred in the 40-unit card, which leaves 4 units on each side.
    DrawBushouFacePlate(&prims.face, plate, {x + 4.0f, y + 4.0f});

    SetBattleFaceButtonFrame(&prims.frame, {x, y}, {kArmyCardSide, kArmyCardSide}, false, state == 1, state == 2);
    SetCardVeil(&prims.veil, IsEnabled(), x, y, width, height);
    // As with the item cards, the range covers the whole block only because face.mask is its first
    // prim.
    QueueRange(&prims.face.mask, sizeof(prims));
}
