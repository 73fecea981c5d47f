#include "ui/sprites/image_buttons.h"

#include <array>

#include "ui/sprites/rsc_station.h"
#include "ui/system/fade_filter.h"
#include "ui/sprites/sprite_setters.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The image-button table

enum class Shape {
    Four,      // normal, hovered, pressed, disabled; 4 repeats hovered, 5 disabled
    Six,       // one sprite per state
    One,       // one sprite for every state
    Three,     // normal, hovered, pressed; 3 and 5 normal, 4 hovered
    Cycle3,    // normal, hovered, pressed, then the same three again
    FourHeld,  // normal, hovered, pressed, disabled; 4 and 5 disabled
};

// Where a kind's sprites come from when the kind has no fixed first sprite.
enum Pool { kCommonPool, kMainPool, kCommandPool, kPlacePool, kDuelPool, kFixed };

struct KindPlan {
    Shape shape;
    Pool pool;
    RSC_SPRITE_ID first;  // fixed kinds only
};

constexpr bool In(int k, int from, int to) { return k >= from && k <= to; }

// The kinds of the command road: the main bar's buttons that share their turn of the main pool
// with the army markers, the clock's arrows and the command badges (46, 48, 49), kinds 52 and 53,
// the government office's families (54-64), and the commands of its family menus (65-99, 112 and
// 113). Each is a wide button with its caption, one sprite a state of four, on cells that nothing
// else draws; their turn of their own pool is passed over, so that the kinds after them keep
// their sprites.
constexpr bool IsCommandKind(int k) {
    return k == 46 || k == 48 || k == 49 || In(k, 52, 99) || k == 112 || k == 113;
}
// The entries of the bar's place menus of their own (100-111, 114 and 116): wide buttons with their
// captions on cells of the common station that nothing else draws; their turn of the common pool
// is passed over.
constexpr bool IsPlaceKind(int k) { return In(k, 100, 111) || k == 114 || k == 116; }
// The captive window's answers, release (kind 30) and execution (kind 25), on cells of the common
// station, the visit's recruitment (kind 39) and gift (kind 47), whose turns fell on the stopped
// clock's pulse and on the army markers and the clock's arrows, on the main station's cells between
// the clock buttons' masks, and the duel player's strike, heavy strike and special (kinds 191-193),
// wide buttons like the player's other two on cells of the main station: six sprites each that
// nothing else draws; and the common station's kinds whose turns fell on the caption bar's title
// images (468-605): the coalition's join and decline and the city pick (26, 27), the arrows and
// the remove button (115, 117-119), the scroll bars' four arrows (120-123), the confirmation
// (124, 125) and the event log's button (128), on cells of the common station of their own, four
// sprites each. Their turn of their own pool is passed over, so that the kinds after them keep
// their sprites. Kinds 50 and 51, whose turns of the main pool fell on the army strip's badges and
// the clock's bar, marker and gauge (891-898), take six cells of their own there.
struct OwnCells {
    int kind;
    RSC_SPRITE_ID first;
    Shape shape = Shape::Six;
};
constexpr OwnCells kOwnCellKinds[] = {
    {30, 419},  {25, 425},  {39, 818},  {47, 824},  {191, 1500}, {192, 1506}, {193, 1512},
    {26, 362, Shape::Four},  {27, 366, Shape::Four},  {115, 385, Shape::Four}, {117, 354, Shape::Four},
    {118, 346, Shape::Four}, {119, 350, Shape::Four}, {120, 145, Shape::Four}, {121, 149, Shape::Four},
    {122, 220, Shape::Four}, {123, 224, Shape::Four}, {124, 389, Shape::Four}, {125, 308, Shape::Four}, {128, 358, Shape::Four}, {50, 1518}, {51, 1524}};
constexpr const OwnCells* OwnCellsOf(int k) {
    for (const OwnCells& c : kOwnCellKinds) {
        if (c.kind == k) return &c;
    }
    return nullptr;
}

// The kinds and their stations: 00_common holds kinds 0-27, 100-128 and the dialog, tab,
// calculator and yes/no kinds; 15_jisetsu the eight technology families, 20_seiryoku three kinds,
// 37_battle_shinkou kind 28, 51_duel the single-sprite kinds and ten more, 50_main the rest.
constexpr KindPlan PlanOf(int k) {
    struct Fixed {
        int kind;
        Shape shape;
        RSC_SPRITE_ID first;
    };
    constexpr Fixed kFixedKinds[] = {
        {0, Shape::Four, 141},      {11, Shape::Six, 27},       {15, Shape::Six, 63},     {22, Shape::Six, 33},
        {28, Shape::Six, 718},      {29, Shape::Six, 1739},     {126, Shape::Four, 437},  {127, Shape::Four, 441},
        {130, Shape::Six, 628},     {131, Shape::Six, 634},     {132, Shape::Six, 640},   {133, Shape::Six, 646},
        {134, Shape::Three, 1604},  {135, Shape::Three, 1607},  {136, Shape::Three, 1610}, {137, Shape::Six, 652},
        {138, Shape::Six, 658},     {139, Shape::Six, 664},     {140, Shape::Six, 670},   {141, Shape::Six, 676},
        {142, Shape::Six, 682},     {143, Shape::Six, 688},     {154, Shape::Cycle3, 153}, {168, Shape::Three, 380},
        {171, Shape::FourHeld, 393}, {184, Shape::Four, 407},   {185, Shape::Four, 411},  {199, Shape::One, 1861},
        {209, Shape::One, 1914}};
    for (const Fixed& f : kFixedKinds) {
        if (f.kind == k) return {f.shape, kFixed, f.first};
    }
    if (In(k, 194, 198) || In(k, 205, 208)) return {Shape::One, kDuelPool, 0};
    if (In(k, 186, 190) || In(k, 200, 204)) return {Shape::Six, kDuelPool, 0};
    if (IsCommandKind(k)) return {Shape::Four, kCommandPool, 0};
    if (IsPlaceKind(k)) return {Shape::Four, kPlacePool, 0};
    if (In(k, 0, 27) || In(k, 100, 128)) return {Shape::Four, kCommonPool, 0};
    if (k == 129) return {Shape::Four, kMainPool, 0};
    return {Shape::Six, kMainPool, 0};
}

struct Range {
    RSC_SPRITE_ID from;
    RSC_SPRITE_ID to;  // one past the last
};

// Free runs of each station, handed out in kind order; a kind takes the next run with room.
constexpr Range kCommonRuns[] = {{39, 63}, {69, 123}, {460, 628}};
constexpr Range kMainRuns[] = {{757, 817}, {831, 955}, {956, 993}, {1014, 1215}, {1217, 1467}, {1580, 1604},
                               {1613, 1739}};
// The command kinds' cells, laid out as wide buttons in the atlas manifest.
constexpr Range kCommandRuns[] = {{1014, 1164}, {1176, 1212}, {1467, 1500}};
constexpr Range kPlaceRuns[] = {{125, 141}, {162, 190}, {208, 220}};
// The duel station's kinds take the cells its painters and windows leave: the result's banners
// (1808-1811), the gauge and plates (1812-1816), the versus pictures (1847, 1909), the command
// line and the flag (1848, 1849), the move icons (1854-1856), the header's halves, the pips and
// the round icons (1865-1876) and the caption (1878) are drawn at sizes of their own.
constexpr Range kDuelSixRuns[] = {{1817, 1847}, {1879, 1909}};
constexpr Range kDuelOneRuns[] = {{1806, 1808}, {1850, 1854}, {1857, 1860}};

struct Cursor {
    const Range* runs;
    int count;
    int run = 0;
    RSC_SPRITE_ID next = -1;

    constexpr RSC_SPRITE_ID Take(int n) {
        if (next < 0) next = runs[0].from;
        while (run < count && next + n > runs[run].to) {
            ++run;
            if (run < count) next = runs[run].from;
        }
        if (run >= count) return -1;  // a table that does not fit fails to compile below
        const RSC_SPRITE_ID first = next;
        next += n;
        return first;
    }
};

constexpr int SpriteCount(Shape shape) {
    switch (shape) {
        case Shape::Four:
        case Shape::FourHeld: return 4;
        case Shape::Six: return 6;
        case Shape::One: return 1;
        case Shape::Three:
        case Shape::Cycle3: return 3;
    }
    return 0;
}

constexpr std::array<RSC_SPRITE_ID, kImageButtonKinds * kButtonStates> BuildImageButtonTable() {
    std::array<RSC_SPRITE_ID, kImageButtonKinds * kButtonStates> table{};
    Cursor common{kCommonRuns, 3};
    Cursor main{kMainRuns, 7};
    Cursor command{kCommandRuns, 3};
    Cursor place{kPlaceRuns, 3};
    Cursor duelSix{kDuelSixRuns, 2};
    Cursor duelOne{kDuelOneRuns, 3};
    for (int k = 0; k < kImageButtonKinds; ++k) {
        KindPlan plan = PlanOf(k);
        const int n = SpriteCount(plan.shape);
        RSC_SPRITE_ID f = plan.first;
        if (plan.pool == kCommonPool) f = common.Take(n);
        if (plan.pool == kMainPool) f = main.Take(n);
        if (plan.pool == kCommandPool) {
            if (In(k, 100, 128)) {
                (void)common.Take(SpriteCount(Shape::Four));
            } else {
                (void)main.Take(SpriteCount(Shape::Six));
            }
            f = command.Take(n);
        }
        if (plan.pool == kPlacePool) {
            (void)common.Take(SpriteCount(Shape::Four));
            f = place.Take(n);
        }
        if (plan.pool == kDuelPool) f = plan.shape == Shape::One ? duelOne.Take(n) : duelSix.Take(n);
        if (const OwnCells* own = OwnCellsOf(k); own != nullptr) {
            plan = {own->shape, kFixed, own->first};
            f = own->first;
        }
        RSC_SPRITE_ID row[6] = {};
        switch (plan.shape) {
            case Shape::Four: row[0] = f, row[1] = f + 1, row[2] = f + 2, row[3] = f + 3, row[4] = f + 1, row[5] = f + 3; break;
            case Shape::Six: for (int s = 0; s < 6; ++s) row[s] = f + s; break;
            case Shape::One: for (int s = 0; s < 6; ++s) row[s] = f; break;
            case Shape::Three: row[0] = f, row[1] = f + 1, row[2] = f + 2, row[3] = f, row[4] = f + 1, row[5] = f; break;
            case Shape::Cycle3: for (int s = 0; s < 6; ++s) row[s] = f + s % 3; break;
            case Shape::FourHeld: row[0] = f, row[1] = f + 1, row[2] = f + 2, row[3] = row[4] = row[5] = f + 3; break;
        }
        for (int s = 0; s < 6; ++s) table[static_cast<std::size_t>(k * 6 + s)] = f < 0 ? -1 : row[s];
    }
    return table;
}

constexpr std::array<RSC_SPRITE_ID, kImageButtonKinds * kButtonStates> kImageButtons = BuildImageButtonTable();

constexpr bool EveryKindFits() {
    for (RSC_SPRITE_ID id : kImageButtons) {
        if (id < 0) return false;
    }
    return true;
}
static_assert(EveryKindFits(), "the stations' free runs are too small for the image kinds");

// ---------------------------------------------------------------------------------------------
// Stretch faces

struct FaceRule {
    RSC_SPRITE_ID sprites[6];
    float first, middle, last;
};

constexpr FaceRule Consecutive(RSC_SPRITE_ID f, float a, float b, float c) {
    return {{f, f + 1, f + 2, f + 3, f + 4, f + 5}, a, b, c};
}

// Hides the face (and its highlight) without stations or for a bad state; else paints the face.
bool PaintFace(CPrimStretch3* face, CPrimStretch3* highlight, const FaceRule& rule, const SPrimPoint& position,
               const SPrimPoint& size, int state) {
    if (NoStationTable() || state < 0 || state > 5) {
        face->SetHidden(true);
        if (highlight != nullptr) highlight->SetHidden(true);
        return false;
    }
    (void)PaintStretch3(face, rule.sprites[state], position, size, rule.first, rule.middle, rule.last, true);
    if (highlight != nullptr) highlight->SetHidden(true);
    return true;
}

}  // namespace

extern const std::array<RSC_SPRITE_ID, kImageButtonKinds * kButtonStates> g_ImageButtonTable = kImageButtons;

RSC_SPRITE_ID GetImageButtonSprite(int kind, int state) {
    if (kind < 0 || kind >= kImageButtonKinds || state < 0 || state >= kButtonStates) return -1;
    return kImageButtons[static_cast<std::size_t>(kind * kButtonStates + state)];
}

void DrawImageButtonSprite(SImageButtonPrims* prims, const SPrimPoint& position, int kind, int state, float scale) {
    const RSC_SPRITE_ID id = GetImageButtonSprite(kind, state);
    if (NoStationTable() || id < 0 || FindSpriteRow(id) == nullptr) {
        prims->image.SetHidden(true);
        prims->highlight.SetHidden(true);
        return;
    }
    const SPrimPoint size = GetSpriteSize(id);
    prims->image.SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, &prims->image, id, position, {size.x * scale, size.y * scale});
    prims->image.SetScaleMode(1);
    prims->highlight.SetHidden(true);
}

void SetStringButtonFace(SFace3Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state) {
    static constexpr FaceRule kRule = Consecutive(16, 16, 16, 16);
    (void)PaintFace(&prims->face, &prims->highlight, kRule, position, size, state);
}

void SetCheckButtonFace(CPrimStretch3* face, const SPrimPoint& position, const SPrimPoint& size, int state) {
    static constexpr FaceRule kRule = Consecutive(10, 24, 12, 24);
    (void)PaintFace(face, nullptr, kRule, position, size, state);
}

void SetSwitchButtonFace0(SFace3Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state) {
    static constexpr FaceRule kRule = Consecutive(190, 22, 4, 14);
    (void)PaintFace(&prims->face, &prims->highlight, kRule, position, size, state);
}

void SetSwitchButtonFace1(SFace3Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state) {
    static constexpr FaceRule kRule = Consecutive(196, 22, 4, 14);
    (void)PaintFace(&prims->face, &prims->highlight, kRule, position, size, state);
}

void SetSwitchButtonFace2(SFace3Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state) {
    static constexpr FaceRule kRule = Consecutive(202, 22, 4, 14);
    (void)PaintFace(&prims->face, &prims->highlight, kRule, position, size, state);
}

void SetMapCommandButtonFace(SFace3Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state) {
    static constexpr FaceRule kRule = Consecutive(240, 4, 4, 4);
    (void)PaintFace(&prims->face, &prims->highlight, kRule, position, size, state);
}

void SetHenseiButtonFace(SFace3Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state) {
    static constexpr FaceRule kRule = Consecutive(676, 8, 4, 8);
    (void)PaintFace(&prims->face, &prims->highlight, kRule, position, size, state);
}

void SetListTabButtonSprite(CPrimStretch3* face, const SPrimPoint& position, const SPrimPoint& size, int state) {
    static constexpr FaceRule kRule = FaceRule{{380, 381, 382, 380, 381, 380}, 8, 4, 8};
    (void)PaintFace(face, nullptr, kRule, position, size, state);
}

void SetListColumnButtonSprite(CPrimStretch3* face, const SPrimPoint& position, const SPrimPoint& size, int state) {
    static constexpr FaceRule kRule = FaceRule{{376, 377, 378, 379, 377, 379}, 8, 4, 8};
    (void)PaintFace(face, nullptr, kRule, position, size, state);
}

void SetListLineBack(SFace3Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state) {
    static constexpr FaceRule kRule = Consecutive(340, 8, 4, 8);
    (void)PaintFace(&prims->face, &prims->highlight, kRule, position, size, state);
}

void SetChoiceButtonFace(SFace3Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state) {
    static constexpr FaceRule kRule = FaceRule{{415, 416, 417, 418, 415, 418}, 100, 4, 24};
    (void)PaintFace(&prims->face, &prims->highlight, kRule, position, size, state);
}

void SetSaveSlotButtonFace(CPrimStretch3* face, const SPrimPoint& position, const SPrimPoint& size, int state) {
    static constexpr FaceRule kRule = Consecutive(431, 36, 4, 8);
    (void)PaintFace(face, nullptr, kRule, position, size, state);
}

void SetCalcButtonFace(CPrimStretch3* face, const SPrimPoint& position, const SPrimPoint& size, int state) {
    static constexpr FaceRule kRule = FaceRule{{399, 400, 401, 402, 399, 399}, 8, 4, 8};
    (void)PaintFace(face, nullptr, kRule, position, size, state);
}

void SetCalcEnterButtonFace(CPrimStretch3* face, const SPrimPoint& position, const SPrimPoint& size, int state) {
    static constexpr FaceRule kRule = FaceRule{{403, 404, 405, 406, 403, 403}, 8, 4, 8};
    (void)PaintFace(face, nullptr, kRule, position, size, state);
}

void SetSystemListButtonFace(SSystemListFacePrims* prims, const SPrimPoint& position, float width, int state) {
    static constexpr FaceRule kRule{{22, 23, 24, 25, 24, 25}, 16, 16, 16};
    const SPrimPoint size{width, GetSpriteSize(kRule.sprites[state >= 0 && state <= 5 ? state : 0]).y};
    if (!PaintFace(&prims->face, &prims->highlight, kRule, position, size, state)) {
        prims->mask.SetHidden(true);
        prims->glass.SetHidden(true);
        return;
    }
    const PrimTexture captured = GetCapturedScreenTexture();
    const SPrimPoint maskSize{width, GetSpriteSize(26).y};
    if ((state != 3 && state != 5) || captured == nullptr ||
        !PaintStretch3(&prims->mask, 26, position, maskSize, 16, 16, 16, true)) {
        prims->mask.SetHidden(true);
        prims->glass.SetHidden(true);
        return;
    }
    prims->mask.SetBlendIndex(kBlendMaskWrite);
    SetGlassPrim(&prims->glass, captured, position, maskSize);
    prims->glass.SetBlendIndex(kBlendMasked);
}

void SetBushouButtonBack(SFace9Prims* prims, const SPrimPoint& position, const SPrimPoint& size, int state,
                         float alpha) {
    if (NoStationTable() || state < 0 || state > 5) {
        prims->face.SetHidden(true);
        prims->highlight.SetHidden(true);
        return;
    }
    (void)PaintStretch9(&prims->face, 156 + state, position, size, 16, 8, 16, 68, 24, 4);
    prims->face.colour = WithAlpha(prims->face.colour, static_cast<std::uint32_t>(alpha * 255.0f));
}

void SetDlgButtonDisabledLayer(SGlassPrims* prims, const SPrimPoint& position, int state) {
    if (NoStationTable()) {
        prims->mask.SetHidden(true);
        prims->glass.SetHidden(true);
        return;
    }
    PaintButtonGlass(prims, state == 3 ? 123 : state == 5 ? 124 : -1, position);
}

namespace {

void StateSprite(CPrimSprt* prim, RSC_SPRITE_ID first, const SPrimPoint& position, const SPrimPoint& size, int state) {
    if (NoStationTable() || state < 0 || state > 5 || FindSpriteRow(first + state) == nullptr) {
        prim->SetHidden(true);
        return;
    }
    prim->SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, prim, first + state, position, size);
}

}  // namespace

void SetConfigVolumeButtonSprite(CPrimSprt* prim, const SPrimPoint& position, const SPrimPoint& size, int state) {
    StateSprite(prim, 228, position, size, state);
}

void SetConfigSoundOffButtonSprite(CPrimSprt* prim, const SPrimPoint& position, const SPrimPoint& size, int state) {
    StateSprite(prim, 234, position, size, state);
}

void SetEditFrameSprite(CPrimStretch9* prim, const SPrimPoint& position, const SPrimPoint& size, int style) {
    if (NoStationTable() || style < 0 || style > 5) {
        prim->SetHidden(true);
        return;
    }
    (void)PaintStretch9(prim, 445 + style, position, size, 8, 8, 8, 8, 8, 8);
}
